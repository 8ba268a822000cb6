#pragma once
// A list of run-time ids that reads as a list of components: each id is resolved through the
// component pool on every access, so a deleted component simply drops out. When the last
// component of an id is destroyed, the id leaves every list, so that a new component given the
// freed id is not taken for the one that went.
#include "domain/component/CVisualObject.h"

#include <vector>

namespace TSLY::Domain::Component {

class CVirtualComponentList {
public:
    // A position stays good until the list changes.
    using Position = std::vector<int>::iterator;

    CVirtualComponentList() = default;
    CVirtualComponentList(const CVirtualComponentList& other);
    CVirtualComponentList& operator=(const CVirtualComponentList& other);
    ~CVirtualComponentList();

    // Takes the id out of every list that holds it.
    static void ForgetId(int id);

    void AddComponent(const IComponent* component);
    void AddComponents(const ComponentList& components);
    void AddId(int id);

    // Empties the list, then appends each resolved component in id order; without
    // includeContained, components that have a container are left out. The count appended.
    int GetComponents(ComponentList& list, bool includeContained);

    // Positions run from GetHeadPosition to End.
    Position GetHeadPosition() { return m_ids.begin(); }
    Position End() { return m_ids.end(); }
    // The component of the id at the position (none when the id has none); the position advances.
    IComponent* GetNext(Position& position) const;
    int GetSize() const { return static_cast<int>(m_ids.size()); }
    bool IsEmpty() const { return m_ids.empty(); }
    void SetAt(Position position, int id);
    void RemoveAt(Position position);
    void RemoveAll();
    // Takes the first id away; its component, or none.
    IComponent* RemoveHead();

    // End when the component's id is not in the list.
    Position FindComponent(const IComponent* component);
    // End unless the id is in the list and the pool holds a component under it.
    Position FindId(int id);
    bool RemoveComponent(const IComponent* component);

    void Append(const CVirtualComponentList& other);
    void Assign(const CVirtualComponentList& other);
    const std::vector<int>& GetIds() const { return m_ids; }

private:
    // The holders' index: one entry per id held by a list.
    void Enter(int id);
    void Leave(int id);

    // In one block: a walk over a suite reads every component's list, and a node apiece would
    // cost a cache miss for each id.
    std::vector<int> m_ids;
};

} // namespace TSLY::Domain::Component
