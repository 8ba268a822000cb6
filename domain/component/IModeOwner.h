#pragma once
// Named, typed option values of a component, by name and kind.
#include "domain/component/IMode.h"

#include <string>
#include <vector>

namespace TSLY::Domain::Component {

class IModeOwner {
public:
    // The new mode goes to the head of the list.
    virtual void AddMode(const std::string& name, int kind, int value) = 0;
    virtual void GetModes(std::vector<Mode::IMode*>& modes) const = 0;
    // Each getter reads the first mode of its kind with the name, 0 when there is none;
    // each setter sets it, or adds one at the head.
    virtual int GetRaidMode(const std::string& name) const = 0;
    virtual void SetRaidMode(const std::string& name, int value) = 0;
    virtual int GetMemoryInterleavingMode(const std::string& name) const = 0;
    virtual void SetMemoryInterleavingMode(const std::string& name, int value) = 0;
    virtual int GetMemoryPerformanceMode(const std::string& name) const = 0;
    virtual void SetMemoryPerformanceMode(const std::string& name, int value) = 0;
    virtual int GetMemoryOptionMode(const std::string& name) const = 0;
    virtual void SetMemoryOptionMode(const std::string& name, int value) = 0;
    virtual int GetBoolMode(const std::string& name) const = 0;
    virtual void SetBoolMode(const std::string& name, int value) = 0;
    // The value text, or "MODE_NOT_SUPPORTED" when the component has no such mode.
    virtual std::string GetModeText(int kind, const std::string& name) const = 0;
    virtual ~IModeOwner() noexcept(false) = default;
};

} // namespace TSLY::Domain::Component
