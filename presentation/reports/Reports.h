#pragma once
// Every printed report: what it collects from the model, the rows it lays out into pages with the
// report table, and what each page shows.
#include "document/QuoteModel.h"
#include "presentation/FloorPlanDrawing.h"
#include "presentation/ResourceAccounting.h"
#include "presentation/reports/Report.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace TSLY::Domain::Component {
class CConfigArea;
class IComponent;
class CSuite;
} // namespace TSLY::Domain::Component
namespace TSLY::Domain::Configurator {
class CConfiguration;
}
namespace TSLY::Services::Database {
class CTXmlBase;
}

namespace TSLY::Presentation::Views::Print {

using TSLY::Domain::Configurator::CConfiguration;

// A report that lists one line per part or position, in a table of Columns columns.
template <typename Line, int Columns> class mk_LineReport : public mk_Report {
public:
    const std::vector<Line>& Lines() const { return m_lines; }
    // The columns of the page printed last.
    std::vector<Column> GetColumns() const { return {std::begin(m_cols), std::end(m_cols)}; }

protected:
    std::vector<Line> m_lines;
    Column m_cols[Columns];
    // The widest part number in the body's font: its column is never narrower.
    int m_nPartWidth = 0;
    // The lines' rows, as CountPages wrapped and placed them for the paper.
    TableBody m_body;
};

// A run of a suite's racks (or of the resource table's columns) printed on one page; count -1:
// to the last.
struct PageRun {
    int first = 0;
    int count = -1;
};

struct QuoteLine {
    std::string partNumber;
    std::string description;
    std::string group;
    int quantity = 1;
    double unit[2] = {0, 0};
    double extended[2] = {0, 0};
};

class mk_QuoteReport : public mk_LineReport<QuoteLine, 8> {
public:
    // A price-column row ("type", "desc", "msg1", "msg2") per column; either may be none.
    mk_QuoteReport(const TSLY::Services::Database::CTXmlBase* columnA,
                   const TSLY::Services::Database::CTXmlBase* columnB);
    int Collect() override;
    int CountPages() override;
    int PrintPage(int page) override;
    std::vector<PrintedTable> Tables() const override;
    double Total(int column) const { return m_total[column]; }
    int TotalQuantity() const { return m_nTotalQuantity; }

private:
    void Header();
    // The columns as the paper places them, before the figures are given their room.
    void PaperColumns(Column (&columns)[8]) const;
    // Columns as wide as their figures, part numbers and headings' words; the description
    // takes the rest.
    void PlanColumns();
    // The widest figure of each line in its column in the font (the total quantity among the
    // quantities); 0 for the columns of texts.
    void FigureWidths(const Font& font, int (&widths)[8]) const;
    // The widest word of the text, as a cell breaks it.
    int LongestWord(const Font& font, const std::string& text) const;
    // The cells of row index: a group's name on a row of its own above the group's first line.
    std::vector<RowCell> RowOf(std::size_t index) const;
    // Draws the double rules and the totals under the last line.
    void PrintTotals(int top);
    int ColumnType(int column) const;
    bool HasColumn(int column) const { return column < 4 || m_pColumn[(column - 4) / 2] != nullptr; }
    const TSLY::Services::Database::CTXmlBase* m_pColumn[2];
    Column m_planned[8];
    bool m_bPlanned = false;
    double m_total[2] = {0, 0};
    int m_nTotalQuantity = 0;
    // Each row's line and whether it is its group's name row.
    std::vector<std::pair<std::size_t, bool>> m_rowLines;
};

struct PartLine {
    std::string partNumber;
    std::string description;
    int quantity = 1;
};

// The lists of parts to order: product number, description and quantity.
class mk_PartListReport : public mk_LineReport<PartLine, 3> {
protected:
    // The three headings, the description ending at descriptionEnd (design units, before the
    // right adjustment); moves the body below their bars.
    void PartHeadings(int descriptionEnd);
    // The lines' rows under the headings.
    TableBody PlacePartLines(const std::vector<PartLine>& lines) const;
    PrintedTable TableOf(const TableBody& body) const;
    // Keeps the widest part number of the lists for the columns.
    void MeasurePartNumbers(const std::vector<const std::vector<PartLine>*>& lists);

private:
    std::vector<RowCell> RowOf(const PartLine& line, const Font& figures) const;
    Font FiguresFont(const std::vector<PartLine>& lines) const;
};

class mk_UnConfigReport : public mk_PartListReport {
public:
    explicit mk_UnConfigReport(TSLY::Domain::Component::CConfigArea* area) : m_pArea(area) {}
    int Collect() override;
    int CountPages() override;
    int PrintPage(int page) override;
    std::vector<PrintedTable> Tables() const override;

private:
    void Header();
    TSLY::Domain::Component::CConfigArea* m_pArea;
};

struct ValidationMessage {
    std::string style;
    std::string text;
};
struct ValidationSubtitle {
    std::string text;
    std::vector<ValidationMessage> messages;
};
struct ValidationTitle {
    std::string text;
    std::vector<ValidationMessage> messages; // those before the first subcategory
    std::vector<ValidationSubtitle> subtitles;
};

class mk_ReportReport : public mk_Report {
public:
    explicit mk_ReportReport(CConfiguration* configuration) : m_pConfiguration(configuration) {}
    int Collect() override;
    int CountPages() override;
    int PrintPage(int page) override;
    std::vector<PrintedTable> Tables() const override { return {}; }
    // Groups validation messages (style, text) into categories and subcategories; a subcategory
    // without messages, or a validation without any, gets the default text.
    static std::vector<ValidationTitle> Group(const std::vector<ValidationMessage>& messages);
    const std::vector<ValidationTitle>& Titles() const { return m_titles; }
    int GetFirstResultPage() const { return m_nFirstResultPage; }

private:
    void Header();
    // Walks every result item on the pages; draws those of page when it is not 0.
    int LayResults(int page);
    CConfiguration* m_pConfiguration;
    std::vector<ValidationTitle> m_titles;
    std::vector<std::vector<std::string>> m_commentPages;
    int m_nFirstResultPage = 1;
};

class mk_OrderReport : public mk_PartListReport {
public:
    explicit mk_OrderReport(CConfiguration* configuration) : m_pConfiguration(configuration) {}
    int Collect() override;
    int CountPages() override;
    int PrintPage(int page) override;
    std::vector<PrintedTable> Tables() const override;
    const std::vector<PartLine>& SuiteLines() const { return m_lines; }
    const std::vector<PartLine>& FloorLines() const { return m_floor; }
    int GetSuitePages() const { return m_nSuitePages; }

private:
    void Header();
    CConfiguration* m_pConfiguration;
    std::vector<PartLine> m_floor; // the suite's lines are the inherited ones
    TableBody m_floorBody;
    int m_nPrinting = 0;
    int m_nSuitePages = 1;
};

struct PositionLine {
    std::string partNumber;
    std::string description;
    std::string status;
    std::string position;
};

class mk_PosReport : public mk_LineReport<PositionLine, 4> {
public:
    explicit mk_PosReport(CConfiguration* configuration) : m_pConfiguration(configuration) {}
    int Collect() override;
    int CountPages() override;
    int PrintPage(int page) override;
    std::vector<PrintedTable> Tables() const override;

private:
    void Header();
    std::vector<RowCell> RowOf(const PositionLine& line) const;
    CConfiguration* m_pConfiguration;
};

struct CableLine {
    std::string cells[6]; // part number, cable, from component, from position, to component, to position
};

class mk_CableReport : public mk_LineReport<CableLine, 6> {
public:
    explicit mk_CableReport(CConfiguration* configuration) : m_pConfiguration(configuration) {}
    int Collect() override;
    int CountPages() override;
    int PrintPage(int page) override;
    std::vector<PrintedTable> Tables() const override;

private:
    void Header();
    void SetColumns();
    std::vector<RowCell> RowOf(const CableLine& line) const;
    CConfiguration* m_pConfiguration;
};

class mk_SpecReport : public mk_Report {
public:
    explicit mk_SpecReport(CConfiguration* configuration) : m_pConfiguration(configuration) {}
    int Collect() override { return 0; }
    int CountPages() override;
    int PrintPage(int page) override;
    std::vector<PrintedTable> Tables() const override { return {}; }

private:
    void Header();
    CConfiguration* m_pConfiguration;
    ResourceTable m_table;       // counted once for all the pages
    std::vector<PageRun> m_runs; // the table's columns, page by page
};

class mk_WrkReport : public mk_LineReport<PositionLine, 3> {
public:
    explicit mk_WrkReport(CConfiguration* configuration) : m_pConfiguration(configuration) {}
    int Collect() override;
    int CountPages() override;
    int PrintPage(int page) override;
    std::vector<PrintedTable> Tables() const override;

private:
    void Header();
    void DrawRacks(const PageRun& run);
    // Draws the floor list's caption and headings from top; answers the top of its rows.
    int FloorListHeading(int top);
    // The top of the floor list's heading on a page, under the racks when the page shows some.
    int ListTop(int page) const;
    std::vector<RowCell> RowOf(const PositionLine& line) const;
    CConfiguration* m_pConfiguration;
    std::vector<PageRun> m_runs; // the racks' row, page by page, split as the floor plan splits it
};

class mk_FloorReport : public mk_Report {
public:
    explicit mk_FloorReport(CConfiguration* configuration) : m_pConfiguration(configuration) {}
    int Collect() override { return 0; }
    int CountPages() override;
    int PrintPage(int page) override;
    std::vector<PrintedTable> Tables() const override { return {}; }

private:
    void Header();
    CConfiguration* m_pConfiguration;
    std::vector<PageRun> m_runs; // the racks, page by page, split as the workspace splits it
    FloorPlanRow m_row;          // the suite measured once for all the pages
};

class mk_RackReport : public mk_LineReport<PositionLine, 3> {
public:
    explicit mk_RackReport(TSLY::Domain::Component::IComponent* rack) : m_pRack(rack) {}
    const TSLY::Domain::Component::IComponent* Rack() const { return m_pRack; }
    int Collect() override;
    int CountPages() override;
    int PrintPage(int page) override;
    std::vector<PrintedTable> Tables() const override;

private:
    void Header();
    // The subtitle: the rack's letter in its suite, its description and its custom name.
    std::string RackTitle() const;
    std::vector<RowCell> RowOf(const PositionLine& line) const;
    TSLY::Domain::Component::IComponent* m_pRack;
};

// What the connection report's order reads of one connection.
enum EndKind : int { END_OTHER = 0, END_SERVER = 1, END_POWER_DEVICE = 2 };
struct ConnectionFacts {
    bool yCable = false; // a segment of its path is a Y power cable
    int end[2] = {END_OTHER, END_OTHER};
    const void* connector[2] = {nullptr, nullptr};
    std::vector<const void*> cables; // the components of its path
};
// Y cables between servers first, each followed by the legs that feed it from power devices,
// then the other Y connections, then the rest; the second leg of a Y cable from a server to a
// power device is listed once. Answers indexes into facts.
std::vector<std::size_t> OrderConnections(const std::vector<ConnectionFacts>& facts);

// Shared by the list reports: "noorder" parts are never ordered.
using TSLY::Document::IsNoOrder;
// The ruler's lift for the "EIASPACE" parts below the component: 6 units per whole rack unit of
// the last one's height; 0 without one.
int RulerLift(const TSLY::Domain::Component::IComponent* component);

} // namespace TSLY::Presentation::Views::Print
