#pragma once
// The technical lines of one catalogue template, as its "TechnicalInformation" row lists them:
// notes, computed values and fixed entries. Values such as the memory size are stored by the
// summary that computes them, so a row lists that summary before the values it leaves.
#include "presentation/ComponentInformation.h"

#include <map>
#include <string>
#include <vector>

namespace TSLY::Services::Database {
class CTBase;
class CTCompartment;
class CTXmlBase;
} // namespace TSLY::Services::Database

namespace TSLY::Presentation::Information {

class CTechInfoBuilder {
public:
    explicit CTechInfoBuilder(TSLY::Services::Database::CTBase& row);

    // Appends the lines of every data item of the template's row; none without a row, its
    // information entries or its data items.
    void Build(std::vector<InfoLine>& lines);
    // The value of a method; "0" for an unknown method or an empty value.
    std::string Evaluate(const std::string& method);

private:
    using Rows = std::vector<TSLY::Services::Database::CTXmlBase*>;

    void GroupAssociations();
    void SelectCompartmentSource();
    // The rows of the association's table whose primary key is its "cid".
    static Rows ResolveAssociation(const TSLY::Services::Database::CTXmlBase& association);
    const Rows& Category(const std::string& name) const;
    std::string Stored(const std::string& name) const;

    // "2 X " and the description of the counted parts of a category (status bit 4 or 8, in the
    // slot when one is given), then a line break.
    std::string CategoryNames(const std::string& category, const std::string& slot) const;
    // Quantity and description of a category's parts; stores their units, total size and slots.
    std::string CategorySummary(const std::string& category, const std::string& slot);
    std::string MotherboardValue(const std::string& field) const;
    double SumField(const std::string& field) const;

    TSLY::Services::Database::CTBase& m_row;
    std::vector<TSLY::Services::Database::CTCompartment*> m_compartments;
    std::map<std::string, std::string> m_values;
    std::map<std::string, Rows> m_categories;
};

} // namespace TSLY::Presentation::Information
