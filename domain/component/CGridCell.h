#pragma once
// One cell a group member takes along one axis of the group's grid.

namespace TSLY::Domain::Component {

class IComponent;

class CGridCell {
public:
    // Axis 1 height, 2 width, 3 depth; the index counts from 1.
    CGridCell(int axis, int index, double size, IComponent* owner)
        : m_nAxis(axis), m_dSize(size), m_nIndex(index), m_pOwner(owner) {}

    int GetAxis() const { return m_nAxis; }
    double GetSize() const { return m_dSize; }
    int GetIndex() const { return m_nIndex; }
    IComponent* GetOwner() const { return m_pOwner; }

private:
    int m_nAxis;
    double m_dSize;
    int m_nIndex;
    IComponent* m_pOwner;
};

} // namespace TSLY::Domain::Component
