/*
 * Lays the quote out as a table in m_output, then flushes it to the file. SaveFile clears the
 * buffer and has WithChosenFormat call Write, which places titles, groups and totals from a
 * QuoteModel among the lines drawn by Rule and BlankRow. These methods share the same column
 * widths and leave their last line open for the next EndLine, so a change to one has to be matched
 * in the others.
 */
#include "document/CQuoteTxt.h"

#include "document/CBriselDoc.h"
#include "document/ExportText.h"
#include "document/QuoteModel.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CShoppingArea.h"

#include <exception>

namespace TSLY::Document {

namespace {

// The widths leave out the bar after each column. A longer description keeps its first 99
// characters and its last one.
constexpr int DESCRIPTION_WIDTH = 100;
constexpr int PART_WIDTH = 8;
constexpr int QUANTITY_WIDTH = 4;
constexpr int PRICE_WIDTH = 35;
// Rule counts one character per bar, so a longer text here would make the rules shorter than the
// rows.
const std::string BAR = "|";

} // namespace

CQuoteTxt::CQuoteTxt() : IPersistent(CBriselDoc::GetActiveDocument()) {}

std::uint32_t CQuoteTxt::LoadFile(const std::string& /*path*/) {
    return STORAGE_NOT_SUPPORTED;
}

std::uint32_t CQuoteTxt::SaveFile(const std::string& path) {
    return ExportText::Guarded("CQuoteTxt::SaveFile", [&]() -> std::uint32_t {
        // The buffer outlives a save; uncleared, it would put the next quote after the old one.
        m_output.Clear();
        WithChosenFormat(GetDocument(), [this](int format) { Write(format); });
        return m_output.Flush(path);
    });
}

// Covers each column and its bar: the fixed ones take 101 + 9 + 5 = 115 characters and each price
// column two fields of 36, so two price columns give 115 + 144 = 259 dashes.
void CQuoteTxt::Rule(std::size_t columns) {
    const int width = (DESCRIPTION_WIDTH + 1) + (PART_WIDTH + 1) + (QUANTITY_WIDTH + 1) +
                      static_cast<int>(columns) * 2 * (PRICE_WIDTH + 1);
    m_output.AddRepeated('-', "", width);
}

// Closes the line before it but not its own row, so the caller must call EndLine before starting
// another row.
void CQuoteTxt::BlankRow(std::size_t columns) {
    m_output.EndLine();
    m_output.AddColumn("", BAR, CTextLine::ALIGN_LEFT, DESCRIPTION_WIDTH);
    m_output.AddColumn("", BAR, CTextLine::ALIGN_LEFT, PART_WIDTH);
    m_output.AddColumn("", BAR, CTextLine::ALIGN_LEFT, QUANTITY_WIDTH);
    for (std::size_t i = 0; i < 2 * columns; ++i)
        m_output.AddColumn("", BAR, CTextLine::ALIGN_LEFT, PRICE_WIDTH);
}

void CQuoteTxt::Write(int priceFormat) {
    const QuoteModel model(priceFormat);
    const auto& columns = model.Columns();
    const std::size_t n = columns.size();
    constexpr short left = CTextLine::ALIGN_LEFT;
    constexpr short right = CTextLine::ALIGN_RIGHT;

    m_output.AddText(QuoteModel::ApplicationName());
    m_output.EndLine();
    m_output.EndLine();
    m_output.AddText(QuoteModel::PriceDateLine());
    m_output.EndLine();
    m_output.EndLine();
    Rule(n);

    m_output.EndLine();
    m_output.AddColumn("Description", BAR, left, DESCRIPTION_WIDTH);
    m_output.AddColumn("Part No.", BAR, left, PART_WIDTH);
    m_output.AddColumn("Qty", BAR, left, QUANTITY_WIDTH);
    for (const QuoteColumn& column : columns) {
        m_output.AddColumn(column.desc, BAR, left, PRICE_WIDTH);
        m_output.AddColumn(column.desc, BAR, left, PRICE_WIDTH);
    }
    m_output.EndLine();
    m_output.AddColumn("", BAR, left, DESCRIPTION_WIDTH);
    m_output.AddColumn("", BAR, left, PART_WIDTH);
    m_output.AddColumn("", BAR, left, QUANTITY_WIDTH);
    for (const QuoteColumn& column : columns) {
        m_output.AddColumn(column.msg1, BAR, left, PRICE_WIDTH);
        m_output.AddColumn(column.msg2, BAR, left, PRICE_WIDTH);
    }
    m_output.EndLine();
    Rule(n);

    BlankRow(n);
    const auto* cart = QuoteModel::Cart();
    if (cart)
        for (const auto& group : cart->GetGroupList()) {
            // Closes the blank row above, drawn either after the titles or after the previous
            // group.
            m_output.EndLine();
            m_output.AddColumn(group->GetName(), BAR, left, DESCRIPTION_WIDTH);
            m_output.AddColumn("", BAR, left, PART_WIDTH);
            m_output.AddColumn("", BAR, left, QUANTITY_WIDTH);
            // Empty fields keep the bars running down through the row of the group's name.
            for (std::size_t i = 0; i < 2 * n; ++i)
                m_output.AddColumn("", BAR, left, PRICE_WIDTH);
            for (const QuoteLine& line : model.Lines(*group, QuoteGrouping::CatalogueKey)) {
                m_output.EndLine();
                m_output.AddColumn(line.component->GetDescription(), BAR, left, DESCRIPTION_WIDTH);
                m_output.AddColumn(line.component->GetPartNumber(), BAR, left, PART_WIDTH);
                // Numbers are aligned right so that their last digits line up.
                m_output.AddColumn(std::to_string(line.count), BAR, right, QUANTITY_WIDTH);
                for (const QuoteColumn& column : columns) {
                    m_output.AddColumn(QuoteModel::UnitText(line, column.type), BAR, right, PRICE_WIDTH);
                    m_output.AddColumn(QuoteModel::ExtendedText(line, column.type), BAR, right, PRICE_WIDTH);
                }
            }
            BlankRow(n);
        }
    m_output.EndLine();
    Rule(n);

    m_output.EndLine();
    m_output.AddColumn("", BAR, left, DESCRIPTION_WIDTH);
    m_output.AddColumn("", BAR, left, PART_WIDTH);
    m_output.AddColumn("", BAR, left, QUANTITY_WIDTH);
    if (cart) {
        // As in the comma-separated quote, a column without a total keeps its place when a later
        // one has a total.
        int pending = 0;
        for (const auto& total : model.Totals(*cart)) {
            if (!total) {
                ++pending;
                continue;
            }
            // Each skipped column takes two blank fields, 72 characters with their bars, so totals
            // of none and 120 put "Total:" under the second price column. Columns still pending
            // after the loop add nothing.
            for (; pending > 0; --pending) {
                m_output.AddColumn("", BAR, left, PRICE_WIDTH);
                m_output.AddColumn("", BAR, left, PRICE_WIDTH);
            }
            m_output.AddColumn("Total:", BAR, left, PRICE_WIDTH);
            m_output.AddColumn(*total, BAR, right, PRICE_WIDTH);
        }
    }
    m_output.EndLine();
    Rule(n);
}

} // namespace TSLY::Document
