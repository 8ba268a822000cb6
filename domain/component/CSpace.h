#pragma once
// One space of a holder's space tree. Height spaces hold width spaces, which hold depth spaces;
// only depth spaces carry a name, the location label the user sees, the kinds they accept and
// the components placed in them.
#include "domain/component/CVisualObject.h"
#include "domain/component/GridRecord.h"

#include <deque>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {

class CGroupGrid;

// The spaces picked for one placement, the newest at the head.
using ChosenList = std::deque<CSpace*>;

struct SpacePosition {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

class CSpace {
public:
    virtual ~CSpace();
    CSpace(const CSpace&) = delete;
    CSpace& operator=(const CSpace&) = delete;

    // Takes the cells the record names below this space: 0, PLACE_REFUSED when one is taken,
    // PLACE_NO_GRID_RUN when the run leaves the grid.
    virtual int ReserveCells(IComponent* component, const GridRecord& cells, ChosenList& chosen) = 0;
    // Whether the component finds room below this space; the picks go to the chosen list.
    virtual bool FindRoom(const IComponent* component, float extra, ChosenList& chosen,
                          const KindList* kinds) = 0;
    virtual void SetLength(float length) { m_fLength = length; }
    // Takes the component out of this space and every space below it.
    virtual void RemoveComponent(const IComponent* component);
    virtual void ComputePosition(const SpacePosition& parent) = 0;
    // Lengths of the child spaces from the grid's cells.
    virtual void ResizeFromGrid(CGroupGrid& grid) = 0;
    // Depth spaces of the kind without components go to the list: 0x20000004 for such a space,
    // 0x10000007 for an occupied one of the kind, ORed over the tree.
    virtual int CollectFreeOfKind(const std::string& kind, SpaceList& out);
    double GetPositionX() const { return m_position.x; }
    double GetPositionY() const { return m_position.y; }
    double GetPositionZ() const { return m_position.z; }

    int GetLevel() const { return m_nLevel; }
    const SpaceList& GetSpaceList() const { return m_children; }
    // Takes ownership of the child.
    void AddChild(CSpace* child) { m_children.push_back(child); }
    bool IsFree() const { return m_bFree != 0; }
    void SetFree(bool free) { m_bFree = free ? 1 : 0; }
    float GetOffset() const { return m_fOffset; }
    void SetOffset(float offset) { m_fOffset = offset; }
    float GetLength() const { return m_fLength; }
    const std::vector<std::string>& GetKindList() const { return m_kinds; }
    void AddKind(const std::string& kind) { m_kinds.push_back(kind); }
    const std::string& GetName() const { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }
    const std::string& GetDescription() const { return m_strDescription; }
    void SetDescription(const std::string& text) { m_strDescription = text; }
    int GetHideLocation() const { return m_nHideLocation; }
    void SetHideLocation(int value) { m_nHideLocation = value; }
    int GetOrientation() const { return m_nOrientation; }
    void SetOrientation(int orientation) { m_nOrientation = orientation; }
    const ComponentList& GetComponents() const { return m_components; }
    bool Holds(const IComponent* component) const;
    bool HasKind(const std::string& kind) const;
    // Records the component here; the space is no longer free.
    void AddComponent(IComponent* component);
    // This space or, depth first, the first space below it of that name.
    CSpace* FindByName(const std::string& name);

    // No longer free, " - RESERVED" appended to the description.
    void Reserve();
    // Free again, every " - RESERVED" taken out of the description.
    void Unreserve();

    // A run of free children that covers the needed length and each finds room for the
    // component. On success the run is at the head of the chosen list; a restart, and a
    // failure, drop only the picks made here, so the outer levels keep theirs.
    bool FindRun(const IComponent* component, float extra, ChosenList& chosen, float needed,
                 const KindList* kinds);
    // Appends count consecutive spaces of the list from start (counting from 1): 0, or
    // PLACE_NO_GRID_RUN when the list ends first.
    static int TakeRun(const SpaceList& list, SpaceList& out, int start, int count);

protected:
    CSpace(int level, int childLevel) : m_nLevel(level), m_nChildLevel(childLevel) {}
    // Gives the children their offsets as running sums of their lengths.
    void SumChildOffsets();

    float m_fOffset = 0.0f;
    int m_nLevel;
    int m_nChildLevel;
    ComponentList m_components;
    SpaceList m_children;
    std::vector<std::string> m_kinds;
    SpacePosition m_position;
    std::string m_strName;
    std::string m_strDescription;
    unsigned char m_bFree = 1;
    float m_fLength = 0.0f;
    int m_nHideLocation = 0;
    int m_nOrientation = 0;
};

} // namespace TSLY::Domain::Component
