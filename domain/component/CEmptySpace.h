#pragma once
// The free and occupied spaces inside a component that holds others.
// TODO: the space tree (built from the catalogue or as a group's grid) and placement into it
// come with container placement; until then an empty-space object holds no spaces, so its
// queries answer as an empty tree does: an empty text, none or an empty list.
#include "domain/component/CVisualObject.h"
#include "domain/component/GridRecord.h"

namespace TSLY::Domain::Component {

class CEmptySpace {
public:
    explicit CEmptySpace(IComponent* holder) : m_pOwner(holder) {}
    virtual ~CEmptySpace() = default;
    CEmptySpace(const CEmptySpace&) = delete;
    CEmptySpace& operator=(const CEmptySpace&) = delete;

    IComponent* GetOwner() const { return m_pOwner; }
    int GetOrientation() const { return m_nOrientation; }
    void SetOrientation(int orientation);

    // Placement: 0 placed, 0x10000001 when no run of spaces fits.
    int PlaceComponent(IComponent* component, const KindList* kinds, int lowUnit, int highUnit, int restrict);
    int PlaceFromSpace(IComponent* component, CSpace* depthSpace);
    int PlaceInGrid(IComponent* component, const GridRecord& cells);
    void BuildGrid(int heightCount, int widthCount, int depthCount);
    double GetGridHeight() const { return 0.0; }
    double GetGridWidth() const { return 0.0; }
    double GetGridDepth() const { return 0.0; }
    // Fills the record with the cells the component takes; 0.
    int TestGridCells(const IComponent* component, GridRecord& cells) const;

    void RemoveComponent(IComponent* component);
    void ReserveLocation(int x, int y);
    void FreeLocation(int x, int y);
    // Reserves the space and lists it among the reserved ones.
    void AddReservedSpace(CSpace* space);
    const SpaceList& GetReservedSpaces() const { return m_reserved; }
    CSpace* FindSpaceByName(const std::string& name) const;
    void CollectSpacesHolding(const IComponent* component, SpaceList& list) const;
    std::string GetSpaceDescription(const IComponent* component) const;
    std::string GetLocationText(const IComponent* component) const;
    std::string GetQuadrantLabel(const IComponent* component) const;
    const SpaceList& GetDepthGroups();

private:
    int m_nOrientation = 0;
    SpaceList m_reserved;
    SpaceList m_groups;
    IComponent* m_pOwner;
};

} // namespace TSLY::Domain::Component
