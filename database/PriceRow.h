#pragma once
// The prices of one part as the catalogue answers them: a row of its own, with a definition of
// its own, so that deciphered prices and markers never reach the table the values came from
// (a later write-back of that table would store them in clear).
#include "database/CTDdl.h"
#include "database/CTXmlBase.h"

#include <memory>
#include <string>

namespace TSLY::Services::Database {

class PriceRow : public CTXmlBase {
public:
    // A row with the plain values of source, under the fields of source's definition.
    explicit PriceRow(const CTXmlBase& source);
    // An empty row of the definition.
    explicit PriceRow(const CTDdl& definition);

    // Sets a value, adding the field when the definition has none of that name.
    void Put(const std::string& name, const std::string& text);

private:
    void CopyFields(const CTDdl& definition);

    std::unique_ptr<CTDdl> m_pOwnDdl;
};

} // namespace TSLY::Services::Database
