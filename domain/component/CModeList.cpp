/*
 * Stores the modes of a component and gives typed access to them by name. The typed getters and
 * setters just fix the kind and share GetValue and SetValue, which search with Find. New modes are
 * built by CModeFactory and enter through Insert, which drops the null result of an unknown kind.
 * The list owns its modes.
 */
#include "domain/component/CModeList.h"

#include "domain/component/CModeFactory.h"

namespace TSLY::Domain::Component {

void CModeList::AddMode(const std::string& name, int kind, int value) {
    // Kind and value swap places between the two calls; both are int, so the compiler would not
    // notice a mix-up.
    Insert(CModeFactory::GetInstance()->CreateMode(value, kind, name));
}

void CModeList::AddModeFromText(const std::string& name, int kind, const std::string& valueText) {
    Insert(CModeFactory::GetInstance()->CreateModeFromText(valueText, kind, name));
}

void CModeList::Insert(std::unique_ptr<Mode::CMode> mode) {
    if (mode)
        m_modes.insert(m_modes.begin(), std::move(mode));
}

// The pointers stay owned by the list and are valid only as long as it keeps the modes. Entries
// already in the vector are left in place.
void CModeList::GetModes(std::vector<Mode::IMode*>& modes) const {
    for (const auto& mode : m_modes)
        modes.push_back(mode.get());
}

// The newest match wins: after adding an INT_MODE "x" with 1 and another with 2, GetIntMode gives
// 2 and SetIntMode changes that one alone.
Mode::CMode* CModeList::Find(const std::string& name, int kind) const {
    for (const auto& mode : m_modes)
        if (mode->GetType() == kind && mode->GetName() == name)
            return mode.get();
    return nullptr;
}

// A result of 0 does not prove that the mode is absent, since a mode can hold 0 itself.
int CModeList::GetValue(const std::string& name, int kind) const {
    const Mode::CMode* mode = Find(name, kind);
    return mode ? mode->GetValue() : 0;
}

void CModeList::SetValue(const std::string& name, int kind, int value) {
    if (Mode::CMode* mode = Find(name, kind))
        mode->SetValue(value);
    else
        AddMode(name, kind, value);
}

int CModeList::GetRaidMode(const std::string& name) const {
    return GetValue(name, Mode::RAID_MODE);
}
int CModeList::GetMemoryPerformanceMode(const std::string& name) const {
    return GetValue(name, Mode::MEMORY_PERFORMANCE_MODE);
}
int CModeList::GetMemoryInterleavingMode(const std::string& name) const {
    return GetValue(name, Mode::MEMORY_INTERLEAVING_MODE);
}
int CModeList::GetMemoryOptionMode(const std::string& name) const {
    return GetValue(name, Mode::MEMORY_OPTION_MODE);
}
int CModeList::GetBoolMode(const std::string& name) const {
    return GetValue(name, Mode::BOOL_MODE);
}
int CModeList::GetIntMode(const std::string& name) const {
    return GetValue(name, Mode::INT_MODE);
}

void CModeList::SetRaidMode(const std::string& name, int value) {
    SetValue(name, Mode::RAID_MODE, value);
}
void CModeList::SetMemoryPerformanceMode(const std::string& name, int value) {
    SetValue(name, Mode::MEMORY_PERFORMANCE_MODE, value);
}
void CModeList::SetMemoryInterleavingMode(const std::string& name, int value) {
    SetValue(name, Mode::MEMORY_INTERLEAVING_MODE, value);
}
void CModeList::SetMemoryOptionMode(const std::string& name, int value) {
    SetValue(name, Mode::MEMORY_OPTION_MODE, value);
}
void CModeList::SetBoolMode(const std::string& name, int value) {
    SetValue(name, Mode::BOOL_MODE, value);
}
void CModeList::SetIntMode(const std::string& name, int value) {
    SetValue(name, Mode::INT_MODE, value);
}

// A mode that exists but whose code has no word gives an empty string, not "MODE_NOT_SUPPORTED".
std::string CModeList::GetModeText(const std::string& name, int kind) const {
    const Mode::CMode* mode = Find(name, kind);
    return mode ? mode->GetValueText() : "MODE_NOT_SUPPORTED";
}

} // namespace TSLY::Domain::Component
