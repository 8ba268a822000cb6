#pragma once
// One space of a container's space tree: where children can go, with the location label the
// user sees.
// TODO: the three space levels, their runs and placement come with container placement; this
// holds what the component's texts and reservations read.
#include <string>
#include <vector>

namespace TSLY::Domain::Component {

class CSpace {
public:
    virtual ~CSpace() = default;

    const std::string& GetName() const { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }
    const std::string& GetDescription() const { return m_strDescription; }
    void SetDescription(const std::string& text) { m_strDescription = text; }
    bool IsFree() const { return m_bFree != 0; }
    void SetFree(bool free) { m_bFree = free ? 1 : 0; }
    int GetHideLocation() const { return m_nHideLocation; }
    void SetHideLocation(int value) { m_nHideLocation = value; }
    const std::vector<std::string>& GetKindList() const { return m_kinds; }
    void AddKind(const std::string& kind) { m_kinds.push_back(kind); }
    bool HasKind(const std::string& kind) const;

    // No longer free, " - RESERVED" appended to the description.
    void Reserve();
    // Free again, every " - RESERVED" taken out of the description.
    void Unreserve();

private:
    std::vector<std::string> m_kinds;
    std::string m_strName;
    std::string m_strDescription;
    unsigned char m_bFree = 1;
    int m_nHideLocation = 0;
};

} // namespace TSLY::Domain::Component
