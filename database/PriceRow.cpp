/*
 * Builds a row whose definition belongs to the row itself. Both constructors create the
 * definition, copy the plain fields into it and then attach it; the copying one finally takes over
 * the values. Put can later extend the definition without touching the source's.
 */
#include "database/PriceRow.h"

namespace TSLY::Services::Database {

PriceRow::PriceRow(const CTDdl& definition) : m_pOwnDdl(std::make_unique<CTDdl>()) {
    CopyFields(definition);
    SetDdl(m_pOwnDdl.get());
}

PriceRow::PriceRow(const CTXmlBase& source) : m_pOwnDdl(std::make_unique<CTDdl>()) {
    // A source without a definition leaves this row without fields, so the loop below copies
    // nothing.
    if (const CTDdl* definition = source.GetDdl())
        CopyFields(*definition);
    SetDdl(m_pOwnDdl.get());
    m_pOwnDdl->GetFieldMap().ForEach([&](const std::string&, const std::unique_ptr<CTField>& field) {
        const std::string& name = field->GetShortName();
        // A field the source does not hold stays unset here too.
        if (source.HasField(name))
            SetValue(name, source.GetValue(name));
    });
}

void PriceRow::CopyFields(const CTDdl& definition) {
    m_pOwnDdl->SetName(definition.GetName());
    m_pOwnDdl->SetTemplate(definition.GetTemplate());
    definition.GetFieldMap().ForEach([&](const std::string&, const std::unique_ptr<CTField>& field) {
        // Prices are plain texts; list fields stay with the table.
        if (!field->IsList() && !field->HasSubfieldsOrAttributes())
            m_pOwnDdl->AddField(std::make_unique<CTField>(*field));
    });
}

void PriceRow::Put(const std::string& name, const std::string& text) {
    // The field must exist before its value is set; a second Put of the same name finds it and
    // only replaces the text.
    if (!m_pOwnDdl->GetField(name)) {
        auto field = std::make_unique<CTField>();
        field->SetName(name);
        field->SetShortName(name);
        field->SetType("varchar");
        m_pOwnDdl->AddField(std::move(field));
    }
    SetValue(name, text);
}

} // namespace TSLY::Services::Database
