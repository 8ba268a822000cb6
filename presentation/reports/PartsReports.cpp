/*
 * Gathers the parts of a configuration and prints them as paged tables: unconfigured options,
 * parts to order and parts by position. In each report Collect fills the lines, CountPages
 * measures the part numbers, runs Header to fix the columns and the body's top, and lays the rows
 * into pages, and PrintPage draws one page of that layout. The steps depend on this order, since
 * the layout reads the collected lines and printing reads the placed rows and the page count. The
 * first two reports share the merging and the three-column table, while the position list keeps
 * one row per component in four columns.
 */
#include "document/CBriselDoc.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CConnectionSegment.h"
#include "presentation/reports/Reports.h"

#include <algorithm>
#include <list>
#include <set>

namespace TSLY::Presentation::Views::Print {

using namespace Drawing;
using TSLY::Domain::Component::ComponentList;
using TSLY::Domain::Component::IComponent;

namespace {

// The unconfigured and order lists gather with this mask and the next, the position list with the
// other two, so the reports can cover different components of one configuration.
constexpr int NEW_MASK = 1;
constexpr int ORDERED_INTERNAL_MASK = 17;
constexpr int ALL_STATUS_MASK = 7;
constexpr int LISTED_INTERNAL_MASK = 29;
// A cable that matches one of these kinds gets no line in the order list.
constexpr const char* SKIPPED_CABLES[] = {"STANDARD", "CONVERSION_CABLE_KIT", "SMP_KIT", "COLORED",
                                          "2M_CHAINING_V6N"};
// The position list prints this text in each row; it is not read from the component.
constexpr const char* NEW_STATUS = "New";

// One line per description: the first of each keeps its part number and counts the others.
std::vector<PartLine> MergeByDescription(const ComponentList& components, bool skipKits) {
    // A linked copy leaves the caller's list untouched and lets the inner loop erase entries while
    // it walks.
    std::list<IComponent*> work(components.begin(), components.end());
    std::vector<PartLine> lines;
    while (!work.empty()) {
        IComponent* component = work.front();
        work.pop_front();
        if (skipKits && component->IsA_m("EXPANSION_KIT"))
            continue;
        PartLine line{component->GetPartNumber(), component->GetDescription(), 1};
        // The entry is dropped before its duplicates are absorbed, so others with the same
        // description stay in the list and are judged by their own part numbers.
        if (IsNoOrder(line.partNumber))
            continue;
        // Takes every later component with this description out of the list. Descriptions A, B, A
        // give A with quantity 2, then B with quantity 1, so lines keep the order of first
        // appearance.
        for (auto it = work.begin(); it != work.end();) {
            if ((*it)->GetDescription() == line.description) {
                ++line.quantity;
                it = work.erase(it);
            } else {
                ++it;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Part numbers compare as text, so "10" comes before "9"; lines with equal numbers keep their
// gathered order.
void SortByPartNumber(std::vector<PartLine>& lines) {
    std::stable_sort(lines.begin(), lines.end(),
                     [](const PartLine& a, const PartLine& b) { return a.partNumber < b.partNumber; });
}

} // namespace

// --- Part lists ---------------------------------------------------------------------------------

void mk_PartListReport::PartHeadings(int descriptionEnd) {
    // descriptionEnd is in layout units and divides the room between description and quantity.
    // With no right adjustment, 734 puts the quantity at 758 to 798, while 704 puts it at 728 to
    // 798.
    const Font font2 = ReportFont(2);
    const int r = m_nRightAdjust;
    m_cols[0] = {Lg(24), Lg(135)};
    m_cols[1] = {Lg(159), Lg(descriptionEnd - r)};
    m_cols[2] = {Lg(descriptionEnd + 24 - r), Lg(798 - r)};
    // Uses the width left by MeasurePartNumbers, which therefore has to run before the header. It
    // precedes the captions so that they take the final columns.
    WidenInto(m_cols[0], m_cols[1], m_nPartWidth);
    const std::vector<RowCell> cells =
        CaptionCells(m_cols, {"INF_MSG_PRODUCTNUMBER", "INF_MSG_DESCRIPTION", "INF_MSG_QTY"}, font2);
    // The value returned becomes the top of the rows, so rows can only be placed after the
    // headings.
    m_nBodyTop = AddHeadingRow(m_nBodyTop + 2 * LineHeight(font2), cells, Lg(4), ReportFont(4).Height());
}

// One font for the whole quantity column, fitted to its width, so the figures of a table do not
// differ in size. It reads m_cols, which PartHeadings must have set.
Font mk_PartListReport::FiguresFont(const std::vector<PartLine>& lines) const {
    std::vector<std::string> quantities;
    quantities.reserve(lines.size());
    for (const PartLine& line : lines)
        quantities.push_back(std::to_string(line.quantity));
    return FitFigures(ReportFont(4), {{quantities, m_cols[2].right - m_cols[2].left}});
}

std::vector<mk_Report::RowCell> mk_PartListReport::RowOf(const PartLine& line, const Font& figures) const {
    const Font font = ReportFont(4);
    return {{m_cols[0].left, m_cols[0].right, line.partNumber, font, AlignLeft, 0},
            {m_cols[1].left, m_cols[1].right, line.description, font, AlignLeft, 1},
            {m_cols[2].left, m_cols[2].right, std::to_string(line.quantity), figures, AlignLeft, 2}};
}

// The rows go between the body's top and bottom as the last Header call left them. The figures'
// font is found once here and not again for each row.
mk_Report::TableBody mk_PartListReport::PlacePartLines(const std::vector<PartLine>& lines) const {
    const Font figures = FiguresFont(lines);
    return LayRows(
        lines.size(), [&](std::size_t i) { return RowOf(lines[i], figures); }, m_nBodyTop, m_nBodyBottom,
        RowRule::Underline);
}

PrintedTable mk_PartListReport::TableOf(const TableBody& body) const {
    return mk_Report::TableOf(body, GetColumns(), {0});
}

// Pools the part numbers of several lists, so tables printed under the same headings share one
// column width.
void mk_PartListReport::MeasurePartNumbers(const std::vector<const std::vector<PartLine>*>& lists) {
    std::vector<std::string> numbers;
    for (const auto* lines : lists)
        for (const PartLine& line : *lines)
            numbers.push_back(line.partNumber);
    m_nPartWidth = WidestText(ReportFont(4), numbers);
}

// --- Unconfigured options -----------------------------------------------------------------------

int mk_UnConfigReport::Collect() {
    // Clearing first keeps a second call from adding to the old lines, and leaves the list empty
    // when there is no area.
    m_lines.clear();
    if (!m_pArea)
        return 0;
    ComponentList gathered;
    m_pArea->Collect(gathered, NEW_MASK, ORDERED_INTERNAL_MASK);
    // Expansion kits stay in this list; the order report leaves them out of its suite parts.
    m_lines = MergeByDescription(gathered, false);
    SortByPartNumber(m_lines);
    return 0;
}

void mk_UnConfigReport::Header() {
    mk_Report::Header();
    const std::string title = Caption("INF_MSG_TITLEUNCONFIG");
    DrawTitle(title);
    DrawSubtitle(title);
    PartHeadings(734);
}

std::vector<PrintedTable> mk_UnConfigReport::Tables() const {
    return {TableOf(m_body)};
}

int mk_UnConfigReport::CountPages() {
    // The part width must be known before Header, because the headings place the columns with it.
    MeasurePartNumbers({&m_lines});
    Begin();
    Header();
    m_body = PlacePartLines(m_lines);
    m_nPageCount = m_body.pages.Pages();
    return 0;
}

int mk_UnConfigReport::PrintPage(int page) {
    Begin();
    Header();
    Footer();
    // Pages count from 1. The heading and footer are already drawn here, so an empty list still
    // gives a titled page, and 1 is returned because no rows follow.
    if (m_nPageCount == 0 || page < 1 || page > m_nPageCount)
        return 1;
    PrintRows(m_body, page);
    return 0;
}

// --- Parts list to order ------------------------------------------------------------------------

int mk_OrderReport::Collect() {
    m_lines.clear();
    m_floor.clear();
    if (!m_pConfiguration)
        return 0;
    ComponentList suite;
    m_pConfiguration->GetSuite()->Collect(suite, NEW_MASK, ORDERED_INTERNAL_MASK);
    // Kits are skipped among the suite's parts but kept among the floor's below.
    m_lines = MergeByDescription(suite, true);
    ComponentList floor;
    m_pConfiguration->GetFloor()->Collect(floor, NEW_MASK, ORDERED_INTERNAL_MASK);
    m_floor = MergeByDescription(floor, false);

    // The cables of this configuration's connections, each once, merged by catalogue name.
    std::list<IComponent*> cables;
    // Several segments can lead to the same cable object, so cables are told apart by address and
    // counted once.
    std::set<const IComponent*> seen;
    for (const auto* connection : m_pConfiguration->GetConnectionList()) {
        for (const auto& segment : connection->GetPath()) {
            IComponent* cable = segment->GetComponent();
            // The tests run left to right: null is ruled out before the kind is asked, and only
            // cables enter the set. A failed insert means the cable was met before.
            if (!cable || !cable->IsKind("CABLE", false) || !seen.insert(cable).second)
                continue;
            if (std::any_of(std::begin(SKIPPED_CABLES), std::end(SKIPPED_CABLES),
                            [&](const char* kind) { return cable->IsKind(kind, false); }))
                continue;
            cables.push_back(cable);
        }
    }
    // Same merging as MergeByDescription, but by catalogue name and with the option part number,
    // so that function cannot be used here.
    while (!cables.empty()) {
        IComponent* cable = cables.front();
        cables.pop_front();
        PartLine line{cable->GetOptionPartNumber(), cable->GetCatalogName(), 1};
        for (auto it = cables.begin(); it != cables.end();) {
            if ((*it)->GetCatalogName() == line.description) {
                ++line.quantity;
                it = cables.erase(it);
            } else {
                ++it;
            }
        }
        // Cables become lines of their own and are not merged with a suite line that has the same
        // description.
        m_lines.push_back(std::move(line));
    }
    // Sorting waits until the cables are in, so they fall among the suite's parts by number.
    SortByPartNumber(m_lines);
    SortByPartNumber(m_floor);
    return 0;
}

void mk_OrderReport::Header() {
    mk_Report::Header();
    DrawTitle(Caption("INF_MSG_TITLEORDER"));
    // The subtitle depends on the page being printed, so m_nPrinting must be set before this runs.
    // With two suite pages, page 3 is the first to carry the floor's subtitle.
    DrawSubtitle(m_nPrinting > m_nSuitePages ? Caption("INF_MSG_PARTSFLOOR") : Caption("INF_MSG_BAN01ORDER"));
    PartHeadings(704);
}

std::vector<PrintedTable> mk_OrderReport::Tables() const {
    return {TableOf(m_body), TableOf(m_floorBody)};
}

int mk_OrderReport::CountPages() {
    MeasurePartNumbers({&m_lines, &m_floor});
    // Zero is never above the suite's page count, so measuring uses the suite's subtitle and not
    // that of a page printed earlier.
    m_nPrinting = 0;
    Begin();
    Header();
    m_body = PlacePartLines(m_lines);
    // Both tables are laid from the same body top, so one Header call serves the two.
    m_floorBody = PlacePartLines(m_floor);
    m_nSuitePages = m_body.pages.Pages();
    m_nPageCount = m_nSuitePages;
    // The floor's parts start on a page of their own.
    if (!m_floor.empty())
        m_nPageCount += m_floorBody.pages.Pages();
    return 0;
}

int mk_OrderReport::PrintPage(int page) {
    m_nPrinting = page;
    Begin();
    Header();
    Footer();
    if (m_nPageCount == 0 || page < 1 || page > m_nPageCount)
        return 1;
    // Floor pages are numbered on from the suite's but stored from 1: with two suite pages, page 3
    // prints page 1 of the floor's table.
    if (page > m_nSuitePages)
        PrintRows(m_floorBody, page - m_nSuitePages);
    else
        PrintRows(m_body, page);
    return 0;
}

// --- Parts list by position ---------------------------------------------------------------------

int mk_PosReport::Collect() {
    m_lines.clear();
    if (!m_pConfiguration)
        return 0;
    ComponentList components;
    m_pConfiguration->GetComponents(components, ALL_STATUS_MASK, LISTED_INTERNAL_MASK);
    // Components are not merged here, since each has a position of its own to show.
    for (IComponent* component : components)
        m_lines.push_back({component->GetPartNumber(), component->GetDescription(), NEW_STATUS,
                           component->GetDisplayName()});
    std::stable_sort(m_lines.begin(), m_lines.end(),
                     [](const PositionLine& a, const PositionLine& b) { return a.position < b.position; });
    return 0;
}

void mk_PosReport::Header() {
    mk_Report::Header();
    DrawTitle(Caption("INF_MSG_TITLEPOS"));
    DrawSubtitle(Caption("INF_MSG_BAN01POS"));
    const Font font2 = ReportFont(2);
    const int L2 = LineHeight(font2);
    const int r = m_nRightAdjust;
    // The inner edges move by half the right adjustment and the outer edge by all of it, so the
    // description and position columns share the loss. With r = 20 the description ends at 446 and
    // the position runs from 555 to 778.
    const int h = r / 2;
    m_cols[0] = {Lg(24), Lg(120)};
    m_cols[1] = {Lg(144), Lg(456 - h)};
    m_cols[2] = {Lg(480 - h), Lg(541 - h)};
    m_cols[3] = {Lg(565 - h), Lg(798 - r)};
    WidenInto(m_cols[0], m_cols[1], m_nPartWidth);
    const int top = m_nBodyTop + 2 * L2;
    // The captions in one size, the one at which each of their words fits its column.
    const std::string captions[5] = {Caption("INF_MSG_PRODUCTNUMBER"), Caption("INF_MSG_POSITION"),
                                     Caption("INF_MSG_DESCRIPTION"), Caption("INF_MSG_STATUS"),
                                     Caption("INF_MSG_RACKPOS")};
    // Maps each caption to its column. Two captions share column 3, one standing a line above the
    // other.
    const int columnOf[5] = {0, 3, 1, 2, 3};
    std::vector<std::pair<std::string, int>> widths;
    widths.reserve(5);
    for (int i = 0; i < 5; ++i)
        widths.emplace_back(captions[i], m_cols[columnOf[i]].right - m_cols[columnOf[i]].left);
    const Font font = FitRow(font2, widths, true);
    // Draws a caption and returns the height it took once wrapped, from which the rows below are
    // placed.
    const auto caption = [&](int i, int y) {
        const Column& c = m_cols[columnOf[i]];
        return AddWrapped({c.left, y, c.right, y}, captions[i], font);
    };
    // A taller product number caption pushes the others down so that it ends level with their
    // first line. With a line of 10 and the body at 100, a two-line caption fills 120 to 140, and
    // the lower captions start at 130.
    const int t = std::max(L2, caption(0, top));
    const int captionTop = m_nBodyTop + t;
    caption(1, captionTop);
    const int row = captionTop + L2;
    int rowHeight = L2;
    for (int i = 2; i < 5; ++i)
        rowHeight = std::max(rowHeight, caption(i, row));
    // The bars go below whichever caption reaches lowest, so a wrapped one is not struck through.
    const int barTop = std::max(row + rowHeight, top + t) + 1;
    for (const Column& column : m_cols)
        AddBar({column.left, barTop, column.right, barTop + Lg(4)});
    m_nBodyTop = barTop + Lg(8);
}

std::vector<mk_Report::RowCell> mk_PosReport::RowOf(const PositionLine& line) const {
    const Font font = ReportFont(4);
    return {{m_cols[0].left, m_cols[0].right, line.partNumber, font, AlignLeft, 0},
            {m_cols[1].left, m_cols[1].right, line.description, font, AlignLeft, 1},
            {m_cols[2].left, m_cols[2].right, line.status, font, AlignLeft, 2},
            {m_cols[3].left, m_cols[3].right, line.position, font, AlignLeft, 3}};
}

std::vector<PrintedTable> mk_PosReport::Tables() const {
    return {TableOf(m_body, GetColumns(), {0})};
}

int mk_PosReport::CountPages() {
    std::vector<std::string> numbers;
    numbers.reserve(m_lines.size());
    for (const PositionLine& line : m_lines)
        numbers.push_back(line.partNumber);
    // Measured over all lines before Header, which widens the first column by it.
    m_nPartWidth = WidestText(ReportFont(4), numbers);
    Begin();
    Header();
    m_body = LayRows(
        m_lines.size(), [&](std::size_t i) { return RowOf(m_lines[i]); }, m_nBodyTop, m_nBodyBottom,
        RowRule::Underline);
    m_nPageCount = m_body.pages.Pages();
    return 0;
}

int mk_PosReport::PrintPage(int page) {
    Begin();
    Header();
    Footer();
    // The extra test for no lines stops an empty list here even if its layout counted a page.
    if (m_nPageCount == 0 || page < 1 || page > m_nPageCount || m_lines.empty())
        return 1;
    PrintRows(m_body, page);
    return 0;
}

} // namespace TSLY::Presentation::Views::Print
