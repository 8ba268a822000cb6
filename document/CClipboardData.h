#pragma once
// The storage of clipboard and drag payloads: the envelope (who wrote it, under which
// solution, country and version, and which kind of payload) around a body that one of the two
// interpreters writes and reads. Payloads come from outside the program: they are parsed
// without DTDs or external entities, refused when written under other settings, and trusted
// to name this run's objects only when they carry this run's random token, and a drag payload
// moves this run's components only while this run drags it.
#include "document/IPersistent.h"

#include <xercesc/dom/DOM.hpp>

#include <memory>
#include <string>

namespace TSLY::Services::XMLManager {
class IXmlDOM;
}

namespace TSLY::Domain::Configurator {
class CConfiguration;
}

namespace TSLY::Services::Persistent {

class IInterpreter;

class CClipboardData : public TSLY::Document::IPersistent {
public:
    static constexpr int DRAG = 5;
    static constexpr int COPY = 6;

    CClipboardData(CBriselDoc* document, int clipboardType);
    ~CClipboardData() override;

    std::uint32_t WriteDragData(const Components& components, std::string& payload) override;
    std::uint32_t WriteCopyData(const Components& components, std::string& payload) override;
    void ReadConnections(const std::string& payload,
                         TSLY::Domain::Configurator::CConfiguration& into) override;
    // The component read (one at most) for the configuration, whose rules validate a copy and
    // in which alone a drag keeps its components' identities; or none.
    Components ReadData(const std::string& payload, bool keepIdentity,
                        TSLY::Domain::Configurator::CConfiguration& into) override;
    std::uint32_t LoadFile(const std::string& path) override;
    std::uint32_t SaveFile(const std::string& path) override;
    void SetStatus(std::uint32_t code) override { m_nStatus = code; }
    // DRAG or COPY: the road this storage was made for.
    int GetClipboardType() const { return m_nClipboardType; }

    // True when the payload was written under this document's solution, the current country and
    // this version (letter case aside); otherwise the user is told and false.
    bool CheckPasteSettings(xercesc::DOMElement* clipboardData) const;
    // The interpreter for the payload read for the configuration: the drag reader only for the
    // drag this process runs (see CDragDropCache::IsOwnDrag), from this document and that
    // configuration; the copy reader otherwise.
    std::unique_ptr<IInterpreter> ReadHeader(xercesc::DOMElement* clipboardData,
                                             TSLY::Domain::Configurator::CConfiguration& into) const;

    // CLIPBOARD_DATA with its FILE_FORMAT, APPLICATION_DATA and APPLICATION_SETTINGS under the root;
    // the configuration named is the one the component stands in.
    static xercesc::DOMElement* WriteEnvelope(TSLY::Services::XMLManager::IXmlDOM& xml,
                                              xercesc::DOMElement* root, const char* format,
                                              CBriselDoc* document,
                                              const TSLY::Domain::Component::IComponent* component);

private:
    std::uint32_t Write(const Components& components, std::string& payload, bool drag);
    // The first CLIPBOARD_DATA of the payload; none when there is none or the text is no XML.
    xercesc::DOMElement* Parse(const std::string& payload);

    std::unique_ptr<TSLY::Services::XMLManager::IXmlDOM> m_pXml;
    int m_nClipboardType;
    // The payload being read is the drag this process runs.
    bool m_bOwnDrag = false;
};

} // namespace TSLY::Services::Persistent
