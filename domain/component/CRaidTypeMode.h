#pragma once
// The RAID arrangement of a component's disks.
#include "domain/component/CMode.h"

#include <string>

namespace TSLY::Domain::Component {

enum _RAID_TYPE : int {
    NO_RAID = 1,
    RAID_0 = 2,
    RAID_1 = 3,
    RAID_1E = 4,
    RAID_5 = 5,
    RAID_5E = 6,
    RAID_6 = 7,
};

class CRaidTypeMode : public Mode::CMode {
public:
    CRaidTypeMode(_RAID_TYPE value, const std::string& name);
    CRaidTypeMode(const std::string& valueText, const std::string& name);

    std::string GetValueText() const override;
    int GetValue() const override { return m_eValue; }
    void SetValue(int value) override { m_eValue = static_cast<_RAID_TYPE>(value); }

    static _RAID_TYPE ParseValue(const std::string& text);
    // The arrangement's name as the wizard shows it; empty for a value outside the table.
    static std::string GetRaidFriendlyName(_RAID_TYPE value);

private:
    _RAID_TYPE m_eValue;
};

} // namespace TSLY::Domain::Component
