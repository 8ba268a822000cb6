/*
 * Draws report pages as display lists and numbers them across a whole print job. The job data and
 * the paper come first, since font sizes, the right edge and the footer's top are worked out from
 * them; Begin then opens an empty page to which the header, footer, titles and rows are added.
 * LayRows wraps and paginates a table once and PrintRows draws from that stored result, so count
 * and print agree. The composite report gives its children their first pages, finds the child
 * holding a page and passes on the list it drew.
 */
#include "presentation/reports/Report.h"

#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "foundation/CMessageList.h"
#include "foundation/WordWrap.h"
#include "platform/AppInfo.h"
#include "platform/LocalClock.h"

#include <algorithm>
#include <cmath>

namespace TSLY::Presentation::Views::Print {

using namespace Drawing;

namespace {

constexpr const char* PRODUCT_NAME = "Tessaly";
constexpr const char* MONTHS[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
constexpr int FOOTER_BAR = 8; // layout units
// No text of a report is made smaller than this to fit its room (points).
constexpr double MIN_POINTS = 7.0;
// The header's customer block, its suite, country and language labels and the date's band
// (layout units).
constexpr int HEADER_LEFT_WIDTH = 390;
constexpr int HEADER_LABELS_LEFT = 400;
constexpr int HEADER_LABELS_WIDTH = 150;
constexpr int HEADER_DATE_BOTTOM = 90;

} // namespace

// The right value is subtracted from layout coordinates before Lg scales them: with 33 the right
// edge is Lg(765) = 489 logical units instead of Lg(798) = 510. The bottom value is subtracted
// too, so a negative one lowers the footer, as far as FooterTop lets it.
PaperAdjustment AdjustmentFor(int paperCode) {
    switch (paperCode) {
    case PAPER_TABLOID:
    case PAPER_11X17:
        return {28, -150};
    case PAPER_B4:
    case PAPER_ENV_B4:
        return {28, -55};
    case PAPER_LEGAL:
        return {33, -230};
    case PAPER_EXECUTIVE:
        return {33, -70};
    case PAPER_A4:
    case PAPER_A4SMALL:
    case PAPER_10X14:
        return {33, -40};
    case PAPER_FANFOLD_STD_GERMAN:
        return {33, -55};
    case PAPER_FOLIO:
    case PAPER_FANFOLD_LGL_GERMAN:
        return {33, -135};
    // A code without a case of its own, letter among them, keeps the plain layout.
    default:
        return {0, 0};
    }
}

std::string Caption(const char* key) {
    std::string text;
    CMessageList::GetInstance()->GetMessage(key, text);
    return text;
}

// Without a document only the date, the installation folder and the country are filled; the
// language and the customer texts stay empty, and PlanHeader still keeps a line for each of them.
PrintJob MakePrintJob(const CBriselDoc* document) {
    PrintJob job;
    const auto today = TSLY::Platform::GetLocalToday();
    char day[8];
    std::snprintf(day, sizeof day, "%02d", today.day);
    // The month is clamped so that a value outside 1 to 12 cannot index past MONTHS. The day has
    // two digits, so day 5 reads 05.
    job.date = std::string(MONTHS[std::clamp(today.month, 1, 12) - 1]) + " " + day + ", " +
               std::to_string(today.year);
    job.installation = TSLY::Platform::GetAppPath();
    job.country = TSLY::Services::Database::CDatabase::GetInstance()->GetCountryName();
    if (document) {
        job.language = document->GetLanguage();
        // Fields count from 1 and the array from 0: Field(1), the suite name, lands in customer[0]
        // and Field(8) in customer[7]. PlanHeader relies on these positions.
        const CCustomer& customer = const_cast<CBriselDoc*>(document)->GetCustomer();
        for (int i = 0; i < 8; ++i)
            job.customer[i] = customer.Field(i + 1);
    }
    return job;
}

std::vector<std::string> WrapText(const ITextMeasure& measure, const Font& font, const std::string& text,
                                  int width) {
    // Most cells fit their column: one measure tells.
    if (text.find('\n') == std::string::npos && measure.TextWidth(font, text) <= width)
        return {text};
    return TSLY::WrapWords(
        text, width, [&](const std::string& line) { return measure.TextWidth(font, line); },
        TSLY::WrapStyle::Cells);
}

// The whole part goes into height and the rest into fraction: 8.75 becomes 8 and 0.75. The fitting
// loops step by a quarter of a unit, which would be lost if only the whole part were kept.
Font WithHeight(Font font, double height) {
    height = std::max(1.0, height);
    font.height = static_cast<int>(height);
    font.fraction = height - font.height;
    return font;
}

// A page past the last one gives the row count, the same as End does, so its range is empty and
// nothing is drawn. A page below 1 is taken as page 1.
std::size_t RowPages::Begin(int page) const {
    const auto index = static_cast<std::size_t>(std::max(1, page) - 1);
    return index < first.size() ? first[index] : top.size();
}

// A page ends where the next begins, so page n reads first[n], the entry of page n + 1. The last
// page has no such entry and ends at the row count.
std::size_t RowPages::End(int page) const {
    const auto index = static_cast<std::size_t>(std::max(1, page));
    return index < first.size() ? first[index] : top.size();
}

// Walks the rows once with a running y and turns the page when the next row would cross the
// bottom. Heights 30, 30 and 50 between 0 and 100 give tops 0, 30 and 0 and first rows 0 and 2,
// since 60 + 50 passes 100. With no rows, first stays empty and Pages still answers 1.
RowPages PaginateRows(const std::vector<int>& heights, int bodyTop, int bodyBottom,
                      const std::vector<int>& leadTops, const std::vector<bool>& keepWithNext) {
    RowPages out;
    out.top.reserve(heights.size());
    const auto topOf = [&](std::size_t page) { return page < leadTops.size() ? leadTops[page] : bodyTop; };
    std::size_t page = 0;
    int y = topOf(0);
    bool empty = true;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        // The last row has no next one to be kept with, and a keepWithNext shorter than heights
        // counts as false for the remaining rows. Only one row ahead is looked at, so a run of
        // kept rows is not held together as a whole.
        const bool kept = i + 1 < heights.size() && i < keepWithNext.size() && keepWithNext[i];
        const int need = heights[i] + (kept ? heights[i + 1] : 0);
        // A row too tall for a whole page stands alone on one.
        while (y + need > bodyBottom && (!empty || page < leadTops.size())) {
            // A page left without a row still needs its entry, or the later pages would move up by
            // one. With a lead top of 90, a bottom of 100 and a single row of 20, first becomes 0,
            // 0: page 1 runs from 0 to 0 and the row stands on page 2.
            if (out.first.size() <= page)
                out.first.push_back(i);
            ++page;
            // Pages beyond leadTops start at the body top. An empty page of that kind ends the
            // loop even when the row is too tall for it, which keeps the loop from turning pages
            // forever.
            y = topOf(page);
            empty = true;
        }
        if (out.first.size() <= page)
            out.first.push_back(i);
        out.top.push_back(y);
        y += heights[i];
        empty = false;
    }
    return out;
}

FlowLayout::FlowLayout(int bodyTop, int bodyBottom, int firstPage)
    : m_top(bodyTop), m_bottom(bodyBottom), m_page(firstPage), m_y(bodyTop) {}

// An item taller than the body is still placed, at the top of a page, and runs past the bottom.
// The result depends only on the heights and their order, so a second walk must start from a new
// FlowLayout and pass the same heights to get the same pages.
int FlowLayout::Place(int height, int& top) {
    if (!m_empty && m_y + height > m_bottom) {
        ++m_page;
        m_y = m_top;
    }
    top = m_y;
    m_y += height;
    m_empty = false;
    return m_page;
}

// ---------------------------------------------------------------------------------------------

void mk_Report::SetData(CBriselDoc* document, const PrintJob* job) {
    // A null argument leaves the earlier pointer in place, so either one can be replaced alone.
    // The report only borrows both; they must outlive its use of them.
    if (document)
        m_pDocument = document;
    if (job)
        m_pJob = job;
}

void mk_Report::SetPaper(int paperCode) {
    m_nPaper = paperCode;
    const PaperAdjustment adjust = AdjustmentFor(paperCode);
    m_nRightAdjust = adjust.right;
    m_nBottomAdjust = adjust.bottom;
}

// Call it after SetData and SetPaper: the body's bottom is the footer's top, which depends on the
// paper's adjustment and on the line height of the job's footer font.
void mk_Report::Begin() {
    // The list is replaced rather than emptied, because TakePage may have moved its contents away.
    m_page = DisplayList{};
    m_page.width = LOGICAL_WIDTH;
    m_page.height = LOGICAL_HEIGHT;
    m_nBodyTop = Lg(LAYOUT_BODY_TOP);
    m_nBodyBottom = FooterTop();
}

// Tenths of a point over 720 are inches, and the logical page's 704 units span the paper's height.
// On 11 inches there are 64 units to the inch, so 12 points become 10.67 units; on 14 inches the
// same size takes about 8.38, as each unit prints larger there. Without a usable height 11 inches
// are assumed.
Font mk_Report::MakeFont(const PointFont& font) const {
    const double inches = m_pJob && m_pJob->paperHeightInches > 0 ? m_pJob->paperHeightInches : 11.0;
    Font out;
    out.weight = font.weight;
    return WithHeight(out, font.tenths / 720.0 * LOGICAL_HEIGHT / inches);
}

// Without a measure the height is estimated as the whole units of the font plus 2. With one, at
// least 1 is answered, so that wrapped lines still move down the page.
int mk_Report::LineHeight(const Font& font) const {
    return m_pJob && m_pJob->measure ? std::max(1, m_pJob->measure->LineHeight(font)) : font.height + 2;
}

double mk_Report::SmallestHeight() const {
    return MakeFont({static_cast<int>(MIN_POINTS * 10), 400}).Height();
}

// The text may still be wider than the width once the smallest size is reached, so callers that
// need a fit must measure again, as AddHeadings does. A font already below the smallest height is
// returned as it came, never enlarged.
Font mk_Report::FitFont(Font font, const std::string& text, int width) const {
    // Smaller by a quarter of a unit at a time, a fraction of a point on any paper.
    const double smallest = std::min(font.Height(), SmallestHeight());
    while (font.Height() > smallest && TextWidth(font, text) > width)
        font = WithHeight(font, std::max(smallest, font.Height() - 0.25));
    return font;
}

// The font is handed on from one figure to the next and can only shrink, so it ends at the size
// the most demanding figure needs.
Font mk_Report::FitFigures(Font font,
                           const std::vector<std::pair<std::vector<std::string>, int>>& columns) const {
    for (const auto& [figures, width] : columns)
        for (const std::string& figure : figures)
            font = FitFont(font, figure, width);
    return font;
}

Font mk_Report::FitRow(Font font, const std::vector<std::pair<std::string, int>>& captions,
                       bool wrapped) const {
    for (const auto& [caption, width] : captions) {
        if (!wrapped) {
            font = FitFont(font, caption, width);
            continue;
        }
        std::size_t start = 0;
        while (start < caption.size()) {
            // The last word has no space after it; find then answers npos, which is cut back to
            // the caption's length. The next start lies past the end and stops the loop.
            const std::size_t end = std::min(caption.find(' ', start), caption.size());
            font = FitFont(font, caption.substr(start, end - start), width);
            start = end + 1;
        }
    }
    return font;
}

// Without a measure each byte counts as half the font's whole height: 5 characters at height 8
// give 20 units.
int mk_Report::TextWidth(const Font& font, const std::string& text) const {
    return m_pJob && m_pJob->measure ? m_pJob->measure->TextWidth(font, text)
                                     : static_cast<int>(text.size()) * font.height / 2;
}

int mk_Report::WidestText(const Font& font, const std::vector<std::string>& texts) const {
    int widest = 0;
    for (const std::string& text : texts)
        widest = std::max(widest, TextWidth(font, text));
    return widest;
}

// Wraps the same way as AddWrapped, so a height asked for beforehand equals the one drawn. A
// change to one must be made in the other.
int mk_Report::WrappedHeight(const Font& font, const std::string& text, int width) const {
    if (!m_pJob || !m_pJob->measure)
        return LineHeight(font);
    return static_cast<int>(WrapText(*m_pJob->measure, font, text, width).size()) * LineHeight(font);
}

// Only the left, right and top of the rectangle count. Its bottom is ignored and the text runs
// down as far as its lines need, so the caller has to reserve the room.
int mk_Report::AddWrapped(const Rect& rect, const std::string& text, const Font& font, unsigned flags,
                          Colour colour) {
    const int lh = LineHeight(font);
    if (!m_pJob || !m_pJob->measure) {
        AddText({rect.left, rect.top, rect.right, rect.top + lh}, text, font, flags, colour);
        return lh;
    }
    int y = rect.top;
    for (const std::string& line : WrapText(*m_pJob->measure, font, text, rect.Width())) {
        if (!line.empty())
            AddText({rect.left, y, rect.right, y + lh}, line, font, flags, colour);
        // An empty line adds no item to the page but still takes its height, which keeps blank
        // lines visible and the answer in step with WrappedHeight.
        y += lh;
    }
    return y - rect.top;
}

void mk_Report::AddText(const Rect& rect, const std::string& text, const Font& font, unsigned flags,
                        Colour colour) {
    if (text.empty())
        return;
    Text item;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.flags = flags;
    item.colour = colour;
    m_page.Add(std::move(item));
}

void mk_Report::AddBar(const Rect& rect, Colour colour) {
    Box box;
    box.rect = rect;
    // The bar is a plain fill; an outline would be drawn around it with the default pen.
    box.pen.reset();
    box.fill = colour;
    m_page.Add(box);
}

void mk_Report::AddLine(int x1, int y1, int x2, int y2, int width, Colour colour) {
    Line line;
    line.from = {x1, y1};
    line.to = {x2, y2};
    line.width = width;
    line.colour = colour;
    m_page.Add(line);
}

int mk_Report::RowHeight(const std::vector<RowCell>& cells) const {
    int height = 0;
    for (const RowCell& cell : cells)
        height = std::max(height, WrappedHeight(cell.font, cell.text, cell.right - cell.left));
    return height;
}

// The cells start at a common top but may end at different depths; RowHeight tells how far the
// tallest reaches. The rectangle has no height because AddWrapped does not read its bottom.
void mk_Report::AddRow(int top, const std::vector<RowCell>& cells) {
    for (const RowCell& cell : cells)
        AddWrapped({cell.left, top, cell.right, top}, cell.text, cell.font, cell.flags | AlignVCentre);
}

// The first cell's font serves the whole row; the fonts of the other cells are overwritten. No
// cells give height 0 and draw nothing.
int mk_Report::AddHeadings(int top, std::vector<RowCell> cells, double least) {
    if (cells.empty())
        return 0;
    const Font font = cells.front().font;
    std::vector<std::pair<std::string, int>> captions;
    captions.reserve(cells.size());
    for (const RowCell& cell : cells)
        captions.emplace_back(cell.text, cell.right - cell.left);
    // Fitting can go below the body's text height, so the size is raised to least again
    // afterwards. That may make a caption too wide once more, which is why the widths are measured
    // after this step.
    const auto atLeast = [&](const Font& f) { return f.Height() < least ? WithHeight(f, least) : f; };
    Font fitted = atLeast(FitRow(font, captions));
    const bool wraps = std::any_of(cells.begin(), cells.end(), [&](const RowCell& cell) {
        return TextWidth(fitted, cell.text) > cell.right - cell.left;
    });
    // The second fit starts from the original font, not the shrunken one, as breaking at spaces
    // may allow a larger size. If a character is half the height wide, "Part number" in 30 units
    // is still too wide at 7 points on letter paper, yet its longer word fits at height 10.
    if (wraps)
        fitted = atLeast(FitRow(font, captions, true));
    for (RowCell& cell : cells)
        cell.font = fitted;
    // The line height comes from the font before fitting, so a row whose captions were made
    // smaller does not become lower than one with captions at full size.
    const int line = LineHeight(font);
    if (wraps) {
        AddRow(top, cells);
        return std::max(line, RowHeight(cells));
    }
    for (const RowCell& cell : cells)
        AddText({cell.left, top, cell.right, top + line}, cell.text, fitted, cell.flags | AlignVCentre);
    return line;
}

// The bar starts one unit under the headings and the body Lg(4) = 2 units under the bar: with top
// 100, a heading height of 10 and a bar of 2, the bar stands at 111 and the answer is 115.
int mk_Report::AddHeadingRow(int top, std::vector<RowCell> cells, int barHeight, double least) {
    const int height = AddHeadings(top, cells, least);
    const int barTop = top + height + 1;
    for (const RowCell& cell : cells)
        AddBar({cell.left, barTop, cell.right, barTop + barHeight});
    return barTop + barHeight + Lg(4);
}

// The number of cells made so far serves as the column index, so columns must point to at least as
// many entries as there are keys.
std::vector<mk_Report::RowCell>
mk_Report::CaptionCells(const Column* columns, std::initializer_list<const char*> keys, const Font& font) {
    std::vector<RowCell> cells;
    cells.reserve(keys.size());
    for (const char* key : keys) {
        const int column = static_cast<int>(cells.size());
        cells.push_back({columns[column].left, columns[column].right, Caption(key), font, AlignLeft, column});
    }
    return cells;
}

// Draws nothing, so it can run while pages are being counted. cellsOf is called once per row in
// order, and the lines and heights are kept; wrapping again while printing could part from the
// counted pages if a font or width had changed. Without a measure each cell is one line.
mk_Report::TableBody mk_Report::LayRows(std::size_t count,
                                        const std::function<std::vector<RowCell>(std::size_t)>& cellsOf,
                                        int top, int bottom, RowRule rule, const std::vector<int>& leadTops,
                                        const std::vector<bool>& keepWithNext) const {
    TableBody body;
    body.rule = rule;
    body.rows.reserve(count);
    std::vector<int> heights;
    heights.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        TableRow& row = body.rows.emplace_back();
        row.cells = cellsOf(i);
        row.lines.reserve(row.cells.size());
        for (const RowCell& cell : row.cells) {
            row.lines.push_back(m_pJob && m_pJob->measure
                                    ? WrapText(*m_pJob->measure, cell.font, cell.text, cell.right - cell.left)
                                    : std::vector<std::string>{cell.text});
            row.height =
                std::max(row.height, static_cast<int>(row.lines.back().size()) * LineHeight(cell.font));
        }
        heights.push_back(row.height);
    }
    body.pages = PaginateRows(heights, top, bottom, leadTops, keepWithNext);
    return body;
}

// Adds to the current page, so Begin has to come first. The index i stands for the same row in
// body.rows and in pages.top, and a page beyond the last draws nothing.
void mk_Report::PrintRows(const TableBody& body, int page) {
    const std::size_t end = std::min(body.pages.End(page), body.rows.size());
    for (std::size_t i = body.pages.Begin(page); i < end; ++i) {
        const TableRow& row = body.rows[i];
        const int top = body.pages.top[i];
        const int bottom = top + row.height;
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            const RowCell& cell = row.cells[c];
            const int line = LineHeight(cell.font);
            int y = top;
            for (const std::string& text : row.lines[c]) {
                AddText({cell.left, y, cell.right, y + line}, text, cell.font, cell.flags | AlignVCentre);
                y += line;
            }
            // Rules are drawn at the row's full height, not the cell's, so a short cell is
            // underlined level with the tallest one. The grid's upright lines run from row top to
            // row bottom and join those of the row below.
            if (body.rule == RowRule::Underline)
                AddLine(cell.left, bottom, cell.right, bottom);
            else if (body.rule == RowRule::Grid && c > 0)
                AddLine(cell.left - 1, top, cell.left - 1, bottom);
        }
        // The line across runs from the first cell to the last, which requires the cells to be
        // ordered from left to right.
        if (body.rule == RowRule::Grid && !row.cells.empty())
            AddLine(row.cells.front().left - 1, bottom, row.cells.back().right, bottom);
    }
}

// Takes each cell's whole text, not its wrapped lines, and the cell's own column number rather
// than its place in the row, so a row may leave columns out.
PrintedTable mk_Report::TableOf(const TableBody& body, std::vector<Column> columns,
                                std::vector<int> unbroken) {
    PrintedTable table{std::move(columns), {}, std::move(unbroken)};
    table.lines.reserve(body.rows.size());
    for (const TableRow& row : body.rows) {
        auto& cells = table.lines.emplace_back();
        for (const RowCell& cell : row.cells)
            cells.emplace_back(cell.column, cell.text);
    }
    return table;
}

// On A4 the adjusted top is Lg(1092) = 698, which leaves no room for the bar and the page number
// on a page of 704, so the lower limit applies. On letter paper it is Lg(1052) = 673.
int mk_Report::FooterTop() const {
    // Papers that move the footer down would push the page number past the page's bottom.
    const int lowest = LOGICAL_HEIGHT - Lg(FOOTER_BAR) - LineHeight(ReportFont(4)) - 1;
    return std::min(Lg(LAYOUT_FOOTER_TOP - m_nBottomAdjust), lowest);
}

// Only computes positions, so Header can try several font sizes before anything reaches the page.
// The customer block on the left and the labelled rows on the right are stacked apart, and the
// lower of their two ends becomes bottom.
mk_Report::HeaderPlan mk_Report::PlanHeader(const PrintJob& job, const Font& bold, const Font& plain,
                                            int top) const {
    HeaderPlan plan;
    const auto wrap = [&](const Font& font, const std::string& text, int width) {
        return m_pJob && m_pJob->measure ? WrapText(*m_pJob->measure, font, text, std::max(1, width))
                                         : std::vector<std::string>{text};
    };
    // The project, then prepared by and the customer's four lines: each whole, a line at least.
    const int boldLine = LineHeight(bold) + 1;
    const int plainLine = LineHeight(plain);
    int y = top;
    // Fields 1 to 6 are stacked here; field 0, the suite name, goes to the labelled rows and field
    // 7 is not placed. An empty field still takes a line, so the lines below it keep their places.
    for (int field = 1; field < 7; ++field) {
        const Font& font = field == 1 ? bold : plain;
        const int line = field == 1 ? boldLine : plainLine;
        for (const std::string& text : wrap(font, job.customer[field], Lg(HEADER_LEFT_WIDTH))) {
            plan.texts.push_back({{0, y, Lg(HEADER_LEFT_WIDTH), y + line}, text, font, AlignVCentre});
            y += line;
        }
    }
    plan.bottom = y;
    // The suite, country and language rows start below the date, their values after the widest
    // label; a value's first line stands on its label's last line.
    const int rows = std::max(top, Lg(HEADER_DATE_BOTTOM));
    const std::string labels[] = {Caption("INF_MSG_SUITE"), Caption("INF_MSG_COUNTRY"),
                                  Caption("INF_MSG_LANGUAGE")};
    const std::string values[] = {job.customer[0], job.country, job.language};
    const int labelsLeft = Lg(HEADER_LABELS_LEFT);
    const int labelsWidth = Lg(HEADER_LABELS_LEFT + HEADER_LABELS_WIDTH) - labelsLeft;
    std::vector<std::string> labelLines[3];
    int labelsRight = labelsLeft;
    for (int i = 0; i < 3; ++i) {
        // Only the suite label is wrapped. The other two stay on one line and push the values to
        // the right when they are long.
        labelLines[i] = i == 0 ? wrap(bold, labels[i], labelsWidth) : std::vector<std::string>{labels[i]};
        labelsRight = std::max(labelsRight, labelsLeft + WidestText(bold, labelLines[i]));
    }
    const int gap = Lg(8);
    const int right = RightEdge();
    // With no right adjustment the values start at Lg(530) = 339. Labels start at 256 and the gap
    // is 5, so one 100 units wide moves the values to 361. The cap at the right edge can leave a
    // width of 0, which wrap raises to 1.
    const int valuesLeft = std::min(std::max(Lg(530 - m_nRightAdjust), labelsRight + gap), right);
    y = rows;
    for (int i = 0; i < 3; ++i) {
        const int labelRight =
            i == 0 ? labelsLeft + labelsWidth : std::max(labelsLeft + labelsWidth, valuesLeft - gap);
        for (const std::string& text : labelLines[i]) {
            plan.texts.push_back({{labelsLeft, y, labelRight, y + boldLine}, text, bold, AlignVCentre});
            y += boldLine;
        }
        // Steps back one line to stand level with the label's last line. With lines of 12 from 57,
        // a two-line label ends at 81 and its value starts at 69; a two-line value then ends at
        // 93, where the next label begins.
        int valueTop = y - boldLine;
        for (const std::string& text : wrap(plain, values[i], right - valuesLeft)) {
            plan.texts.push_back(
                {{valuesLeft, valueTop, right, valueTop + boldLine}, text, plain, AlignVCentre});
            valueTop += boldLine;
        }
        y = std::max(y, valueTop);
    }
    plan.bottom = std::max(plan.bottom, y);
    return plan;
}

// Works without a job too: an empty one stands in, so the logo is left out and the date and
// customer texts add nothing to the page.
void mk_Report::Header() {
    const PrintJob empty;
    const PrintJob& job = m_pJob ? *m_pJob : empty;
    const int right = RightEdge();
    if (!job.installation.empty()) {
        Picture logo;
        logo.rect = {Lg(0), Lg(7), Lg(70), Lg(55)};
        logo.path = job.installation + "Bitmaps/Logo01.bmp";
        m_page.Add(logo);
    }
    AddText({Lg(94), Lg(7), right, Lg(47)}, PRODUCT_NAME, ReportFont(0), AlignVCentre);
    // The date stands alone at the right under the bar.
    AddText({Lg(550 - m_nRightAdjust), Lg(60), right, Lg(HEADER_DATE_BOTTOM)}, job.date, ReportFont(3),
            AlignVCentre | AlignRight);

    // Every customer text prints whole, on further lines where it is long; when they need more
    // lines than the room above the subtitle holds, the header's texts are made smaller together,
    // never below 7 points.
    const int top = Lg(75);
    // The subtitle's line ends on the standard body top, so the header's texts must stop one unit
    // above that line.
    const int room = Lg(LAYOUT_BODY_TOP) - LineHeight(ReportFont(2)) - 1;
    const Font bold = ReportFont(1);
    Font plain = ReportFont(3);
    // Bold and plain are 14 and 12 points, and the ratio keeps them in proportion: plain at 9 goes
    // with bold at 10.5. Both stop at the smallest height, and a plan still too tall at that size
    // is drawn as it is.
    const double ratio = bold.Height() / plain.Height();
    HeaderPlan plan = PlanHeader(job, bold, plain, top);
    while (plan.bottom > room && plain.Height() > SmallestHeight()) {
        plain = WithHeight(plain, std::max(SmallestHeight(), plain.Height() - 0.25));
        plan =
            PlanHeader(job, WithHeight(bold, std::max(SmallestHeight(), plain.Height() * ratio)), plain, top);
    }
    for (Text& text : plan.texts)
        if (!text.text.empty())
            m_page.Add(std::move(text));

    // Resets the body top on each page, so a report that wants a lower one must set it after this
    // call.
    m_nBodyTop = Lg(LAYOUT_BODY_TOP);
    Box frame;
    frame.rect = {Lg(70), Lg(50), right, Lg(57)};
    m_page.Add(frame);
    AddBar({0, Lg(50), Lg(799 - m_nRightAdjust), Lg(58)});
    AddLine(0, Lg(LAYOUT_BODY_TOP), right, Lg(LAYOUT_BODY_TOP), 2);
}

void mk_Report::Footer() {
    const int top = FooterTop();
    const int barBottom = top + Lg(FOOTER_BAR);
    Box bar;
    bar.rect = {0, top, Lg(799 - m_nRightAdjust), barBottom};
    bar.fill = Black;
    m_page.Add(bar);
    const Font font4 = ReportFont(4);
    AddText({Lg(400 - m_nRightAdjust), barBottom, RightEdge(), barBottom + LineHeight(font4)},
            Caption("INF_MSG_PAGE") + " " + std::to_string(JobPage()), font4, AlignVCentre | AlignRight);
}

bool mk_Report::DrawTitle(const std::string& text) {
    if (text.empty())
        return false;
    // Right of the product name, in a smaller size when the caption is longer than the room.
    const int gap = Lg(16);
    // The title starts after the product name plus a gap, but no further right than Lg(400) = 256,
    // so a wide name cannot squeeze it out.
    const int left = std::min(Lg(400), Lg(94) + TextWidth(ReportFont(0), PRODUCT_NAME) + gap);
    const Rect box{left, Lg(7), RightEdge(), Lg(47)};
    AddText(box, text, FitFont(ReportFont(1), text, box.Width()), AlignVCentre | AlignRight);
    return true;
}

bool mk_Report::DrawSubtitle(const std::string& text) {
    if (text.empty())
        return false;
    const Font font2 = ReportFont(2);
    const int h2 = LineHeight(font2);
    // A body top lowered after Header is kept only while the current page is 1, and the subtitle
    // then moves down with it. Under a composite report that number counts through the whole job,
    // so the first page of a later child goes back to the standard top.
    if (!(m_nCurrentPage == 1 && m_nBodyTop >= Lg(LAYOUT_BODY_TOP)))
        m_nBodyTop = Lg(LAYOUT_BODY_TOP);
    AddText({0, m_nBodyTop - h2, RightEdge(), m_nBodyTop}, text, font2, AlignLeft);
    return true;
}

// ---------------------------------------------------------------------------------------------

int mk_BriselReport::Collect() {
    for (auto& child : m_children)
        child->Collect();
    return 0;
}

// Reaches only the children present now, so Append has to come before this call; the same holds
// for SetPaper.
void mk_BriselReport::SetData(CBriselDoc* document, const PrintJob* job) {
    mk_Report::SetData(document, job);
    for (auto& child : m_children)
        child->SetData(document, job);
}

void mk_BriselReport::SetPaper(int paperCode) {
    m_nPaper = paperCode;
    for (auto& child : m_children)
        child->SetPaper(paperCode);
}

// Needs the data and paper set, and must run before any page is printed, as PrintPage relies on
// the first pages stored here. Children of 2, 0 and 3 pages get first pages 1, 3 and 3, and the
// total is 5.
int mk_BriselReport::CountPages() {
    m_nFirstPage = 1;
    int next = 1;
    for (auto& child : m_children) {
        // Set before counting, so a child that looks at its page number while laying out sees the
        // one its first page will carry.
        child->SetCurrentPage(next);
        child->CountPages();
        child->SetFirstPage(next);
        next += child->GetPageCount();
    }
    m_nPageCount = next - 1;
    return 0;
}

int mk_BriselReport::PrintPage(int page) {
    m_pLastPrinted = nullptr;
    for (auto& child : m_children) {
        // First pages rise from child to child, so the first child whose last page reaches the
        // wanted one holds it. With 2, 0 and 3 pages, page 3 passes over the first two, both
        // ending at 2, and becomes page 1 of the third.
        if (child->GetFirstPage() + child->GetPageCount() - 1 >= page && child->GetPageCount() > 0) {
            // The child draws by its own page number, but its footer prints the job's, so the
            // latter is set first.
            child->SetCurrentPage(page);
            child->PrintPage(page - child->GetFirstPage() + 1);
            m_pLastPrinted = child.get();
            return 0;
        }
    }
    return 1;
}

// Collects the tables in the children's order, the order in which their pages print.
std::vector<PrintedTable> mk_BriselReport::Tables() const {
    std::vector<PrintedTable> tables;
    for (const auto& child : m_children)
        for (PrintedTable& table : child->Tables())
            tables.push_back(std::move(table));
    return tables;
}

// The list is moved out of the child, so asking for the same page again draws it anew. Pages below
// 1 are turned away here because PrintPage checks only the upper end.
DisplayList mk_BriselReport::RenderPage(int page) {
    if (page < 1 || PrintPage(page) != 0 || !m_pLastPrinted)
        return {};
    return m_pLastPrinted->TakePage();
}

} // namespace TSLY::Presentation::Views::Print
