/*
 * Creates the mode object that belongs to a kind code, from either an integer or a text value.
 * Both public methods go through the Make template, so the choice of class stands in one place,
 * and they add a warning to the log when the kind is unknown. The factory keeps no record of the
 * modes; the caller owns them.
 */
#include "domain/component/CModeFactory.h"

#include "domain/component/CBoolMode.h"
#include "domain/component/CIntMode.h"
#include "domain/component/CMemoryInterleavingMode.h"
#include "domain/component/CMemoryOptionMode.h"
#include "domain/component/CMemoryPerformanceMode.h"
#include "domain/component/CRaidTypeMode.h"
#include "foundation/CBriselLog.h"

#include <type_traits>

namespace TSLY::Domain::Component {

CModeFactory* CModeFactory::m_pInstance = nullptr;

namespace {
// Both constructors of every value class take (value or text, name).
template <typename Value>
std::unique_ptr<Mode::CMode> Make(const Value& value, int kind, const std::string& name) {
    switch (kind) {
    case Mode::RAID_MODE:
        // An int does not convert to the enum by itself, and a string cannot be cast to it, so
        // each instantiation must compile just its own branch.
        if constexpr (std::is_same_v<Value, int>)
            return std::make_unique<CRaidTypeMode>(static_cast<_RAID_TYPE>(value), name);
        else
            return std::make_unique<CRaidTypeMode>(value, name);
    case Mode::MEMORY_PERFORMANCE_MODE:
        return std::make_unique<Mode::CMemoryPerformanceMode>(value, name);
    case Mode::MEMORY_INTERLEAVING_MODE:
        return std::make_unique<Mode::CMemoryInterleavingMode>(value, name);
    case Mode::MEMORY_OPTION_MODE:
        return std::make_unique<Mode::CMemoryOptionMode>(value, name);
    case Mode::BOOL_MODE:
        return std::make_unique<Mode::CBoolMode>(value, name);
    case Mode::INT_MODE:
        return std::make_unique<Mode::CIntMode>(value, name);
    }
    // Reached only for an unknown kind. An unknown RAID word, by contrast, still yields a mode,
    // with value 0.
    return nullptr;
}
} // namespace

CModeFactory* CModeFactory::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CModeFactory();
    return m_pInstance;
}

// Pointers obtained earlier from GetInstance are invalid afterwards; the next GetInstance call
// creates a new factory.
void CModeFactory::DestroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

std::unique_ptr<Mode::CMode> CModeFactory::CreateMode(int value, int kind, const std::string& name) const {
    auto mode = Make(value, kind, name);
    if (!mode)
        CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING,
                                             "CModeFactory::CreateMode. Unknown mode kind [%s] for [%s]",
                                             std::to_string(kind), name);
    return mode;
}

std::unique_ptr<Mode::CMode> CModeFactory::CreateModeFromText(const std::string& valueText, int kind,
                                                              const std::string& name) const {
    auto mode = Make(valueText, kind, name);
    if (!mode)
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_WARNING, "CModeFactory::CreateModeFromText. Unknown mode kind [%s] for [%s]",
            std::to_string(kind), name);
    return mode;
}

} // namespace TSLY::Domain::Component
