/*
 * Carries out cart changes for the quote table, whose rows hold texts and keys and not the parts
 * themselves. Each command therefore finds the parts again by catalogue key and lets MatchesRow
 * decide which of them a row stands for. Refreshing and deleting ask the user first and touch
 * nothing on a no.
 */
#include "presentation/QuoteCommands.h"

#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "document/IDocumentObserver.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CShoppingArea.h"
#include "foundation/CMessageList.h"
#include "foundation/NumberText.h"
#include "pricing/_PRICE_TYPE.h"

#include <set>

namespace TSLY::Presentation::Quote {

using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Shopping::CShoppingGroup;

namespace {

// The descendants that go with a deleted part: every external status, simple or inserted.
constexpr int DESCENDANT_INTERNAL_MASK = 17;

// Cuts blanks at both ends; for " 12 " the first kept index is 1 and the last is 2, so the length
// is 2 - 1 + 1 = 2.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Compares addresses without reading through the given pointer, so a row may still name a group
// that has left the cart; the result is then null.
CShoppingGroup* LiveGroup(CBriselDoc& document, const CShoppingGroup* group) {
    if (auto* cart = document.GetShoppingArea())
        for (const auto& each : cart->GetGroupList())
            if (each.get() == group)
                return each.get();
    return nullptr;
}

// Deletes the parts of the group that match the row, each with its collected descendants. The
// adjusted price must match too, so parts shown in a sibling row with another adjusted price stay.
void DeleteRowComponents(CBriselDoc& document, const QuoteTable& table, CShoppingGroup& group,
                         const QuoteRow& row) {
    const std::vector<std::string> keep{"KEEP_DELETING_COMPONENT"};
    // Run-time ids already looked at. They keep a part from being handled twice when the list is
    // fetched again, and they bring the restarts to an end.
    std::set<int> seen;
    std::vector<IComponent*> candidates;
    group.GetComponentQtyList(row.catalogueKey, candidates);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        IComponent* candidate = candidates[i];
        if (!seen.insert(candidate->GetRunTimeID()).second || !MatchesRow(table, row, *candidate, true))
            continue;
        const auto* configuration = document.GetConfiguration();
        // Such a deletion may delete or replace other parts of the group: look again.
        const bool again =
            (candidate->IsKind("KEYBOARD_TRAY", false) && configuration && configuration->IsAutoArrange()) ||
            candidate->IsKind("CABLE", false);
        TSLY::Domain::Component::ComponentList descendants;
        candidate->CollectDescendants(descendants, TSLY::Domain::Component::ALL_EXT,
                                      DESCENDANT_INTERNAL_MASK);
        // Descendants go first, while the part they were collected from still exists.
        for (IComponent* descendant : descendants)
            document.RemoveComponent(descendant, &keep);
        document.DeleteComponent(candidate);
        if (again) {
            candidates.clear();
            group.GetComponentQtyList(row.catalogueKey, candidates);
            // The loop's ++i wraps this to 0, so the fresh list is read from its start.
            i = static_cast<std::size_t>(-1);
        }
    }
}

} // namespace

std::string EditedText(const std::string& typed, const std::string& starting) {
    const std::string text = Trimmed(typed);
    if (text.empty() || text.front() == '-')
        return starting;
    double value = 0;
    // Only a text that parses to an unacceptable value falls back to the starting text. One that
    // does not parse is returned as typed, and ApplyAdjustedPrice refuses it later.
    if (TSLY::Services::Database::CDatabase::GetInstance()->ParsePrice(TSLY::Domain::Shopping::PADJ, text,
                                                                       value) &&
        !TSLY::IsPriceValue(value))
        return starting;
    return typed;
}

bool ApplyAdjustedPrice(CBriselDoc& document, const QuoteTable& table, const QuoteRow& row,
                        const std::string& text) {
    if (row.kind != QuoteRowKind::Component || !row.group)
        return false;
    double value = 0;
    // The value is looked at only after the parse has succeeded; zero is let through, a negative
    // value is not.
    if (!TSLY::Services::Database::CDatabase::GetInstance()->ParsePrice(TSLY::Domain::Shopping::PADJ,
                                                                        Trimmed(text), value) ||
        value < 0 || !TSLY::IsPriceValue(value))
        return false;
    std::vector<IComponent*> candidates;
    row.group->GetComponentQtyList(row.catalogueKey, candidates);
    bool changed = false;
    // The adjusted price is left out of the match because it is the one being replaced.
    for (IComponent* component : candidates)
        if (MatchesRow(table, row, *component, false)) {
            component->SetPrice(TSLY::Domain::Shopping::PADJ, value);
            changed = true;
        }
    if (changed)
        document.MarkUnsaved();
    return changed;
}

// The groups are updated before the adjustment is set again, so that it works on the reloaded
// prices.
bool RefreshPrices(CBriselDoc& document) {
    if (!CMessageList::GetInstance()->DisplayQuestionMessageKey("QST_MSG_SET_REFRESH_PRICES"))
        return false;
    if (auto* cart = document.GetShoppingArea())
        cart->UpdateAllGroups();
    // Applying the adjustment tells every view.
    const TSLY::Domain::Shopping::CPriceAdjustment adjustment = document.GetAdjustment();
    document.SetAdjustment(adjustment);
    document.MarkUnsaved();
    return true;
}

bool DeleteTickedRows(CBriselDoc& document, const QuoteTable& table) {
    if (!CMessageList::GetInstance()->DisplayQuestionMessageKey("QST_MSG_DELETE_SELECTED_ITEMS"))
        return false;
    for (const QuoteRow& root : table.rows) {
        if (root.kind != QuoteRowKind::Group)
            continue;
        // The row's group pointer dates from when the table was built, so it is looked up in the
        // present cart before use.
        CShoppingGroup* group = LiveGroup(document, root.group);
        if (!group)
            continue;
        if (root.ticked) {
            // The ticked children need no handling of their own, since their group is gone; the
            // continue skips them.
            document.GetShoppingArea()->DeleteGroup(group);
            document.MarkUnsaved();
            continue;
        }
        for (const QuoteRow& row : root.children)
            if (row.ticked)
                DeleteRowComponents(document, table, *group, row);
    }
    // One update after all deletions, so the views are not told about each half-done step from
    // here.
    document.UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
    return true;
}

} // namespace TSLY::Presentation::Quote
