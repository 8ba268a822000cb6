#include "database/TableGrammarResolver.h"

#include "foundation/CBriselLog.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

#include <cctype>

namespace fs = std::filesystem;

namespace TSLY::Services::Database {

namespace {
fs::path Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? fs::path() : c;
}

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

std::string StripFileScheme(std::string address, bool& remote) {
    remote = false;
    if (address.rfind("file://", 0) == 0) {
        address.erase(0, 7);
        if (address.rfind("localhost/", 0) == 0)
            address.erase(0, 9);
        else if (!address.empty() && address[0] != '/') {
            remote = true; // a file on another host
            return {};
        }
        std::string decoded;
        for (std::size_t i = 0; i < address.size(); ++i) {
            if (address[i] == '%' && i + 2 < address.size() &&
                std::isxdigit(static_cast<unsigned char>(address[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(address[i + 2]))) {
                decoded += static_cast<char>(std::stoi(address.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                decoded += address[i];
            }
        }
        return decoded;
    }
    if (address.rfind("file:", 0) == 0)
        return address.substr(5);
    const auto colon = address.find(':');
    if (colon != std::string::npos && colon > 0) {
        bool scheme = std::isalpha(static_cast<unsigned char>(address[0])) != 0;
        for (std::size_t i = 1; i < colon && scheme; ++i) {
            const unsigned char c = static_cast<unsigned char>(address[i]);
            scheme = std::isalnum(c) || c == '+' || c == '-' || c == '.';
        }
        if (scheme) {
            remote = true;
            return {};
        }
    }
    return TSLY::Platform::NormalisePath(address);
}
} // namespace

TableGrammarResolver::TableGrammarResolver(const std::string& installationFolder) {
    if (!installationFolder.empty())
        m_folder = Canonical(installationFolder);
}

fs::path TableGrammarResolver::AddressToPath(const std::string& address, const std::string& base) {
    bool remote = false;
    const std::string path = StripFileScheme(address, remote);
    if (remote || path.empty())
        return {};
    fs::path p(path);
    if (p.is_relative()) {
        bool baseRemote = false;
        const std::string basePath = StripFileScheme(base, baseRemote);
        if (baseRemote)
            return {};
        if (!basePath.empty())
            p = fs::path(basePath).parent_path() / p;
    }
    return FindIgnoringCase(Canonical(p));
}

bool TableGrammarResolver::IsAllowed(const fs::path& file) const {
    if (m_folder.empty() || file.empty())
        return false;
    const fs::path rel = file.lexically_relative(m_folder);
    return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

xercesc::InputSource* TableGrammarResolver::resolveEntity(xercesc::XMLResourceIdentifier* resource) {
    if (!resource)
        return nullptr;
    const std::string address = TSLY::Platform::ToUtf8(resource->getSystemId());
    const fs::path file = AddressToPath(address, TSLY::Platform::ToUtf8(resource->getBaseURI()));
    if (IsAllowed(file))
        return new xercesc::LocalFileInputSource(TSLY::Platform::XStr(file.string()).get());
    CBriselLog::GetInstance()->LogFormat(
        4,
        "CTXmlDb grammar [%s] refused: only grammars inside the installation "
        "folder are read.",
        address);
    // Nothing: default resolution is switched off, so the address is never opened.
    return nullptr;
}

} // namespace TSLY::Services::Database
