/*
 * Builds the quote in m_output and then writes it to the file in one go. SaveFile clears the
 * buffer, has WithChosenFormat call Write with a price format, and flushes. Write takes columns,
 * lines and totals from a QuoteModel made for that format; loading is not supported.
 */
#include "document/CQuoteCsv.h"

#include "document/CBriselDoc.h"
#include "document/ExportText.h"
#include "document/QuoteModel.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CShoppingArea.h"

#include <exception>

namespace TSLY::Document {

CQuoteCsv::CQuoteCsv() : IPersistent(CBriselDoc::GetActiveDocument()) {}

std::uint32_t CQuoteCsv::LoadFile(const std::string& /*path*/) {
    return STORAGE_NOT_SUPPORTED;
}

std::uint32_t CQuoteCsv::SaveFile(const std::string& path) {
    return ExportText::Guarded("CQuoteCsv::SaveFile", [&]() -> std::uint32_t {
        // The buffer belongs to the object and stays readable through GetText, so without this a
        // second save would append to the first.
        m_output.Clear();
        WithChosenFormat(GetDocument(), [this](int format) { Write(format); });
        return m_output.Flush(path);
    });
}

void CQuoteCsv::Write(int priceFormat) {
    const QuoteModel model(priceFormat);
    const auto& columns = model.Columns();

    m_output.AddCell(QuoteModel::ApplicationName());
    m_output.EndLine();
    m_output.AddCell(QuoteModel::PriceDateLine());
    m_output.EndLine();
    m_output.EndLine();

    m_output.AddCell("Description");
    m_output.AddCell("Part No.");
    m_output.AddCell("Qty");
    // Two cells per column, as each line below carries a unit price and an extended price for it.
    for (const QuoteColumn& column : columns) {
        m_output.AddCell(column.desc);
        m_output.AddCell(column.desc);
    }
    m_output.EndLine();
    m_output.AddEmptyCell();
    m_output.AddEmptyCell();
    for (const QuoteColumn& column : columns) {
        m_output.AddCell(column.msg1);
        m_output.AddCell(column.msg2);
    }
    m_output.EndLine();

    const auto* cart = QuoteModel::Cart();
    // Without a cart the titles are still written, with no groups or totals.
    if (cart)
        for (const auto& group : cart->GetGroupList()) {
            // Rows are closed by whatever follows them: this ends the previous group's last row
            // and, before the first group, where the titles are already closed, leaves a blank
            // line.
            m_output.EndLine();
            m_output.AddCell(group->GetName());
            for (const QuoteLine& line : model.Lines(*group, QuoteGrouping::CatalogueKey)) {
                m_output.EndLine();
                m_output.AddCell(line.component->GetDescription());
                m_output.AddCell(line.component->GetPartNumber());
                m_output.AddCell(std::to_string(line.count));
                for (const QuoteColumn& column : columns) {
                    m_output.AddCell(QuoteModel::UnitText(line, column.type));
                    m_output.AddCell(QuoteModel::ExtendedText(line, column.type));
                }
            }
        }
    m_output.EndLine();

    m_output.EndLine();
    m_output.AddEmptyCell();
    m_output.AddEmptyCell();
    if (!cart)
        return;
    // A column without a total keeps its two cells when a later one has a total, so every
    // total stays under its own column.
    int pending = 0;
    for (const auto& total : model.Totals(*cart)) {
        if (!total) {
            ++pending;
            continue;
        }
        // Totals of none, none and 120 give four empty cells before "Total:"; columns still
        // pending after the loop add nothing.
        for (; pending > 0; --pending) {
            m_output.AddCell("");
            m_output.AddCell("");
        }
        m_output.AddCell("Total:");
        m_output.AddCell(*total);
    }
}

} // namespace TSLY::Document
