#pragma once
// Lets a table file's parse read only grammars that lie inside the installation folder:
// a remote address, or a path that leaves the folder, is refused (nothing is read).
#include <xercesc/util/XMLEntityResolver.hpp>

#include <filesystem>
#include <string>

namespace TSLY::Services::Database {

class TableGrammarResolver : public xercesc::XMLEntityResolver {
public:
    explicit TableGrammarResolver(const std::string& installationFolder);
    xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* resource) override;

    // The local file an address names, relative addresses taken from the base address;
    // empty for a remote address.
    static std::filesystem::path AddressToPath(const std::string& address, const std::string& base);
    bool IsAllowed(const std::filesystem::path& file) const;

private:
    std::filesystem::path m_folder;
};

} // namespace TSLY::Services::Database
