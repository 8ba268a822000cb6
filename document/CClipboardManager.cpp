/*
 * Moves components through payload text for copy, paste, deep copy and drag and drop. A drag runs
 * inside DoDragDrop: while the platform drags, the views call DragEnter, DragOver and Drop, and
 * afterwards the source side reads the outcome, as FinishMove does. Two places hold state between
 * these calls. The manager keeps the component read from the payload, with the configuration it
 * was read for, so that a drag over many positions parses once; CDragDropCache keeps the source,
 * the dropped component, the drop result and the last drag-over answer. A cached component belongs
 * to the manager until GetDropData releases it.
 */
#include "document/CClipboardManager.h"

#include "database/CDatabase.h"
#include "database/CTBase.h"
#include "document/CBriselDoc.h"
#include "document/CDragDropCache.h"
#include "document/CFileFactory.h"
#include "document/CFileManager.h"
#include "document/PayloadXml.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "foundation/CMessageList.h"
#include "platform/Clipboard.h"

namespace TSLY::Services::Persistent {

using TSLY::Domain::Component::CComponentFactory;
using TSLY::Domain::Component::CSpace;
using TSLY::Domain::Component::CVisualObject;

namespace {
// The result that DropComponent and DeleteComponent must give to count as success here; other
// values are treated as a refusal.
constexpr int RULE_DONE = 7;
constexpr int DROP_NOTHING = CDragDropCache::DROP_NOTHING;
constexpr int DROP_PLACED = CDragDropCache::DROP_PLACED;

// The file manager's return code is not looked at, so an empty text is the sign that nothing was
// written.
std::string WritePayload(CClipboardManager::IComponent* component, int type) {
    std::string payload;
    CFileManager::GetInstance()->WriteClipboard({component}, payload, type);
    return payload;
}

CClipboardManager::IComponent* ReadPayload(const std::string& payload, int type, bool keepIdentity,
                                           CClipboardManager::CConfiguration& into) {
    const auto components = CFileManager::GetInstance()->ReadClipboard(payload, type, keepIdentity, into);
    return components.empty() ? nullptr : components.front();
}

} // namespace

CClipboardManager* CClipboardManager::m_pInstance = nullptr;

CClipboardManager* CClipboardManager::GetInstance() {
    if (!m_pInstance) {
        m_pInstance = new CClipboardManager;
        // The factory's deep copy goes through the payload while there is a manager.
        CComponentFactory::SetDuplicateHook(
            [](IComponent* component) { return GetInstance()->Duplicate(component); });
    }
    return m_pInstance;
}

void CClipboardManager::DestroyInstance() {
    // With the hook left set, the next deep copy would call GetInstance and bring a new manager to
    // life.
    if (m_pInstance)
        CComponentFactory::SetDuplicateHook(nullptr);
    delete m_pInstance;
    m_pInstance = nullptr;
}

CClipboardManager::~CClipboardManager() {
    // Once the pool is gone, so is every component it held, the cached one too.
    if (TSLY::Domain::Component::CComponentPool::HasInstance())
        DiscardCached();
}

void CClipboardManager::DiscardCached() {
    // The members are cleared before the component goes, so code reached from the discard finds no
    // pointer to it. With nothing cached, Discard is handed null.
    IComponent* cached = m_pCachedObject;
    m_pCachedObject = nullptr;
    m_pCachedInto = nullptr;
    Payload::Discard(cached);
}

int CClipboardManager::CopyToClipboard(IComponent* component) {
    try {
        const std::string payload = WritePayload(component, CFileFactory::COPY_CLIPBOARD);
        // Nothing written ends the copy before the platform clipboard is touched, so its earlier
        // content stays.
        if (payload.empty())
            return 0;
        return TSLY::Platform::Clipboard().WritePayload(payload) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

bool CClipboardManager::IsClipboardFormatAvailable() {
    return TSLY::Platform::Clipboard().HasPayload();
}

void CClipboardManager::ReadClipboardText(std::string& text) {
    // The text ends at the first NUL: a payload of "abc", NUL, "x" appends "abc". Without a NUL,
    // find gives npos and substr takes the whole text.
    if (const std::optional<std::string> payload = TSLY::Platform::Clipboard().ReadPayload())
        text += payload->substr(0, payload->find('\0'));
}

bool CClipboardManager::PasteComponents(IComponent*& component, CConfiguration& into) {
    try {
        std::string text;
        ReadClipboardText(text);
        // True can come with a null component, when the read ran but made nothing, so callers test
        // both. After an exception the caller's pointer is unchanged.
        component = ReadPayload(text, CFileFactory::COPY_CLIPBOARD, false, into);
        return true;
    } catch (...) {
        return false;
    }
}

int CClipboardManager::PasteConnections(CConfiguration& into) {
    try {
        std::string text;
        // The clipboard is read a second time, so it must still hold the payload that
        // PasteComponents read. Copying or duplicating between the two calls clears the saved-id
        // map through which the connections find the pasted components.
        ReadClipboardText(text);
        CFileManager::GetInstance()->PasteConnections(text, CFileFactory::COPY_CLIPBOARD, into);
        return 1;
    } catch (...) {
        return 0;
    }
}

CClipboardManager::IComponent* CClipboardManager::Duplicate(IComponent* component) {
    const CBriselDoc* document = CBriselDoc::GetActiveDocument();
    CConfiguration* current = component && document ? document->GetConfiguration() : nullptr;
    if (!current)
        return nullptr;
    try {
        const std::string payload = WritePayload(component, CFileFactory::COPY_CLIPBOARD);
        // Read as a copy, the payload passes the same paste rules as one from the clipboard, so
        // the rules can refuse a duplicate too.
        return ReadPayload(payload, CFileFactory::COPY_CLIPBOARD, false, *current);
    } catch (...) {
        return nullptr;
    }
}

int CClipboardManager::DoDragDrop(IComponent* component, int* effect) {
    if (!component)
        return 0;
    CDragDropCache* cache = CDragDropCache::GetInstance();
    try {
        const std::string payload = WritePayload(component, CFileFactory::DRAG_CLIPBOARD);
        if (payload.empty())
            return 0;
        // The outcome the source reads afterwards belongs to this drag.
        cache->SetSourceComponent(component);
        cache->SetDroppedComponent(nullptr);
        cache->SetDropResult(DROP_NOTHING);
        m_bDropFailureShown = false;
        // The payload counts as this process's own drag only between these two SetOwnDrag calls;
        // that mark is what lets it be read with its components' identities. The catch below
        // clears it as well, so a failed drag does not leave it set.
        cache->SetOwnDrag(payload);
        const int reported = TSLY::Platform::Clipboard().StartDrag(payload);
        cache->SetOwnDrag({});
        if (effect)
            *effect = reported;
        // DragOver may have read a component that no drop took; it ends with the drag.
        DiscardCached();
        return 1;
    } catch (...) {
        cache->SetOwnDrag({});
        DiscardCached();
        return 0;
    }
}

int CClipboardManager::DoCatalogDrag() {
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    auto* row = database->GetSelectedTemplate();
    IComponent* component =
        row ? CComponentFactory::GetInstance()->CreateBriselObject(row, false, 1, nullptr) : nullptr;
    if (!component)
        return TSLY::Platform::DROP_NONE;
    CDragDropCache* cache = CDragDropCache::GetInstance();
    int effect = TSLY::Platform::DROP_NONE;
    cache->SetCatalogDrag(true);
    DoDragDrop(component, &effect);
    cache->SetCatalogDrag(false);
    // The temporary source is deleted below, so the cache must stop pointing at it first.
    cache->SetSourceComponent(nullptr);
    // The outcome stays in the cache: the tree reads it to open the wizard on a dropped server.
    IComponent* dropped = cache->GetDropResult() == DROP_PLACED ? cache->GetDroppedComponent() : nullptr;
    Payload::Discard(component);
    // The drop kept the temporary's run-time id, which kept it out of the cart while both lived.
    if (dropped && effect == TSLY::Platform::DROP_COPY)
        TSLY::Domain::Component::CComponentPool::GetInstance()->AddToShoppingArea(dropped);
    if (effect == TSLY::Platform::DROP_COPY)
        if (CBriselDoc* document = CBriselDoc::GetActiveDocument())
            document->UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
    return effect;
}

bool CClipboardManager::FinishMove(int effect) {
    CDragDropCache* cache = CDragDropCache::GetInstance();
    IComponent* source = cache->GetSourceComponent();
    IComponent* dropped = cache->GetDroppedComponent();
    // Cleared whatever the outcome, so a second call finds no source and deletes nothing.
    cache->SetSourceComponent(nullptr);
    if (effect != TSLY::Platform::DROP_COPY || cache->GetDropResult() != DROP_PLACED || !source || !dropped)
        return false;
    cache->SetDroppedComponent(nullptr);
    cache->SetDropResult(DROP_NOTHING);
    CBriselDoc* document = CBriselDoc::GetActiveDocument();
    if (!document)
        return false;
    // A move between windows spans two configurations: each component goes through the rules and
    // records of the one it stands in, whichever is current.
    if (document->DeleteComponent(source, document->ConfigurationOf(source)) == RULE_DONE)
        return true;
    // The source stayed, so the dropped copy goes; otherwise the component would stand in two
    // places.
    document->DeleteComponent(dropped, document->ConfigurationOf(dropped));
    return false;
}

void CClipboardManager::DragEnter() {
    DiscardCached();
    CDragDropCache::GetInstance()->Forget();
    // Entering allows the failure message again, while leaving does not touch the flag. DragOver
    // can fail repeatedly over one view, yet the user is told once.
    m_bDropFailureShown = false;
}

void CClipboardManager::DragLeave() {
    DiscardCached();
    CDragDropCache::GetInstance()->Forget();
}

void CClipboardManager::ReportDropFailure() {
    if (m_bDropFailureShown)
        return;
    m_bDropFailureShown = true;
    CMessageList::GetInstance()->DisplayErrorMessage("Drop failed");
}

bool CClipboardManager::IsDataAvailable(const std::string* payload) {
    return payload ? !payload->empty() : TSLY::Platform::Clipboard().HasPayload();
}

int CClipboardManager::GetDropData(IComponent*& component, const std::string* payload, bool keepIdentity,
                                   bool release, CConfiguration& into) {
    try {
        // What a payload reads to depends on where it lands: read for another configuration, it
        // is read again.
        if (m_pCachedObject && m_pCachedInto != &into)
            DiscardCached();
        // While a component is cached the payload argument is not looked at, so DragEnter or
        // DragLeave must have discarded the component of an earlier drag.
        if (!m_pCachedObject) {
            std::string text;
            if (payload)
                text = *payload;
            else
                ReadClipboardText(text);
            if (text.empty())
                return 0;
            // A read that yields nothing is not remembered; the next call parses the text again.
            m_pCachedObject = ReadPayload(text, CFileFactory::DRAG_CLIPBOARD, keepIdentity, into);
            m_pCachedInto = m_pCachedObject ? &into : nullptr;
        }
        component = m_pCachedObject;
        // From here the caller owns the component, and DiscardCached can no longer delete it.
        if (release) {
            m_pCachedObject = nullptr;
            m_pCachedInto = nullptr;
        }
        return component ? 1 : 0;
    } catch (...) {
        DiscardCached();
        return 0;
    }
}

int CClipboardManager::DragOver(const std::string* payload, CVisualObject* target, CSpace* dropSpace,
                                bool treeView, CConfiguration& into) {
    IComponent* component = nullptr;
    if (!GetDropData(component, payload, true, false, into)) {
        if (IsDataAvailable(payload))
            ReportDropFailure();
        return TSLY::Platform::DROP_NONE;
    }
    CDragDropCache* cache = CDragDropCache::GetInstance();
    // This must precede the position below, so that a tree view is judged by its target alone.
    if (treeView)
        dropSpace = nullptr;
    // Without automatic arrangement the drop space narrows where the rule may place, so the
    // answer and the landing belong to the space as well as to the target.
    const void* position = into.IsAutoArrange() ? nullptr : dropSpace;
    // The rules run again only when component, target or position changed. With automatic
    // arrangement the position is null, so moving from one space to the next over the same target
    // reuses the stored answer; without it, each new space is asked anew.
    if (!cache->IsSameDrag(component, target, position)) {
        const std::vector<std::string> arguments{treeView ? "DRAG_ON_TREE_VIEW" : "DRAG_ON_SCROLL_VIEW"};
        TSLY::Domain::Configurator::PlacementLanding landing;
        cache->SetCanDrop(into.MoveComponent(component, target, dropSpace, &arguments, &landing));
        cache->SetLanding(landing);
    }
    return cache->GetCanDrop() ? TSLY::Platform::DROP_COPY : TSLY::Platform::DROP_NONE;
}

bool CClipboardManager::Drop(const std::string* payload, CVisualObject* target, CSpace* dropSpace,
                             CConfiguration& into) {
    IComponent* component = nullptr;
    CDragDropCache* cache = CDragDropCache::GetInstance();
    // Release makes this method the owner: the component ends up placed in the configuration or
    // discarded below.
    if (!GetDropData(component, payload, true, true, into)) {
        if (IsDataAvailable(payload))
            ReportDropFailure();
        cache->SetDroppedComponent(nullptr);
        cache->SetDropResult(DROP_NOTHING);
        return false;
    }
    CBriselDoc* document = CBriselDoc::GetActiveDocument();
    const int result = into.DropComponent(component, target, dropSpace);
    // The stored drag-over answer is dropped before the outcome is recorded, on success and
    // refusal alike.
    cache->Forget();
    if (result == RULE_DONE) {
        // A rack dropped into the suite takes its place in the row before anyone looks.
        if (auto* suite = dynamic_cast<TSLY::Domain::Component::CSuite*>(target))
            suite->ArrangeRacks();
        cache->SetDroppedComponent(component);
        cache->SetDropResult(DROP_PLACED);
        if (document)
            document->UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
        return true;
    }
    // The cache lets go of any dropped component before the refused one is deleted.
    cache->SetDroppedComponent(nullptr);
    cache->SetDropResult(DROP_NOTHING);
    Payload::Discard(component);
    return false;
}

} // namespace TSLY::Services::Persistent
