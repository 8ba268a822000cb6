#pragma once
// Lists of catalogue rows handed to callers; the rows belong to their tables.
#include <memory>
#include <string>
#include <vector>

namespace TSLY::Services::Database {

class CTXmlBase;

using CTRowList = std::vector<CTXmlBase*>;
using CTOwnedRows = std::vector<std::unique_ptr<CTXmlBase>>;
using CTStringList = std::vector<std::string>;

} // namespace TSLY::Services::Database
