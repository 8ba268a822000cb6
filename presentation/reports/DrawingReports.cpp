#include "database/CTComponent.h"
#include "document/CBriselDoc.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "presentation/CModeler.h"
#include "presentation/FloorPlanDrawing.h"
#include "presentation/ResourceTableDrawing.h"
#include "presentation/WorkspaceDrawing.h"
#include "presentation/reports/Reports.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <type_traits>
#include <unordered_set>
#include <variant>

namespace TSLY::Presentation::Views::Print {

using namespace Drawing;
using TSLY::Domain::Component::ComponentList;
using TSLY::Domain::Component::IComponent;

namespace {

constexpr int ALL_STATUS_MASK = 7;
constexpr int LISTED_INTERNAL_MASK = 29;
constexpr const char* NEW_STATUS = "New";
// Where the modeler draws the printed pictures, and how large.
constexpr int RACK_LEFT_MM = 200;
constexpr int RACK_BOTTOM_MM = 2960;
constexpr int RACK_ZOOM = 16;
constexpr int WORKSPACE_FIRST_MM = 4930; // the first rack's left edge
// The rack letters' distance below the racks' feet (logical units).
constexpr int WORKSPACE_LABEL_GAP = 3;
constexpr int WORKSPACE_BOTTOM_MM = 5140;
constexpr int WORKSPACE_ZOOM = 6;

} // namespace

namespace {

// How far a drawing reaches across the page (rectangles, lines and polygons alike).
struct Reach {
    int left = INT_MAX;
    int right = INT_MIN;
    bool Empty() const { return left > right; }
    int Width() const { return Empty() ? 0 : right - left; }
};

Reach ReachOf(const DisplayList& list) {
    Reach reach;
    const auto extend = [&](int x) {
        reach.left = std::min(reach.left, x);
        reach.right = std::max(reach.right, x);
    };
    for (const Item& item : list.items) {
        std::visit(
            [&](const auto& shape) {
                using T = std::decay_t<decltype(shape)>;
                if constexpr (std::is_same_v<T, Line>) {
                    extend(shape.from.x);
                    extend(shape.to.x);
                } else if constexpr (std::is_same_v<T, Polygon>) {
                    for (const Point& p : shape.points)
                        extend(p.x);
                } else {
                    extend(shape.rect.left);
                    extend(shape.rect.right);
                }
            },
            item);
    }
    return reach;
}

// The screen drawings place themselves by their fonts' widths, so on paper they can start left
// of the page or end right of it: the drawing moves sideways onto the page, keeping its size (a
// suite too wide for one page is printed over several, never shrunk below readable sizes).
void MoveOntoPage(DisplayList& list, int pageRight) {
    const Reach reach = ReachOf(list);
    if (reach.Empty() || (reach.left >= 0 && reach.right <= pageRight))
        return;
    const int dx = reach.left < 0 || reach.Width() > pageRight ? -reach.left : pageRight - reach.right;
    for (Item& item : list.items) {
        std::visit(
            [&](auto& shape) {
                using T = std::decay_t<decltype(shape)>;
                if constexpr (std::is_same_v<T, Line>) {
                    shape.from.x += dx;
                    shape.to.x += dx;
                } else if constexpr (std::is_same_v<T, Polygon>) {
                    for (Point& p : shape.points)
                        p.x += dx;
                } else {
                    shape.rect.left += dx;
                    shape.rect.right += dx;
                }
            },
            item);
    }
}

// The longest runs that fit, from the first item on: fits(first, count) tells whether a run fits
// its page. A run holds one item at least.
std::vector<PageRun> RunsThatFit(int items, const std::function<bool(int first, int count)>& fits) {
    std::vector<PageRun> runs;
    for (int first = 0; first < items;) {
        int count = 1;
        while (first + count < items && fits(first, count + 1))
            ++count;
        runs.push_back({first, count});
        first += count;
    }
    return runs;
}

// The same number of runs with their items shared out evenly, the longer runs first, when every
// such run fits: a row never ends in a page of one or two racks beside full ones.
std::vector<PageRun> Evened(std::vector<PageRun> runs, int items,
                            const std::function<bool(int first, int count)>& fits) {
    const int pages = static_cast<int>(runs.size());
    if (pages < 2)
        return runs;
    std::vector<PageRun> even;
    for (int page = 0, first = 0; page < pages; ++page) {
        const int count = items / pages + (page < items % pages ? 1 : 0);
        if (!fits(first, count))
            return runs;
        even.push_back({first, count});
        first += count;
    }
    return even;
}

// Logical units per printed point on the job's paper (letter height when it gives none).
double UnitsPerPoint(const PrintJob& job) {
    return LOGICAL_HEIGHT / (72.0 * (job.paperHeightInches > 0 ? job.paperHeightInches : 11.0));
}

// The resource table and the floor plan are the workspace windows' drawings, placed on paper.

// The suite's resources, counted once for every page the table is printed on.
ResourceTable SuiteResources(const CBriselDoc* document, const CConfiguration* configuration) {
    if (!configuration)
        return {};
    ResourceSettings settings;
    settings.solution =
        TSLY::Services::INIManager::CIni::GetInstance()->GetValue("solution_ini", "CURRENT_SOLUTION", "V");
    if (document)
        if (const auto* preferences = document->GetRackPreferencesDlg(configuration))
            settings.bayQuantity = preferences->GetBayQty();
    return CountSuiteResources(configuration->GetSuite(), settings);
}

DisplayList ResourceTableDrawing(const ResourceTable& table, const PrintJob* job, int pageRight,
                                 PageRun columns) {
    DisplayList list;
    if (!job || !job->measure)
        return list;
    ResourceTableTarget target;
    target.printing = true;
    target.unitsPerPoint = UnitsPerPoint(*job);
    target.offsetX = ResourcesReportOffsetX;
    target.offsetY = ResourcesReportOffsetY;
    target.firstColumn = columns.first;
    target.columnCount = columns.count;
    DrawResourceTable(list, table, *job->measure, target);
    MoveOntoPage(list, pageRight);
    return list;
}

// The racks' columns and the suite's, each page with the captions beside them.
std::vector<PageRun> ResourceTableRuns(const ResourceTable& table, const PrintJob* job, int pageRight) {
    if (!job || !job->measure)
        return {{0, -1}};
    const int columns = static_cast<int>(table.racks.size()) + 1;
    const auto fits = [&](int first, int count) {
        return ReachOf(ResourceTableDrawing(table, job, pageRight, {first, count})).Width() <= pageRight;
    };
    return Evened(RunsThatFit(columns, fits), columns, fits);
}

DisplayList FloorPlanDrawing(const CBriselDoc* document, const CConfiguration* configuration,
                             const PrintJob* job, int pageRight, PageRun racks, const FloorPlanRow& row) {
    DisplayList list;
    if (!configuration || !job || !job->measure)
        return list;
    FloorPlanSettings settings;
    if (document)
        if (const auto* preferences = document->GetRackPreferencesDlg(configuration))
            settings.distanceRacksMm = preferences->GetDistanceRacks('m');
    FloorPlanTarget target;
    target.printing = true;
    target.extent = LOGICAL_WIDTH;
    target.originX = -5;
    target.originY = Lg(300);
    target.scale = 10;
    target.unitsPerPoint = UnitsPerPoint(*job);
    target.firstRack = racks.first;
    target.rackCount = racks.count;
    target.row = &row;
    DrawFloorPlan(list, configuration->GetSuite(), settings, *job->measure, target);
    MoveOntoPage(list, pageRight);
    return list;
}

// Whether a run of racks fits the workspace page: its first rack stands at the ruler's left and
// the others follow leftwards at the row's zoom while they stay on the page.
bool FitsWorkspace(const ComponentList& racks, int first, int count) {
    int x = WORKSPACE_FIRST_MM;
    for (int i = first + 1; i < first + count; ++i)
        x -= static_cast<int>(racks[static_cast<std::size_t>(i)]->GetWidth());
    return x >= 0;
}

// The suite's racks page by page, for the floor plan and the workspace alike, so that both
// split the row at the same racks: each run fits both pages.
std::vector<PageRun> RackRuns(const CBriselDoc* document, const CConfiguration* configuration,
                              const PrintJob* job, int pageRight) {
    if (!configuration)
        return {};
    const ComponentList& racks = configuration->GetSuite()->GetChildList();
    const bool plan = job && job->measure;
    const FloorPlanRow row = MeasureFloorPlanRow(configuration->GetSuite());
    const auto fits = [&](int first, int count) {
        return FitsWorkspace(racks, first, count) &&
               (!plan ||
                ReachOf(FloorPlanDrawing(document, configuration, job, pageRight, {first, count}, row))
                        .Width() <= pageRight);
    };
    const int count = static_cast<int>(racks.size());
    return Evened(RunsThatFit(count, fits), count, fits);
}

} // namespace

namespace {

void FindLift(const IComponent* component, std::unordered_set<const IComponent*>& seen, int& lift) {
    for (const IComponent* child : component->GetChildList()) {
        if (!child || !seen.insert(child).second)
            continue;
        if (child->IsKind("EIASPACE", false) && child->GetTemplate())
            lift = 6 * static_cast<int>(std::floor(std::floor(child->GetTemplate()->GetPosH()) / 44.45));
        FindLift(child, seen, lift);
    }
}

} // namespace

int RulerLift(const IComponent* component) {
    int lift = 0;
    if (component) {
        std::unordered_set<const IComponent*> seen{component};
        FindLift(component, seen, lift);
    }
    return lift;
}

// --- Specifications -----------------------------------------------------------------------------

void mk_SpecReport::Header() {
    mk_Report::Header();
    DrawTitle(Caption("INF_MSG_TITLESPEC"));
    DrawSubtitle(Caption("INF_MSG_SUMMARY"));
}

int mk_SpecReport::CountPages() {
    m_table = SuiteResources(m_pDocument, m_pConfiguration);
    m_runs = ResourceTableRuns(m_table, m_pJob, RightEdge());
    m_nPageCount = static_cast<int>(m_runs.size());
    return 0;
}

int mk_SpecReport::PrintPage(int page) {
    Begin();
    Header();
    Footer();
    if (page < 1 || page > static_cast<int>(m_runs.size()) || !m_pConfiguration)
        return 1;
    // The suite of the configuration printed, whichever is current on screen.
    const DisplayList table =
        ResourceTableDrawing(m_table, m_pJob, RightEdge(), m_runs[static_cast<std::size_t>(page - 1)]);
    m_page.items.insert(m_page.items.end(), table.items.begin(), table.items.end());
    return 0;
}

// --- Workspace ----------------------------------------------------------------------------------

int mk_WrkReport::Collect() {
    m_lines.clear();
    if (!m_pConfiguration)
        return 0;
    ComponentList components;
    m_pConfiguration->GetFloor()->Collect(components, ALL_STATUS_MASK, LISTED_INTERNAL_MASK);
    for (IComponent* component : components)
        m_lines.push_back({component->GetPartNumber(), component->GetDescription(), NEW_STATUS, {}});
    return 0;
}

void mk_WrkReport::Header() {
    mk_Report::Header();
    DrawTitle(Caption("INF_MSG_TITLEWRK"));
    DrawSubtitle(Caption("INF_MSG_SUITE_"));
    const int h = m_nRightAdjust / 2;
    m_cols[0] = {Lg(24), Lg(200 - h)};
    m_cols[1] = {Lg(224 - h), Lg(654 - h)};
    m_cols[2] = {Lg(678 - h), Lg(798 - m_nRightAdjust)};
    WidenInto(m_cols[0], m_cols[1], m_nPartWidth);
}

int mk_WrkReport::FloorListHeading(int top) {
    const Font font2 = ReportFont(2);
    const int line = LineHeight(font2);
    AddText({0, top, RightEdge(), top + line}, Caption("INF_MSG_PARTSFLOOR"), font2, AlignLeft);
    return AddHeadingRow(
        top + line + 2,
        CaptionCells(m_cols, {"INF_MSG_PRODUCTNUMBER", "INF_MSG_DESCRIPTION", "INF_MSG_STATUS"}, font2),
        Lg(4), ReportFont(4).Height());
}

void mk_WrkReport::DrawRacks(const PageRun& run) {
    const auto& racks = m_pConfiguration->GetSuite()->GetChildList();
    // The suite at a fixed zoom, the scale of the ruler beside it: the run's first rack stands at
    // the ruler's left, the others follow leftwards side by side, each lettered under its foot as
    // the workspace window letters it.
    const IComponent* selected = m_pConfiguration->GetSelected();
    const CModeler* modeler = CModeler::GetInstance();
    const Font label = MakeFont(BOLD_8);
    const int lh = LineHeight(label);
    int x = WORKSPACE_FIRST_MM;
    for (int i = run.first; i < run.first + run.count; ++i) {
        const IComponent* rack = racks[static_cast<std::size_t>(i)];
        if (i > run.first)
            x -= static_cast<int>(rack->GetWidth());
        ModelerDrawList items;
        PixelRect rect;
        modeler->DrawComponent(rack, selected, items, x, WORKSPACE_BOTTOM_MM, 0, 0, WORKSPACE_ZOOM, &rect);
        AddModelerItems(m_page, items, 0, 0);
        const PixelRect foot = CModeler::Zoomed(rect, WORKSPACE_ZOOM);
        const int top = foot.bottom + WORKSPACE_LABEL_GAP;
        m_page.Add(Text{{foot.left, top, foot.right, top + lh},
                        TSLY::Domain::Component::CSuite::GetRackLetter(i + 1),
                        label,
                        AlignCentre,
                        Black});
        if (rack->HasCustomName())
            m_page.Add(Text{{foot.left, top + lh, foot.right, top + 2 * lh},
                            ShortRackName(rack->GetCustomName()),
                            label,
                            AlignCentre | EndEllipsis,
                            Black});
    }
    const std::string installation = m_pJob ? m_pJob->installation : std::string();
    if (!installation.empty()) {
        const int lift = static_cast<int>(std::floor(0.4 * RulerLift(racks.back())));
        m_page.Add(Picture{{464, 256 - lift, 494, 416 - lift}, installation + "Bitmaps/mkrruler.bmp"});
    }
}

int mk_WrkReport::ListTop(int page) const {
    return Lg(page <= static_cast<int>(m_runs.size()) ? 750 : LAYOUT_BODY_TOP);
}

std::vector<mk_Report::RowCell> mk_WrkReport::RowOf(const PositionLine& line) const {
    const Font font = ReportFont(4);
    return {{m_cols[0].left, m_cols[0].right, line.partNumber, font, AlignLeft, 0},
            {m_cols[1].left, m_cols[1].right, line.description, font, AlignLeft, 1},
            {m_cols[2].left, m_cols[2].right, line.status, font, AlignLeft, 2}};
}

std::vector<PrintedTable> mk_WrkReport::Tables() const {
    return {TableOf(m_body, GetColumns(), {0})};
}

int mk_WrkReport::CountPages() {
    std::vector<std::string> numbers;
    numbers.reserve(m_lines.size());
    for (const PositionLine& line : m_lines)
        numbers.push_back(line.partNumber);
    m_nPartWidth = WidestText(ReportFont(4), numbers);
    Begin();
    Header();
    m_runs = RackRuns(m_pDocument, m_pConfiguration, m_pJob, RightEdge());
    // The list starts under the racks of the first page and goes on under those of the others.
    const int headingHeight = FloorListHeading(0);
    std::vector<int> leadTops;
    for (int page = 1; page <= static_cast<int>(m_runs.size()); ++page)
        leadTops.push_back(ListTop(page) + headingHeight);
    m_body = LayRows(
        m_lines.size(), [&](std::size_t i) { return RowOf(m_lines[i]); },
        ListTop(static_cast<int>(m_runs.size()) + 1) + headingHeight, m_nBodyBottom, RowRule::Underline,
        leadTops);
    m_nPageCount =
        std::max({1, static_cast<int>(m_runs.size()), static_cast<int>(m_body.pages.first.size())});
    return 0;
}

int mk_WrkReport::PrintPage(int page) {
    Begin();
    Header();
    Footer();
    if (m_nPageCount == 0 || page < 1 || page > m_nPageCount || !m_pConfiguration)
        return 1;
    if (page <= static_cast<int>(m_runs.size()))
        DrawRacks(m_runs[static_cast<std::size_t>(page - 1)]);
    // A page of racks past the end of the list leaves the list's heading out.
    if (page > 1 && m_body.pages.Begin(page) >= std::min(m_body.pages.End(page), m_lines.size()))
        return 0;
    FloorListHeading(ListTop(page));
    PrintRows(m_body, page);
    return 0;
}

// --- Floor plan ---------------------------------------------------------------------------------

namespace {

std::string WithArguments(const char* key, std::vector<std::string> arguments) {
    std::string text;
    CMessageList::GetInstance()->GetMessage(key, arguments, text);
    return text;
}

} // namespace

void mk_FloorReport::Header() {
    mk_Report::Header();
    DrawTitle(Caption("INF_MSG_TITLEFLOOR"));
    if (!m_pConfiguration)
        return;
    const Font font3 = ReportFont(3);
    std::vector<std::string> notes;
    notes.push_back(Caption("INF_MSG_TEXT01FLOOR"));
    notes.push_back(Caption("INF_MSG_TEXT02FLOOR"));
    const auto* preferences = m_pConfiguration->GetRackPreferencesDlg();
    const double racksMm = preferences ? preferences->GetDistanceRacks('m') : 0.0;
    const double floorMm = preferences ? preferences->GetDistanceFloor('m') : 0.0;
    const double racksIn = preferences ? preferences->GetDistanceRacks('i') : 0.0;
    const double floorIn = preferences ? preferences->GetDistanceFloor('i') : 0.0;
    if (m_pConfiguration->GetSuite()->GetChildList().size() >= 2)
        notes.push_back(WithArguments("INF_MSG_TEXT03FLOOR",
                                      {TrimmedNumber(racksMm, 5), LeftTrimmed(TrimmedNumber(racksIn, 3))}));
    notes.push_back(WithArguments("INF_MSG_TEXT04FLOOR",
                                  {TrimmedNumber(floorMm, 5), LeftTrimmed(TrimmedNumber(floorIn, 3))}));
    int top = Lg(750);
    for (const std::string& note : notes) {
        // A note that wraps over its band pushes the next ones down.
        const int bottom = top + AddWrapped({Lg(50), top, Lg(750), top + Lg(100)}, note, font3);
        Box mark;
        mark.rect = {Lg(25), top, Lg(37), top + Lg(12)};
        mark.width = 2;
        m_page.Add(mark);
        top = std::max(top + Lg(50), bottom + 4);
    }
    AddLine(0, Lg(700), Lg(798 - m_nRightAdjust), Lg(700), 2);
}

int mk_FloorReport::CountPages() {
    m_runs = RackRuns(m_pDocument, m_pConfiguration, m_pJob, RightEdge());
    m_row = MeasureFloorPlanRow(m_pConfiguration ? m_pConfiguration->GetSuite() : nullptr);
    if (m_runs.empty())
        m_runs.push_back({0, -1});
    m_nPageCount = static_cast<int>(m_runs.size());
    return 0;
}

int mk_FloorReport::PrintPage(int page) {
    Begin();
    Header();
    Footer();
    if (page < 1 || page > static_cast<int>(m_runs.size()) || !m_pConfiguration)
        return 1;
    const DisplayList plan = FloorPlanDrawing(m_pDocument, m_pConfiguration, m_pJob, RightEdge(),
                                              m_runs[static_cast<std::size_t>(page - 1)], m_row);
    m_page.items.insert(m_page.items.end(), plan.items.begin(), plan.items.end());
    return 0;
}

// --- Rack picture -------------------------------------------------------------------------------

int mk_RackReport::Collect() {
    m_lines.clear();
    if (!m_pRack)
        return 1;
    ComponentList components;
    m_pRack->CollectDescendants(components, ALL_STATUS_MASK, LISTED_INTERNAL_MASK);
    for (IComponent* component : components)
        m_lines.push_back({component->GetPartNumber(), component->GetDescription(), NEW_STATUS,
                           component->GetDisplayName()});
    m_lines.push_back(
        {m_pRack->GetPartNumber(), m_pRack->GetDescription(), NEW_STATUS, m_pRack->GetDisplayName()});
    return 1;
}

std::string mk_RackReport::RackTitle() const {
    std::string title = Caption("INF_MSG_RACK");
    if (!m_pRack)
        return title;
    // The rack's letter in its suite and its description tell the racks' pages apart.
    if (const auto* suite = m_pRack->GetContainer()) {
        const auto& racks = suite->GetChildList();
        const auto at = std::find(racks.begin(), racks.end(), m_pRack);
        if (at != racks.end())
            title += " " +
                     TSLY::Domain::Component::CSuite::GetRackLetter(static_cast<int>(at - racks.begin()) + 1);
    }
    if (!m_pRack->GetDescription().empty())
        title += " - " + m_pRack->GetDescription();
    if (m_pRack->HasCustomName()) {
        const std::string& name = m_pRack->GetCustomName();
        if (name.find_first_not_of(' ') != std::string::npos)
            title += " [" + name + "]";
    }
    return title;
}

void mk_RackReport::Header() {
    mk_Report::Header();
    DrawTitle(Caption("INF_MSG_TITLERACK"));
    DrawSubtitle(RackTitle());
    const int r = m_nRightAdjust;
    m_cols[0] = {Lg(300), Lg(590 - r / 2)};
    m_cols[1] = {Lg(600 - r / 2), Lg(655 - r / 2)};
    m_cols[2] = {Lg(665 - r / 2), Lg(798 - r)};
    m_nBodyTop = AddHeadingRow(
        m_nBodyTop + 29,
        CaptionCells(m_cols, {"INF_MSG_DESCRIPTION", "INF_MSG_STATUS", "INF_MSG_POSITION"}, ReportFont(2)), 2,
        MakeFont(PLAIN_8).Height());
}

std::vector<mk_Report::RowCell> mk_RackReport::RowOf(const PositionLine& line) const {
    const Font font = MakeFont(PLAIN_8);
    return {{m_cols[0].left, m_cols[0].right, line.description, font, AlignLeft, 0},
            {m_cols[1].left, m_cols[1].right, line.status, font, AlignLeft, 1},
            {m_cols[2].left, m_cols[2].right, line.position, font, AlignLeft, 2}};
}

std::vector<PrintedTable> mk_RackReport::Tables() const {
    return {TableOf(m_body, GetColumns(), {})};
}

int mk_RackReport::CountPages() {
    Begin();
    Header();
    // The rack itself first, then its components from the last collected.
    m_body = LayRows(
        m_lines.size(), [&](std::size_t i) { return RowOf(m_lines[m_lines.size() - 1 - i]); }, m_nBodyTop,
        m_nBodyBottom, RowRule::None);
    m_nPageCount = m_body.pages.Pages();
    return 0;
}

int mk_RackReport::PrintPage(int page) {
    Begin();
    Header();
    Footer();
    if (m_nPageCount == 0 || page < 1 || page > m_nPageCount)
        return 1;
    // The rack as the modeler draws it, itself selected, beside its height ruler; the pages after
    // the first go on with its list.
    if (m_pRack && page == 1) {
        ModelerDrawList items;
        CModeler::GetInstance()->DrawComponent(m_pRack, m_pRack, items, RACK_LEFT_MM, RACK_BOTTOM_MM, 0, 0,
                                               RACK_ZOOM);
        AddModelerItems(m_page, items, 0, 0);
        if (m_pJob && !m_pJob->installation.empty()) {
            const int lift = RulerLift(m_pRack);
            m_page.Add(
                Picture{{0, 212 - lift, 44, 637 - lift}, m_pJob->installation + "Bitmaps/mklruler.bmp"});
        }
    }
    PrintRows(m_body, page);
    return 0;
}

} // namespace TSLY::Presentation::Views::Print
