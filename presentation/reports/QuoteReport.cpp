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
constexpr int PART_COLUMN = 1;
constexpr int DESCRIPTION_COLUMN = 2;
constexpr int QUANTITY_COLUMN = 3;
// Layout units between two columns, and the least a description keeps.
constexpr int COLUMN_GAP = 8;
constexpr int LEAST_DESCRIPTION = 60;
// The columns on letter paper (layout units): box, part number, description, quantity, then the
// unit and the extended price of the two price columns.
constexpr int LETTER_BOUNDS[8][2] = {{24, 86},   {94, 174},  {182, 392}, {400, 440},
                                     {448, 528}, {536, 616}, {624, 704}, {712, 792}};

struct Heading {
    int column;
    std::string text;
    bool wrapped;
};

// The headings of the present columns.
std::vector<Heading> QuoteHeadings(const TSLY::Services::Database::CTXmlBase* const (&columns)[2]) {
    std::vector<Heading> headings{{0, Caption("INF_MSG_BOX"), false},
                                  {PART_COLUMN, Caption("INF_MSG_PRODUCTNUMBER"), true},
                                  {DESCRIPTION_COLUMN, Caption("INF_MSG_DESCRIPTION"), false},
                                  {QUANTITY_COLUMN, Caption("INF_MSG_QTY"), false}};
    for (int c = 0; c < 2; ++c) {
        if (!columns[c])
            continue;
        const std::string desc = columns[c]->GetValue("desc");
        headings.push_back({4 + 2 * c, desc + " - " + columns[c]->GetValue("msg1"), true});
        headings.push_back({5 + 2 * c, desc + " - " + columns[c]->GetValue("msg2"), true});
    }
    return headings;
}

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

void mk_QuoteReport::PaperColumns(Column (&columns)[8]) const {
    const int adj = m_nBottomAdjust;
    const int b = adj / 8;
    const int bounds[8][2] = {{24 - adj, 86 - 7 * b},     {94 - 7 * b, 174 - 6 * b},
                              {182 - 6 * b, 392 - 5 * b}, {400 - 5 * b, 440 - 4 * b},
                              {448 - 4 * b, 528 - 3 * b}, {536 - 3 * b, 616 - 2 * b},
                              {624 - 2 * b, 704 - b},     {712 - b, 792 - b}};
    // The shift follows the paper's height, not its width: where it would push the table past the
    // right edge of content the table stands where letter paper has it, and the description gives
    // way to the narrower page.
    const bool fits = Lg(bounds[7][1]) <= RightEdge() && Lg(bounds[0][0]) >= 0;
    for (int i = 0; i < 8; ++i)
        columns[i] = fits ? Column{Lg(bounds[i][0]), Lg(bounds[i][1])}
                          : Column{Lg(LETTER_BOUNDS[i][0]), Lg(LETTER_BOUNDS[i][1])};
    const int over = columns[7].right - RightEdge();
    if (over <= 0)
        return;
    columns[DESCRIPTION_COLUMN].right -= over;
    for (int i = DESCRIPTION_COLUMN + 1; i < 8; ++i)
        columns[i] = {columns[i].left - over, columns[i].right - over};
}

void mk_QuoteReport::FigureWidths(const Font& font, int (&widths)[8]) const {
    std::fill(std::begin(widths), std::end(widths), 0);
    const auto widen = [&](int column, const std::string& figure) {
        widths[column] = std::max(widths[column], TextWidth(font, figure));
    };
    widen(QUANTITY_COLUMN, std::to_string(m_nTotalQuantity));
    for (const QuoteLine& line : m_lines)
        widen(QUANTITY_COLUMN, std::to_string(line.quantity));
    for (int c = 0; c < 2; ++c) {
        if (!m_pColumn[c])
            continue;
        const int type = ColumnType(c);
        for (const QuoteLine& line : m_lines) {
            widen(4 + 2 * c, TSLY::Document::QuoteModel::FormatPrice(type, line.unit[c]));
            widen(5 + 2 * c, TSLY::Document::QuoteModel::FormatPrice(type, line.extended[c]));
        }
    }
}

int mk_QuoteReport::LongestWord(const Font& font, const std::string& text) const {
    // Words between blanks, a lone dash kept with the word before it.
    int longest = 0;
    std::string word;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string piece = text.substr(start, end - start);
        word = piece == "-" && !word.empty() ? word + " -" : piece;
        longest = std::max(longest, TextWidth(font, word));
        start = end + 1;
    }
    return longest;
}

void mk_QuoteReport::PlanColumns() {
    Column base[8];
    PaperColumns(base);
    if (!m_pJob || !m_pJob->measure) {
        std::copy(std::begin(base), std::end(base), std::begin(m_planned));
        m_bPlanned = true;
        return;
    }
    // The figures and the texts print at the body's size; each column as wide as its widest
    // figure, its longest part number, group name word or heading word (a heading is never
    // broken inside a word), and the description takes the rest.
    const Font body = MakeFont(BOLD_8);
    int width[8];
    FigureWidths(body, width);
    for (const QuoteLine& line : m_lines) {
        width[0] = std::max(width[0], LongestWord(body, line.group));
        width[PART_COLUMN] = std::max(width[PART_COLUMN], TextWidth(body, line.partNumber));
    }
    for (const Heading& heading : QuoteHeadings(m_pColumn)) {
        const int need = heading.wrapped ? LongestWord(body, heading.text) : TextWidth(body, heading.text);
        if (heading.column != DESCRIPTION_COLUMN)
            width[heading.column] = std::max(width[heading.column], need);
    }
    // The totals row leaves the unit price empty: a column's total may reach over it.
    for (int c = 0; c < 2; ++c) {
        if (!m_pColumn[c])
            continue;
        const int total = TextWidth(body, TSLY::Document::QuoteModel::FormatPrice(ColumnType(c), m_total[c]));
        width[5 + 2 * c] = std::max(width[5 + 2 * c], total - width[4 + 2 * c] - Lg(COLUMN_GAP));
    }
    const int left = base[0].left;
    const int right = std::min(base[7].right, RightEdge());
    int others = 0;
    for (int i = 0; i < 8; ++i)
        if (i != DESCRIPTION_COLUMN && HasColumn(i))
            others += width[i] + Lg(COLUMN_GAP);
    width[DESCRIPTION_COLUMN] = std::max(Lg(LEAST_DESCRIPTION), right - left - others);
    int x = left;
    for (int i = 0; i < 8; ++i) {
        if (!HasColumn(i)) {
            m_planned[i] = {right, right};
            continue;
        }
        m_planned[i] = {x, x + width[i]};
        x = m_planned[i].right + Lg(COLUMN_GAP);
    }
    m_bPlanned = true;
}

void mk_QuoteReport::Header() {
    mk_Report::Header();
    const std::string title = Caption("INF_MSG_TITLEQUOTE");
    DrawTitle(title);
    DrawSubtitle(title);
    if (m_bPlanned)
        std::copy(std::begin(m_planned), std::end(m_planned), std::begin(m_cols));
    else
        PaperColumns(m_cols);
    const Font bold = MakeFont(BOLD_10);
    const int L = LineHeight(bold);
    const int h =
        AddWrapped({m_cols[0].left, m_nBodyTop + 2 * L, m_cols[7].right, m_nBodyTop + 2 * L}, NOTICE, bold);
    if (h >= 1)
        m_nBodyTop += h + 2 * L;
    const int top = m_nBodyTop + 2 * L;
    const std::vector<Heading> headings = QuoteHeadings(m_pColumn);
    // One size for the row: the one its tightest heading needs.
    std::vector<std::pair<std::string, int>> single;
    std::vector<std::pair<std::string, int>> wrapped;
    for (const Heading& heading : headings)
        (heading.wrapped ? wrapped : single)
            .emplace_back(heading.text, m_cols[heading.column].right - m_cols[heading.column].left);
    // Headings at 10 points where the columns hold them, never below the body's size, at which
    // they were planned to fit.
    const Font body = MakeFont(BOLD_8);
    Font row = FitRow(FitRow(bold, single), wrapped, true);
    if (row.Height() < body.Height())
        row = body;
    int m = L;
    for (const Heading& heading : headings) {
        const Column& c = m_cols[heading.column];
        // A single-line heading too long at the smallest size wraps all the same.
        m = std::max(m, AddWrapped({c.left, top, c.right, top}, heading.text, row,
                                   heading.wrapped ? AlignLeft : AlignVCentre));
    }
    const int barTop = top + m + 1;
    for (int i = 0; i < 8; ++i) {
        if (HasColumn(i))
            AddBar({m_cols[i].left, barTop, m_cols[i].right, barTop + Lg(4)});
    }
    m_nBodyTop = barTop + Lg(8);
    m_nBodyBottom = FooterTop() - 2 * LineHeight(MakeFont(BOLD_8));
}

std::vector<PrintedTable> mk_QuoteReport::Tables() const {
    PrintedTable table{GetColumns(), {}, {PART_COLUMN}};
    table.lines.reserve(m_lines.size());
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const QuoteLine& line = m_lines[i];
        auto& cells = table.lines.emplace_back();
        if (i == 0 || !SameName(line.group, m_lines[i - 1].group))
            cells.emplace_back(0, line.group);
        cells.emplace_back(PART_COLUMN, line.partNumber);
        cells.emplace_back(DESCRIPTION_COLUMN, line.description);
    }
    return {table};
}

std::vector<mk_Report::RowCell> mk_QuoteReport::RowOf(std::size_t index) const {
    const Font font = MakeFont(BOLD_8);
    const Font& figures = font;
    const QuoteLine& line = m_lines[index];
    std::vector<RowCell> cells;
    const auto cell = [&](int column, std::string text, const Font& f, unsigned flags) {
        cells.push_back({m_cols[column].left, m_cols[column].right, std::move(text), f, flags});
    };
    if (index == 0 || !SameName(line.group, m_lines[index - 1].group))
        cell(0, line.group, font, AlignLeft);
    cell(PART_COLUMN, line.partNumber, font, AlignLeft);
    cell(DESCRIPTION_COLUMN, line.description, font, AlignLeft);
    cell(QUANTITY_COLUMN, std::to_string(line.quantity), figures, AlignRight);
    for (int c = 0; c < 2; ++c) {
        if (!m_pColumn[c])
            continue;
        const int type = ColumnType(c);
        cell(4 + 2 * c, TSLY::Document::QuoteModel::FormatPrice(type, line.unit[c]), figures, AlignRight);
        cell(5 + 2 * c, TSLY::Document::QuoteModel::FormatPrice(type, line.extended[c]), figures, AlignRight);
    }
    return cells;
}

int mk_QuoteReport::CountPages() {
    Begin();
    PlanColumns();
    Header();
    // A line less than the body holds on every page, and the totals after the last line in the two
    // lines kept free above the footer.
    std::vector<int> heights;
    heights.reserve(m_lines.size());
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        heights.push_back(RowHeight(RowOf(i)));
    m_rows = PaginateRows(heights, m_nBodyTop, m_nBodyBottom - LineHeight(MakeFont(BOLD_8)));
    m_nPageCount = m_rows.Pages();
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
    const std::size_t end = std::min(m_rows.End(page), m_lines.size());
    int y = m_nBodyTop;
    for (std::size_t i = m_rows.Begin(page); i < end; ++i) {
        const std::vector<RowCell> cells = RowOf(i);
        y = m_rows.top[i];
        AddRow(y, cells);
        y += RowHeight(cells);
    }
    if (end < m_lines.size() || m_nTotalQuantity <= 0)
        return 1;
    // The double rule as wide as its column allows, then the totals.
    auto rule = [&](int column) {
        std::string equals = "====================";
        const Column& c = m_cols[column];
        while (equals.size() > 1 && TextWidth(font, equals) > c.right - c.left)
            equals.pop_back();
        AddText({c.left, y, c.right, y + L}, equals, font, AlignRight | AlignVCentre);
    };
    rule(QUANTITY_COLUMN);
    for (int c = 0; c < 2; ++c)
        if (m_pColumn[c])
            rule(5 + 2 * c);
    y += L;
    // A column's total may reach over the empty unit price beside it.
    auto total = [&](int from, int column, const std::string& text) {
        AddText({m_cols[from].left, y, m_cols[column].right, y + L}, text, font, AlignRight | AlignVCentre);
    };
    total(DESCRIPTION_COLUMN, DESCRIPTION_COLUMN, "Total: ");
    total(QUANTITY_COLUMN, QUANTITY_COLUMN, std::to_string(m_nTotalQuantity));
    for (int c = 0; c < 2; ++c)
        if (m_pColumn[c])
            total(4 + 2 * c, 5 + 2 * c, TSLY::Document::QuoteModel::FormatPrice(ColumnType(c), m_total[c]));
    return 1;
}

} // namespace TSLY::Presentation::Views::Print
