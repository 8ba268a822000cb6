#pragma once
// The modes of one component, newest first. A mode is found by kind and name (case matters).
#include "domain/component/CMode.h"

#include <memory>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {

class CModeList {
public:
    CModeList() = default;
    CModeList(const CModeList&) = delete;
    CModeList& operator=(const CModeList&) = delete;

    // Both put the new mode at the head; a kind code outside 0 to 5 adds nothing.
    void AddMode(const std::string& name, int kind, int value);
    void AddModeFromText(const std::string& name, int kind, const std::string& valueText);

    // Appends every mode in list order; the list keeps them.
    void GetModes(std::vector<Mode::IMode*>& modes) const;

    // The value of the first mode of the kind with the name; 0 when there is none.
    int GetRaidMode(const std::string& name) const;
    int GetMemoryPerformanceMode(const std::string& name) const;
    int GetMemoryInterleavingMode(const std::string& name) const;
    int GetMemoryOptionMode(const std::string& name) const;
    int GetBoolMode(const std::string& name) const;
    int GetIntMode(const std::string& name) const;

    // Sets the first mode of the kind with the name, or adds one at the head.
    void SetRaidMode(const std::string& name, int value);
    void SetMemoryPerformanceMode(const std::string& name, int value);
    void SetMemoryInterleavingMode(const std::string& name, int value);
    void SetMemoryOptionMode(const std::string& name, int value);
    void SetBoolMode(const std::string& name, int value);
    void SetIntMode(const std::string& name, int value);

    // The value text of the first mode of the kind with the name, or "MODE_NOT_SUPPORTED".
    std::string GetModeText(const std::string& name, int kind) const;

private:
    Mode::CMode* Find(const std::string& name, int kind) const;
    int GetValue(const std::string& name, int kind) const;
    void SetValue(const std::string& name, int kind, int value);
    void Insert(std::unique_ptr<Mode::CMode> mode);

    std::vector<std::unique_ptr<Mode::CMode>> m_modes; // head first
};

} // namespace TSLY::Domain::Component
