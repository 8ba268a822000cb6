#pragma once
// The custom prices file: the catalogue table "CustomPrices" written to XML and read back,
// carrying the writer's encryption levels and keys so that another installation can read the
// prices and store them under its own keys.
#include "foundation/CClassicMap.h"
#include "pricing/CSecurityCtr.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace TSLY::Services::Database {
class IProgress;
}
namespace TSLY::Services::XMLManager {
class CXmlDOM;
class XmlRecord;
} // namespace TSLY::Services::XMLManager

namespace TSLY::Services::Persistent {

// A price of an imported row that was not stored: not a decimal amount the price columns can
// show. The earlier price of that part and column stays.
struct RefusedPrice {
    std::string key;    // the row's part number
    std::string column; // "pa" ... "pd"
    std::string text;   // as the file gives it (deciphered)
};

class CPricing {
public:
    static constexpr const char* SCHEMA_FILE = "Settings/Tpricing.xsd";

    CPricing() = default;
    CPricing(const CPricing&) = delete;
    CPricing& operator=(const CPricing&) = delete;

    // Writes the file; count tells how many rows were written. False (and count 0) when the file
    // could not be written whole, so that no caller tells the user of rows that never reached it.
    bool Export(const std::string& path, TSLY::Services::Database::IProgress* progress, int& count);
    // 0 when every row was stored; -1 for an unreadable or invalid file; another non-zero value
    // for a file of another country or a row that could not be stored. The installation's keys
    // are in force again when it returns, whatever happened.
    int Import(const std::string& path, TSLY::Services::Database::IProgress* progress, int& count,
               std::string& errorText, bool commit);
    // The prices the last import left out, in file order; the rest of their rows was stored.
    const std::vector<RefusedPrice>& GetRefusedPrices() const { return m_refused; }

private:
    // Reads the rows of a "DATA" section and stores them, deciphered with the file's keys in
    // force, under the installation's keys; the file's keys are gone when it returns. The
    // result of Import for them.
    int ImportRows(TSLY::Services::XMLManager::CXmlDOM& xml,
                   const TSLY::Services::XMLManager::XmlRecord& data,
                   TSLY::Services::Security::CSecurityCtr::FileKeyScope& fileKeys,
                   const std::function<void(int)>& report, int& count, std::string& errorText, bool commit);
    // Takes the prices that are no prices out of a row's values, noting them; false when nothing
    // but the key is left of a row that had prices.
    bool KeepPrices(const std::string& key, std::map<std::string, std::string>& values);

    // Price column name -> the file's encryption level of it.
    TSLY::CClassicMap<std::string> m_levels{17};
    std::vector<RefusedPrice> m_refused;
};

} // namespace TSLY::Services::Persistent
