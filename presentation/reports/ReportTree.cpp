/*
 * Offers a document's printable reports as a tree of tickable items and turns the ticked ones into
 * one composite report. Build fills the tree, SetTicked spreads marks down and up, Selection reads
 * the ticked reports as pairs of code and context, and CreateReports makes the reports for those
 * pairs. A context is an untyped pointer, so Build and CreateReports must agree on the type behind
 * each code. Pointers to items below the root do not outlast the next Build.
 */
#include "presentation/reports/ReportTree.h"

#include "document/CBriselDoc.h"
#include "document/QuoteModel.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CSolutionCtr.h"
#include "presentation/reports/Reports.h"

#include <functional>

namespace TSLY::Presentation::Views::Print {

using TSLY::Domain::Component::IComponent;

// Children are held by unique_ptr, so a node keeps its address while its parent's vector grows,
// and the returned pointer can be used to add the next level.
ReportNode* ReportNode::Add(int code, void* context, std::string label) {
    auto node = std::make_unique<ReportNode>();
    node->data = {code, context};
    node->text = std::move(label);
    node->parent = this;
    children.push_back(std::move(node));
    return children.back().get();
}

void CReportTree::Build(CBriselDoc* document) {
    m_root = ReportNode{};
    m_root.text = "All Reports";
    m_root.data = {REPORT_ALL, document};
    m_root.expanded = true;
    if (!document)
        return;
    auto* solution = TSLY::Domain::Configurator::CSolutionCtr::GetInstance();
    // With no solution instance the quote is offered; with one, only if element 0 is valid. The
    // unconfigured report hangs on the same condition and also needs a non-empty area.
    if (!solution || solution->IsValidUIElement(0)) {
        m_root.Add(REPORT_QUOTE, document, "Quote Report");
        if (auto* area = document->GetUnConfigured(); area && !area->IsEmpty())
            m_root.Add(REPORT_UNCONFIGURED, area, "Unconfigured Report");
    }
    for (CConfiguration* configuration : document->GetConfigurationList()) {
        std::vector<IComponent*> contents;
        configuration->GetAreaContents(contents);
        if (contents.empty())
            continue;
        ReportNode* suite = m_root.Add(REPORT_SUITE, configuration, configuration->GetName());
        suite->expanded = true;
        suite->Add(REPORT_VALIDATION, configuration, "Validation Report");
        suite->Add(REPORT_ORDER, configuration, "Parts List to Order");
        suite->Add(REPORT_POSITION, configuration, "Parts List Sort by Position");
        if (!configuration->GetConnectionList().empty())
            suite->Add(REPORT_CONNECTION, configuration, "Connection Report");
        const auto& racks = configuration->GetSuite()->GetChildList();
        // A suite without racks keeps only the reports added so far. The Rack item therefore
        // always has children, and SetTicked never takes it for a leaf.
        if (racks.empty())
            continue;
        suite->Add(REPORT_SPECIFICATIONS, configuration, "Specifications");
        suite->Add(REPORT_WORKSPACE, configuration, "Workspace");
        suite->Add(REPORT_FLOOR_PLAN, configuration, "Floor Plan");
        ReportNode* rackItem = suite->Add(REPORT_RACKS, configuration, "Rack");
        rackItem->expanded = true;
        for (IComponent* rack : racks)
            rackItem->Add(REPORT_RACK, rack, rack->GetName());
    }
}

void CReportTree::SetTicked(ReportNode& node, bool ticked) {
    node.ticked = ticked;
    if (!node.children.empty()) {
        const std::function<void(ReportNode&)> down = [&](ReportNode& item) {
            for (auto& child : item.children) {
                child->ticked = ticked;
                down(*child);
            }
            item.expanded = true;
        };
        down(node);
    } else {
        // A leaf's change unticks every ancestor; those whose children are all ticked are
        // ticked again below.
        for (ReportNode* up = node.parent; up; up = up->parent)
            up->ticked = false;
    }
    // Climbs to the root, so a parent ticked at one step counts at the next: ticking the last
    // unticked rack ticks the Rack item, and then the suite if its other reports are ticked.
    for (ReportNode* item = &node; item->parent; item = item->parent) {
        bool all = true;
        for (const auto& sibling : item->parent->children)
            all = all && sibling->ticked;
        if (all)
            item->parent->ticked = true;
    }
}

std::vector<ReportNode*> CReportTree::Items() {
    std::vector<ReportNode*> out;
    const std::function<void(ReportNode&)> walk = [&](ReportNode& node) {
        out.push_back(&node);
        for (auto& child : node.children)
            walk(*child);
    };
    walk(m_root);
    return out;
}

// Group items are left out because the walk reaches their children anyway. The const_cast only
// borrows the non-const walk; the nodes are just read.
std::vector<CNodeData> CReportTree::Selection() const {
    std::vector<CNodeData> out;
    for (ReportNode* node : const_cast<CReportTree*>(this)->Items())
        if (node->ticked && node->data.code != REPORT_ALL && node->data.code != REPORT_SUITE &&
            node->data.code != REPORT_RACKS)
            out.push_back(node->data);
    return out;
}

// A null context matches any item with the code, so the first in tree order is returned: with two
// suites, the first one's.
ReportNode* CReportTree::Find(int code, const void* context) {
    for (ReportNode* node : Items())
        if (node->data.code == code && (!context || node->data.context == context))
            return node;
    return nullptr;
}

std::unique_ptr<mk_BriselReport> CreateReports(const std::vector<CNodeData>& selection,
                                               CBriselDoc* document) {
    auto composite = std::make_unique<mk_BriselReport>();
    for (const CNodeData& item : selection) {
        // Cast before the code is looked at; the quote, unconfigured and rack cases do not use it,
        // as their context is of another type.
        auto* configuration = static_cast<CConfiguration*>(item.context);
        switch (item.code) {
        case REPORT_QUOTE: {
            // One report per pair of shown price columns.
            const auto shown =
                TSLY::Document::QuoteModel::ColumnRows(document ? document->GetPriceFormat() : 0);
            // With no price columns shown the quote is still made once, with both columns null.
            if (shown.empty())
                composite->Append(std::make_unique<mk_QuoteReport>(nullptr, nullptr));
            // Three shown columns give two reports: one with columns 0 and 1, one with column 2
            // and a null partner.
            for (std::size_t i = 0; i < shown.size(); i += 2)
                composite->Append(std::make_unique<mk_QuoteReport>(
                    shown[i], i + 1 < shown.size() ? shown[i + 1] : nullptr));
            break;
        }
        case REPORT_UNCONFIGURED:
            composite->Append(std::make_unique<mk_UnConfigReport>(
                static_cast<TSLY::Domain::Component::CConfigArea*>(item.context)));
            break;
        case REPORT_VALIDATION:
            composite->Append(std::make_unique<mk_ReportReport>(configuration));
            break;
        case REPORT_ORDER:
            composite->Append(std::make_unique<mk_OrderReport>(configuration));
            break;
        case REPORT_POSITION:
            composite->Append(std::make_unique<mk_PosReport>(configuration));
            break;
        case REPORT_CONNECTION:
            composite->Append(std::make_unique<mk_CableReport>(configuration));
            break;
        case REPORT_SPECIFICATIONS:
            composite->Append(std::make_unique<mk_SpecReport>(configuration));
            break;
        case REPORT_WORKSPACE:
            composite->Append(std::make_unique<mk_WrkReport>(configuration));
            break;
        case REPORT_FLOOR_PLAN:
            composite->Append(std::make_unique<mk_FloorReport>(configuration));
            break;
        case REPORT_RACK:
            composite->Append(std::make_unique<mk_RackReport>(static_cast<IComponent*>(item.context)));
            break;
        // Group codes and unknown ones add nothing, so a selection of just these gives a composite
        // with no reports appended.
        default:
            break;
        }
    }
    return composite;
}

} // namespace TSLY::Presentation::Views::Print
