/*
 * Turns a configuration's validation messages and cable connections into printed pages. Both
 * reports run in the same order: Collect gathers the content, CountPages lays it out and fixes the
 * page count, and PrintPage draws one page from what those two left in the members. CountPages
 * also calls Header, because the heading decides how much of the page is left for the body.
 * OrderConnections works on plain facts rather than on connections, so the listing order of the
 * cable report depends on nothing but its argument.
 */
#include "document/CBriselDoc.h"
#include "domain/component/CConnector.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CConnectionSegment.h"
#include "domain/configurator/CFinder.h"
#include "domain/rules/CValidator.h"
#include "presentation/reports/Reports.h"

#include <algorithm>
#include <list>

namespace TSLY::Presentation::Views::Print {

using namespace Drawing;
using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Connection::CConnection;

namespace {

constexpr Colour Red{255, 0, 0};
constexpr int TITLE_RULE = 3; // logical units

} // namespace

// --- Validation report --------------------------------------------------------------------------

std::vector<ValidationTitle> mk_ReportReport::Group(const std::vector<ValidationMessage>& messages) {
    // Builds the tree in one pass, each message going to the category or subcategory opened last.
    // CATEGORY A, message m1, SUBCATEGORY S, message m2 gives A holding m1 directly and S holding
    // m2. The result is never empty, even for an empty input.
    std::vector<ValidationTitle> titles;
    for (const ValidationMessage& message : messages) {
        if (message.style == "CATEGORY") {
            titles.push_back({message.text, {}, {}});
            continue;
        }
        // Whatever comes before the first category is kept under a category without a title.
        if (titles.empty())
            titles.emplace_back();
        // Once a category has a subcategory, later messages can no longer join the category's own
        // list, so drawing that list before the subcategories keeps the input order.
        if (message.style == "SUBCATEGORY")
            titles.back().subtitles.push_back({message.text, {}});
        else if (titles.back().subtitles.empty())
            titles.back().messages.push_back(message);
        else
            titles.back().subtitles.back().messages.push_back(message);
    }
    const std::string ok = Caption("INF_MSG_DEFVALIDATION");
    // A validation that reports nothing at all says so.
    if (titles.empty())
        titles.push_back({std::string(), {{std::string(), ok}}, {}});
    // Fills only subcategories that stayed empty; a category with neither messages nor
    // subcategories prints its heading alone.
    for (ValidationTitle& title : titles)
        for (ValidationSubtitle& subtitle : title.subtitles)
            if (subtitle.messages.empty())
                subtitle.messages.push_back({std::string(), ok});
    return titles;
}

// Leaves m_titles empty only when there is no configuration, since Group returns at least one
// title. CountPages uses that to tell a missing result from a validation with nothing to report.
int mk_ReportReport::Collect() {
    m_titles.clear();
    if (!m_pConfiguration)
        return 0;
    const auto report =
        TSLY::Domain::Configurator::CValidator::GetInstance()->CollectConfigArea(m_pConfiguration);
    std::vector<ValidationMessage> messages;
    for (const auto& line : report)
        messages.push_back({line.style, line.text});
    m_titles = Group(messages);
    return 0;
}

void mk_ReportReport::Header() {
    mk_Report::Header();
    DrawTitle(Caption("INF_MSG_TITLEREPORT"));
    // The page number within this report: with the report starting on page 5 and page 7 being
    // printed, it is 3. Comment pages come before m_nFirstResultPage and carry a different
    // subtitle from the result pages.
    const int own = m_nCurrentPage - m_nFirstPage + 1;
    DrawSubtitle(own < m_nFirstResultPage ? Caption("INF_MSG_BAN02REPORT") : Caption("INF_MSG_BAN01REPORT"));
}

// Counts and draws with the same code, so the page count cannot disagree with the printed pages.
// Every call flows all blocks from the start and draws only those that land on the requested page.
// Page 0 draws nothing, because the flow starts at m_nFirstResultPage, which CountPages sets to 1
// or more.
int mk_ReportReport::LayResults(int page) {
    const int right = RightEdge() + 1;
    const int top = Lg(LAYOUT_BODY_TOP) + 4;
    FlowLayout flow(top, m_nBodyBottom, m_nFirstResultPage);
    const Font font1 = ReportFont(1);
    const Font font2 = ReportFont(2);
    const Font font4 = ReportFont(4);
    const Font bold = MakeFont(BOLD_10);
    const int messageLeft = Lg(150);
    const int bulletLeft = Lg(100);
    auto message = [&](const ValidationMessage& m) {
        // Three looks: a warning is bold and red with a triangle, a MESSAGE_TITLE is bold and
        // black without a mark, and anything else is in the normal font with a small square.
        const bool warning = m.style == "WARNING";
        const bool strong = warning || m.style == "MESSAGE_TITLE";
        const Font& font = strong ? bold : font4;
        const int h = WrappedHeight(font, m.text, right - messageLeft);
        int y = 0;
        // The block must be placed even when it belongs to another page, or everything after it
        // would move up and land on the wrong page.
        if (flow.Place(h, y) != page)
            return;
        if (warning) {
            Polygon triangle;
            triangle.points = {{bulletLeft, y + 2}, {bulletLeft + 3, y + 7}, {bulletLeft + 6, y + 2}};
            triangle.pen = Red;
            m_page.Add(triangle);
        } else if (!strong) {
            Box square;
            square.rect = {bulletLeft, y + 2, bulletLeft + 5, y + 7};
            m_page.Add(square);
        }
        AddWrapped({messageLeft, y, right, y}, m.text, font, AlignLeft, warning ? Red : Black);
    };
    for (const ValidationTitle& title : m_titles) {
        if (!title.text.empty()) {
            // The rule under the heading, clear of its letters' descent.
            const int h = WrappedHeight(font1, title.text, right);
            int y = 0;
            // The height includes the gap and the rule, so they stay on the heading's page. For
            // text 20 units high, 24 are reserved and the rule runs from y + 21 to y + 24.
            if (flow.Place(h + TITLE_RULE + 1, y) == page) {
                AddWrapped({0, y, right, y}, title.text, font1);
                AddBar({bulletLeft, y + h + 1, right, y + h + 1 + TITLE_RULE});
            }
        }
        for (const ValidationMessage& m : title.messages)
            message(m);
        for (const ValidationSubtitle& subtitle : title.subtitles) {
            const int h = WrappedHeight(font2, subtitle.text, right - bulletLeft);
            int y = 0;
            if (flow.Place(h, y) == page)
                AddWrapped({bulletLeft, y, right, y}, subtitle.text, font2);
            for (const ValidationMessage& m : subtitle.messages)
                message(m);
        }
    }
    return flow.Pages();
}

// Splits the customer's comments into pages first, then counts the result pages behind them.
// Without a print job or its text measure there are no comment pages.
int mk_ReportReport::CountPages() {
    Begin();
    Header();
    m_commentPages.clear();
    const Font font3 = ReportFont(3);
    const int lh = LineHeight(font3);
    const std::string comments = m_pJob ? m_pJob->customer[7] : std::string();
    if (!comments.empty() && m_pJob && m_pJob->measure) {
        const int usable = (m_nBodyBottom - Lg(LAYOUT_BODY_TOP)) - 39;
        const std::size_t perPage = static_cast<std::size_t>(std::max(1, usable / lh));
        const auto lines = WrapText(*m_pJob->measure, font3, comments, RightEdge() + 1 - Lg(14));
        for (std::size_t i = 0; i < lines.size(); i += perPage)
            m_commentPages.emplace_back(lines.begin() + static_cast<long>(i),
                                        lines.begin() +
                                            static_cast<long>(std::min(lines.size(), i + perPage)));
    }
    // Has to be set before LayResults, which starts its flow on this page. Three comment pages put
    // the first results on page 4.
    m_nFirstResultPage = static_cast<int>(m_commentPages.size()) + 1;
    m_nPageCount = m_titles.empty() ? m_nFirstResultPage : LayResults(0);
    // Without results the report ends with its comments; with no comments either, the count stays
    // at one page.
    if (m_titles.empty() && !m_commentPages.empty())
        m_nPageCount = static_cast<int>(m_commentPages.size());
    return 0;
}

int mk_ReportReport::PrintPage(int page) {
    Begin();
    Header();
    Footer();
    // The heading and footer are already drawn here, so a page number out of range still leaves a
    // framed page without a body.
    if (m_nPageCount == 0 || page < 1 || page > m_nPageCount)
        return 1;
    // m_commentPages holds exactly m_nFirstResultPage - 1 entries, which keeps the index below in
    // range.
    if (page < m_nFirstResultPage) {
        const Font font3 = ReportFont(3);
        const int lh = LineHeight(font3);
        int y = Lg(LAYOUT_BODY_TOP) + 4;
        for (const std::string& line : m_commentPages[static_cast<std::size_t>(page - 1)]) {
            AddText({Lg(14), y, RightEdge() + 1, y + lh}, line, font3, AlignLeft);
            y += lh;
        }
        return 0;
    }
    LayResults(page);
    return 0;
}

// --- Connection report --------------------------------------------------------------------------

namespace {

bool HasKind(const IComponent* component, const char* kind) {
    return component && component->IsKind(kind, false);
}

// True when at least one segment's component is of the kind; an empty path gives false and
// segments without a component are passed over.
bool UsesKind(const CConnection& connection, const char* kind) {
    return std::any_of(connection.GetPath().begin(), connection.GetPath().end(),
                       [&](const auto& segment) { return HasKind(segment->GetComponent(), kind); });
}

// A single component with internal status 2 takes the whole connection out of the report. A
// connection with an empty path counts as live.
bool IsLive(const CConnection& connection) {
    return std::none_of(connection.GetPath().begin(), connection.GetPath().end(), [](const auto& segment) {
        return segment->GetComponent() && segment->GetComponent()->GetInternalStatus() == 2;
    });
}

// Reduces a connection to what OrderConnections compares. Ends are numbered 1 and 2 in the
// connection but 0 and 1 in the facts, and a component matching both kinds counts as a server.
ConnectionFacts FactsOf(const CConnection& c) {
    ConnectionFacts facts;
    facts.yCable = UsesKind(c, "POWER_Y_CABLE");
    for (int end = 0; end < 2; ++end) {
        const IComponent* component = c.GetComponent(end + 1);
        facts.end[end] = HasKind(component, "SERVER")         ? END_SERVER
                         : HasKind(component, "POWER_DEVICE") ? END_POWER_DEVICE
                                                              : END_OTHER;
        facts.connector[end] = c.GetConnector(end + 1);
    }
    // Missing components are left out, so two connections that both lack a cable are not taken to
    // share one.
    for (const auto& segment : c.GetPath())
        if (segment->GetComponent())
            facts.cables.push_back(segment->GetComponent());
    return facts;
}

std::string Label(const TSLY::Domain::Component::CConnector* connector) {
    return connector ? connector->GetLabel() : std::string();
}

std::string EndDescription(const IComponent* component) {
    if (!component)
        return {};
    // An end with a board host is described by that host, any other end by itself. The cast is
    // needed because GetBoardHost takes a non-const pointer.
    IComponent* host =
        TSLY::Domain::Configurator::CFinder::GetInstance()->GetBoardHost(const_cast<IComponent*>(component));
    return (host ? host : component)->GetDescription();
}

} // namespace

// Returns indices into facts: each Y connection between two servers followed by its power legs,
// then the other Y connections, then those without a Y cable. If 0 has no Y cable, 1 is a Y
// connection between servers and 2 a power leg on one of its connectors, the result is 1, 2, 0.
// Skipped second legs are missing from it, so it can be shorter than the input.
std::vector<std::size_t> OrderConnections(const std::vector<ConnectionFacts>& facts) {
    const auto sharesCable = [](const ConnectionFacts& a, const ConnectionFacts& b) {
        return std::any_of(a.cables.begin(), a.cables.end(), [&](const void* cable) {
            return std::find(b.cables.begin(), b.cables.end(), cable) != b.cables.end();
        });
    };
    const auto serverToPower = [](const ConnectionFacts& c) {
        return (c.end[0] == END_SERVER && c.end[1] == END_POWER_DEVICE) ||
               (c.end[0] == END_POWER_DEVICE && c.end[1] == END_SERVER);
    };
    // A list, because erasing a leg must leave the outer loop's iterator valid.
    std::list<std::size_t> yList;
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < facts.size(); ++i) {
        if (!facts[i].yCable) {
            others.push_back(i);
            continue;
        }
        yList.push_back(i);
        // The second leg of the same Y cable is listed once; any other connection stays.
        if (serverToPower(facts[i]) && i + 1 < facts.size() && sharesCable(facts[i], facts[i + 1]))
            ++i;
    }
    std::vector<std::size_t> out;
    for (auto it = yList.begin(); it != yList.end();) {
        const ConnectionFacts& c = facts[*it];
        if (!(c.end[0] == END_SERVER && c.end[1] == END_SERVER)) {
            ++it;
            continue;
        }
        out.push_back(*it);
        // c refers to an element of facts, not of yList, so it remains usable after this erase.
        it = yList.erase(it);
        // Searches from the front again, since a leg may stand before its server connection and
        // have been passed over already.
        for (auto leg = yList.begin(); leg != yList.end();) {
            const ConnectionFacts& l = facts[*leg];
            // Each connector is checked for null first, so two unconnected ends do not count as
            // attached to each other.
            const bool attached =
                (l.connector[0] && (l.connector[0] == c.connector[0] || l.connector[0] == c.connector[1])) ||
                (l.connector[1] && (l.connector[1] == c.connector[0] || l.connector[1] == c.connector[1]));
            const bool power = l.end[0] == END_POWER_DEVICE || l.end[1] == END_POWER_DEVICE;
            if (attached && power) {
                // The outer iterator has to step on before its element is erased, or it would be
                // left dangling.
                if (leg == it)
                    ++it;
                out.push_back(*leg);
                leg = yList.erase(leg);
            } else {
                ++leg;
            }
        }
    }
    out.insert(out.end(), yList.begin(), yList.end());
    out.insert(out.end(), others.begin(), others.end());
    return out;
}

int mk_CableReport::Collect() {
    m_lines.clear();
    if (!m_pConfiguration)
        return 0;
    // live and facts run in parallel, so an index from OrderConnections is valid for both.
    // Filtering comes first because the ordering compares direct neighbours.
    std::vector<const CConnection*> live;
    for (const CConnection* connection : m_pConfiguration->GetConnectionList())
        if (connection && IsLive(*connection))
            live.push_back(connection);
    std::vector<ConnectionFacts> facts;
    facts.reserve(live.size());
    for (const CConnection* connection : live)
        facts.push_back(FactsOf(*connection));
    for (std::size_t index : OrderConnections(facts)) {
        const CConnection* c = live[index];
        const IComponent* from = c->GetComponent(1);
        const IComponent* to = c->GetComponent(2);
        // An end named A1 on a connector labelled J2 reads A1\J2; a missing end leaves the cell
        // empty.
        const std::string fromPosition =
            from ? from->GetDisplayName() + "\\" + Label(c->GetConnector(1)) : "";
        const std::string toPosition = to ? to->GetDisplayName() + "\\" + Label(c->GetConnector(2)) : "";
        const auto& path = c->GetPath();
        // A direct link has no cable of its own, but its line is not lost.
        if (path.empty()) {
            m_lines.push_back({{"", "", EndDescription(from), fromPosition, EndDescription(to), toPosition}});
            continue;
        }
        // One line per cable. The outer ends come from the connection, the inner ones from the
        // neighbouring cables: with two cables between S and P, the first line runs from S to the
        // second cable and the second line from the first cable to P. A single cable has both
        // outer ends on its line.
        for (std::size_t i = 0; i < path.size(); ++i) {
            const IComponent* cable = path[i]->GetComponent();
            CableLine line;
            line.cells[0] = cable ? cable->GetPartNumber() : "";
            line.cells[1] = cable ? cable->GetDescription() : "";
            if (i == 0) {
                line.cells[2] = EndDescription(from);
                line.cells[3] = fromPosition;
            } else {
                const IComponent* previous = path[i - 1]->GetComponent();
                line.cells[2] = previous ? previous->GetDescription() : "";
                line.cells[3] = Label(path[i - 1]->GetConnector(2));
            }
            if (i + 1 == path.size()) {
                line.cells[4] = EndDescription(to);
                line.cells[5] = toPosition;
            } else {
                const IComponent* next = path[i + 1]->GetComponent();
                line.cells[4] = next ? next->GetDescription() : "";
                line.cells[5] = Label(path[i + 1]->GetConnector(1));
            }
            m_lines.push_back(std::move(line));
        }
    }
    return 0;
}

// Each column gains a sixth of the right adjustment and the last keeps its right bound at 764.
// With r = 60, s is 10: the second column goes from 132..232 to 82..192, from 100 wide to 110. The
// first column's left bound becomes -36, which is why it is clamped at 0.
void mk_CableReport::SetColumns() {
    const int r = m_nRightAdjust;
    const int s = r / 6;
    const int bounds[6][2] = {{24 - r, 124 - 5 * s},      {132 - 5 * s, 232 - 4 * s},
                              {240 - 4 * s, 390 - 3 * s}, {398 - 3 * s, 498 - 2 * s},
                              {506 - 2 * s, 656 - s},     {664 - s, 764}};
    // The first column never starts left of the page.
    for (int i = 0; i < 6; ++i)
        m_cols[i] = {std::max(0, Lg(bounds[i][0])), Lg(bounds[i][1])};
    // The cells start a unit right of their column's rule.
    WidenInto(m_cols[0], m_cols[1], m_nPartWidth + 1);
}

std::vector<PrintedTable> mk_CableReport::Tables() const {
    return {TableOf(m_body, GetColumns(), {0})};
}

void mk_CableReport::Header() {
    mk_Report::Header();
    const std::string title = Caption("INF_MSG_TITLECABLE");
    DrawTitle(title);
    DrawSubtitle(title);
    // The rules and captions below and the cells of RowOf all take their places from m_cols, so
    // the columns are set before anything else is drawn.
    SetColumns();
    const Font font2 = ReportFont(2);
    const int L2 = LineHeight(font2);
    const int top = m_nBodyTop + 2 * L2;
    const int left = m_cols[0].left;
    const int right = m_cols[5].right;
    auto width = [&](int column, int last) { return m_cols[last].right - m_cols[column].left - 1; };
    // A caption of the second row has its cell up to the next column's line.
    auto cell = [&](int column) {
        return (column < 5 ? m_cols[column + 1].left - 1 : m_cols[column].right) - m_cols[column].left - 1;
    };
    // Each caption of the first row stands over its pair of columns.
    const std::string pairs[3] = {Caption("INF_MSG_CONNECTION"), Caption("INF_MSG_FROM"),
                                  Caption("INF_MSG_TO")};
    std::vector<RowCell> first;
    first.reserve(3);
    for (int i = 0; i < 3; ++i)
        first.push_back(
            {m_cols[2 * i].left + 1, m_cols[2 * i].left + 1 + width(2 * i, 2 * i + 1), pairs[i], font2});
    // The height returned here places the rules and the second row, so they follow the captions'
    // height.
    const int firstHeight = AddHeadings(top, first);
    AddLine(left, top + firstHeight, right, top + firstHeight);
    AddLine(m_cols[2].left, top, m_cols[2].left, top + firstHeight);
    AddLine(m_cols[4].left, top, m_cols[4].left, top + firstHeight);
    const Font bold = MakeFont(BOLD_10);
    const int row = top + firstHeight;
    const char* keys[6] = {"INF_MSG_PRODUCTNUMBER", "INF_MSG_CABLE",     "INF_MSG_COMPONENT",
                           "INF_MSG_POSITION",      "INF_MSG_COMPONENT", "INF_MSG_POSITION"};
    std::vector<RowCell> second;
    second.reserve(6);
    for (int i = 0; i < 6; ++i)
        second.push_back({m_cols[i].left + 1, m_cols[i].left + 1 + cell(i), Caption(keys[i]), bold});
    const int rowHeight = AddHeadings(row, second, MakeFont(BOLD_8).Height());
    for (int i = 1; i < 6; ++i)
        AddLine(m_cols[i].left, row, m_cols[i].left, row + rowHeight);
    AddLine(left, row + rowHeight, right, row + rowHeight);
    // Rows start under the finished heading, so Header must have run before the rows are laid out.
    m_nBodyTop = row + rowHeight;
    // The list ends three quarters down the page.
    m_nBodyBottom = std::min(m_nBodyBottom, Lg(800 - m_nRightAdjust) - LineHeight(ReportFont(4)));
}

// Cells start one unit right of the column's rule, as the captions do. The font must remain the
// one CountPages measures the part numbers in, or the widened first column would no longer fit
// them.
std::vector<mk_Report::RowCell> mk_CableReport::RowOf(const CableLine& line) const {
    const Font font = MakeFont(BOLD_8);
    std::vector<RowCell> cells;
    cells.reserve(6);
    for (int c = 0; c < 6; ++c)
        cells.push_back({m_cols[c].left + 1, m_cols[c].right, line.cells[c], font, AlignLeft, c});
    return cells;
}

int mk_CableReport::CountPages() {
    std::vector<std::string> numbers;
    numbers.reserve(m_lines.size());
    for (const CableLine& line : m_lines)
        numbers.push_back(line.cells[0]);
    // Measured before Header, because SetColumns widens the first column to this width and the row
    // layout then depends on the columns.
    m_nPartWidth = WidestText(MakeFont(BOLD_8), numbers);
    Begin();
    Header();
    m_body = LayRows(
        m_lines.size(), [&](std::size_t i) { return RowOf(m_lines[i]); }, m_nBodyTop, m_nBodyBottom,
        RowRule::Grid);
    m_nPageCount = m_body.pages.Pages();
    return 0;
}

int mk_CableReport::PrintPage(int page) {
    Begin();
    Header();
    Footer();
    if (m_nPageCount == 0 || page < 1 || page > m_nPageCount)
        return 1;
    // Draws from the layout CountPages stored in m_body, so CountPages must run after Collect and
    // before this.
    PrintRows(m_body, page);
    return 1;
}

} // namespace TSLY::Presentation::Views::Print
