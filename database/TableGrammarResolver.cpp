#include "database/TableGrammarResolver.h"

#include "foundation/CBriselLog.h"
#include "platform/AppInfo.h"
#include "platform/FileAddress.h"
#include "platform/XercesScope.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

#include <cctype>

namespace fs = std::filesystem;

namespace TSLY::Services::Database {

namespace {
// A file whose name differs only in letter case from the one asked for is still found.
fs::path FindIgnoringCase(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(file, ec))
        return file;
    fs::path found = file.root_path();
    for (const auto& part : file.relative_path()) {
        fs::path exact = found / part;
        if (fs::exists(exact, ec)) {
            found = exact;
            continue;
        }
        bool matched = false;
        for (const auto& entry : fs::directory_iterator(found, ec)) {
            const std::string a = entry.path().filename().string();
            const std::string b = part.string();
            if (a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                    return std::tolower(static_cast<unsigned char>(x)) ==
                           std::tolower(static_cast<unsigned char>(y));
                })) {
                found = entry.path();
                matched = true;
                break;
            }
        }
        if (!matched)
            return file;
    }
    return found;
}

} // namespace

TableGrammarResolver::TableGrammarResolver(const std::string& installationFolder) {
    if (!installationFolder.empty())
        m_folder = TSLY::Platform::CanonicalPath(installationFolder);
}

fs::path TableGrammarResolver::AddressToPath(const std::string& address, const std::string& base) {
    bool remote = false;
    const std::string path = TSLY::Platform::FileAddressToPath(address, remote);
    if (remote || path.empty())
        return {};
    fs::path p(path);
    if (p.is_relative()) {
        bool baseRemote = false;
        const std::string basePath = TSLY::Platform::FileAddressToPath(base, baseRemote);
        if (baseRemote)
            return {};
        if (!basePath.empty())
            p = fs::path(basePath).parent_path() / p;
    }
    return FindIgnoringCase(TSLY::Platform::CanonicalPath(p));
}

bool TableGrammarResolver::IsAllowed(const fs::path& file) const {
    // A folder or a device named as a grammar is never opened: the parser fails on it part-way
    // and leaks its reader, and a pipe would block the load. A missing file is left to the parser,
    // whose message names it.
    std::error_code error;
    const auto type = fs::status(file, error).type();
    return TSLY::Platform::IsInsideFolder(file, m_folder) &&
           (type == fs::file_type::regular || type == fs::file_type::not_found);
}

xercesc::InputSource* TableGrammarResolver::resolveEntity(xercesc::XMLResourceIdentifier* resource) {
    if (!resource)
        return nullptr;
    const std::string address = TSLY::Platform::ToUtf8(resource->getSystemId());
    const fs::path file = AddressToPath(address, TSLY::Platform::ToUtf8(resource->getBaseURI()));
    if (IsAllowed(file))
        return new xercesc::LocalFileInputSource(TSLY::Platform::XStr(file.string()).get());
    CBriselLog::GetInstance()->LogFormat(
        LEVEL_ERROR,
        "CTXmlDb grammar [%s] refused: only grammars inside the installation "
        "folder are read.",
        address);
    // Nothing: default resolution is switched off, so the address is never opened.
    return nullptr;
}

} // namespace TSLY::Services::Database
