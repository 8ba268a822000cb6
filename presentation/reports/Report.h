#pragma once
// The printed reports' common ground: the 800 by 1100 layout page and its 512 by 704 logical
// page, the paper adjustments, the six fonts, the page frame (header, footer, title, subtitle),
// the table every list report counts and prints its rows with, and the composite report that
// numbers the pages of a whole print job. Each page is a display list the window layer replays.
#include "presentation/DisplayList.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CBriselDoc;

namespace TSLY::Presentation::Views::Print {

using Drawing::DisplayList;
using Drawing::Font;
using Drawing::ITextMeasure;
using Drawing::Rect;

inline constexpr int LAYOUT_WIDTH = 800;
inline constexpr int LAYOUT_HEIGHT = 1100;
inline constexpr int PRINT_SCALE = 64;
inline constexpr int LOGICAL_WIDTH = LAYOUT_WIDTH * PRINT_SCALE / 100;
inline constexpr int LOGICAL_HEIGHT = LAYOUT_HEIGHT * PRINT_SCALE / 100;
inline constexpr int LAYOUT_RIGHT = 798;
inline constexpr int LAYOUT_BODY_TOP = 250;
inline constexpr int LAYOUT_FOOTER_TOP = 1052;

// A layout coordinate on the logical page (truncating, as every report places its constants).
constexpr int Lg(int layout) {
    return layout * PRINT_SCALE / 100;
}

// Paper codes of the paper table (the printer's paper size numbers).
enum PaperCode : int {
    PAPER_LETTER = 1,
    PAPER_TABLOID = 3,
    PAPER_LEDGER = 4,
    PAPER_LEGAL = 5,
    PAPER_EXECUTIVE = 7,
    PAPER_A4 = 9,
    PAPER_A4SMALL = 10,
    PAPER_B4 = 12,
    PAPER_FOLIO = 14,
    PAPER_10X14 = 16,
    PAPER_11X17 = 17,
    PAPER_ENV_B4 = 33,
    PAPER_FANFOLD_US = 39,
    PAPER_FANFOLD_STD_GERMAN = 40,
    PAPER_FANFOLD_LGL_GERMAN = 41,
    PAPER_ISO_B4 = 42,
};

struct PaperAdjustment {
    int right = 0;  // layout units taken from the right edge of content
    int bottom = 0; // layout units; negative moves the footer down
};
PaperAdjustment AdjustmentFor(int paperCode);

// The six report fonts (tenths of a point, weight) and the temporary ones some reports build.
struct PointFont {
    int tenths = 100;
    int weight = 400;
};
inline constexpr PointFont REPORT_FONTS[6] = {{160, 400}, {140, 700}, {120, 700},
                                              {120, 400}, {100, 400}, {80, 400}};
inline constexpr PointFont BOLD_10 = {100, 700};
inline constexpr PointFont BOLD_8 = {80, 700};
inline constexpr PointFont PLAIN_8 = {80, 400};

// What every page of a job shares: how texts measure, the paper and the header's facts.
struct PrintJob {
    const ITextMeasure* measure = nullptr;
    int paperCode = PAPER_LETTER;
    // The height of the paper the logical page is stretched over, for point sizes.
    double paperHeightInches = 11.0;
    std::string date;         // today, "%B %d, %Y"
    std::string installation; // the installation folder, ending in "/"; empty: no pictures
    std::string country;
    std::string language;
    std::string customer[8]; // suite name, project, prepared by, lines 1 to 4, comments
};
// The header's facts of the document and the installation; the caller sets measure and paper.
PrintJob MakePrintJob(const CBriselDoc* document);

// The catalogue's text of a caption key (the program's own English when the installation lacks it).
std::string Caption(const char* key);

// Lines of a text that fit the width: broken at line breaks and between words, a word wider than
// the width at its path separators, else between its characters; no character is lost.
std::vector<std::string> WrapText(const ITextMeasure& measure, const Font& font, const std::string& text,
                                  int width);

// The font at a height in logical units, its fraction kept (so that a size in points is exact); one
// unit at least.
Font WithHeight(Font font, double height);

// Column bounds, logical units.
struct Column {
    int left = 0;
    int right = 0;
    int Width() const { return right - left; }
};

// Makes the column at least width wide, its right edge and the next column's left moving right
// together: the next column gives the room.
inline void WidenInto(Column& column, Column& next, int width) {
    const int more = width - column.Width();
    if (more <= 0)
        return;
    column.right += more;
    next.left += more;
}

// A list a report prints: its columns and, line by line, the cells (column, text) it holds. The
// texts of the unbroken columns (part numbers) print whole on one line.
struct PrintedTable {
    std::vector<Column> columns;
    std::vector<std::vector<std::pair<int, std::string>>> lines;
    std::vector<int> unbroken;
};

// The rows of a table on its pages: rows of varying heights placed from the body top, a row that
// would cross the body bottom starting the next page (a row is never split). The first pages may
// start lower (leadTops, page by page, under a drawing); such a page may hold no row.
struct RowPages {
    std::vector<std::size_t> first; // the first row of each page
    std::vector<int> top;           // each row's top on its page
    int Pages() const { return std::max(1, static_cast<int>(first.size())); }
    // The rows of a page (from 1): [Begin, End).
    std::size_t Begin(int page) const;
    std::size_t End(int page) const;
};
// A row kept with the next (keepWithNext[i], a heading over its first line) starts the next page
// when the two do not fit together.
RowPages PaginateRows(const std::vector<int>& heights, int bodyTop, int bodyBottom,
                      const std::vector<int>& leadTops = {}, const std::vector<bool>& keepWithNext = {});

// Places items of varying heights down the pages: an item that would cross the body bottom
// starts the next page. Counting and printing walk the same placement.
class FlowLayout {
public:
    FlowLayout(int bodyTop, int bodyBottom, int firstPage = 1);
    // The page and top of an item of this height, and advances past it.
    int Place(int height, int& top);
    int Pages() const { return m_page; }

private:
    int m_top;
    int m_bottom;
    int m_page;
    int m_y;
    bool m_empty = true;
};

class mk_Report {
public:
    virtual ~mk_Report() = default;

    virtual int Collect() = 0;
    // The document and the job the pages are drawn for.
    virtual void SetData(CBriselDoc* document, const PrintJob* job);
    virtual void SetPaper(int paperCode);
    virtual int CountPages() = 0;
    // Draws page (from 1 within the report) into the page list; 0 after drawing a body.
    virtual int PrintPage(int page) = 0;

    // The lists the report prints (none for a drawing), every one of them: what the pages must
    // show whole.
    virtual std::vector<PrintedTable> Tables() const = 0;

    DisplayList TakePage() { return std::move(m_page); }
    const DisplayList& Page() const { return m_page; }
    int GetPageCount() const { return m_nPageCount; }
    int GetFirstPage() const { return m_nFirstPage; }
    void SetFirstPage(int page) { m_nFirstPage = page; }
    int GetCurrentPage() const { return m_nCurrentPage; }
    void SetCurrentPage(int page) { m_nCurrentPage = page; }
    int GetBodyTop() const { return m_nBodyTop; }
    int GetBodyBottom() const { return m_nBodyBottom; }

protected:
    // A fresh page (the frame is drawn by Header and Footer).
    void Begin();
    // The page header of every report.
    void Header();
    // The bar and the page number of the job; kept inside the page whatever the paper.
    void Footer();
    bool DrawTitle(const std::string& text);
    bool DrawSubtitle(const std::string& text);

    Font MakeFont(const PointFont& font) const;
    Font ReportFont(int index) const { return MakeFont(REPORT_FONTS[index]); }
    int LineHeight(const Font& font) const;
    // The smallest font height that still prints at 7 points on the job's paper.
    double SmallestHeight() const;
    // The font, made smaller until the text fits the width, never below SmallestHeight.
    Font FitFont(Font font, const std::string& text, int width) const;
    // One size for the figures of a table: the font made smaller until every figure fits the
    // width of its column (figures, width per column).
    Font FitFigures(Font font, const std::vector<std::pair<std::vector<std::string>, int>>& columns) const;
    // One size for a row of headings: the font made smaller until every caption fits its width
    // (caption, width); a wrapped caption needs only its longest word to fit.
    Font FitRow(Font font, const std::vector<std::pair<std::string, int>>& captions,
                bool wrapped = false) const;
    int TextWidth(const Font& font, const std::string& text) const;
    // The width of the widest of the texts.
    int WidestText(const Font& font, const std::vector<std::string>& texts) const;
    // Height of the text wrapped in the width (one line at least).
    int WrappedHeight(const Font& font, const std::string& text, int width) const;
    // Draws the text wrapped line by line from the rectangle's top; answers its height.
    int AddWrapped(const Rect& rect, const std::string& text, const Font& font, unsigned flags = 0,
                   Drawing::Colour colour = Drawing::Black);
    void AddText(const Rect& rect, const std::string& text, const Font& font, unsigned flags,
                 Drawing::Colour colour = Drawing::Black);
    void AddBar(const Rect& rect, Drawing::Colour colour = Drawing::Black);
    void AddLine(int x1, int y1, int x2, int y2, int width = 1, Drawing::Colour colour = Drawing::Black);
    // One cell of a table's row: its text wrapped between left and right, line by line from the
    // row's top, each line vertically centred in its line height.
    struct RowCell {
        int left = 0;
        int right = 0;
        std::string text;
        Font font;
        unsigned flags = Drawing::AlignLeft;
        // The column of the report's printed table the cell belongs to.
        int column = 0;
    };
    // The height of a row: its tallest cell, one line at least.
    int RowHeight(const std::vector<RowCell>& cells) const;
    void AddRow(int top, const std::vector<RowCell>& cells);
    // A row of headings in one size (the first cell's font made smaller, never below 7 points nor
    // below least, the body's height, until each fits its cell on one line); when one still does
    // not fit, the size at which each word fits, the headings breaking between words. Answers the
    // row's height: a line of the font at least.
    int AddHeadings(int top, std::vector<RowCell> cells, double least = 0);

    // The header's customer texts and their labels placed in the fonts given, each text whole;
    // bottom: below the lowest of them.
    struct HeaderPlan {
        std::vector<Drawing::Text> texts;
        int bottom = 0;
    };
    HeaderPlan PlanHeader(const PrintJob& job, const Font& bold, const Font& plain, int top) const;

    // A row of headings (as AddHeadings sets them) with a bar of barHeight under each of its cells;
    // answers the top of the body under the bars.
    int AddHeadingRow(int top, std::vector<RowCell> cells, int barHeight, double least = 0);
    // The captions of the keys in the font, the first over the first column and so on.
    static std::vector<RowCell> CaptionCells(const Column* columns, std::initializer_list<const char*> keys,
                                             const Font& font);

    // The rows of a list: each wrapped once into its cells' lines, counted into pages and printed
    // from the same lines; the report's printed table is read from them too.
    enum class RowRule {
        None,
        Underline, // each cell underlined
        Grid,      // a line left of every cell but the first, the row underlined across
    };
    struct TableRow {
        std::vector<RowCell> cells;
        std::vector<std::vector<std::string>> lines; // each cell's
        int height = 0;
    };
    struct TableBody {
        std::vector<TableRow> rows;
        RowPages pages;
        RowRule rule = RowRule::None;
    };
    // Wraps the count rows cellsOf gives and places them on pages from top to bottom (leadTops:
    // the first pages' own tops).
    TableBody LayRows(std::size_t count, const std::function<std::vector<RowCell>(std::size_t)>& cellsOf,
                      int top, int bottom, RowRule rule, const std::vector<int>& leadTops = {},
                      const std::vector<bool>& keepWithNext = {}) const;
    // Draws the rows of page (from 1) of the body.
    void PrintRows(const TableBody& body, int page);
    // The cells of the rows in the columns, the unbroken columns' texts on one line.
    static PrintedTable TableOf(const TableBody& body, std::vector<Column> columns,
                                std::vector<int> unbroken);

    // Right edge of content and the footer's top, logical units.
    int RightEdge() const { return Lg(LAYOUT_RIGHT - m_nRightAdjust); }
    int FooterTop() const;
    // The page number printed in the footer, within the whole job.
    int JobPage() const { return m_nCurrentPage; }

    CBriselDoc* m_pDocument = nullptr;
    const PrintJob* m_pJob = nullptr;
    DisplayList m_page;
    int m_nBodyTop = 0;
    int m_nBodyBottom = 0;
    int m_nCurrentPage = 1;
    int m_nRightAdjust = 0;
    int m_nBottomAdjust = 0;
    int m_nPaper = PAPER_LETTER;
    int m_nFirstPage = 1;
    int m_nPageCount = 0;
};

// One print run: its children in the order the user's selection gives them; pages numbered
// from 1 across all of them.
class mk_BriselReport : public mk_Report {
public:
    int Collect() override;
    void SetData(CBriselDoc* document, const PrintJob* job) override;
    void SetPaper(int paperCode) override;
    int CountPages() override;
    // Draws page n of the run into the owning child's page; 1 when no child holds it.
    int PrintPage(int page) override;
    std::vector<PrintedTable> Tables() const override;
    // The list of page n of the run (empty when no child holds it).
    DisplayList RenderPage(int page);

    void Append(std::unique_ptr<mk_Report> report) { m_children.push_back(std::move(report)); }
    const std::vector<std::unique_ptr<mk_Report>>& Children() const { return m_children; }

private:
    std::vector<std::unique_ptr<mk_Report>> m_children;
    mk_Report* m_pLastPrinted = nullptr;
};

} // namespace TSLY::Presentation::Views::Print
