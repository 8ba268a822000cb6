/*
 * Turns a component into an XML payload for a drag or a copy, and turns such a payload back into a
 * component for a given configuration. Writing hands the component to a drag or copy interpreter
 * working on a fresh XML document, then takes that document's text. Reading parses the text,
 * compares its solution, country and version with the current ones, and picks the interpreter by
 * the payload's format and origin. Connections are read by a call of their own, which parses the
 * payload again. All of these calls share one XML document and one status, so each call overwrites
 * what the one before it left.
 */
#include "document/CClipboardData.h"

#include "document/CBriselDoc.h"
#include "document/CCopyInterpreter.h"
#include "document/CDragDropCache.h"
#include "document/CDragInterpreter.h"
#include "document/PayloadXml.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CCabler.h"
#include "domain/configurator/CConfiguration.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "foundation/CXmlDOM.h"
#include "platform/DocumentLimits.h"
#include "platform/FileAccess.h"
#include "platform/ProcessIdentity.h"

#include <strings.h>

namespace TSLY::Services::Persistent {

using namespace Payload;
using TSLY::Services::INIManager::CIni;

namespace {
std::string Setting(const char* document, const char* key) {
    return CIni::GetInstance()->GetValue(document, key, "V");
}
// Letter case is ignored for settings and format names. The process, document and configuration
// identities are compared exactly instead.
bool SameText(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}
} // namespace

CClipboardData::CClipboardData(CBriselDoc* document, int clipboardType)
    : IPersistent(document), m_nClipboardType(clipboardType) {}

CClipboardData::~CClipboardData() = default;

// Neither file operation touches a file: loading answers that it is not supported, saving answers
// done. Payloads travel as strings through the Write and Read methods.
std::uint32_t CClipboardData::LoadFile(const std::string&) {
    return TSLY::Document::STORAGE_NOT_SUPPORTED;
}

std::uint32_t CClipboardData::SaveFile(const std::string&) {
    return TSLY::Document::STORAGE_DONE;
}

// Builds the head of a payload. CheckPasteSettings and ReadHeader look up these element names, so
// a name changed here must be changed there too.
xercesc::DOMElement* CClipboardData::WriteEnvelope(TSLY::Services::XMLManager::IXmlDOM& xml,
                                                   xercesc::DOMElement* root, const char* format,
                                                   CBriselDoc* document,
                                                   const TSLY::Domain::Component::IComponent* component) {
    xercesc::DOMElement* data = xml.AddElementWithAttribute("CLIPBOARD_DATA", "FILE_FORMAT", format, root);
    xercesc::DOMElement* identity = xml.AddElement("APPLICATION_DATA", data);
    AddValue(xml, identity, "APPLICATION", TSLY::Platform::ProcessToken());
    AddValue(xml, identity, "DOCUMENT", document ? std::to_string(document->GetSerial()) : "0");
    // The configuration that holds the component is recorded, which need not be the current one.
    // ReadHeader compares this serial with the drop target to tell a move from a copy.
    const auto* configuration = document ? document->ConfigurationOf(component) : nullptr;
    AddValue(xml, identity, "CONFIGURATION",
             configuration ? std::to_string(configuration->GetSerial()) : "0");
    xercesc::DOMElement* settings = xml.AddElement("APPLICATION_SETTINGS", data);
    AddValue(xml, settings, "SOLUTION", document ? document->GetSolution() : std::string());
    AddValue(xml, settings, "COUNTRY", Setting("region_ini", "CURRENT_COUNTRY"));
    AddValue(xml, settings, "VERSION", Setting("TSLY_ini", "BRISEL_VERSION"));
    return data;
}

std::uint32_t CClipboardData::WriteDragData(const Components& components, std::string& payload) {
    return Write(components, payload, true);
}

std::uint32_t CClipboardData::WriteCopyData(const Components& components, std::string& payload) {
    return Write(components, payload, false);
}

// Only the first component is written. An empty list, or a null first entry, still returns done
// with an empty payload, so the status alone does not prove that there is something to hand out.
std::uint32_t CClipboardData::Write(const Components& components, std::string& payload, bool drag) {
    m_nStatus = TSLY::Document::STORAGE_DONE;
    payload.clear();
    TSLY::Domain::Component::IComponent* component = components.empty() ? nullptr : components.front();
    if (!component)
        return m_nStatus;
    try {
        m_pXml = TSLY::Services::XMLManager::CXmlDOM::Create();
        if (!m_pXml->CreateDocument("", "Core", "writeClipboardData")) {
            m_nStatus = TSLY::Document::STORAGE_FAILED;
            return m_nStatus;
        }
        std::unique_ptr<IInterpreter> interpreter;
        if (drag)
            interpreter = std::make_unique<CDragInterpreter>(m_pXml.get());
        else
            interpreter = std::make_unique<CCopyInterpreter>(m_pXml.get(), true);
        interpreter->Write(m_pXml->GetRoot(), component, GetDocument());
        // The text has to be taken before Close, while the document is still there to be read.
        if (m_nStatus == TSLY::Document::STORAGE_DONE)
            payload = m_pXml->ToString(m_pXml->GetRoot()); // UTF-8, as the reader takes it
        m_pXml->Close();
    } catch (...) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR, "CClipboardData::Write. Couldn't write the payload");
        m_nStatus = TSLY::Document::STORAGE_FAILED;
        // Clearing again matters when the failure comes late: if Close throws, the payload has
        // already been filled, and a failed write must hand out no text.
        payload.clear();
    }
    return m_nStatus;
}

// The element returned belongs to the shared XML document, so it must not be used after the next
// Parse or Write replaces that document. Null stands for a refused payload, one that cannot be
// parsed and one without a CLIPBOARD_DATA element alike.
xercesc::DOMElement* CClipboardData::Parse(const std::string& payload) {
    m_pXml = TSLY::Services::XMLManager::CXmlDOM::Create();
    if (!m_pXml->CreateDocument("", "Core", "readClipboardData"))
        return nullptr;
    // The text ends at its first zero byte, as a memory block from the clipboard does; it is
    // copied only to be cut there.
    const std::size_t end = payload.find('\0');
    // With a zero byte at position 4 of a 7-byte payload, the first 4 bytes are kept. Without one
    // this stays empty and the text below refers to the payload itself.
    const std::string cut = end == std::string::npos ? std::string() : payload.substr(0, end);
    const std::string& text = end == std::string::npos ? payload : cut;
    // Another program's payload is held to the limits of a solution file: its size here, the
    // rest as it is parsed.
    std::string beyond;
    // The size is taken after the cut, so bytes behind the zero do not count.
    if (text.size() > TSLY::Platform::MAX_DOCUMENT_BYTES)
        beyond = "it is larger than " + TSLY::Platform::SizeText(TSLY::Platform::MAX_DOCUMENT_BYTES);
    // A text that is too large never reaches the parser, and the reason found above is kept for
    // the log, since the parser is asked for its refusal only when there is none yet.
    xercesc::DOMElement* imported = beyond.empty() ? m_pXml->ImportElementFromBuffer(text) : nullptr;
    if (beyond.empty())
        beyond = m_pXml->GetRefusal();
    if (!beyond.empty())
        CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, "CClipboardData. The payload is refused: %s",
                                             beyond);
    if (!imported)
        return nullptr;
    // The root is tested by itself because getElementsByTagName searches only the descendants of
    // an element. Below the root, the first match in document order is taken.
    if (TagName(imported) == "CLIPBOARD_DATA")
        return imported;
    XMLCh* name = xercesc::XMLString::transcode("CLIPBOARD_DATA");
    xercesc::DOMNodeList* list = imported->getElementsByTagName(name);
    xercesc::XMLString::release(&name);
    return list && list->getLength() > 0 ? static_cast<xercesc::DOMElement*>(list->item(0)) : nullptr;
}

// An entry the payload lacks is compared as empty text, so it matches only where the current
// setting is empty as well. If an entry is repeated, the last one counts.
bool CClipboardData::CheckPasteSettings(xercesc::DOMElement* clipboardData) const {
    CBriselDoc* document = GetDocument();
    const std::string solution = document ? document->GetSolution() : std::string();
    const std::string country = Setting("region_ini", "CURRENT_COUNTRY");
    const std::string version = Setting("TSLY_ini", "BRISEL_VERSION");
    std::string theirSolution, theirCountry, theirVersion;
    for (xercesc::DOMElement* settings : Children(clipboardData)) {
        if (TagName(settings) != "APPLICATION_SETTINGS")
            continue;
        for (xercesc::DOMElement* value : Children(settings)) {
            const std::string name = TagName(value);
            if (name == "SOLUTION")
                theirSolution = Value(value);
            else if (name == "COUNTRY")
                theirCountry = Value(value);
            else if (name == "VERSION")
                theirVersion = Value(value);
        }
    }
    if (SameText(solution, theirSolution) && SameText(country, theirCountry) &&
        SameText(version, theirVersion))
        return true;
    CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_DIFFERENT_PASTE_SETTINGS");
    return false;
}

// Relies on m_bOwnDrag, which ReadData sets just before for the same payload. The drag interpreter
// is chosen only when every origin test holds; all other cases end with the copy interpreter.
std::unique_ptr<IInterpreter>
CClipboardData::ReadHeader(xercesc::DOMElement* clipboardData,
                           TSLY::Domain::Configurator::CConfiguration& into) const {
    std::string application;
    std::string documentId;
    std::string configurationId;
    for (xercesc::DOMElement* identity : Children(clipboardData)) {
        if (TagName(identity) != "APPLICATION_DATA")
            continue;
        for (xercesc::DOMElement* value : Children(identity)) {
            const std::string name = TagName(value);
            if (name == "APPLICATION")
                application = Value(value);
            else if (name == "DOCUMENT")
                documentId = Value(value);
            else if (name == "CONFIGURATION")
                configurationId = Value(value);
        }
    }
    // Exact text: the token is ours only when every digit matches.
    const bool sameProcess = application == TSLY::Platform::ProcessToken();
    const std::string format = Attribute(clipboardData, "FILE_FORMAT");
    // A copy is settled before the origin is looked at, so pasting into the very configuration it
    // came from still goes through the copy interpreter.
    if (SameText(format, "COPY_CLIPBOARD"))
        return std::make_unique<CCopyInterpreter>(m_pXml.get(), sameProcess, &into);
    CBriselDoc* document = GetDocument();
    // The token is on every payload this process hands out: only the drag it runs now is its own.
    bool sameOrigin =
        m_bOwnDrag && sameProcess && document && documentId == std::to_string(document->GetSerial());
    // A drag keeps its components' identities only where they came from: a drop into another
    // window's configuration is a copy there, whichever configuration is current.
    if (sameOrigin && SameText(format, "DRAG_CLIPBOARD"))
        sameOrigin = configurationId == std::to_string(into.GetSerial());
    if (sameOrigin)
        return std::make_unique<CDragInterpreter>(m_pXml.get());
    return std::make_unique<CCopyInterpreter>(m_pXml.get(), sameProcess, &into);
}

TSLY::Document::IPersistent::Components
CClipboardData::ReadData(const std::string& payload, bool keepIdentity,
                         TSLY::Domain::Configurator::CConfiguration& into) {
    // Success shows in the returned list, not in the status, which moves on from this value only
    // when an exception is caught.
    m_nStatus = TSLY::Document::STORAGE_NOT_SUPPORTED;
    TSLY::Domain::Component::IComponent* component = nullptr;
    try {
        const std::size_t end = payload.find('\0');
        const CDragDropCache* drags = CDragDropCache::GetInstance();
        // The payload is cut at its first zero byte just as Parse does it, so the text compared
        // with the running drag is the text that gets parsed.
        m_bOwnDrag =
            end == std::string::npos ? drags->IsOwnDrag(payload) : drags->IsOwnDrag(payload.substr(0, end));
        xercesc::DOMElement* data = Parse(payload);
        if (!data)
            return {};
        // The settings are checked before any interpreter runs, so a payload from another
        // solution, country or version is turned away before a component is read from it.
        if (!CheckPasteSettings(data))
            return {};
        std::unique_ptr<IInterpreter> interpreter = ReadHeader(data, into);
        if (!interpreter)
            return {};
        component = interpreter->Read(data, keepIdentity);
        interpreter.reset();
        // Has to follow Read, as it connects the component just read. It stays inside the try, so
        // a failure here is reported as an unreadable payload too.
        TSLY::Domain::Configurator::CCabler::GetInstance()->ConnectComponent(
            nullptr, {"INTERNAL_STORAGE", "INTERNAL_STORAGE_TAPE"}, component);
        m_pXml->Close();
    } catch (...) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR, "CClipboardData::ReadData. Couldn't read the payload");
        m_nStatus = TSLY::Document::STORAGE_PAYLOAD_UNREADABLE;
    }
    // The pointer is declared outside the try: if a step after Read throws, the component is still
    // returned, together with the unreadable status.
    return component ? Components{component} : Components{};
}

void CClipboardData::ReadConnections(const std::string& payload,
                                     TSLY::Domain::Configurator::CConfiguration& into) {
    m_nStatus = TSLY::Document::STORAGE_NOT_SUPPORTED;
    try {
        if (xercesc::DOMElement* data = Parse(payload)) {
            // Neither the settings nor the origin are looked at here: the copy interpreter is used
            // with its same-process flag off, whatever the payload's head says.
            CCopyInterpreter interpreter(m_pXml.get(), false, &into);
            interpreter.ReadConnections(data);
        }
    } catch (...) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR,
                                       "CClipboardData::ReadConnections. Couldn't read the payload");
        m_nStatus = TSLY::Document::STORAGE_PAYLOAD_UNREADABLE;
    }
}

} // namespace TSLY::Services::Persistent
