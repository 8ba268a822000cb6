/*
 * Builds the cart's table: the headings, then one top row for each group with the rows of its
 * components beneath. BuildCart looks up a group's ids in the component pool, and RowBuilder::Add
 * descends from there through the associated parts. The headings fix the number of cells in a row,
 * so the cell indices used in Add must follow the column order of BuildCartColumns. Building is
 * not free of side effects: it can change the explorer display of parts.
 */
#include "presentation/CartRows.h"

#include "document/QuoteModel.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/IComponent.h"
#include "domain/component/WalkPath.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CShoppingArea.h"
#include "foundation/CMessageList.h"
#include "pricing/_PRICE_TYPE.h"

#include <algorithm>

namespace TSLY::Presentation::Cart {

using TSLY::Document::QuoteColumn;
using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Component::ComponentList;
using TSLY::Domain::Component::CVisualObject;
using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Shopping::CShoppingArea;
using TSLY::Domain::Shopping::CShoppingGroup;
using TSLY::Presentation::TreeList::Align;

namespace {

constexpr int STATUS_WIDTH = 60;
constexpr int POSITION_WIDTH = 120;
constexpr int PRICE_WIDTH = 100;
constexpr int DISPLAY_HIDDEN = 1;
constexpr int DISPLAY_TEMPLATE_LABEL = 2;
constexpr int DISPLAY_UNDER_CONTAINER = 3;
constexpr int STATUS_REMOVED = 2;
constexpr int EXTERNAL_NEW = 1;

std::string Message(const char* key) {
    std::string text;
    CMessageList::GetInstance()->GetMessage(key, text);
    return text;
}

// The configuration the component stands in; empty in the unconfigured area or outside any.
std::string ConfigurationName(const IComponent& component) {
    // Starts at the component itself and stops at the nearest configuration area; areas further
    // out are not consulted.
    for (const CVisualObject* object = &component; object; object = object->GetContainer())
        if (object->IsKind("CONFIG_AREA", false)) {
            const auto* configuration = object->GetConfiguration();
            if (object->IsKind("UNCONFIGURED", false) || !configuration)
                return {};
            return configuration->GetName();
        }
    return {};
}

// A template label is returned bare. Otherwise a rack described as "Cabinet" and named "R1" reads
// "Cabinet R1", and a kit member gets a prefix: "[kit member]" outside its kit, "[in use]" inside
// it once it has a container.
std::string Label(const IComponent& component, bool insideKit) {
    if (component.GetExplorerDisplay() == DISPLAY_TEMPLATE_LABEL)
        return component.GetTemplateLabel();
    std::string label = component.GetDescription();
    if (component.IsKind("RACK", false))
        label += " " + component.GetName();
    if (component.IsKitMember()) {
        if (!insideKit)
            label = "[kit member] " + label;
        else if (component.GetContainer())
            label = "[in use] " + label;
    }
    return label;
}

bool IsSlotOrBay(const IComponent* component) {
    return component->IsKind("SLOT", false) || component->IsKind("BAY", false);
}

// The associated parts of a component, slots and bays kept together after the last other part
// that came before the first of them.
ComponentList AssociatedParts(IComponent& component, bool insideKit) {
    ComponentList all = component.GetChildList();
    const auto& associated = component.GetAssociatedComponents(insideKit);
    all.insert(all.end(), associated.begin(), associated.end());
    const auto& adopted = component.GetAttachedList();
    all.insert(all.end(), adopted.begin(), adopted.end());
    // Null entries must go before the search below, which looks into each part.
    std::erase_if(all, [](const IComponent* part) { return !part || !part->IsAssociated(); });
    const auto first = std::find_if(all.begin(), all.end(), IsSlotOrBay);
    if (first == all.end())
        return all;
    ComponentList block, others;
    for (IComponent* part : all)
        (IsSlotOrBay(part) ? block : others).push_back(part);
    // Everything before the first slot or bay is another kind of part, so its index also fits the
    // list of others: A, S1, B, S2 becomes A, S1, S2, B. When a slot or bay comes first, the block
    // goes to the end: S1, A, S2 becomes A, S1, S2.
    const auto before = static_cast<std::size_t>(first - all.begin());
    const auto at = before == 0 ? others.end() : others.begin() + static_cast<std::ptrdiff_t>(before);
    others.insert(at, block.begin(), block.end());
    return others;
}

struct RowBuilder {
    // Held by reference, so the headings must outlive the builder.
    const std::vector<CartHeading>& headings;
    std::string newText = Message("AUX_MSG_NEW");
    std::string existingText = Message("AUX_MSG_EXISTING");
    // Mutable because Add is const yet records its path and passes the name memo on for filling.
    mutable TSLY::Domain::Component::WalkPath path{};
    // The rows' places share their racks' work.
    mutable TSLY::Domain::Component::DisplayNameMemo names{};

    // Adds the component's row, or when it gets none its parts, to the rows of the parent.
    void Add(IComponent& component, bool insideKit, std::vector<CartRow>& siblings) const {
        // A component the path does not admit adds neither a row nor its parts, and the recursion
        // ends there.
        const TSLY::Domain::Component::WalkPathScope onPath(path, &component);
        if (!onPath.Entered())
            return;
        std::vector<CartRow>* childRows = &siblings;
        const bool shown = component.GetExplorerDisplay() != DISPLAY_HIDDEN &&
                           component.GetInternalStatus() != STATUS_REMOVED;
        if (shown) {
            CartRow row;
            row.key = "C:" + std::to_string(component.GetRunTimeID());
            row.component = component.GetRunTimeID();
            row.icon = component.GetIconIndex();
            row.cells.assign(headings.size(), std::string());
            row.cells[0] = Label(component, insideKit);
            row.cells[1] = component.GetPartNumber();
            // The status is tested as a bit, so 1 and 3 both read as new.
            row.cells[2] = (component.GetExternalStatus() & EXTERNAL_NEW) ? newText : existingText;
            const std::string configuration = ConfigurationName(component);
            // Configuration "A" and display name "R1" give "A\R1"; without a configuration the
            // separator is left out too.
            row.cells[3] =
                configuration + (configuration.empty() ? "" : "\\") + component.GetDisplayName(&names);
            for (std::size_t i = CART_FIXED_COLUMNS; i < headings.size(); ++i)
                if (!component.IsKitMember())
                    row.cells[i] = component.GetPriceStr(headings[i].type);
            siblings.push_back(std::move(row));
            // Taken only after the row has moved into the list. The pointer stays valid because
            // the recursion below adds to this row's children and not to siblings.
            childRows = &siblings.back().children;
        }
        // Tells only whether the direct parent is a kit; parts one level further down get the
        // answer for their own parent.
        const bool kit = component.IsKind("KIT", false);
        for (IComponent* part : AssociatedParts(component, kit)) {
            // A removed part that still has children is visited: it gets no row, but its
            // associated parts can take its place.
            if (part->GetInternalStatus() == STATUS_REMOVED && part->GetChildList().empty())
                continue;
            // Must precede Add, which reads the display. The change stays on the component: a part
            // that was hidden now gets a row unless it is removed, and its label comes from its
            // description.
            if (component.GetExplorerDisplay() == DISPLAY_TEMPLATE_LABEL)
                part->SetExplorerDisplay(DISPLAY_UNDER_CONTAINER);
            // A part of a component without a row hangs under the nearest row above it.
            Add(*part, kit, *childRows);
        }
    }
};

} // namespace

std::vector<CartHeading> BuildCartColumns(int priceFormat) {
    std::vector<CartHeading> headings = TSLY::Presentation::TreeList::DescriptionAndPartColumns();
    headings.push_back({"Status", {STATUS_WIDTH, Align::Left}, 0});
    headings.push_back({"Position", {POSITION_WIDTH, Align::Left}, 0});
    std::vector<QuoteColumn> prices = TSLY::Document::QuoteModel(priceFormat).Columns();
    // Columns of equal type keep the order the quote model gave them.
    std::stable_sort(prices.begin(), prices.end(),
                     [](const QuoteColumn& a, const QuoteColumn& b) { return a.type < b.type; });
    for (const QuoteColumn& price : prices)
        if (price.type != TSLY::Domain::Shopping::PADJ)
            headings.push_back({price.desc, {PRICE_WIDTH, Align::Right}, price.type});
    return headings;
}

CartTable BuildCart(int priceFormat, const CShoppingArea* cart) {
    CartTable table;
    table.headings = BuildCartColumns(priceFormat);
    // Without a cart the table still has its headings, only no rows.
    if (!cart)
        return table;
    const RowBuilder builder{table.headings};
    auto* pool = CComponentPool::GetInstance();
    const auto& groups = cart->GetGroupList();
    table.rows.reserve(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (!groups[g])
            continue;
        CartRow row;
        // The key uses the position in the full group list, so a null group leaves a gap: with the
        // second of three null, the others use 0 and 2.
        row.key = TSLY::Presentation::TreeList::GroupRowKey(g, groups[g]->GetName());
        row.cells.assign(table.headings.size(), std::string());
        row.cells[0] = groups[g]->GetName();
        row.icon = CART_GROUP_ICON;
        row.flags = CART_DROP_TARGET;
        // The row borrows the group, which the cart's list holds, and must not be used after it is
        // gone.
        row.group = groups[g].get();
        row.children.reserve(groups[g]->GetComponentList().size());
        for (int id : groups[g]->GetComponentList())
            if (IComponent* component = pool->GetComponent(id)) {
                const std::size_t before = row.children.size();
                builder.Add(*component, false, row.children);
                // Only a component's own row is dragged from the group, not what hangs in its place.
                if (row.children.size() > before && row.children[before].component == id)
                    row.children[before].flags |= CART_DRAGGABLE;
            }
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace TSLY::Presentation::Cart
