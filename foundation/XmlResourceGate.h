/*
 * Answers a parse's requests for outside resources from memory. resolveEntity turns the system id
 * into a canonical path, tests it against the paths the constructor made canonical, and hands the
 * parser either the file's bytes or an input of length zero. The bytes stay in m_contents, which
 * the returned sources point into, so the gate must outlive the parse that uses it.
 */
#pragma once
// The gate every parse of an XML document reads its grammars and external entities through.
#include "foundation/CBriselLog.h"
#include "platform/AppInfo.h"
#include "platform/FileAccess.h"
#include "platform/FileAddress.h"
#include "platform/XercesScope.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

#include <filesystem>
#include <list>
#include <string>

namespace TSLY::Services::XMLManager::Detail {

// Decides which DTDs, schemas and external entities a parse may read. Everything else is
// answered with empty content, so nothing outside the allowed files is ever opened.
class ResourceGate : public xercesc::XMLEntityResolver {
public:
    ResourceGate(const std::string& installationFolder, const std::string& schemaFile) {
        if (!installationFolder.empty())
            m_installation = TSLY::Platform::CanonicalPath(installationFolder);
        if (!schemaFile.empty()) {
            m_schema = TSLY::Platform::CanonicalPath(schemaFile);
            m_schemaFolder = m_schema.parent_path();
        }
    }

    xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* id) override {
        const std::string system = TSLY::Platform::ToUtf8(id->getSystemId());
        bool remote = false;
        std::string path = TSLY::Platform::FileAddressToPath(system, remote);
        if (!remote && !path.empty()) {
            std::filesystem::path p(path);
            // A relative id counts from the folder of the document that names it: "parts.dtd"
            // asked for by "/data/a/doc.xml" becomes "/data/a/parts.dtd". With a remote or empty
            // base it stays as it is.
            if (p.is_relative()) {
                bool baseRemote = false;
                std::string base =
                    TSLY::Platform::FileAddressToPath(TSLY::Platform::ToUtf8(id->getBaseURI()), baseRemote);
                if (!baseRemote && !base.empty())
                    p = std::filesystem::path(base).parent_path() / p;
            }
            std::filesystem::path file = TSLY::Platform::CanonicalPath(p.string());
            // The schema's folder opens to grammar requests alone. An external entity, or a
            // request of unknown type, gets a file from there only if it is the schema itself or
            // also lies in the installation folder.
            const bool grammar =
                id->getResourceIdentifierType() != xercesc::XMLResourceIdentifier::ExternalEntity &&
                id->getResourceIdentifierType() != xercesc::XMLResourceIdentifier::UnKnown;
            if (!file.empty() && (TSLY::Platform::IsInsideFolder(file, m_installation) ||
                                  (!m_schema.empty() && file == m_schema) ||
                                  (grammar && TSLY::Platform::IsInsideFolder(file, m_schemaFolder)))) {
                // Read here, where a FIFO or device in its place is refused without waiting.
                std::string content;
                std::string reason;
                if (TSLY::Platform::ReadRegularFile(file.string(), content, reason)) {
                    // The source is told not to adopt the buffer, so it reads straight from the
                    // kept string. A list never moves its elements; a growing vector would, and
                    // the characters of a short string lie inside the string object.
                    const std::string& kept = m_contents.emplace_back(std::move(content));
                    return new xercesc::MemBufInputSource(reinterpret_cast<const XMLByte*>(kept.data()),
                                                          kept.size(),
                                                          TSLY::Platform::XStr(file.string()).get(), false);
                }
                CBriselLog::GetInstance()->LogFormat(
                    LEVEL_WARNING, "CXmlDOM cannot read the external resource %s: %s", system, reason);
                return Nothing(id);
            }
        }
        CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING,
                                             "CXmlDOM refused to read the external resource %s", system);
        return Nothing(id);
    }

private:
    // An input of zero length rather than null: on null, Xerces would go on to open the system id
    // by itself.
    static xercesc::InputSource* Nothing(xercesc::XMLResourceIdentifier* id) {
        static const XMLByte nothing[1] = {0};
        return new xercesc::MemBufInputSource(
            nothing, 0, id->getSystemId() ? id->getSystemId() : TSLY::Platform::XStr("").get(), false);
    }

    std::filesystem::path m_installation;
    std::filesystem::path m_schema;
    std::filesystem::path m_schemaFolder;
    std::list<std::string> m_contents; // what the parser reads from, for as long as it parses
};

} // namespace TSLY::Services::XMLManager::Detail
