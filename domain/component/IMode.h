#pragma once
// A named, typed option value carried by a placed component.
#include <string>

namespace TSLY::Domain::Component::Mode {

// Kind codes; a mode is identified by its kind and its name.
inline constexpr int RAID_MODE = 0;
inline constexpr int MEMORY_PERFORMANCE_MODE = 1;
inline constexpr int MEMORY_INTERLEAVING_MODE = 2;
inline constexpr int MEMORY_OPTION_MODE = 3;
inline constexpr int BOOL_MODE = 4;
inline constexpr int INT_MODE = 5;

// "RAID_MODE" ... "INT_MODE"; the empty text for any other code.
std::string GetModeKindName(int kind);
// The code of a kind name (compared exactly, as saved); -1 for any other text.
int GetModeKindCode(const std::string& name);

class IMode {
public:
    virtual ~IMode() = default;
    virtual int GetType() const = 0;
    virtual std::string GetValueText() const = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetTypeName() const = 0;
};

} // namespace TSLY::Domain::Component::Mode
