#pragma once
// The base of everything that can be placed in a solution: components and configuration areas.
#include "domain/component/ComponentConstants.h"
#include "foundation/PointerMap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace TSLY::Domain::Configurator {
class CConfiguration;
class CSimpleData;
} // namespace TSLY::Domain::Configurator

namespace TSLY::Domain::Component {

class CEmptySpace;
class CSpace;
class CVisualObject;
class IComponent;
struct RoutePoint;
struct RouteRecord;

using VisualObjectList = std::vector<CVisualObject*>;
using ComponentList = std::vector<IComponent*>;
using KindList = std::vector<std::string>;
using SpaceList = std::vector<CSpace*>;
// The spaces that hold each component of a tree of spaces.
using HoldingMap = PointerMap<SpaceList>;
using RoutePointList = std::vector<RoutePoint>;

// A point of the workspace, in the workspace's coordinates.
struct ViewPoint {
    int x = 0;
    int y = 0;
};

// What the display names of many objects share, worked out once: each container's path, and
// which spaces of a space tree hold each of its components. Good while no object moves.
class DisplayNameMemo {
public:
    const std::string& PathOf(const CVisualObject& object);
    const SpaceList& HoldingOf(const CEmptySpace& spaces, const IComponent* component);

private:
    std::unordered_map<const CVisualObject*, std::string> m_paths;
    std::unordered_map<const CEmptySpace*, HoldingMap> m_holding;
};

struct ObjectRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class CVisualObject {
public:
    CVisualObject();
    // May throw, so that the deferred deletion can log a failure and go on.
    virtual ~CVisualObject() noexcept(false);
    CVisualObject(const CVisualObject&) = delete;
    CVisualObject& operator=(const CVisualObject&) = delete;

    virtual const char* GetRuntimeClass() const { return "CVisualObject"; }

    virtual void RemoveChild(IComponent* child) = 0;
    virtual void CollectChildren(ComponentList& list, int externalMask, int internalMask) = 0;
    virtual void CollectDescendants(ComponentList& list, int externalMask, int internalMask) = 0;
    virtual void Collect(ComponentList& list, int externalMask, int internalMask) {
        CollectDescendants(list, externalMask, internalMask);
    }
    virtual void GetOccupiedSpaces(SpaceList& /*list*/) {}
    virtual void Select() = 0;
    virtual void AddRoutePoint(RoutePointList& points, IComponent* start, RouteRecord& route) = 0;
    virtual void DetachFromContainer() {}
    virtual void SetContainer(CVisualObject* container) { m_pContainer = container; }
    virtual void SetBayCount(int /*count*/) {}
    virtual void SelectComponent(IComponent* component) = 0;
    virtual bool IsReleased() const { return m_bReleased != 0; }
    virtual bool IsKind(const char* kind, bool deep) const = 0;
    virtual bool IsKind(const std::string& kind, bool deep) const = 0;
    virtual bool IsAnyKind(const KindList& kinds) const;
    virtual int HasKind(const std::string& kind, bool deep) const { return IsKind(kind, deep) ? 1 : 0; }
    virtual unsigned char GetFlagByte() const { return m_bFlag; }
    virtual int GetHideGuiLocation() const = 0;
    virtual int GetBayCount() const { return 0; }
    // The kinds list may be none; the units and the flag restrict where a container places the child.
    virtual int AddChild(IComponent* child, const KindList* kinds, int lowUnit, int highUnit,
                         int restrict) = 0;
    virtual void AttachChild(IComponent* component) = 0;
    // Moves a child (or an attached component) to the index of its list; beyond the end, to the end.
    virtual void MoveChild(IComponent* /*child*/, std::size_t /*index*/) {}
    virtual int AddChild(IComponent* child, const KindList* kinds) { return AddChild(child, kinds, 0, 0, 0); }
    virtual std::string GetGlobalId() const = 0;
    virtual std::string GetLabel(const ViewPoint* point) const = 0;
    virtual std::string GetDescription() const = 0;
    virtual CVisualObject* Clone(int mode) = 0;
    virtual Configurator::CConfiguration* GetConfiguration() const { return nullptr; }
    virtual double GetX() const = 0;
    virtual double GetY() const = 0;
    virtual double GetWidth() const = 0;
    virtual double GetHeight() const = 0;
    virtual ObjectRect GetRect() const { return m_rect; }
    virtual IComponent* FindSimpleDataOwner(const Configurator::CSimpleData* record) = 0;
    virtual IComponent* FindParentOf(const IComponent* component) = 0;
    virtual const ComponentList& GetChildList() const = 0;
    virtual void PrepareForDeletion() = 0;
    virtual void ReleaseSubtree() = 0;

    const std::string& GetName() const { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }
    int GetExternalStatus() const { return m_nExternalStatus; }
    void SetExternalStatus(int status) { m_nExternalStatus = status; }
    int GetInternalStatus() const { return m_nInternalStatus; }
    void SetInternalStatus(int status) { m_nInternalStatus = status; }
    CEmptySpace* GetEmptySpace() const { return m_pEmptySpace.get(); }
    void SetEmptySpace(std::unique_ptr<CEmptySpace> space);
    CVisualObject* GetContainer() const { return m_pContainer; }
    // The nearest container, walking up, of the kind; none when the walk reaches the top.
    CVisualObject* GetContainer(const std::string& kind) const;
    // Appends the containers, innermost first.
    void GetContainerPath(VisualObjectList& list) const;
    void SetFlagByte(unsigned char value) { m_bFlag = value; }
    void SetRect(int left, int top, int right, int bottom) { m_rect = {left, top, right, bottom}; }
    int GetAddedBy() const { return m_nAddedBy; }
    void SetAddedBy(int id) { m_nAddedBy = id; }
    int GetRunTimeID() const { return m_nRunTimeId; }

    void ReserveLocation(int x, int y);
    void FreeLocation(int x, int y);
    void ReserveSpaceByName(const std::string& name);
    void GetSpacesOf(IComponent* child, SpaceList& list) const;
    void GetReservedSpaces(SpaceList& list) const;
    void GetSpaceGroups(SpaceList& list) const;

    // Texts that name the object by its place in the container tree; a memo lets the names of
    // many objects share what they have in common.
    std::string GetLocationName(DisplayNameMemo* memo = nullptr) const;
    std::string BuildPath(DisplayNameMemo* memo = nullptr) const;
    std::string GetDisplayName(DisplayNameMemo* memo = nullptr) const;
    std::string GetLocationAt(const ViewPoint& point) const;

protected:
    // The current configuration of the active document; none without one.
    static Configurator::CConfiguration* CurrentConfiguration();

    // What a scan over a large suite asks of each object (its kinds, statuses and container) sits
    // beside the vtable pointer, in the object's first cache line: a suite far larger than the
    // cache then costs one line per object and test, not two or three.
    // One bit per kind of a component, by a hash of its name (see IComponent::KindBit).
    std::uint64_t m_kindBits = 0;
    int m_nExternalStatus = NEW;
    int m_nInternalStatus = SIMPLE;
    CVisualObject* m_pContainer = nullptr;
    int m_nAddedBy = 0;
    int m_nRunTimeId = -1;
    unsigned char m_bFlag = 1;
    unsigned char m_bReleased = 0;
    ObjectRect m_rect;
    std::string m_strName;
    std::unique_ptr<CEmptySpace> m_pEmptySpace;
};

} // namespace TSLY::Domain::Component
