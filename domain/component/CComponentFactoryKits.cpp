// Kit members and associated parts: the further parts a catalogue template lists.
#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "database/ITableDb.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/FactorySupport.h"
#include "domain/component/IComponent.h"
#include "foundation/CBriselLog.h"

#include <algorithm>

namespace TSLY::Domain::Component {

using Services::Database::CDatabase;
using namespace FactorySupport;

namespace {

// Which relations an owner of the template type may take; embedded parts and options come
// with anything.
bool IsRelationAllowed(const std::string& relation, int ownerType) {
    // An owner without a template arrives as type 0 and so can take only embCmp and asOpt; an
    // unknown relation is refused for every owner.
    if (relation == "kitCmp")
        return ownerType == 6;
    if (relation == "asCmp")
        return ownerType == 3 || ownerType == 4 || ownerType == 6;
    return relation == "embCmp" || relation == "asOpt";
}

} // namespace

void CComponentFactory::BuildAssociatedParts(IComponent* owner, const CTRowList* rows, IComponent* parent,
                                             const std::string* serverKey) {
    if (!owner || !rows)
        return;
    // The list may belong to a row that a later load replaces; walk a copy of the pointers.
    const CTRowList list = *rows;
    for (CTXmlBase* row : list)
        if (row)
            BuildAssociatedRow(owner, row, parent, serverKey);
}

// Compares row addresses, not keys, so it recognises a template only through the same row object.
bool CComponentFactory::IsBeingBuilt(const CTXmlBase* row) const {
    return std::find(m_building.begin(), m_building.end(), row) != m_building.end();
}

// Checks the row first (country, relation, known template, no recursion) and then makes quantity
// parts from each selected template: quantity 3 with two templates gives six. What happens to a
// part depends on the relation: kitCmp places it in the group and makes it a kit member, asOpt has
// the owner adopt it, and the rest are placed or associated.
void CComponentFactory::BuildAssociatedRow(IComponent* owner, CTXmlBase* row, IComponent* parent,
                                           const std::string* serverKey) {
    const std::string table = row->GetValue("tbl");
    const std::string key = row->GetValue("cid");
    const std::string relation = row->GetValue("relt");
    const int status = RowInt(row, "statusint");
    const int priceStatus = RowInt(row, "psts");
    // A missing or negative quantity counts as 1, while an explicit 0 makes no parts at all.
    int quantity = row->HasField("qty") ? RowInt(row, "qty") : 1;
    if (quantity < 0)
        quantity = 1;
    const CTRowList* placement = PlacementRows(row);

    if (row->HasField("caid") && !IsAllowedInCountry(row))
        return;
    const CTComponent* ownerTemplate = owner->GetTemplate();
    if (!IsRelationAllowed(relation, ownerTemplate ? ownerTemplate->GetType() : 0))
        return;
    Services::Database::ITableDb* parts = CDatabase::GetInstance()->FindTable(table);
    CTRowList selected;
    if (!parts || parts->FindByKey("pKey", key, &selected) <= 0)
        return;
    // Has to come before the guard below, which enters this very row. If template A lists B and B
    // lists A, the row in B selects A while A is still being built, and the whole row is skipped.
    if (IsBeingBuilt(row) || std::any_of(selected.begin(), selected.end(),
                                         [this](const CTXmlBase* part) { return IsBeingBuilt(part); })) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR,
                                             "CComponentFactory::BuildAssociatedParts. [%s] [%s] lists "
                                             "itself among its own parts; row skipped.",
                                             table, key);
        return;
    }

    // Holds the row in m_building until the method returns, so that the nested calls made while
    // creating parts can recognise it.
    Building guard(m_building, row);
    for (CTXmlBase* partRow : selected) {
        for (int n = 0; n < quantity; ++n) {
            // Price status 0 takes the full road with prices; any other value makes a dependent
            // part without loading them. Neither call hands the part to the cart, which is done
            // below once its place is settled.
            IComponent* part =
                priceStatus == 0
                    ? CreateBriselObject(partRow, false, owner->GetNommUse(), serverKey)
                    : CreateDependentObject(partRow, 0, nullptr, false, owner->GetNommUse(), serverKey);
            if (!part)
                continue;
            // Replaces the attribute list with the row's texts. They are also the spaces tried by
            // PlaceInto below, so this must come first.
            part->GetAttributeList() = RowTexts(row, "famp");
            part->SetInternalStatus(status);

            if (relation == "kitCmp") {
                if (placement)
                    PlaceKitMember(owner, part, placement);
                // The member's nested parts are built with the member as owner and its own global
                // id as server key. Storage flags are set afterwards, when those parts exist.
                if (IsSet(row->GetValue("ascmpk"))) {
                    const std::string memberKey = part->GetGlobalId();
                    BuildAssociatedParts(part, row->GetListField("ComponentAssociated"), nullptr, &memberKey);
                    SetStorageFlags(part);
                }
                // Done whether or not a place was found above.
                MakeKitMember(owner, part);
                continue;
            }
            if (relation == "asOpt") {
                owner->AdoptComponents({part});
                if (priceStatus == 0)
                    CComponentPool::GetInstance()->AddToShoppingArea(part);
                continue;
            }
            // The placement rows here concern the parts associated with the new part, not the part
            // itself, which is placed further down.
            if (placement) {
                PlaceAssociatedParts(owner, part, placement);
                UpdatePowerInputsFor(owner, part);
            }
            // An asCmp part, or one whose status has none of the placed bits, is only associated
            // with the owner and takes no space.
            if (relation == "asCmp" || !(status & PLACED_STATUS_BITS)) {
                Associate(owner, part);
                continue;
            }
            // A placed part with price status 0 goes to the cart and is finished. A part that
            // found no place, or was placed with another price status, falls through and is
            // associated with the given parent, or with the owner when there is none.
            if (PlaceInto(owner, part, part->GetAttributeList()) == PLACE_DONE) {
                UpdatePowerInputsFor(owner, part);
                if (priceStatus == 0) {
                    CComponentPool::GetInstance()->AddToShoppingArea(part);
                    continue;
                }
            }
            Associate(parent ? parent : owner, part);
        }
    }
}

int CComponentFactory::AddAssociatedsDelay(IComponent* component, IComponent* parent,
                                           const std::string* serverKey) {
    const CTComponent* row = component ? component->GetTemplate() : nullptr;
    if (row && row->HasField("ascdelay"))
        BuildAssociatedParts(component, row->GetListField("AscDelay"), parent, serverKey);
    // The result is 0 in every case, also when nothing was built, so it tells the caller nothing
    // about success.
    return 0;
}

// The first entry matching both region and country decides, so a specific entry must stand before
// a general one. With "remove" for ALL and country X followed by another action for ALL and ALL, X
// is refused and other countries are allowed. Without a list or a match the row is allowed.
bool CComponentFactory::IsAllowedInCountry(const CTXmlBase* row) const {
    const CTRowList* countries = row ? row->GetListField("CountryAssociation") : nullptr;
    if (!countries)
        return true;
    const CDatabase* database = CDatabase::GetInstance();
    const std::string region = database->GetRegionId();
    const std::string country = database->GetCountryId();
    for (const CTXmlBase* entry : *countries) {
        if (!entry)
            continue;
        const std::string entryRegion = entry->GetValue("rgn");
        const std::string entryCountry = entry->GetValue("ctry");
        if ((entryRegion == "ALL" || entryRegion == region) &&
            (entryCountry == "ALL" || entryCountry == country))
            return entry->GetValue("action") != "remove";
    }
    return true;
}

void CComponentFactory::PlaceAssociatedParts(IComponent* owner, IComponent* part,
                                             const CTRowList* placementRows) {
    if (!owner || !part || !placementRows)
        return;
    ComponentList candidates = part->GetAssociatedComponents(true);
    if (candidates.empty())
        return;
    // Each placement row places at most one candidate, and a placed one leaves the list. Two rows
    // of the same kind thus place two different parts, while a candidate that does not fit stays
    // available to later rows.
    for (const CTXmlBase* placement : *placementRows) {
        if (!placement)
            continue;
        const std::string kind = placement->GetValue("cmpa");
        const KindList spaces = RowTexts(placement, "famp");
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
            IComponent* candidate = *it;
            if (!candidate->IsKind(kind, false) || PlaceInto(owner, candidate, spaces) != PLACE_DONE)
                continue;
            auto& attributes = candidate->GetAttributeList();
            // Appended, so the texts the part already had are kept.
            attributes.insert(attributes.end(), spaces.begin(), spaces.end());
            candidate->SetInternalStatus(RowInt(placement, "statusint"));
            // Erasing invalidates the iterator, so the loop must be left at once.
            candidates.erase(it);
            break;
        }
    }
}

// Looks among the group's associated components for one that takes the member. The member stays
// unchanged when none does.
void CComponentFactory::PlaceKitMember(IComponent* group, IComponent* member,
                                       const CTRowList* placementRows) {
    if (!group || !member || !placementRows)
        return;
    // The member's template names the kind of component it goes into; without a template or text,
    // BOX is assumed.
    std::string kind = member->GetTemplate() ? member->GetTemplate()->GetValue("famp") : std::string();
    if (kind.empty())
        kind = "BOX";
    ComponentList targets;
    for (IComponent* associated : group->GetAssociatedComponents(true))
        if (associated->IsKind(kind, false))
            targets.push_back(associated);
    // The most recently associated target first.
    for (auto target = targets.rbegin(); target != targets.rend(); ++target)
        for (const CTXmlBase* placement : *placementRows) {
            if (!placement)
                continue;
            const KindList spaces = RowTexts(placement, "famp");
            if (PlaceInto(*target, member, spaces) != PLACE_DONE)
                continue;
            auto& attributes = member->GetAttributeList();
            attributes.insert(attributes.end(), spaces.begin(), spaces.end());
            // The member is now among the target's descendants, so its drives and tapes can be
            // flagged.
            SetStorageFlags(*target);
            member->SetInternalStatus(RowInt(placement, "statusint"));
            return;
        }
}

} // namespace TSLY::Domain::Component
