#pragma once
// The abstract placed component: its template, device, place, texts, kinds, children,
// attached and associated components, prices, modes and run-time id.
#include "domain/component/CVirtualComponentList.h"
#include "domain/component/CVisualObject.h"
#include "domain/component/GridRecord.h"
#include "domain/component/IModeOwner.h"
#include "domain/component/IPricer.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace TSLY::Services::Database {
class CTComponent;
class CTPlugElement;
} // namespace TSLY::Services::Database

namespace TSLY::Domain::Shopping {
class CPriceList;
}

namespace TSLY::Domain::Connection {
struct _TMATCH_CONNECTION_INFO;
using TMatchList = std::vector<std::unique_ptr<_TMATCH_CONNECTION_INFO>>;
} // namespace TSLY::Domain::Connection

namespace TSLY::Domain::Component {

class CBasicDevice;
class CConnector;
class CConnectorGroup;
class CModeList;

using ConnectorList = std::vector<CConnector*>;
using ConnectorGroupList = std::vector<CConnectorGroup*>;
using SimpleDataList = std::vector<Configurator::CSimpleData*>;
// The components a walk has already been through.
using VisitedComponents = std::unordered_set<const IComponent*>;

class IComponent : public CVisualObject, public IPricer, public IModeOwner {
public:
    ~IComponent() override;

    const char* GetRuntimeClass() const override { return "IComponent"; }

    // Visual object operations.
    void RemoveChild(IComponent* child) override;
    void GetOccupiedSpaces(SpaceList& list) override;
    void Select() override { SelectComponent(this); }
    void AddRoutePoint(RoutePointList& points, IComponent* start, RouteRecord& route) override;
    void DetachFromContainer() override;
    void SelectComponent(IComponent* component) override;
    bool IsKind(const char* kind, bool deep) const override;
    bool IsKind(const std::string& kind, bool deep) const override;
    int GetHideGuiLocation() const override { return m_nHideGuiLocation; }
    void AttachChild(IComponent* component) override;
    void MoveChild(IComponent* child, std::size_t index) override;
    using CVisualObject::AddChild;
    std::string GetGlobalId() const override;
    std::string GetLabel(const ViewPoint* point) const override;
    std::string GetDescription() const override { return m_strDescription; }
    // 0 an ordinary clone, 1 the deep copy of the clipboard.
    IComponent* Clone(int mode) override;
    double GetX() const override { return m_dX; }
    double GetY() const override { return m_dY; }
    double GetWidth() const override { return m_dWidth; }
    IComponent* FindSimpleDataOwner(const Configurator::CSimpleData* record) override;
    IComponent* FindParentOf(const IComponent* component) override;
    // The walks of FindSimpleDataOwner and FindParentOf, passing over components already
    // visited: associated components may point back at each other.
    IComponent* FindSimpleDataOwnerWithin(const Configurator::CSimpleData* record,
                                          VisitedComponents& visited);
    IComponent* FindParentWithin(const IComponent* component, VisitedComponents& visited);
    const ComponentList& GetChildList() const override { return m_children; }
    void PrepareForDeletion() override { ReleaseSubtree(); }
    void ReleaseSubtree() override;

    // Component operations.
    virtual int PlaceChildInGrid(IComponent* child, const GridRecord& cells) = 0;
    virtual int GetChildPlacement(const IComponent* child, GridRecord& cells) const = 0;
    virtual int GetGridSize(int& x, int& y, int& z) const = 0;
    virtual int CountConnectors(const std::string& type) const = 0;
    virtual int CountFreeConnectors(const std::string& type) const = 0;
    virtual int CountUsedConnectors(const std::string& type) const = 0;
    virtual IComponent* GetLinkedComponent() const;
    virtual int GetLinkedId() const { return m_nLinkedId; }
    virtual void DisconnectAll();
    virtual void GetUsedConnectors(const std::string& type, ConnectorList& list) const;
    virtual void SetFloorX(double x) { m_dFloorX = x; }
    virtual void SetFloorY(double y) { m_dFloorY = y; }
    virtual void SetFloorZ(double z) { m_dFloorZ = z; }
    virtual void SetLinkedId(int id) { m_nLinkedId = id; }
    virtual void SetLinkedComponent(const IComponent* component);
    virtual void SetX(double x) { m_dX = x; }
    virtual void SetY(double y) { m_dY = y; }
    virtual bool HasConnections() const;
    virtual float GetWeightPerUnit() const = 0;
    virtual float GetDepth() const { return m_fDepth; }
    virtual float GetTotalWeight() const = 0;
    virtual float GetEiaDepthPosition() const { return static_cast<float>(m_nEiaDepthPos) * RACK_UNIT; }
    virtual float GetEiaHeightPosition() const { return static_cast<float>(m_nEiaHeightPos) * RACK_UNIT; }
    virtual float GetEiaLengthPosition() const { return static_cast<float>(m_nEiaLengthPos) * RACK_UNIT; }
    // The lowest and the highest rack unit the catalogue lets the component take ("eialpos",
    // "eiahpos"), in millimetres; 0 where the catalogue sets none.
    float GetEiaLowerLimit() const { return GetEiaLengthPosition(); }
    float GetEiaUpperLimit() const { return GetEiaHeightPosition(); }
    virtual int PlaceInChildren(IComponent* component, const KindList* kinds, int lowUnit, int highUnit,
                                int restrict) = 0;
    virtual int ReplaceChild(IComponent* oldChild, IComponent* newChild) = 0;
    virtual const ComponentList& GetAttachedList() const { return m_attached; }
    virtual void DebugDump(int depth) const;

    // Prices.
    void LoadPrices() override;
    void SetPrice(int type, double value) override;
    double GetTotalPrice(int type) const override;
    double GetPrice(int type) const override;
    // The positive prices of every descendant and attached component, without the own price.
    double GetSubtreePrice(int type);
    // "standard" without a price list.
    std::string GetPriceStr(int type) const;
    Shopping::CPriceList* GetPriceObject() const { return m_pPriceList.get(); }
    void SetPriceObject(std::unique_ptr<Shopping::CPriceList> prices);

    // Modes.
    void AddMode(const std::string& name, int kind, int value) override;
    void GetModes(std::vector<Mode::IMode*>& modes) const override;
    int GetRaidMode(const std::string& name) const override;
    void SetRaidMode(const std::string& name, int value) override;
    int GetMemoryInterleavingMode(const std::string& name) const override;
    void SetMemoryInterleavingMode(const std::string& name, int value) override;
    int GetMemoryPerformanceMode(const std::string& name) const override;
    void SetMemoryPerformanceMode(const std::string& name, int value) override;
    int GetMemoryOptionMode(const std::string& name) const override;
    void SetMemoryOptionMode(const std::string& name, int value) override;
    int GetBoolMode(const std::string& name) const override;
    void SetBoolMode(const std::string& name, int value) override;
    std::string GetModeText(int kind, const std::string& name) const override;
    int GetIntMode(const std::string& name) const;
    void SetIntMode(const std::string& name, int value);
    // From the saved texts; an unknown kind text adds nothing.
    void AddModeFromText(const std::string& name, const std::string& kindText, const std::string& valueText);
    void ClearModes();

    // Run-time ids: the smallest free non-negative id, shared by copies, released by the last.
    static bool AssignRunTimeID(IComponent* component);
    static bool ReleaseRunTimeID(IComponent* component, int id);
    void SetRunTimeID(int id, bool registerId);

    // Kinds.
    int IsA_m(const std::string& kind) const { return IsKind(kind, false) ? 1 : 0; }
    void AddKind(const std::string& kind);
    void AddKinds(const KindList& kinds);
    // True when a live component has the kind: where none has, a search for it among
    // components finds nothing and need not be made.
    static bool AnyHasKind(const std::string& kind);
    const KindList& GetKinds() const { return m_kinds; }
    void AddOptionName(const std::string& name) { m_optionNames.push_back(name); }
    const std::vector<std::string>& GetOptionNames() const { return m_optionNames; }

    // Tree, collections and associations.
    // True when the object is this component's container or one further up.
    bool IsInside(const CVisualObject* object) const;
    // False for a component that a container already holds and for one of this component's own
    // containers.
    bool MayHold(const IComponent* component) const;
    void AdoptComponents(const ComponentList& list);
    void AddVirtualComponent(const IComponent* component);
    void AddVirtualComponentId(int id);
    // A fresh list each call: a walk that reaches the component again cannot change the list it
    // iterates.
    ComponentList GetAssociatedComponents(bool includeContained) const;
    void GetAssociatedType(const std::string& kind, ComponentList& out);
    void GetOptionType(const std::string& kind, ComponentList& out) const;
    void GetChildsType(const std::string& kind, ComponentList& out);
    void GetAllLoaded(ComponentList& out);
    CVirtualComponentList* GetVirtualList() const { return &m_virtualList; }

    // Place and orientation.
    double GetFloorX() const { return m_dFloorX == -1.0 ? GetX() : m_dFloorX; }
    double GetFloorY() const { return m_dFloorY == -1.0 ? GetY() : m_dFloorY; }
    double GetFloorZ() const { return m_dFloorZ; }
    double GetPositionZ() const { return m_dZ; }
    void SetZ(double z) { m_dZ = z; }
    int GetOrientation() const { return m_nOrientation; }
    void SetOrientationValue(int orientation) { m_nOrientation = orientation; }
    void SetOrientation(int orientation);
    void ResetOrientation();
    int GetPlacementInContainer(GridRecord& cells) const;
    // Where the component sits: its container, its list there and its index in it, the spaces it
    // takes or its cells in a group.
    struct Placement {
        CVisualObject* container = nullptr;
        bool attached = false;
        std::size_t index = 0;
        KindList spaces;
        bool grid = false;
        GridRecord cells;
    };
    // Where the component sits now; false when it has no container.
    bool Locate(Placement& where);
    // Takes the component out of its container as it stands: its connections, orientation and
    // the components it holds stay. False when it has no container.
    bool TakeOut(Placement& where);
    // Puts a component taken out back in the same place and at the same index; false when the
    // place is no longer free.
    bool PutBack(const Placement& where);
    int GetSpanX() const { return m_nSpanX; }
    int GetSpanY() const { return m_nSpanY; }
    void SetSpans(int spanX, int spanY) {
        m_nSpanX = spanX;
        m_nSpanY = spanY;
    }

    // Texts.
    std::string GetPartNumber() const;
    std::string GetBayText(const CSpace* space) const;
    const std::string& GetCustomName() const { return m_strCustomName; }
    void SetCustomName(const std::string& name) { m_strCustomName = name; }
    void SetDescription(const std::string& text) { m_strDescription = text; }
    const std::string& GetCatalogName() const { return m_strCatalogName; }
    void SetCatalogName(const std::string& name) { m_strCatalogName = name; }
    void SetPartNumber(const std::string& text) { m_strPartNumber = text; }
    const std::string& GetFcPartNumber() const { return m_strFcPartNumber; }
    void SetFcPartNumber(const std::string& text) { m_strFcPartNumber = text; }
    const std::string& GetSbbPartNumber() const { return m_strSbbPartNumber; }
    void SetSbbPartNumber(const std::string& text) { m_strSbbPartNumber = text; }
    const std::string& GetTemplateLabel() const { return m_strLabel; }
    void SetLabel(const std::string& text) { m_strLabel = text; }
    const std::string& GetLocationPrefix() const { return m_strLocationPrefix; }
    void SetLocationPrefix(const std::string& text) { m_strLocationPrefix = text; }
    const std::string& GetToolTip() const { return m_strToolTip; }
    void SetToolTip(const std::string& text) { m_strToolTip = text; }

    // Template and device.
    Services::Database::CTComponent* GetTemplate() const { return m_pTemplate; }
    void SetTemplate(Services::Database::CTComponent* row) { m_pTemplate = row; }
    CBasicDevice* GetDevice() const { return m_pDevice.get(); }
    void SetDevice(std::unique_ptr<CBasicDevice> device);

    // Reads of the template.
    int GetIconIndex() const;
    float GetWeightCapacity() const;
    float GetDynamicWeightCapacity() const;
    float GetLeftClearance() const;
    float GetRightClearance() const;
    float GetRearClearance() const;
    float GetFrontClearance() const;
    float GetFrontExtension() const;
    float GetPivotFront() const;
    float GetPivotBack() const;
    float GetPivotRight() const;
    float GetPivotLeft() const;
    float GetPivotVertical() const;
    float GetPivotStability() const;
    float GetPlacementAdjust() const;
    float GetGravityCentreWidth() const;
    float GetGravityCentreHeight() const;
    float GetGravityCentreDepth() const;
    float GetCableLength() const;
    std::string GetOptionPartNumber() const;
    std::string GetAuxComponent() const;
    bool HasCustomName() const;
    // The catalogue's long name ("lngnm"); the description where the catalogue gives none.
    std::string GetLongName() const;
    bool IsDrawable() const;
    int GetCategory() const;

    // Connector, power and cable-end queries.
    void AddConnector(std::unique_ptr<CConnector> connector);
    void AddAddedConnector(std::unique_ptr<CConnector> connector);
    void GetConnectors(const std::string& type, ConnectorList& list) const;
    void GetFreeConnectors(const std::string& type, ConnectorList& list) const;
    void GetDisabledConnectors(ConnectorList& list) const;
    std::unique_ptr<CConnector> RemoveAddedConnector(const std::string& type);
    CConnector* FindConnector(const std::string& id) const;
    Services::Database::CTPlugElement* FindAssociatedPlugElement(const std::string& id) const;
    bool HasAddedConnector(const std::string& id) const;
    void UpdateConnectorUse(int operation, Services::Database::CTPlugElement* element);
    void GetConnectorGroups(int direction, ConnectorGroupList& groups, const ConnectorGroupList& leaveOut,
                            const std::string& type) const;
    int GetConnectorCount(const std::string& type) const;
    int GetFreeConnectorCount(const std::string& type) const;
    int GetUsedConnectorCount(const std::string& type) const;
    float GetTotalPower() const;
    float GetPowerCapacity() const;
    int GetVoltageType() const;
    float GetCurrent(int voltage) const;
    float GetCurrentCapacity() const;
    int GetPowerRedundancyType() const;
    int GetPrimaryPowerInputCount() const;
    int GetRedundantPowerInputCount() const;
    float GetPrimaryPower(const ConnectorList& connectors) const;
    float GetRedundantPower(int group, const ConnectorList& connectors) const;
    // Copies of the device's associated matches for the type and end, each carrying this
    // component's run-time id.
    void GetConnectionMatches(const std::string& type, int end, Connection::TMatchList& out) const;
    void UpdatePowerInputs();
    float GetPowerDraw(int mode, int group) const;
    float GetPrimaryPowerDraw() const { return GetPowerDraw(1, 0); }
    float GetRedundantPowerDraw(int group) const { return GetPowerDraw(2, group); }
    void GetCableEnds(const std::string& id, ConnectorList& others, ConnectorList& match) const;
    void GetCableConnectors(const std::string& id, ConnectorList& freeEnds, ConnectorList& match) const;

    // Plain fields.
    void SetWidth(double width) { m_dWidth = width; }
    void SetHeight(double height) { m_dHeight = height; }
    void SetDepth(float depth) { m_fDepth = depth; }
    float GetWeight() const { return m_fWeight; }
    void SetWeight(float weight) { m_fWeight = weight; }
    void SetEiaDepthPos(int units) { m_nEiaDepthPos = units; }
    void SetEiaHeightPos(int units) { m_nEiaHeightPos = units; }
    void SetEiaLengthPos(int units) { m_nEiaLengthPos = units; }
    void SetHideGuiLocation(int value) { m_nHideGuiLocation = value; }
    int GetPlacementType() const { return m_nPlacementType; }
    void SetPlacementType(int value) { m_nPlacementType = value; }
    bool IsAssociated() const { return m_bAssociated != 0; }
    void SetAssociated(bool flag) { m_bAssociated = flag ? 1 : 0; }
    bool IsKitMember() const { return m_bKitMember != 0; }
    void SetKitMember(bool flag);
    int GetNommUse() const { return m_nNommUse; }
    void SetNommUse(int value) { m_nNommUse = value; }
    int GetExplorerDisplay() const { return m_nExplorerDisplay; }
    void SetExplorerDisplay(int value) { m_nExplorerDisplay = value; }
    int GetHideView() const { return m_nHideView; }
    void SetHideView(int value) { m_nHideView = value; }
    int GetHidePrintLocation() const { return m_nHidePrintLocation; }
    void SetHidePrintLocation(int value) { m_nHidePrintLocation = value; }
    std::vector<std::string>& GetAttributeList() { return m_attributes; }
    void ClearAttributeList() { m_attributes.clear(); }
    SimpleDataList& GetSimpleDataList() { return m_simpleData; }
    const SimpleDataList& GetSimpleDataList() const { return m_simpleData; }
    void SetFlags(int flags) { m_nFlags = flags; }
    int GetFlags() const { return m_nFlags; }
    // True while the component's destructor runs.
    bool IsDestroying() const { return m_bDestroying; }
    // Asks for the memory a walk over the component tree reads of this component (kinds and
    // status, children, catalogue row, display flags, description, attached parts and records)
    // without waiting for it: a walk that asks this of the components it meets next waits for
    // many of them at once rather than for each line in turn.
    void PrefetchForWalk() const {
        __builtin_prefetch(static_cast<const void*>(this));
        __builtin_prefetch(&m_children);
        __builtin_prefetch(&m_pTemplate);
        __builtin_prefetch(&m_nExplorerDisplay);
        __builtin_prefetch(&m_strDescription);
        __builtin_prefetch(&m_simpleData);
    }
    // The same for what those fields point to: asked once the fields themselves have arrived.
    void PrefetchListsForWalk() const {
        __builtin_prefetch(m_strDescription.data());
        if (!m_children.empty())
            __builtin_prefetch(m_children.data());
    }

protected:
    IComponent();
    // The kinds of a component's own class come first.
    void PrependKind(const char* kind);

    // What the walks and scans of a whole suite read of each component (its children, device,
    // associated list, catalogue row, display flags, attached parts, records and description, then
    // place, size and kinds) is kept together, next to the object's first line: a suite far larger
    // than the cache then costs a few lines per component, not one per field.
    std::unique_ptr<CBasicDevice> m_pDevice;
    ComponentList m_children;
    // In the object itself: a walk reads every component's list, most of them empty.
    mutable CVirtualComponentList m_virtualList;
    Services::Database::CTComponent* m_pTemplate = nullptr;
    unsigned char m_bAssociated = 0;
    unsigned char m_bKitMember = 0;
    int m_nExplorerDisplay = 0;
    ComponentList m_attached;
    SimpleDataList m_simpleData;
    std::string m_strDescription;
    double m_dY = 0.0;
    double m_dHeight = 0.0;
    double m_dX = 0.0;
    double m_dZ = 0.0;
    double m_dWidth = 0.0;
    float m_fDepth = 0.0f;
    float m_fWeight = 0.0f;
    KindList m_kinds;
    int m_nHideView = 0;
    int m_nHideGuiLocation = 0;
    int m_nHidePrintLocation = 0;
    int m_nPlacementType = 0;
    int m_nEiaDepthPos = 0;
    int m_nEiaHeightPos = 0;
    int m_nEiaLengthPos = 0;
    int m_nSpanX = 0;
    int m_nSpanY = 0;
    int m_nLinkedId = -1;
    double m_dFloorX = -1.0;
    double m_dFloorY = -1.0;
    double m_dFloorZ = -1.0;
    int m_nOrientation = 0;
    int m_nFlags = -1;
    std::string m_strCustomName;
    std::string m_strLabel;
    std::string m_strLocationPrefix;
    std::string m_strCatalogName;
    std::string m_strPartNumber;
    std::string m_strFcPartNumber;
    std::string m_strSbbPartNumber;
    std::string m_strToolTip;
    std::vector<std::string> m_optionNames;
    std::unique_ptr<Shopping::CPriceList> m_pPriceList;
    std::unique_ptr<CModeList> m_pModeList;
    int m_nNommUse = 0;
    std::vector<std::string> m_attributes;

private:
    friend class TurnMemo;
    friend class CComponentPool;

    bool HoldsKind(std::string_view kind, std::uint64_t bit, bool deep) const;
    static std::uint64_t KindBit(std::string_view kind);
    // Kinds just written into the list: their bits and the census of live kinds.
    void MarkKinds(KindList::const_iterator first, KindList::const_iterator last);

    // Takes the component out of whichever list of this one holds it; true when one did.
    bool RemoveFromLists(const IComponent* component);
    // The children, attached or associated member of this one released or deleted with it.
    void ReleaseAssociated(int entriesUnderOwnId);
    void ReleaseChildren(int entriesUnderOwnId);
    void ReleaseAttached();
    // Drops every link to other components without deleting any, so that the pool can delete
    // all of them one by one.
    void ForgetRelations();

    bool m_bDestroying = false;
};

} // namespace TSLY::Domain::Component
