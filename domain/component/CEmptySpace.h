#pragma once
// The space tree of a component that holds others: height spaces, each divided into width
// spaces, each divided into depth spaces that take components of their kinds. A group uses the
// same tree as a grid of cells whose lengths follow its members.
#include "domain/component/CGroupGrid.h"
#include "domain/component/CSpace.h"
#include "domain/component/CVisualObject.h"
#include "domain/component/GridRecord.h"

#include <memory>
#include <string>

namespace TSLY::Services::Database {
class CTEmptySpace;
}

namespace TSLY::Domain::Component {

class CEmptySpace {
public:
    explicit CEmptySpace(IComponent* holder);
    virtual ~CEmptySpace();
    CEmptySpace(const CEmptySpace&) = delete;
    CEmptySpace& operator=(const CEmptySpace&) = delete;

    // Builds the tree from the catalogue's empty-space row; none leaves an empty tree.
    void InitFromTemplate(const Services::Database::CTEmptySpace* row);
    // Replaces the tree by a grid of empty cells.
    void BuildGrid(int heightCount, int widthCount, int depthCount);
    // In grid mode, the length of every space from the largest cell of its row or column.
    void RelayoutGrid();

    IComponent* GetOwner() const { return m_pOwner; }
    int GetOrientation() const { return m_nOrientation; }
    // Height and width spaces exchange their lengths and offsets on a turn between 0 and not 0.
    void SetOrientation(int orientation);
    bool IsGrid() const { return m_bGrid != 0; }
    const SpaceList& GetSpaceList() const { return m_spaces; }

    // Placement: 0 placed; PLACE_REFUSED when no run of spaces fits. The kinds list may hold
    // "EIA_LIMIT": the component then goes to its own unit whatever the other kinds say. With
    // the restrict flag only the units from low to high are tried.
    int PlaceComponent(IComponent* component, const KindList* kinds, int lowUnit, int highUnit, int restrict);
    // As PlaceComponent without kinds, from the height space that holds the depth space on.
    int PlaceFromSpace(IComponent* component, CSpace* depthSpace);
    // Exactly the cells of the record: 0, PLACE_REFUSED when one is taken (or the record has no
    // height), PLACE_NO_GRID_RUN when the run leaves the grid.
    int PlaceInGrid(IComponent* component, const GridRecord& cells);
    double GetGridHeight() const { return m_pGrid->GetHeightTotal(); }
    double GetGridWidth() const { return m_pGrid->GetWidthTotal(); }
    double GetGridDepth() const { return m_pGrid->GetDepthTotal(); }
    CGroupGrid* GetGrid() const { return m_pGrid.get(); }
    // Fills the record with the cells the component takes; 0.
    int TestGridCells(const IComponent* component, GridRecord& cells) const;

    // Frees every space that holds the component; in grid mode its cells go too.
    void RemoveComponent(IComponent* component);
    // Reserve or free the empty location under a workspace point.
    void ReserveLocation(int x, int y);
    void FreeLocation(int x, int y);
    // Reserves the space and lists it among the reserved ones.
    void AddReservedSpace(CSpace* space);
    const SpaceList& GetReservedSpaces() const { return m_reserved; }
    CSpace* FindSpaceByName(const std::string& name) const;
    // True when a depth space of the kind holds a component.
    bool IsSpaceOccupied(const std::string& kind) const;
    void GetFreeSpacesOfKind(const std::string& kind, SpaceList& list) const;
    void CollectSpacesHolding(const IComponent* component, SpaceList& list) const;
    // The spaces holding each component the tree holds, each list as CollectSpacesHolding makes
    // it: one walk for all of them.
    void CollectAllHolding(HoldingMap& holding) const;
    std::string GetSpaceDescription(const IComponent* component) const;
    std::string GetLocationText(const IComponent* component) const;
    std::string GetQuadrantLabel(const IComponent* component) const;
    // The same texts from the spaces that hold a component.
    static std::string SpaceDescriptionOf(const SpaceList& holding);
    static std::string LocationTextOf(const SpaceList& holding);
    static std::string QuadrantLabelOf(const SpaceList& holding);
    const SpaceList& GetDepthGroups();

private:
    friend class TurnMemo;

    void DeleteSpaces();
    void SumOffsets();
    void ComputePositions();
    // The height spaces a placement may use, in order; the kinds stop counting with "EIA_LIMIT".
    void CollectCandidateSpaces(const IComponent* component, const KindList*& kinds, int lowUnit,
                                int highUnit, int restrict, SpaceList& candidates) const;
    float ExtraDepth(const IComponent* component) const;
    int PlaceRun(IComponent* component, const SpaceList& candidates, const KindList* kinds, float extra);
    // Position and spans of the component from the chosen spaces.
    void ApplyPlacement(const ChosenList& chosen, IComponent* component, float extra);
    // The depth space of this tree under the workspace point, or none.
    CSpace* CollectSpacesAt(int x, int y) const;
    bool Contains(const CSpace* space) const;

    int m_nOrientation = 0;
    SpaceList m_spaces;
    SpaceList m_reserved;
    SpaceList m_groups;
    IComponent* m_pOwner;
    std::unique_ptr<CGroupGrid> m_pGrid;
    unsigned char m_bGrid = 0;
};

} // namespace TSLY::Domain::Component
