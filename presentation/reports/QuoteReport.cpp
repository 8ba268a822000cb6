#include "database/CDatabase.h"
#include "database/CTXmlBase.h"
#include "document/CBriselDoc.h"
#include "document/QuoteModel.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CShoppingArea.h"
#include "presentation/reports/Reports.h"

#include <algorithm>
#include <cctype>

namespace TSLY::Presentation::Views::Print {

using namespace Drawing;

namespace {

constexpr const char* NOTICE =
    "Your final configuration may contain hardware, software, and services; therefore, accounting "
    "implications need to be taken into consideration. A bottom line price for the package/bundle should "
    "only be presented with accounting approval.";
constexpr int TOTALS_ROWS = 2;

bool SameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

mk_QuoteReport::mk_QuoteReport(const TSLY::Services::Database::CTXmlBase* columnA,
                               const TSLY::Services::Database::CTXmlBase* columnB)
    : m_pColumn{columnA, columnB} {}

int mk_QuoteReport::ColumnType(int column) const {
    return m_pColumn[column]
               ? TSLY::Services::Database::CDatabase::IdentifyPriceType(m_pColumn[column]->GetValue("type"))
               : 0;
}

int mk_QuoteReport::Collect() {
    m_lines.clear();
    m_total[0] = m_total[1] = 0;
    m_nTotalQuantity = 0;
    if (!m_pDocument || !m_pDocument->GetShoppingArea())
        return 0;
    const int format = m_pDocument->GetPriceFormat();
    const TSLY::Document::QuoteModel model(format);
    for (const auto& group : m_pDocument->GetShoppingArea()->GetGroupList()) {
        if (!group)
            continue;
        for (const TSLY::Document::QuoteLine& lineOf :
             model.Lines(*group, TSLY::Document::QuoteGrouping::Description)) {
            QuoteLine line;
            line.partNumber = lineOf.component->GetPartNumber();
            line.description = lineOf.component->GetDescription();
            line.group = group->GetName();
            line.quantity = lineOf.count;
            for (int c = 0; c < 2; ++c) {
                if (!m_pColumn[c])
                    continue;
                const int type = ColumnType(c);
                if (type != 0 && (format & type) != 0)
                    line.unit[c] = lineOf.component->GetPrice(type);
                line.extended[c] = TSLY::Document::QuoteModel::ExtendedPrice(line.unit[c], line.quantity);
            }
            m_lines.push_back(std::move(line));
        }
    }
    // The model's sums of the same lines.
    const TSLY::Document::QuoteSums sums =
        model.Sum(*m_pDocument->GetShoppingArea(), TSLY::Document::QuoteGrouping::Description);
    m_nTotalQuantity = sums.quantity;
    for (int c = 0; c < 2; ++c)
        m_total[c] = m_pColumn[c] ? sums.Total(ColumnType(c)) : 0;
    return 0;
}

void mk_QuoteReport::Header() {
    mk_Report::Header();
    const std::string title = Caption("INF_MSG_TITLEQUOTE");
    DrawTitle(title);
    DrawSubtitle(title);
    const int adj = m_nBottomAdjust;
    const int b = adj / 8;
    const int bounds[8][2] = {{24 - adj, 86 - 7 * b},     {94 - 7 * b, 174 - 6 * b},
                              {182 - 6 * b, 392 - 5 * b}, {400 - 5 * b, 440 - 4 * b},
                              {448 - 4 * b, 528 - 3 * b}, {536 - 3 * b, 616 - 2 * b},
                              {624 - 2 * b, 704 - b},     {712 - b, 792 - b}};
    // Papers whose footer moves down shift the table right; it is narrowed towards the box column
    // so that the last column still ends at the right edge of content.
    const int left = Lg(bounds[0][0]);
    const int last = Lg(bounds[7][1]);
    const int right = std::min(last, RightEdge());
    const auto fit = [&](int layout) { return left + (Lg(layout) - left) * (right - left) / (last - left); };
    for (int i = 0; i < 8; ++i)
        m_cols[i] = {fit(bounds[i][0]), fit(bounds[i][1])};
    const Font bold = MakeFont(BOLD_10);
    const int L = LineHeight(bold);
    const int h =
        AddWrapped({m_cols[0].left, m_nBodyTop + 2 * L, m_cols[7].right, m_nBodyTop + 2 * L}, NOTICE, bold);
    if (h >= 1)
        m_nBodyTop += h + 2 * L;
    const int top = m_nBodyTop + 2 * L;
    int m = L;
    // A heading keeps to its column: smaller when its longest word or its single line is wider.
    auto heading = [&](int column, const std::string& text, bool wrap) {
        const int width = m_cols[column].right - m_cols[column].left;
        Font font = bold;
        if (wrap) {
            std::size_t start = 0;
            while (start < text.size()) {
                const std::size_t end = std::min(text.find(' ', start), text.size());
                font = FitFont(font, text.substr(start, end - start), width);
                start = end + 1;
            }
            m = std::max(m, AddWrapped({m_cols[column].left, top, m_cols[column].right, top}, text, font));
        } else {
            AddText({m_cols[column].left, top, m_cols[column].right, top + L}, text,
                    FitFont(font, text, width), AlignVCentre);
        }
    };
    heading(0, Caption("INF_MSG_BOX"), false);
    heading(1, Caption("INF_MSG_PRODUCTNUMBER"), true);
    heading(2, Caption("INF_MSG_DESCRIPTION"), false);
    heading(3, Caption("INF_MSG_QTY"), false);
    for (int c = 0; c < 2; ++c) {
        if (!m_pColumn[c])
            continue;
        const std::string desc = m_pColumn[c]->GetValue("desc");
        heading(4 + 2 * c, desc + " - " + m_pColumn[c]->GetValue("msg1"), true);
        heading(5 + 2 * c, desc + " - " + m_pColumn[c]->GetValue("msg2"), true);
    }
    const int barTop = top + m + 1;
    for (int i = 0; i < 8; ++i) {
        if (i >= 4 && !m_pColumn[(i - 4) / 2])
            continue;
        AddBar({m_cols[i].left, barTop, m_cols[i].right, barTop + Lg(4)});
    }
    m_nBodyTop = barTop + Lg(8);
    m_nBodyBottom = FooterTop() - 2 * LineHeight(MakeFont(BOLD_8));
}

void mk_QuoteReport::FitNumberColumns() {
    // One size for every figure of the table, the one its widest figure needs, so they line up.
    std::vector<std::pair<std::vector<std::string>, int>> columns;
    const auto width = [&](int column) { return m_cols[column].right - m_cols[column].left; };
    std::vector<std::string> quantities{std::to_string(m_nTotalQuantity)};
    for (const QuoteLine& line : m_lines)
        quantities.push_back(std::to_string(line.quantity));
    columns.emplace_back(std::move(quantities), width(3));
    for (int c = 0; c < 2; ++c) {
        if (!m_pColumn[c])
            continue;
        const int type = ColumnType(c);
        std::vector<std::string> units;
        std::vector<std::string> extended{TSLY::Document::QuoteModel::FormatPrice(type, m_total[c])};
        for (const QuoteLine& line : m_lines) {
            units.push_back(TSLY::Document::QuoteModel::FormatPrice(type, line.unit[c]));
            extended.push_back(TSLY::Document::QuoteModel::FormatPrice(type, line.extended[c]));
        }
        columns.emplace_back(std::move(units), width(4 + 2 * c));
        columns.emplace_back(std::move(extended), width(5 + 2 * c));
    }
    m_figureFont = FitFigures(MakeFont(BOLD_8), columns);
}

int mk_QuoteReport::LinesPerPage() const {
    return std::max(1, (m_nBodyBottom - m_nBodyTop) / LineHeight(MakeFont(BOLD_8)) - 1);
}

int mk_QuoteReport::CountPages() {
    Begin();
    Header();
    FitNumberColumns();
    // Counted as printed: a line less than the body holds on every page, and the totals in the
    // two lines kept free above the footer.
    const int count = static_cast<int>(m_lines.size());
    const int n = LinesPerPage();
    m_nPageCount = std::max(1, (count + n - 1) / n);
    return 0;
}

int mk_QuoteReport::PrintPage(int page) {
    Begin();
    Header();
    Footer();
    if (m_nPageCount == 0 || page < 1 || page > m_nPageCount)
        return 1;
    const Font font = MakeFont(BOLD_8);
    const int L = LineHeight(font);
    const int count = static_cast<int>(m_lines.size());
    const int n = LinesPerPage();
    const int first = (page - 1) * n;
    const int last =
        std::min(first + n, count) + (first + n >= count && m_nTotalQuantity > 0 ? TOTALS_ROWS : 0);
    for (int row = first; row < last; ++row) {
        const int y = m_nBodyTop + (row - first) * L;
        auto cell = [&](int column, const std::string& text, unsigned align) {
            const Column& c = m_cols[column];
            const Font fitted = (align & EndEllipsis) != 0U ? font : m_figureFont;
            AddText({c.left, y, c.right, y + L}, text, fitted, align | AlignVCentre);
        };
        if (row < count) {
            const QuoteLine& line = m_lines[static_cast<std::size_t>(row)];
            if (row == 0 || !SameName(line.group, m_lines[static_cast<std::size_t>(row - 1)].group))
                cell(0, line.group, AlignLeft | EndEllipsis);
            cell(1, line.partNumber, AlignLeft | EndEllipsis);
            cell(2, line.description, AlignLeft | EndEllipsis);
            cell(3, std::to_string(line.quantity), AlignRight);
            for (int c = 0; c < 2; ++c) {
                if (!m_pColumn[c])
                    continue;
                const int type = ColumnType(c);
                cell(4 + 2 * c, TSLY::Document::QuoteModel::FormatPrice(type, line.unit[c]), AlignRight);
                cell(5 + 2 * c, TSLY::Document::QuoteModel::FormatPrice(type, line.extended[c]), AlignRight);
            }
        } else if (row == count) {
            // The double rule as wide as its column allows.
            auto rule = [&](int column) {
                std::string equals = "====================";
                const Column& c = m_cols[column];
                while (equals.size() > 1 && TextWidth(font, equals) > c.right - c.left)
                    equals.pop_back();
                AddText({c.left, y, c.right, y + L}, equals, font, AlignRight | AlignVCentre);
            };
            rule(3);
            for (int c = 0; c < 2; ++c)
                if (m_pColumn[c])
                    rule(5 + 2 * c);
        } else {
            cell(2, "Total: ", AlignRight);
            cell(3, std::to_string(m_nTotalQuantity), AlignRight);
            for (int c = 0; c < 2; ++c)
                if (m_pColumn[c])
                    cell(5 + 2 * c, TSLY::Document::QuoteModel::FormatPrice(ColumnType(c), m_total[c]),
                         AlignRight);
        }
    }
    return 1;
}

} // namespace TSLY::Presentation::Views::Print
