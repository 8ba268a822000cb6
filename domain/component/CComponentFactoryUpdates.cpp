// Component updates: parts that the current catalogue adds to components of older solutions.
#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "database/CTKey.h"
#include "database/CTXmlDb.h"
#include "database/TextUtil.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/FactorySupport.h"
#include "domain/component/IComponent.h"

namespace TSLY::Domain::Component {

using Services::Database::CDatabase;
using Services::Database::EqualsNoCase;
using namespace FactorySupport;

namespace {
const char* const UPDATE_TABLE = "ComponentUpdate";
} // namespace

// Asks the table's version key and looks at no component, so true says only that the range look-up
// finds rows for this version. Whether a given component has one is for ApplyComponentUpdate to
// find. Without the table or the key the answer is false.
bool CComponentFactory::HasComponentUpdates(const std::string& version) const {
    const Services::Database::CTXmlDb* table = CDatabase::GetInstance()->FindXmlTable(UPDATE_TABLE);
    Services::Database::CTKey* key =
        table ? table->GetKey(Services::Database::ToLower("versionKey")) : nullptr;
    if (!key)
        return false;
    CTRowList rows;
    return key->FindRange(version, &rows, 4) > 0;
}

// With apply false this is a dry run that creates nothing and stops at the first matching row. It
// leaves the fid and boxId conditions untested, so it can answer true where the same call with
// apply true adds no part.
bool CComponentFactory::ApplyComponentUpdate(IComponent* component, const std::string& version, bool apply) {
    Services::Database::ITableDb* table = CDatabase::GetInstance()->FindTable(UPDATE_TABLE);
    if (!table || !component)
        return false;
    CTRowList rows;
    if (table->FindByKey("contKey", component->GetGlobalId(), &rows) <= 0)
        return false;

    std::string boxFamily;
    std::string boxId;
    if (apply) {
        const auto* box = dynamic_cast<const IComponent*>(component->GetContainer("BOX"));
        // Without a BOX container that has a template both strings stay empty, and a row with a
        // non-empty fid or boxId is then passed over.
        if (box && box->GetTemplate()) {
            boxFamily = box->GetTemplate()->GetValue("fid");
            boxId = box->GetTemplate()->GetValue("gid");
        }
    }

    bool made = false;
    for (CTXmlBase* row : rows) {
        // Both bounds are inclusive and compared as text, character by character: a row from 2.1
        // to 2.4 takes 2.4 and refuses 2.5, while 2.10 sorts before 2.2.
        if (!row || version > row->GetValue("maxv") || version < row->GetValue("minv"))
            continue;
        if (apply && ((row->HasField("fid") && row->GetValue("fid") != boxFamily) ||
                      (row->HasField("boxId") && row->GetValue("boxId") != boxId)))
            continue;
        if (row->GetValue("action") != "add")
            continue;
        if (!apply)
            return true;
        // A row whose part cannot be created does not stop the later ones; one part made is enough
        // for true.
        if (AddUpdatedPart(component, row, nullptr))
            made = true;
    }
    return made;
}

// Can fail only until the part is created: from then on each path ties the part to the component
// in the way the relation and status choose, and returns true.
bool CComponentFactory::AddUpdatedPart(IComponent* component, CTXmlBase* row, const std::string* serverKey) {
    if (!component || !row)
        return false;
    CTXmlBase* partRow = CDatabase::GetInstance()->GetTemplate(row->GetValue("cgid"));
    if (!partRow)
        return false;
    const int priceStatus = RowInt(row, "psts");
    const int status = RowInt(row, "statusint");
    const bool toCart = EqualsNoCase(row->GetValue("inform"), "true");
    const std::string relation = row->GetValue("relt");

    IComponent* part = nullptr;
    if (EqualsNoCase(row->GetValue("cType"), "createShell"))
        part = CreateFromTemplate(partRow, priceStatus == 0 ? 1 : 0);
    else if (priceStatus == 0)
        part = CreateBriselObject(partRow, toCart, component->GetNommUse(), serverKey);
    else
        part = CreateDependentObject(partRow, 0, nullptr, toCart, component->GetNommUse(), serverKey);
    if (!part)
        return false;
    // Set before any placing, because PlaceInto is handed the part's own attribute list.
    part->GetAttributeList() = RowTexts(row, "famp");
    part->SetInternalStatus(status);

    const CTRowList* placement = PlacementRows(row);

    if (relation == "kitCmp") {
        if (placement)
            PlaceKitMember(component, part, placement);
        if (IsSet(row->GetValue("ascmpk"))) {
            const std::string memberKey = part->GetGlobalId();
            BuildAssociatedParts(part, row->GetListField("ComponentAssociated"), nullptr, &memberKey);
            SetStorageFlags(part);
        }
        MakeKitMember(component, part);
        return true;
    }
    if (relation == "asOpt") {
        component->AdoptComponents({part});
        if (priceStatus == 0)
            CComponentPool::GetInstance()->AddToShoppingArea(part);
        return true;
    }
    // Placement rows do not settle the relation: the part goes on to the tests below and may still
    // be associated or placed by PlaceInto.
    if (placement) {
        PlaceAssociatedParts(component, part, placement);
        UpdatePowerInputsFor(component, part);
    }
    if (relation == "asCmp" || !(status & PLACED_STATUS_BITS)) {
        Associate(component, part);
        return true;
    }
    if (PlaceInto(component, part, part->GetAttributeList()) == PLACE_DONE) {
        UpdatePowerInputsFor(component, part);
        // With price status 0 the part is offered to the cart and not associated here;
        // AddToShoppingArea passes over associated components.
        if (priceStatus == 0) {
            CComponentPool::GetInstance()->AddToShoppingArea(part);
            return true;
        }
        if (relation != "cntCmp")
            Associate(component, part);
        return true;
    }
    // PlaceInto did not report the part as placed, so association is what ties it to the
    // component.
    Associate(component, part);
    return true;
}

} // namespace TSLY::Domain::Component
