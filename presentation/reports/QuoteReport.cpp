/*
 * Prints a price quote: the shopping area's lines under their group names, with up to two price
 * columns and the totals after the last line. Collect takes the lines and their sums from the
 * quote model with the same grouping. CountPages then plans the columns from those lines, builds a
 * row index that mixes group rows with line rows, and lays it into pages. PrintPage draws from
 * that stored layout, so both must have run before it. Price column c uses table columns 4 + 2c
 * and 5 + 2c throughout, and a null column pointer leaves both out.
 */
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
// Indexes into the arrays of eight columns; 0 is the box column and 4 to 7 hold the prices.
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

// A wrapped heading needs only its longest word to fit the column; any other needs its whole text
// to fit.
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
    // The second price column (c = 1) puts its two headings over columns 6 and 7, whether or not
    // the first is present.
    for (int c = 0; c < 2; ++c) {
        if (!columns[c])
            continue;
        const std::string desc = columns[c]->GetValue("desc");
        headings.push_back({4 + 2 * c, desc + " - " + columns[c]->GetValue("msg1"), true});
        headings.push_back({5 + 2 * c, desc + " - " + columns[c]->GetValue("msg2"), true});
    }
    return headings;
}

// Compares without regard to case; names of different length are never equal. The characters go
// through unsigned char because tolower is undefined for negative values.
bool SameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

// Either pointer may be null for an absent price column. The pointers are kept and read again
// while planning and printing, so the columns must stay alive as long as the report is used.
mk_QuoteReport::mk_QuoteReport(const TSLY::Services::Database::CTXmlBase* columnA,
                               const TSLY::Services::Database::CTXmlBase* columnB)
    : m_pColumn{columnA, columnB} {}

// Gives 0 for an absent column, which Collect treats as having no price to fetch.
int mk_QuoteReport::ColumnType(int column) const {
    return m_pColumn[column]
               ? TSLY::Services::Database::CDatabase::IdentifyPriceType(m_pColumn[column]->GetValue("type"))
               : 0;
}

int mk_QuoteReport::Collect() {
    // Lines and totals are reset before the document is checked, so a report without a shopping
    // area is empty and keeps nothing from an earlier run.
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
            // Each line carries its group's name, from which CountPages later finds where a group
            // begins.
            line.group = group->GetName();
            line.quantity = lineOf.count;
            for (int c = 0; c < 2; ++c) {
                if (!m_pColumn[c])
                    continue;
                const int type = ColumnType(c);
                // A price is read only if the document's price format includes the column's type.
                // For a format of 6, type 4 passes (6 & 4 = 4) and type 1 does not; the unit price
                // then keeps its initial value.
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
    // The adjustment is spread over the eight columns, an eighth to each, with any remainder going
    // to the box column. For 16 the box runs from 8 to 72 and the last column from 710 to 790,
    // each column being 2 wider than on letter paper.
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
    // Can be positive only for the letter positions, since the shifted ones were accepted for
    // ending within the right edge.
    const int over = columns[7].right - RightEdge();
    if (over <= 0)
        return;
    // The description loses the excess and all later columns move left by it, so their widths and
    // gaps stay as they were. An excess of 30 layout units would end the description at 362 and
    // start the quantity at 370.
    columns[DESCRIPTION_COLUMN].right -= over;
    for (int i = DESCRIPTION_COLUMN + 1; i < 8; ++i)
        columns[i] = {columns[i].left - over, columns[i].right - over};
}

// Finds the widest figure of each column in the given font. Columns without figures, and those of
// an absent price column, stay at 0. The price totals are not counted here because PlanColumns
// gives them extra room.
void mk_QuoteReport::FigureWidths(const Font& font, int (&widths)[8]) const {
    std::fill(std::begin(widths), std::end(widths), 0);
    const auto widen = [&](int column, const std::string& figure) {
        widths[column] = std::max(widths[column], TextWidth(font, figure));
    };
    // The total can have more digits than any single quantity and prints in the same column.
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
    // The bound includes the text's size, so an empty text or a trailing blank gives one empty
    // word, and the step past the end then stops the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string piece = text.substr(start, end - start);
        // Headings join their parts with " - ", and this keeps the dash from starting a line. "Ab
        // - Cd" is measured as "Ab", "Ab -" and "Cd".
        word = piece == "-" && !word.empty() ? word + " -" : piece;
        longest = std::max(longest, TextWidth(font, word));
        start = end + 1;
    }
    return longest;
}

// Needs the lines and totals from Collect. The result is stored, so each later Header call sets
// the same columns that the rows were laid in.
void mk_QuoteReport::PlanColumns() {
    Column base[8];
    PaperColumns(base);
    // Without a job that can measure text no widths can be worked out, so the paper's columns
    // become the plan.
    if (!m_pJob || !m_pJob->measure) {
        std::copy(std::begin(base), std::end(base), std::begin(m_planned));
        m_bPlanned = true;
        return;
    }
    // The figures and the texts print at the body's size; each column as wide as its widest
    // figure, its longest part number or heading word (a heading is never broken inside a word),
    // and the description takes the rest; group names have rows of their own.
    const Font body = MakeFont(BOLD_8);
    int width[8];
    FigureWidths(body, width);
    for (const QuoteLine& line : m_lines)
        width[PART_COLUMN] = std::max(width[PART_COLUMN], TextWidth(body, line.partNumber));
    for (const Heading& heading : QuoteHeadings(m_pColumn)) {
        const int need = heading.wrapped ? LongestWord(body, heading.text) : TextWidth(body, heading.text);
        // The description's own heading sets no minimum, as that column gets what the others
        // leave.
        if (heading.column != DESCRIPTION_COLUMN)
            width[heading.column] = std::max(width[heading.column], need);
    }
    // The totals row leaves the unit price empty: a column's total may reach over it.
    for (int c = 0; c < 2; ++c) {
        if (!m_pColumn[c])
            continue;
        const int total = TextWidth(body, TSLY::Document::QuoteModel::FormatPrice(ColumnType(c), m_total[c]));
        // The extended price needs only what the unit price and the gap do not already cover. A
        // total of 120 beside a unit price of 50 and a gap of 8 asks for at least 62.
        width[5 + 2 * c] = std::max(width[5 + 2 * c], total - width[4 + 2 * c] - Lg(COLUMN_GAP));
    }
    const int left = base[0].left;
    const int right = std::min(base[7].right, RightEdge());
    int others = 0;
    for (int i = 0; i < 8; ++i)
        if (i != DESCRIPTION_COLUMN && HasColumn(i))
            others += width[i] + Lg(COLUMN_GAP);
    // Each other column was counted with one gap, which is exactly the number of gaps in the row,
    // so the last column ends at the right edge unless the description's minimum takes over.
    width[DESCRIPTION_COLUMN] = std::max(Lg(LEAST_DESCRIPTION), right - left - others);
    int x = left;
    for (int i = 0; i < 8; ++i) {
        if (!HasColumn(i)) {
            // An absent column shrinks to nothing at the right edge without moving x. Column 7
            // therefore still marks the table's right side for the notice and the group rows, even
            // without a second price.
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
    // CountPages plans before it calls this, so its rows are laid in the planned columns; the
    // paper's columns serve only until a plan exists.
    if (m_bPlanned)
        std::copy(std::begin(m_planned), std::end(m_planned), std::begin(m_cols));
    else
        PaperColumns(m_cols);
    const Font bold = MakeFont(BOLD_10);
    const int L = LineHeight(bold);
    const int h =
        AddWrapped({m_cols[0].left, m_nBodyTop + 2 * L, m_cols[7].right, m_nBodyTop + 2 * L}, NOTICE, bold);
    // The body moves down only if the notice took up height.
    if (h >= 1)
        m_nBodyTop += h + 2 * L;
    // Headings at 10 points where the columns hold them, never below the body's size, at which
    // they were planned to fit.
    std::vector<RowCell> cells;
    for (const Heading& heading : QuoteHeadings(m_pColumn)) {
        const Column& column = m_cols[heading.column];
        cells.push_back({column.left, column.right, heading.text, bold, AlignLeft, heading.column});
    }
    m_nBodyTop = AddHeadingRow(m_nBodyTop + 2 * L, cells, Lg(4), MakeFont(BOLD_8).Height());
    // Keeps two lines of the body's size free above the footer for the totals.
    m_nBodyBottom = FooterTop() - 2 * LineHeight(MakeFont(BOLD_8));
}

std::vector<PrintedTable> mk_QuoteReport::Tables() const {
    return {TableOf(m_body, GetColumns(), {0, PART_COLUMN})};
}

std::vector<mk_Report::RowCell> mk_QuoteReport::RowOf(std::size_t index) const {
    const Font font = MakeFont(BOLD_8);
    // The index counts printed rows, not quote lines; m_rowLines gives the line and whether this
    // row shows its group's name.
    const auto [lineIndex, groupRow] = m_rowLines[index];
    const QuoteLine& line = m_lines[lineIndex];
    // A group row is one cell across the whole table, so a long name does not widen any column.
    if (groupRow)
        return {{m_cols[0].left, m_cols[7].right, line.group, font, AlignLeft, 0}};
    std::vector<RowCell> cells;
    const auto cell = [&](int column, std::string text, unsigned flags) {
        cells.push_back({m_cols[column].left, m_cols[column].right, std::move(text), font, flags, column});
    };
    // Line rows have no cell for the box column, which stays blank beside them.
    cell(PART_COLUMN, line.partNumber, AlignLeft);
    cell(DESCRIPTION_COLUMN, line.description, AlignLeft);
    cell(QUANTITY_COLUMN, std::to_string(line.quantity), AlignRight);
    for (int c = 0; c < 2; ++c) {
        if (!m_pColumn[c])
            continue;
        const int type = ColumnType(c);
        cell(4 + 2 * c, TSLY::Document::QuoteModel::FormatPrice(type, line.unit[c]), AlignRight);
        cell(5 + 2 * c, TSLY::Document::QuoteModel::FormatPrice(type, line.extended[c]), AlignRight);
    }
    return cells;
}

int mk_QuoteReport::CountPages() {
    Begin();
    // Planning comes before Header, because the heading's height, and with it the top of the rows,
    // depends on the planned columns.
    PlanColumns();
    Header();
    m_rowLines.clear();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        // A name row goes in where the group changes, ignoring case, so neighbouring groups of the
        // same name share one. Lines in groups A, a and B give five rows: a name and two lines,
        // then a name and one line.
        if (i == 0 || !SameName(m_lines[i].group, m_lines[i - 1].group))
            m_rowLines.emplace_back(i, true);
        m_rowLines.emplace_back(i, false);
    }
    // The totals after the last line in the two lines kept free above the footer.
    // A group's name stays on the page of its first line.
    std::vector<bool> groupRows;
    groupRows.reserve(m_rowLines.size());
    for (const auto& [line, groupRow] : m_rowLines)
        groupRows.push_back(groupRow);
    // The rows stop one line above the body's bottom, so the two lines of totals fit below the
    // last one. With lines of 10 and the footer at 700, rows end by 670 and totals by 690.
    m_body = LayRows(
        m_rowLines.size(), [&](std::size_t row) { return RowOf(row); }, m_nBodyTop,
        m_nBodyBottom - LineHeight(MakeFont(BOLD_8)), RowRule::None, {}, groupRows);
    m_nPageCount = m_body.pages.Pages();
    return 0;
}

int mk_QuoteReport::PrintPage(int page) {
    Begin();
    Header();
    Footer();
    if (m_nPageCount == 0 || page < 1 || page > m_nPageCount)
        return 1;
    PrintRows(m_body, page);
    const std::size_t end = std::min(m_body.pages.End(page), m_body.rows.size());
    // Totals belong only on the page that ends with the last row. The test for 0 also protects the
    // end - 1 below, which would wrap round for an empty table.
    if (end < m_body.rows.size() || end == 0 || m_nTotalQuantity <= 0)
        return 1;
    // The totals start where the last row ends, using its own height because a row may have
    // wrapped.
    PrintTotals(m_body.pages.top[end - 1] + m_body.rows[end - 1].height);
    return 1;
}

void mk_QuoteReport::PrintTotals(int top) {
    const Font font = MakeFont(BOLD_8);
    const int line = LineHeight(font);
    // A column's total may reach over the empty unit price beside it.
    struct Total {
        // The total may start at the left edge of the column named here and ends at the right edge
        // of the next one.
        int from;
        int column;
        std::string text;
    };
    std::vector<Total> totals{{QUANTITY_COLUMN, QUANTITY_COLUMN, std::to_string(m_nTotalQuantity)}};
    for (int c = 0; c < 2; ++c)
        if (m_pColumn[c])
            totals.push_back(
                {4 + 2 * c, 5 + 2 * c, TSLY::Document::QuoteModel::FormatPrice(ColumnType(c), m_total[c])});
    for (const Total& total : totals) {
        // The double rule spans its total, and as far as twenty signs where its room allows.
        const Rect room{m_cols[total.from].left, top, m_cols[total.column].right, top + line};
        const int need = TextWidth(font, total.text);
        std::string equals = "=";
        // Grows the rule until it covers the total, then on towards twenty signs while they fit.
        // With signs 5 wide, a total of 62 and room for 90, it reaches 13 signs first and stops at
        // 18.
        while (TextWidth(font, equals) < need)
            equals += '=';
        while (equals.size() < 20 && TextWidth(font, equals + "=") <= room.Width())
            equals += '=';
        AddText(room, equals, font, AlignRight | AlignVCentre);
        // The figures stand one line below their rule, aligned to the same right edge.
        AddText({room.left, top + line, room.right, top + 2 * line}, total.text, font,
                AlignRight | AlignVCentre);
    }
    // The label shares the figures' line and ends at the description's right edge, next to the
    // total quantity.
    const Column& description = m_cols[DESCRIPTION_COLUMN];
    AddText({description.left, top + line, description.right, top + 2 * line}, "Total: ", font,
            AlignRight | AlignVCentre);
}

} // namespace TSLY::Presentation::Views::Print
