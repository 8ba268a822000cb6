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

} // namespace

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
    default:
        return {0, 0};
    }
}

std::string Caption(const char* key) {
    std::string text;
    CMessageList::GetInstance()->GetMessage(key, text);
    return text;
}

PrintJob MakePrintJob(const CBriselDoc* document) {
    PrintJob job;
    const auto today = TSLY::Platform::GetLocalToday();
    char day[8];
    std::snprintf(day, sizeof day, "%02d", today.day);
    job.date = std::string(MONTHS[std::clamp(today.month, 1, 12) - 1]) + " " + day + ", " +
               std::to_string(today.year);
    job.installation = TSLY::Platform::GetAppPath();
    job.country = TSLY::Services::Database::CDatabase::GetInstance()->GetCountryName();
    if (document) {
        job.language = document->GetLanguage();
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

Font WithHeight(Font font, double height) {
    height = std::max(1.0, height);
    font.height = static_cast<int>(height);
    font.fraction = height - font.height;
    return font;
}

Pagination Paginate(int items, int reservedAfter, int bodyTop, int bodyBottom, int lineHeight) {
    Pagination out;
    out.linesPerPage = std::max(1, (bodyBottom - bodyTop) / std::max(1, lineHeight));
    const int rows = items > 0 ? items + std::max(0, reservedAfter) : 0;
    out.pages = std::max(1, (rows + out.linesPerPage - 1) / out.linesPerPage);
    return out;
}

std::size_t RowPages::Begin(int page) const {
    const auto index = static_cast<std::size_t>(std::max(1, page) - 1);
    return index < first.size() ? first[index] : top.size();
}

std::size_t RowPages::End(int page) const {
    const auto index = static_cast<std::size_t>(std::max(1, page));
    return index < first.size() ? first[index] : top.size();
}

RowPages PaginateRows(const std::vector<int>& heights, int bodyTop, int bodyBottom,
                      const std::vector<int>& leadTops) {
    RowPages out;
    out.top.reserve(heights.size());
    const auto topOf = [&](std::size_t page) { return page < leadTops.size() ? leadTops[page] : bodyTop; };
    std::size_t page = 0;
    int y = topOf(0);
    bool empty = true;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        // A row too tall for a whole page stands alone on one.
        while (y + heights[i] > bodyBottom && (!empty || page < leadTops.size())) {
            if (out.first.size() <= page)
                out.first.push_back(i);
            ++page;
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

void mk_Report::Begin() {
    m_page = DisplayList{};
    m_page.width = LOGICAL_WIDTH;
    m_page.height = LOGICAL_HEIGHT;
    m_nBodyTop = Lg(LAYOUT_BODY_TOP);
    m_nBodyBottom = FooterTop();
}

Font mk_Report::MakeFont(const PointFont& font) const {
    const double inches = m_pJob && m_pJob->paperHeightInches > 0 ? m_pJob->paperHeightInches : 11.0;
    Font out;
    out.weight = font.weight;
    return WithHeight(out, font.tenths / 720.0 * LOGICAL_HEIGHT / inches);
}

int mk_Report::LineHeight(const Font& font) const {
    return m_pJob && m_pJob->measure ? std::max(1, m_pJob->measure->LineHeight(font)) : font.height + 2;
}

double mk_Report::SmallestHeight() const {
    return MakeFont({static_cast<int>(MIN_POINTS * 10), 400}).Height();
}

Font mk_Report::FitFont(Font font, const std::string& text, int width) const {
    // Smaller by a quarter of a unit at a time, a fraction of a point on any paper.
    const double smallest = std::min(font.Height(), SmallestHeight());
    while (font.Height() > smallest && TextWidth(font, text) > width)
        font = WithHeight(font, std::max(smallest, font.Height() - 0.25));
    return font;
}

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
            const std::size_t end = std::min(caption.find(' ', start), caption.size());
            font = FitFont(font, caption.substr(start, end - start), width);
            start = end + 1;
        }
    }
    return font;
}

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

int mk_Report::WrappedHeight(const Font& font, const std::string& text, int width) const {
    if (!m_pJob || !m_pJob->measure)
        return LineHeight(font);
    return static_cast<int>(WrapText(*m_pJob->measure, font, text, width).size()) * LineHeight(font);
}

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

void mk_Report::AddRow(int top, const std::vector<RowCell>& cells) {
    for (const RowCell& cell : cells)
        AddWrapped({cell.left, top, cell.right, top}, cell.text, cell.font, cell.flags | AlignVCentre);
}

int mk_Report::AddHeadings(int top, std::vector<RowCell> cells, double least) {
    if (cells.empty())
        return 0;
    const Font font = cells.front().font;
    std::vector<std::pair<std::string, int>> captions;
    captions.reserve(cells.size());
    for (const RowCell& cell : cells)
        captions.emplace_back(cell.text, cell.right - cell.left);
    const auto atLeast = [&](const Font& f) { return f.Height() < least ? WithHeight(f, least) : f; };
    Font fitted = atLeast(FitRow(font, captions));
    const bool wraps = std::any_of(cells.begin(), cells.end(), [&](const RowCell& cell) {
        return TextWidth(fitted, cell.text) > cell.right - cell.left;
    });
    if (wraps)
        fitted = atLeast(FitRow(font, captions, true));
    for (RowCell& cell : cells)
        cell.font = fitted;
    const int line = LineHeight(font);
    if (wraps) {
        AddRow(top, cells);
        return std::max(line, RowHeight(cells));
    }
    for (const RowCell& cell : cells)
        AddText({cell.left, top, cell.right, top + line}, cell.text, fitted, cell.flags | AlignVCentre);
    return line;
}

int mk_Report::FooterTop() const {
    // Papers that move the footer down would push the page number past the page's bottom.
    const int lowest = LOGICAL_HEIGHT - Lg(FOOTER_BAR) - LineHeight(ReportFont(4)) - 1;
    return std::min(Lg(LAYOUT_FOOTER_TOP - m_nBottomAdjust), lowest);
}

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

    const Font font1 = ReportFont(1);
    const int h1 = LineHeight(font1) + 1;
    const int top = Lg(75);
    AddText({0, top, Lg(380), top + h1}, job.customer[1], font1, AlignVCentre | EndEllipsis);

    // The date stands alone at the right under the bar; the suite, country and language rows
    // start below it, and their values start after the widest label, so no two texts meet
    // whatever the paper, the catalogue's captions or the customer's names.
    const Font font3 = ReportFont(3);
    const Rect date{Lg(550 - m_nRightAdjust), Lg(60), right, Lg(90)};
    AddText(date, job.date, font3, AlignVCentre | AlignRight | EndEllipsis);
    const int rows = std::max(top, date.bottom);
    const std::string labels[] = {Caption("INF_MSG_SUITE"), Caption("INF_MSG_COUNTRY"),
                                  Caption("INF_MSG_LANGUAGE")};
    const Rect suiteLabel{Lg(400), rows, Lg(400 + 150), rows};
    int labelsRight = suiteLabel.left;
    const std::vector<std::string> suiteLines =
        m_pJob && m_pJob->measure ? WrapText(*m_pJob->measure, font1, labels[0], suiteLabel.Width())
                                  : std::vector<std::string>{labels[0]};
    for (const std::string& line : suiteLines)
        labelsRight = std::max(labelsRight, suiteLabel.left + TextWidth(font1, line));
    for (int i = 1; i < 3; ++i)
        labelsRight = std::max(labelsRight, suiteLabel.left + TextWidth(font1, labels[i]));
    const int gap = Lg(8);
    const int valuesLeft = std::min(std::max(Lg(530 - m_nRightAdjust), labelsRight + gap), right);
    const int labelsEnd = std::max(suiteLabel.right, valuesLeft - gap);
    const int t = std::max(h1, AddWrapped(suiteLabel, labels[0], font1));
    for (int i = 1; i < 3; ++i) {
        const int rowTop = rows + t + (i - 1) * h1;
        AddText({suiteLabel.left, rowTop, labelsEnd, rowTop + h1}, labels[i], font1, AlignVCentre);
    }
    const std::string values[] = {job.customer[0], job.country, job.language};
    for (int i = 0; i < 3; ++i)
        AddText({valuesLeft, rows + t - h1 + i * h1, right, rows + t + i * h1}, values[i], font3,
                AlignVCentre | EndEllipsis);
    const int h3 = LineHeight(font3);
    for (int i = 0; i < 5; ++i)
        AddText({0, top + h1 + i * h3, Lg(380), top + h1 + (i + 1) * h3}, job.customer[2 + i], font3,
                AlignVCentre | EndEllipsis);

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

int mk_BriselReport::CountPages() {
    m_nFirstPage = 1;
    int next = 1;
    for (auto& child : m_children) {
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
        if (child->GetFirstPage() + child->GetPageCount() - 1 >= page && child->GetPageCount() > 0) {
            child->SetCurrentPage(page);
            child->PrintPage(page - child->GetFirstPage() + 1);
            m_pLastPrinted = child.get();
            return 0;
        }
    }
    return 1;
}

std::vector<PrintedTable> mk_BriselReport::Tables() const {
    std::vector<PrintedTable> tables;
    for (const auto& child : m_children)
        for (PrintedTable& table : child->Tables())
            tables.push_back(std::move(table));
    return tables;
}

DisplayList mk_BriselReport::RenderPage(int page) {
    if (page < 1 || PrintPage(page) != 0 || !m_pLastPrinted)
        return {};
    return m_pLastPrinted->TakePage();
}

} // namespace TSLY::Presentation::Views::Print
