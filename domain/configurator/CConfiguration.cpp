/*
 * Carries out the operations on one configuration: adding, moving, deleting and selecting
 * components and changing their status. Whether a component may be placed or deleted is left to
 * the rules behind CLocator, where result 7 counts as success; only then is the configuration
 * marked as modified. A pick goes through AddComponent, which finds a host and tests it, and then
 * DropComponent, which places and selects. MoveComponent makes the same tests for a drag but only
 * previews the place. New picks and the selection work from the active area, which Reset points at
 * the suite.
 */
#include "domain/configurator/CConfiguration.h"

#include "domain/component/CConfigArea.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/DescendantWalk.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CLocator.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"

#include <xercesc/dom/DOM.hpp>

#include <algorithm>
#include <strings.h>
#include <unordered_set>

namespace TSLY::Domain::Configurator {

using Component::CVisualObject;
using Component::IComponent;

namespace {
constexpr int RULE_DONE = 7;

// The area's first descendant, as a walk of the whole area lists it: the walk stops at the first
// child that lists anything, so a large suite is not walked to select its first part.
IComponent* FirstDescendant(Component::CConfigArea& area) {
    Component::ComponentList descendants;
    for (IComponent* child : area.GetChildList()) {
        if (Component::WalkLists(child))
            return child;
        // The list is still empty here, since an earlier child that filled it would have ended the
        // walk, so its front is the area's first descendant.
        child->CollectDescendants(descendants, Component::ALL_EXT, Component::ALL_INT);
        if (!descendants.empty())
            return descendants.front();
    }
    return nullptr;
}

// The settings store is read only when an installation is known; a bare configuration (as the
// model's own tests make) has no solution and no automatic arrangement.
TSLY::Services::INIManager::CIni* Settings() {
    return TSLY::Platform::GetAppPath().empty() ? nullptr : TSLY::Services::INIManager::CIni::GetInstance();
}

std::string CurrentSolution() {
    auto* ini = Settings();
    return ini ? ini->GetValue("solution_ini", "CURRENT_SOLUTION") : std::string();
}

// Whether configurations of the solution start with automatic arrangement: the solution's
// "AUTOARRANGE" entry in "solution_ini" is exactly "true". The flag that the Auto Arrange
// commands set on the SOLUTION node itself while the program runs wins over the file's entry.
bool ReadAutoArrange(const std::string& solution) {
    auto* ini = Settings();
    if (!ini)
        return false;
    if (xercesc::DOMNodeList* nodes = ini->GetNodes("solution_ini", "SOLUTION")) {
        const TSLY::Platform::XStr value("V");
        const TSLY::Platform::XStr flag("AUTOARRANGE");
        for (XMLSize_t i = 0; i < nodes->getLength(); ++i) {
            auto* element = dynamic_cast<xercesc::DOMElement*>(nodes->item(i));
            // Solution names are compared without regard to case, but the flag's value must be
            // exactly "true". A matching node without the flag ends the search and leaves the
            // answer to the file's entry.
            if (!element || strcasecmp(TSLY::Platform::ToUtf8(element->getAttribute(value.get())).c_str(),
                                       solution.c_str()) != 0)
                continue;
            // A flag that is present decides alone, so "false" here beats "true" in the file.
            if (element->hasAttribute(flag.get()))
                return TSLY::Platform::ToUtf8(element->getAttribute(flag.get())) == "true";
            break;
        }
    }
    return ini->GetAttribute("solution_ini", solution, "SOLUTION", "AUTOARRANGE", "V") == "true";
}
} // namespace

CConfiguration::CConfiguration(const std::string& name)
    : m_strName(name), m_pSuite(std::make_unique<Component::CSuite>()),
      m_pFloor(std::make_unique<Component::CFloor>()),
      m_pRackPreferences(std::make_unique<CRackPreferencesDlg>()) {
    m_strSolution = CurrentSolution();
    // Needs both areas, which the initialisers have already made; it gives them their owner and
    // sizes and makes the suite active.
    Reset();
}

CConfiguration::~CConfiguration() = default;

int CConfiguration::ApplyNaming(Component::IComponent* component) {
    return CLocator::GetInstance()->Naming(this, component);
}

void CConfiguration::MarkModified() {
    // Set before the call, so a listener that asks IsModified already sees true.
    m_bModified = true;
    if (m_onModified)
        m_onModified();
}

int CConfiguration::DropComponent(IComponent* component, CVisualObject* target,
                                  Component::CSpace* dropSpace) {
    const int result = CLocator::GetInstance()->DropComponent(this, component, target, dropSpace, nullptr);
    if (result == RULE_DONE) {
        MarkModified();
        component->Select();
    }
    return result;
}

int CConfiguration::AddComponent(IComponent* component) {
    if (!component || !m_pActiveArea)
        return Component::PLACE_REFUSED;
    CVisualObject* target = nullptr;
    // The target is the first that exists: the suite's rack or the suite itself by kind, then the
    // area's current component, then the area. A BLADE_SERVER that is also a BOX skips the rack
    // and goes to the current component.
    if (m_pActiveArea->IsKind("SUITE", false)) {
        if (component->IsKind("BOX", false) && !component->IsKind("BLADE_SERVER", false))
            target = m_pSuite->GetRack();
        else if (component->IsKind("OPTIONSUITE", false))
            target = m_pActiveArea;
    }
    if (!target)
        target = m_pActiveArea->GetCurrentComponent();
    if (!target)
        target = m_pActiveArea;
    CVisualObject* host = target;
    // A component is replaced by its host, which may be missing; the pick is then refused.
    if (target->IsKind("COMPONENT", false))
        host = CFinder::GetInstance()->GetHostComponent(static_cast<IComponent*>(target));
    CLocator* locator = CLocator::GetInstance();
    int result = Component::PLACE_REFUSED;
    if (host && locator->Compatible(component, host)) {
        CLocator::VisualObjectList candidates{component};
        const int filtered = locator->FilterCompatible(nullptr, &candidates, host, nullptr);
        // The filter can report success and yet take the component out of the list, so both are
        // tested.
        const bool kept = std::find(candidates.begin(), candidates.end(), component) != candidates.end();
        if (filtered == RULE_DONE && kept)
            return DropComponent(component, host, nullptr);
        // Turns a 7 whose filter dropped the component into a refusal, so that the caller does not
        // take it for a placement. Other filter results pass through.
        result = filtered == RULE_DONE ? Component::PLACE_REFUSED : filtered;
    }
    std::vector<std::string> arguments{component->GetDescription(), (host ? host : target)->GetDescription()};
    std::string text;
    CMessageList::GetInstance()->GetMessage("ERR_MSG_NOT_COMPATIBLE", arguments, text);
    CMessageList::GetInstance()->DisplayErrorMessage(text);
    return result;
}

bool CConfiguration::MoveComponent(IComponent* component, CVisualObject* target, Component::CSpace* dropSpace,
                                   const std::vector<std::string>* arguments, PlacementLanding* landing) {
    // Cleared before the first return, so a refused drag leaves no landing from an earlier one.
    if (landing)
        *landing = {};
    if (!component)
        return false;
    // Copied because words are added below and the caller's list must stay unchanged.
    std::vector<std::string> words = arguments ? *arguments : std::vector<std::string>{};
    if (std::find(words.begin(), words.end(), "DRAG_ON_SCROLL_VIEW") != words.end() && target &&
        target->IsKind("COMPONENT", false))
        target = CFinder::GetInstance()->GetHostComponent(static_cast<IComponent*>(target));
    if (!target)
        return false;
    // Never onto itself nor onto another copy of the same catalogue item.
    if (target->IsKind("COMPONENT", false) &&
        static_cast<IComponent*>(target)->GetGlobalId() == component->GetGlobalId())
        return false;
    CLocator* locator = CLocator::GetInstance();
    if (!locator->Compatible(component, target))
        return false;
    CLocator::VisualObjectList candidates{component};
    if (locator->FilterCompatible(nullptr, &candidates, target, nullptr) != RULE_DONE ||
        std::find(candidates.begin(), candidates.end(), component) == candidates.end())
        return false;
    // Both go to the front, the second before the first: a list with DRAG_ON_SCROLL_VIEW becomes
    // IGNORE_MESSAGE, DRAG_ACTIVE, DRAG_ON_SCROLL_VIEW.
    words.insert(words.begin(), "DRAG_ACTIVE");
    words.insert(words.begin(), "IGNORE_MESSAGE");
    return locator->Place(this, component, target, dropSpace, &words, landing);
}

bool CConfiguration::DeleteComponent(IComponent* component, const std::vector<std::string>* arguments) {
    const bool rack = component && component->IsKind("RACK", false);
    if (CLocator::GetInstance()->Delete(this, component, arguments) != RULE_DONE)
        return false;
    if (rack) {
        // The rack leaves the row before the others close up: laid out while it still stood
        // there, they kept their places and letters until the next rack came.
        if (component->GetContainer() == m_pSuite.get())
            component->DetachFromContainer();
        m_pSuite->ArrangeRacks();
    }
    MarkModified();
    return true;
}

void CConfiguration::Reset() {
    // The connections join components of the areas, so they go before the areas are emptied. No
    // area is active meanwhile.
    DeleteConnections();
    m_pActiveArea = nullptr;
    m_registry.Clear();
    m_registry.SetOwner(this);
    m_pSuite->Reset();
    m_pFloor->Reset();
    m_pSuite->SetConfiguration(this);
    m_pFloor->SetConfiguration(this);
    m_pSuite->SetWidth(10370.0);
    m_pSuite->SetHeight(2963.0);
    m_pSuite->SetX(10371.58);
    m_pSuite->SetY(2963.25);
    m_pFloor->SetHeight(18965.25);
    m_pFloor->SetY(18965.25);
    // Written directly rather than through MarkModified, so the listener is not told.
    m_bModified = false;
    // Read again for the solution that is current now; m_strSolution is not consulted.
    m_bAutoArrange = ReadAutoArrange(CurrentSolution());
    // A cleaned workspace takes new picks into its suite, as a new one does.
    m_pActiveArea = m_pSuite.get();
}

IComponent* CConfiguration::GetSelectedComponent() const {
    return m_pActiveArea ? m_pActiveArea->GetCurrentComponent() : nullptr;
}

void CConfiguration::SetSelected(IComponent* component) {
    if (component)
        component->Select();
    else if (m_pActiveArea)
        m_pActiveArea->SelectComponent(nullptr);
}

void CConfiguration::SelectAfterChange(CVisualObject* object) {
    if (!object) {
        if (m_pActiveArea)
            m_pActiveArea->SelectComponent(nullptr);
        return;
    }
    // An area selects its first descendant, or itself when it has none. Only a CConfigArea can use
    // the short walk; another object of these kinds is walked in full.
    if (object->IsKind("SUITE", false) || object->IsKind("FLOOR", false) ||
        object->IsKind("UNCONFIGURED", false)) {
        IComponent* first = nullptr;
        if (auto* area = dynamic_cast<Component::CConfigArea*>(object)) {
            first = FirstDescendant(*area);
        } else {
            Component::ComponentList descendants;
            object->CollectDescendants(descendants, Component::ALL_EXT, Component::ALL_INT);
            first = descendants.empty() ? nullptr : descendants.front();
        }
        if (first)
            first->Select();
        else
            object->Select();
        return;
    }
    Component::ComponentList descendants;
    object->CollectDescendants(descendants, Component::ALL_EXT, Component::ALL_INT);
    // An object that is neither an area nor a component leaves the selection unchanged.
    auto* component = dynamic_cast<IComponent*>(object);
    if (!component)
        return;
    IComponent* rack = nullptr;
    // A component that holds nothing looks among its rack's contents instead. With no rack, or
    // nothing listed there, it is selected itself.
    if (descendants.empty()) {
        rack = dynamic_cast<IComponent*>(component->GetContainer(std::string("RACK")));
        if (rack)
            rack->CollectDescendants(descendants, Component::ALL_EXT, Component::ALL_INT);
        if (descendants.empty()) {
            component->Select();
            return;
        }
    }
    const auto unit = std::find_if(descendants.begin(), descendants.end(),
                                   [](const IComponent* d) { return d->IsKind("UNIT_COMPONENT", false); });
    // The first unit in walk order wins. Without one, the rack is taken if the search moved there,
    // else the component.
    if (unit != descendants.end())
        (*unit)->Select();
    else
        (rack ? rack : component)->Select();
}

int CConfiguration::GetSelectedStatus() const {
    // The same climb as in SetSelectedStatus, so the status read belongs to the component that a
    // change would reach.
    const IComponent* valid = CFinder::GetInstance()->GetValidComponent(GetSelectedComponent(), 14);
    return valid ? valid->GetExternalStatus() : static_cast<int>(0x80000000u);
}

void CConfiguration::ChangeStatus(IComponent* component, int kind) {
    // Associated components may lead back to each other: each changes once.
    std::vector<IComponent*> pending{component};
    std::unordered_set<const IComponent*> done;
    while (!pending.empty()) {
        IComponent* current = pending.back();
        pending.pop_back();
        // A null entry is skipped, so a call without a component does nothing.
        if (!current || !done.insert(current).second)
            continue;
        const int status = current->GetExternalStatus();
        // Values 1 and 2 exclude each other, and the other bits are kept: status 6 with kind 1
        // gives (6 & ~2) | 1 = 5, and 5 with kind 2 gives 6 again. Kind 4 turns 1 into 5 and back;
        // other kinds change nothing.
        if (kind == 1)
            current->SetExternalStatus((status & ~2) | 1);
        else if (kind == 2)
            current->SetExternalStatus((status & ~1) | 2);
        else if (kind == 4)
            current->SetExternalStatus(status ^ 4);
        if (kind == 1 || kind == 2)
            for (IComponent* associated : current->GetAssociatedComponents(true))
                pending.push_back(associated);
    }
}

void CConfiguration::SetSelectedStatus(int kind) {
    ChangeStatus(CFinder::GetInstance()->GetValidComponent(GetSelectedComponent(), 14), kind);
}

bool CConfiguration::IsEmpty() const {
    return m_pFloor->IsEmpty() && m_pSuite->IsEmpty();
}

void CConfiguration::GetComponents(std::vector<IComponent*>& list, int statusMask, int kindMask) const {
    m_pSuite->CollectChildren(list, statusMask, kindMask);
    m_pFloor->CollectChildren(list, statusMask, kindMask);
}

void CConfiguration::GetAreaContents(std::vector<IComponent*>& list) const {
    // The areas' own child lists are appended unfiltered, unlike in GetComponents, which applies
    // the masks.
    const auto& suite = m_pSuite->GetChildList();
    list.insert(list.end(), suite.begin(), suite.end());
    const auto& floor = m_pFloor->GetChildList();
    list.insert(list.end(), floor.begin(), floor.end());
}

int CConfiguration::ApplyAutoArrangeOn() {
    const int result = CLocator::GetInstance()->ApplyAutoArrangeOn(this, m_pSuite.get());
    // SetAutoArrange only sets the flag; here the rules must succeed first, and the change is
    // reported to the listener. After another result the old setting stays.
    if (result == RULE_DONE) {
        m_bAutoArrange = true;
        MarkModified();
    }
    return result;
}

} // namespace TSLY::Domain::Configurator
