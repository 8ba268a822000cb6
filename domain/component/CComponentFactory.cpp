// The factory's main road: components from templates, their device, texts, prices and modes.
#include "domain/component/CComponentFactory.h"

#include "database/CDatabase.h"
#include "database/CTBasicDevice.h"
#include "database/CTCompartment.h"
#include "database/CTConnector.h"
#include "database/CTContainer.h"
#include "database/CTKey.h"
#include "database/CTPlugElement.h"
#include "database/ITableDb.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponent.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConnector.h"
#include "domain/component/CContainer.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/FactorySupport.h"
#include "domain/component/IComponent.h"
#include "domain/component/IMode.h"
#include "domain/component/IModelContext.h"
#include "domain/configurator/CCabler.h"
#include "foundation/CIni.h"
#include "foundation/Globals.h"
#include "pricing/CPriceList.h"
#include "pricing/_PRICE_TYPE.h"

#include <memory>
#include <utility>

namespace TSLY::Domain::Component {

using Services::Database::CDatabase;
using Services::Database::CTConnector;
using Services::Database::CTContainer;
using Services::INIManager::CIni;
using namespace FactorySupport;

// Made by the first GetInstance and kept until DestroyInstance.
CComponentFactory* CComponentFactory::m_pInstance = nullptr;

namespace {

// The type codes a catalogue row returns from GetType. Component to group must stay an unbroken
// range, as Create tests it with two comparisons to decide which rows have associated parts.
constexpr int TYPE_COMPONENT = 3;
constexpr int TYPE_CONTAINER = 4;
constexpr int TYPE_COMPARTMENT = 5;
constexpr int TYPE_GROUP = 6;
constexpr int TYPE_PLUG_ELEMENT = 9;

// GetInstance reads the setting under this key and SetStatusOnAdd writes it, so both must use the
// same one.
const char* const STATUS_KEY = "EXTERNAL_STATUS_ON_ADD";
const char* const SETTINGS_DOCUMENT = "TSLY_ini";

// The price type the adjusted price is read from: the base type of the active document's
// price adjustment, list prices without a document.
int AdjustmentBaseType() {
    IModelContext* document = IModelContext::GetActive();
    return document ? document->GetAdjustmentBaseType() : 1;
}

} // namespace

// The singleton and its setting ----------------------------------------------------------------

CComponentFactory* CComponentFactory::GetInstance() {
    if (!m_pInstance) {
        m_pInstance = new CComponentFactory;
        const std::string status = CIni::GetInstance()->GetValue(SETTINGS_DOCUMENT, STATUS_KEY);
        // Any other text leaves the status at the value the factory was constructed with.
        if (status == STATUS_EXISTING_ON_ADD)
            m_pInstance->m_nStatusOnAdd = 2;
    }
    return m_pInstance;
}

void CComponentFactory::DestroyInstance() {
    delete m_pInstance;
    // Clearing the pointer lets a later GetInstance build a new factory, which reads the setting
    // again.
    m_pInstance = nullptr;
}

void CComponentFactory::SetStatusOnAdd(int status) {
    // The member serves the components made from now on, and the setting carries the choice over
    // to the next factory instance. Components already made are not touched here.
    m_nStatusOnAdd = status;
    CIni::GetInstance()->SetValue(SETTINGS_DOCUMENT, STATUS_KEY,
                                  status == 2 ? STATUS_EXISTING_ON_ADD : STATUS_NEW_ON_ADD);
}

// Creation -------------------------------------------------------------------------------------

IComponent* CComponentFactory::MakeComponent(int type) {
    // Gives a bare object without template or device. A cable is a plain CComponent that InitCable
    // fills differently, and a compartment is a container inside another. An unknown type gives
    // nullptr, which Create and CreateFromTemplate pass on.
    switch (type) {
    case TYPE_COMPONENT:
    case TYPE_PLUG_ELEMENT:
        return new CComponent;
    case TYPE_CONTAINER:
    case TYPE_COMPARTMENT:
        return new CContainer;
    case TYPE_GROUP:
        return new CGroupComponent;
    default:
        return nullptr;
    }
}

// The entry for a component that stands on its own: it has no parent and its prices are loaded.
IComponent* CComponentFactory::CreateBriselObject(CTXmlBase* row, bool addToCart, int nommUse,
                                                  const std::string* serverKey) {
    IComponent* component = Create(row, 1, nullptr, addToCart, nommUse, serverKey);
    // Cabling comes after Create, when the compartments and associated parts have been built.
    // CreateDependentObject leaves this step out, so a part built inside another is not cabled by
    // its own creation.
    if (component)
        Configurator::CCabler::GetInstance()->ConnectComponent(
            nullptr, {"INTERNAL_STORAGE", "INTERNAL_STORAGE_TAPE"}, component);
    return component;
}

// The argument order differs from the overload that takes a row: addToCart is last here but second
// there. A bool and an int convert into each other silently, so a mixed-up call still compiles.
IComponent* CComponentFactory::CreateBriselObject(const std::string& key, int nommUse,
                                                  const std::string* serverKey, bool addToCart) {
    if (key.empty())
        return nullptr;
    // A null row from the lookup needs no test here, as Create returns nullptr for it.
    return CreateBriselObject(CDatabase::GetInstance()->GetTemplate(key), addToCart, nommUse, serverKey);
}

// For a part inside another: the caller decides whether prices are loaded, and no cabling follows.
IComponent* CComponentFactory::CreateDependentObject(CTXmlBase* row, int loadPrices, IComponent* parent,
                                                     bool addToCart, int nommUse,
                                                     const std::string* serverKey) {
    return Create(row, loadPrices, parent, addToCart, nommUse, serverKey);
}

IComponent* CComponentFactory::Create(CTXmlBase* row, int loadPrices, IComponent* parent, bool addToCart,
                                      int nommUse, const std::string* serverKey) {
    // The steps from here on build on each other: bare object, nomenclature, template data,
    // compartments, associated parts, modes and last the cart. An early return leaves nothing to
    // free, as the object is not made until the lookups are done.
    if (!row)
        return nullptr;
    const int type = row->GetType();
    // A row marked 2 overrides the caller's choice; a row with another mark does not undo a 2 the
    // caller passed.
    if (nommUse != 2 && RowInt(row, "nomm") == 2)
        nommUse = 2;

    std::string sbbPartNumber;
    std::string sbbDescription;
    bool sbb = false;
    // A substitute part number and description are looked up only for a given server, and only
    // when the part or that server has nomenclature 2. Unless the lookup succeeds, the null
    // pointers passed to Initialise keep the template's own texts.
    if (serverKey) {
        CDatabase* database = CDatabase::GetInstance();
        const int serverNomm = RowInt(database->GetTemplateBase(*serverKey), "nomm");
        if (nommUse == 2 || serverNomm == 2)
            sbb = database->GetSbbPartForServer(*serverKey, row->GetValue("gid"), sbbPartNumber,
                                                sbbDescription);
    }

    IComponent* component = MakeComponent(type);
    if (!component)
        return nullptr;
    // Must come before Initialise, since LoadPrices and CustomPriceKeys read the nomenclature from
    // the component.
    component->SetNommUse(nommUse);
    Initialise(component, row, loadPrices, sbb ? &sbbPartNumber : nullptr, sbb ? &sbbDescription : nullptr);
    // If the row is not a CTComponent the cast gives null, which AddCompartments and
    // AddDefaultModes take as nothing to do.
    auto* templateRow = dynamic_cast<CTComponent*>(row);
    // Only a container row gets compartments; a compartment row, although it also becomes a
    // CContainer, does not.
    if (type == TYPE_CONTAINER)
        AddCompartments(component, templateRow, serverKey);

    // Cables, with type 9, fall outside the range and get no associated parts.
    if (type >= TYPE_COMPONENT && type <= TYPE_GROUP) {
        // The guard covers the building of the associated parts alone: its scope ends with this
        // block, before the modes are set.
        Building guard(m_building, row);
        BuildAssociatedParts(component,
                             row->GetListField(type == TYPE_GROUP ? "KitMembers" : "ComponentAssociated"),
                             parent, serverKey);
    }
    // Has to follow the compartments and associated parts: the storage flags are set by searching
    // the descendants, and a drive not yet built would be missed.
    AddDefaultModes(component, templateRow);

    // Last, so the shopping area receives a component that is completely built.
    if (addToCart)
        CComponentPool::GetInstance()->AddToShoppingArea(component);
    return component;
}

// Makes the component with its own data only: no compartments, associated parts, default modes,
// cabling or cart. The nomenclature is not taken from the row either, so prices are looked up with
// the one the new object starts with.
IComponent* CComponentFactory::CreateFromTemplate(CTXmlBase* row, int loadPrices) {
    if (!row)
        return nullptr;
    IComponent* component = MakeComponent(row->GetType());
    if (component)
        Initialise(component, row, loadPrices, nullptr, nullptr);
    return component;
}

// The same reduced creation as CreateFromTemplate, from a catalogue key; an empty key gives
// nullptr without a lookup.
IComponent* CComponentFactory::CreateComponentByKey(const std::string& key, int loadPrices) {
    if (key.empty())
        return nullptr;
    return CreateFromTemplate(CDatabase::GetInstance()->GetTemplate(key), loadPrices);
}

void CComponentFactory::Initialise(IComponent* component, CTXmlBase* row, int loadPrices,
                                   const std::string* partNumber, const std::string* description) {
    // If a row is not of the class its type calls for, the cast gives null and the Init method
    // returns at once, leaving the component without a template.
    switch (row->GetType()) {
    case TYPE_COMPONENT:
    case TYPE_GROUP:
        InitComponent(component, dynamic_cast<CTComponent*>(row), loadPrices, partNumber, description);
        break;
    case TYPE_CONTAINER:
    case TYPE_COMPARTMENT:
        InitContainer(component, dynamic_cast<CTComponent*>(row), loadPrices, partNumber, description);
        break;
    case TYPE_PLUG_ELEMENT:
        InitCable(component, dynamic_cast<CTPlugElement*>(row), loadPrices, partNumber, description);
        break;
    default:
        break;
    }
}

void CComponentFactory::AddCompartments(IComponent* container, CTComponent* row,
                                        const std::string* serverKey) {
    const CTComponent::CompartmentList* compartments = row ? row->GetCompartments() : nullptr;
    if (!compartments)
        return;
    for (auto* compartmentRow : *compartments) {
        // The compartment takes over the container's nomenclature. It is built without loading
        // prices and kept out of the cart, as it comes as part of the container.
        IComponent* compartment =
            CreateDependentObject(compartmentRow, 0, container, false, container->GetNommUse(), serverKey);
        if (!compartment)
            continue;
        int result = container->AddChild(compartment, nullptr);
        // The first try uses the orientation from the template; a compartment that does not fit
        // that way gets one more try with orientation 2.
        if (!IsPlaced(result)) {
            compartment->SetOrientation(2);
            result = container->AddChild(compartment, nullptr);
            // A compartment refused twice belongs to nobody, so it is freed here; a placed one
            // must not be.
            if (!IsPlaced(result))
                delete compartment;
        }
    }
}

// Initialisation -------------------------------------------------------------------------------

void CComponentFactory::InitComponent(IComponent* component, CTComponent* row, int loadPrices,
                                      const std::string* partNumber, const std::string* description) {
    if (!component || !row)
        return;
    // Set before the connectors are built, because InitConnector reads the component's template
    // for the size and the names.
    component->SetTemplate(row);

    // A row without a device record leaves the component without a device, a case the methods that
    // add connectors later test for.
    if (Services::Database::CTBasicDevice* record = row->GetBasicDevice()) {
        auto device = CBasicDevice::CreateObject();
        device->SetTemplate(record);
        // A server draws its power inputs from its power supplies, added later by type.
        const bool server = row->ContainsListValue("SERVER");
        for (CTConnector* connectorRow : record->GetConnectors()) {
            // Skipped inputs stay in the template's record, from which AddConnectorOfType can add
            // them later.
            if (!connectorRow || (server && connectorRow->HasConnectorType("POWER_IN")))
                continue;
            auto connector = std::make_unique<CConnector>();
            InitConnector(connector.get(), connectorRow, component);
            // InitConnector must have run by now, as the device records the connector's types when
            // it takes it over.
            device->AddConnector(std::move(connector));
        }
        // The use count starts at the catalogue's quantity. The matches remain the catalogue's;
        // the cast is needed only because the device's entry holds a pointer to non-const.
        for (const auto& [element, entry] : record->GetAssociated())
            device->SetAssociatedEntry(
                element, {const_cast<Services::Database::CMatchesMap*>(entry.pMatches), entry.nQuantity});
        component->SetDevice(std::move(device));
    }

    component->SetExplorerDisplay(RowInt(row, "hidexplr"));
    component->SetWidth(RowDouble(row, "w"));
    component->SetHeight(RowDouble(row, "h"));
    component->SetDepth(RowFloat(row, "d"));
    component->SetWeight(RowFloat(row, "wght"));
    component->SetEiaLengthPos(RowInt(row, "eialpos"));
    component->SetEiaHeightPos(RowInt(row, "eiahpos"));
    component->SetEiaDepthPos(RowInt(row, "eiadpos"));
    component->SetX(RowDouble(row, "posw"));
    component->SetY(RowDouble(row, "posh"));
    component->SetZ(RowDouble(row, "posd"));
    component->AddKinds(row->GetTagList());
    // Makes the catalogue id usable as a kind: a gid of 123 gives GID_123, so a test for a kind
    // can also ask for one particular part.
    component->AddKind("GID_" + row->GetValue("gid"));
    component->SetOrientationValue(RowInt(row, "base"));

    // A substitute number from the caller goes before the template's. It is set ahead of
    // LoadPrices, which looks prices up by it.
    component->SetPartNumber(partNumber ? *partNumber : row->GetPartNumber());
    component->SetCatalogName(row->GetValue("nm"));
    component->SetDescription(description ? *description : row->GetName());
    // The name starts as the description just set, so a substitute description carries over to it.
    component->SetName(component->GetDescription());

    // The external status comes from the factory's setting, whereas InitCable reads it from the
    // row.
    component->SetExternalStatus(m_nStatusOnAdd);
    component->SetInternalStatus(RowInt(row, "statusint"));

    if (loadPrices == 1)
        LoadPrices(component);
    // Runs after LoadPrices because it may replace the part number; the prices are thus looked up
    // under the number set above.
    ApplyCustomPrices(component);
}

void CComponentFactory::InitContainer(IComponent* component, CTComponent* row, int loadPrices,
                                      const std::string* partNumber, const std::string* description) {
    if (!component || !row)
        return;
    // Does the part common to all components first; what follows adds only what a container or
    // compartment has besides.
    InitComponent(component, row, loadPrices, partNumber, description);
    const int hidden = RowInt(row, "hidexplr");
    component->SetExplorerDisplay(hidden);
    // One catalogue field governs both the explorer and the view.
    component->SetHideView(hidden);
    component->SetLabel(row->GetCompartmentName());
    component->SetToolTip(row->GetValue("tooltp"));
    component->SetLocationPrefix(row->GetValue("locpfx"));
    component->SetHidePrintLocation(RowInt(row, "hdprnloc"));
    component->SetHideGuiLocation(RowInt(row, "hdguiloc"));
    component->SetPlacementType(RowInt(row, "ptyp"));
    // Without a record of empty spaces in the row, the component is given none here.
    if (Services::Database::CTEmptySpace* spaces = row->GetEmptySpaces()) {
        auto space = std::make_unique<CEmptySpace>(component);
        space->InitFromTemplate(spaces);
        component->SetEmptySpace(std::move(space));
    }
    // Option names exist only on container rows; for a compartment row of another class the cast
    // gives null and the step is skipped.
    if (auto* container = dynamic_cast<CTContainer*>(row))
        for (const std::string& name : container->GetOptionNames())
            component->AddOptionName(name);
}

void CComponentFactory::InitCable(IComponent* component, CTPlugElement* row, int loadPrices,
                                  const std::string* partNumber, const std::string* description) {
    if (!component || !row)
        return;
    // A cable does not pass through InitComponent, so it gets no dimensions and no custom prices.
    component->SetTemplate(row);
    component->SetPartNumber(partNumber ? *partNumber : row->GetCablePartNumber());
    component->SetCatalogName(row->GetValue("nm"));
    component->SetDescription(description ? *description : row->GetDescription());
    // This device has no template, so AddConnectorByName and AddConnectorOfType do nothing for a
    // cable.
    component->SetDevice(CBasicDevice::CreateObject());
    component->SetExplorerDisplay(RowInt(row, "hidexplr"));
    component->SetExternalStatus(RowInt(row, "statusext"));
    component->SetInternalStatus(RowInt(row, "statusint"));
    component->SetAssociated(RowInt(row, "cbltyp") != 0);

    CBasicDevice* device = component->GetDevice();
    // The rows of the to end come first, so its connectors also stand first in the device's list.
    const std::pair<const CTPlugElement::ConnectorList*, const char*> ends[] = {
        {&row->GetConnectorTo(), "CONNECTOR_TO"}, {&row->GetConnectorFrom(), "CONNECTOR_FROM"}};
    for (const auto& [rows, end] : ends)
        for (CTConnector* connectorRow : *rows) {
            if (!connectorRow)
                continue;
            auto connector = std::make_unique<CConnector>();
            // No component is passed, as a cable's connectors have no position on a body: the
            // offsets become 0 and the names come from the row.
            InitConnector(connector.get(), connectorRow, nullptr);
            // Marks which end the connector belongs to, so that GetConnectors with CONNECTOR_TO
            // finds that end alone. It must precede AddConnector, or the device's type mask would
            // miss the mark.
            connector->AddAcceptedType(end);
            device->AddConnector(std::move(connector));
        }
    component->AddKinds(row->GetTagList());
    if (loadPrices == 1)
        LoadPrices(component);
}

// Prices ---------------------------------------------------------------------------------------

void CComponentFactory::LoadPrices(IComponent* component) {
    if (!component)
        return;
    CDatabase* database = CDatabase::GetInstance();
    const CTComponent* row = component->GetTemplate();
    // Without a template the id is empty and the lookup has only the part number and nomenclature
    // to go by.
    const std::string gid = row ? row->GetValue("gid") : std::string();
    const auto prices = database->GetPrices(gid, component->GetPartNumber(), component->GetNommUse(), true);
    if (prices) {
        for (int type : {Shopping::PA, Shopping::PB, Shopping::PC, Shopping::PD})
            component->SetPrice(type, LeadingDecimal(prices->GetValue(CDatabase::IdentifyPrice(type))));
        // The adjusted price starts as the catalogue price of the adjustment's base type; no
        // adjustment is calculated here.
        component->SetPrice(Shopping::PADJ,
                            LeadingDecimal(prices->GetValue(CDatabase::IdentifyPrice(AdjustmentBaseType()))));
        return;
    }
    // Without a price record the four price types receive a marker that tells a withdrawn part
    // from one that simply has no price. Code that adds prices up must not take the marker for an
    // amount.
    const double none =
        row && database->IsComponentWithdrawn(row) ? Shopping::PRICE_WITHDRAWN : Shopping::PRICE_NONE;
    for (int type : {Shopping::PA, Shopping::PB, Shopping::PC, Shopping::PD})
        component->SetPrice(type, none);
    component->SetPrice(Shopping::PADJ, 0.0);
}

std::vector<std::string> CComponentFactory::CustomPriceKeys(const IComponent* component) {
    // The keys under which the catalogue files custom prices: the part number first, as the
    // prices are looked up by it; then the id form of the component's nomenclature.
    std::vector<std::string> keys;
    if (!component)
        return keys;
    const std::string partNumber = component->GetPartNumber();
    if (!partNumber.empty())
        keys.push_back(partNumber);
    const std::string gid = component->GetGlobalId();
    // With nomenclature 2 a gid of 123 is filed as sbb123, otherwise as 123. A component with
    // neither part number nor id gives an empty list.
    if (!gid.empty())
        keys.push_back(component->GetNommUse() == 2 ? "sbb" + gid : gid);
    return keys;
}

void CComponentFactory::ApplyCustomPrices(IComponent* component) {
    Services::Database::ITableDb* table = CDatabase::GetInstance()->FindTable("CustomPrices");
    // A catalogue without the table gives a null key, and the component keeps its data unchanged.
    Services::Database::CTKey* key = table ? table->GetPrimaryKey() : nullptr;
    if (!component || !key)
        return;
    // The keys are collected before the loop starts, so replacing the part number inside it does
    // not affect the search.
    for (const std::string& text : CustomPriceKeys(component)) {
        CTXmlBase* custom = key->FindFirst(text);
        if (!custom)
            continue;
        // Only fields present in the record replace the component's values; the others stay as the
        // template set them.
        if (custom->HasField("pn"))
            component->SetPartNumber(custom->GetValue("pn"));
        if (custom->HasField("desc"))
            component->SetDescription(custom->GetValue("desc"));
        if (custom->HasField("sbbpn"))
            component->SetSbbPartNumber(custom->GetValue("sbbpn"));
        if (custom->HasField("fcpn"))
            component->SetFcPartNumber(custom->GetValue("fcpn"));
        // The first record found is the only one used: a match on the part number keeps the id
        // form from being tried, and the two are never merged.
        return;
    }
}

// Connectors -----------------------------------------------------------------------------------

void CComponentFactory::InitConnector(CConnector* connector, CTConnector* row, IComponent* component) {
    if (!connector || !row)
        return;
    connector->SetTemplate(row);
    std::string name;
    std::string shortName;
    // With a component the offsets follow from the row and the size of the component's template;
    // without one, the case of cables, they are 0.
    if (component) {
        const CTComponent* part = component->GetTemplate();
        connector->SetComponentTemplate(component->GetTemplate());
        connector->SetOffsetX(row->GetPositionX(RowFloat(part, "w")));
        connector->SetOffsetY(row->GetPositionY(RowFloat(part, "h")));
        connector->SetOffsetZ(row->GetPositionZ(RowFloat(part, "d")));
        if (part)
            CDatabase::GetInstance()->GetConnectorCustomNames(part->GetValue("fid"), part->GetValue("gid"),
                                                              row->GetValue("gid"), name, shortName);
    } else {
        connector->SetOffsetX(0.0);
        connector->SetOffsetY(0.0);
        connector->SetOffsetZ(0.0);
    }
    // Each name falls back on its own: with a custom name but no custom short name, the custom one
    // is joined by the row's short name.
    connector->SetNames(name.empty() ? row->GetConnectorTypes("cntn") : name,
                        shortName.empty() ? row->GetConnectorTypes("shortnm") : shortName);
    // The placement is kept as the row's own integers, apart from the computed offsets. Its order
    // is posh, posw, posd, not the x, y, z order of the offsets.
    connector->SetPlacement(RowInt(row, "posh"), RowInt(row, "posw"), RowInt(row, "posd"));
    connector->AddAcceptedTypes(row->GetTagList());
}

// Adds the connector whose row has this gid. Unlike AddConnectorOfType it does not check whether
// that row was added before, so a second call adds a second connector.
void CComponentFactory::AddConnectorByName(IComponent* component, const std::string& id) {
    CBasicDevice* device = component ? component->GetDevice() : nullptr;
    // The rows are read from the device's template, so a device without one has nothing to add
    // from.
    if (!device || !device->GetTemplate())
        return;
    for (CTConnector* row : device->GetTemplate()->GetConnectors()) {
        if (!row || row->GetValue("gid") != id)
            continue;
        auto connector = std::make_unique<CConnector>();
        InitConnector(connector.get(), row, component);
        device->AddAddedConnector(std::move(connector));
        return;
    }
}

void CComponentFactory::AddConnectorOfType(const std::string& type, IComponent* component) {
    CBasicDevice* device = component ? component->GetDevice() : nullptr;
    if (!device || !device->GetTemplate())
        return;
    for (CTConnector* row : device->GetTemplate()->GetConnectors()) {
        // Rows already added are passed over, so repeated calls work through the template: with
        // rows P1 and P2 of the type, the first call adds P1, the second P2 and a third nothing.
        if (!row || !row->HasConnectorType(type) || device->HasAddedConnector(row->GetValue("gid")))
            continue;
        auto connector = std::make_unique<CConnector>();
        InitConnector(connector.get(), row, component);
        device->AddAddedConnector(std::move(connector));
        return;
    }
}

void CComponentFactory::RemoveConnectorOfType(IComponent* component, const std::string& type) {
    // Only added connectors can go this way; the ones built from the template at creation stay.
    if (!component)
        return;
    component->RemoveAddedConnector(type);
}

// Modes ----------------------------------------------------------------------------------------

void CComponentFactory::AddDefaultModes(IComponent* component, const CTComponent* row) {
    if (!component || !row)
        return;
    // -1 stands for a mode without a value in the row. 0 is a value like any other and is added.
    const std::pair<int, int> defaults[] = {
        {Mode::MEMORY_INTERLEAVING_MODE, Guarded([&] { return row->GetMemoryInterleaving(); }, -1)},
        {Mode::MEMORY_OPTION_MODE, Guarded([&] { return row->GetMemoryOption(); }, -1)},
        {Mode::MEMORY_PERFORMANCE_MODE, Guarded([&] { return row->GetMemoryPreference(); }, -1)},
        {Mode::RAID_MODE, Guarded([&] { return row->GetPlaceholderTag(); }, -1)},
    };
    for (const auto& [kind, value] : defaults)
        if (value != -1)
            component->AddMode("DEFAULT_MODE", kind, value);
    SetStorageFlags(component);
}

void CComponentFactory::SetStorageFlags(IComponent* component) {
    if (!component)
        return;
    ComponentList descendants;
    // Both masks are wide open, so a drive counts whatever its status.
    component->CollectDescendants(descendants, ALL_EXT, ALL_INT);
    for (const IComponent* part : descendants) {
        // The flags are only ever set here, never cleared: two disks give the same 1 as one, and
        // without a drive the component's flags stay as they were.
        if (part->IsKind("HDD", false))
            component->SetBoolMode("ADD_INTERNAL_STORAGE_MODE", 1);
        else if (part->IsKind("TAPE_DRIVE", false))
            component->SetBoolMode("ADD_INTERNAL_TAPE_MODE", 1);
    }
}

} // namespace TSLY::Domain::Component
