#pragma once
// The "Print" dialog's tree of reports as data: what the document offers to print, the ticks
// and how they spread down to children and up to parents, the reports selected in tree order,
// and the composite report they make.
#include "presentation/reports/Report.h"

#include <memory>
#include <string>
#include <vector>

class CBriselDoc;

namespace TSLY::Presentation::Views::Print {

// What a tree item stands for.
enum ReportCode : int {
    REPORT_ALL = 0,
    REPORT_QUOTE = 1,
    REPORT_UNCONFIGURED = 2,
    REPORT_SUITE = 3,
    REPORT_VALIDATION = 4,
    REPORT_ORDER = 5,
    REPORT_POSITION = 6,
    REPORT_CONNECTION = 7,
    REPORT_SPECIFICATIONS = 8,
    REPORT_WORKSPACE = 9,
    REPORT_FLOOR_PLAN = 10,
    REPORT_RACKS = 11,
    REPORT_RACK = 12,
};

// The item data of a tree item: its code and the model object its report is made for.
struct CNodeData {
    int code = REPORT_ALL;
    void* context = nullptr;
};

struct ReportNode {
    CNodeData data;
    std::string text;
    bool ticked = false;
    bool expanded = false;
    ReportNode* parent = nullptr;
    std::vector<std::unique_ptr<ReportNode>> children;

    ReportNode* Add(int code, void* context, std::string label);
};

class CReportTree {
public:
    // The items the document offers; an empty tree without a document.
    void Build(CBriselDoc* document);
    ReportNode& Root() { return m_root; }
    const ReportNode& Root() const { return m_root; }
    bool IsEmpty() const { return m_root.children.empty(); }

    // Ticks or unticks an item: an item with children passes its mark to all of them; a leaf
    // unticks its ancestors; then a parent whose children are all ticked is ticked.
    void SetTicked(ReportNode& node, bool ticked);
    // Every ticked item that stands for a report, in tree order, collapsed branches included.
    std::vector<CNodeData> Selection() const;
    // Every item in tree order (the root first).
    std::vector<ReportNode*> Items();
    ReportNode* Find(int code, const void* context = nullptr);

private:
    ReportNode m_root;
};

// The composite report of a selection: the quote one report per pair of shown price columns.
std::unique_ptr<mk_BriselReport> CreateReports(const std::vector<CNodeData>& selection, CBriselDoc* document);

} // namespace TSLY::Presentation::Views::Print
