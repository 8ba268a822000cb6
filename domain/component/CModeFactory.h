#pragma once
// Makes modes of every kind, from a value or from its saved text.
#include "domain/component/CMode.h"

#include <memory>
#include <string>

namespace TSLY::Domain::Component {

class CModeFactory {
public:
    static CModeFactory* GetInstance();
    static void DestroyInstance();

    // A new mode of the kind's class; none for a kind code outside 0 to 5.
    std::unique_ptr<Mode::CMode> CreateMode(int value, int kind, const std::string& name) const;
    std::unique_ptr<Mode::CMode> CreateModeFromText(const std::string& valueText, int kind,
                                                    const std::string& name) const;

private:
    CModeFactory() = default;
    static CModeFactory* m_pInstance;
};

} // namespace TSLY::Domain::Component
