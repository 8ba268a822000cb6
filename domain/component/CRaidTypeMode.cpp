/*
 * Converts a RAID arrangement between its enum value, its saved word and a name for display. Saved
 * words go through the shared table lookups, display names through a separate switch.
 */
#include "domain/component/CRaidTypeMode.h"

namespace TSLY::Domain::Component {

namespace {
// A new arrangement needs an entry here and a case in GetRaidFriendlyName.
constexpr auto VOCABULARY = {
    std::pair<const char*, int>{"NO_RAID", NO_RAID},
    {"RAID_0", RAID_0},
    {"RAID_1", RAID_1},
    {"RAID_1E", RAID_1E},
    {"RAID_5", RAID_5},
    {"RAID_5E", RAID_5E},
    {"RAID_6", RAID_6},
};
} // namespace

CRaidTypeMode::CRaidTypeMode(_RAID_TYPE value, const std::string& name)
    : CMode(Mode::RAID_MODE, name), m_eValue(value) {}

CRaidTypeMode::CRaidTypeMode(const std::string& valueText, const std::string& name)
    : CMode(Mode::RAID_MODE, name), m_eValue(ParseValue(valueText)) {}

std::string CRaidTypeMode::GetValueText() const {
    return TextFromVocabulary(m_eValue, VOCABULARY);
}

// An unknown word gives 0, which is none of the enumerators; GetValueText and GetRaidFriendlyName
// both answer it with an empty string.
_RAID_TYPE CRaidTypeMode::ParseValue(const std::string& text) {
    return static_cast<_RAID_TYPE>(ParseFromVocabulary(text, VOCABULARY, "CRaidTypeMode"));
}

// For display only: ParseValue does not know these names and would turn "RAID-1 Mirroring" into 0.
std::string CRaidTypeMode::GetRaidFriendlyName(_RAID_TYPE value) {
    switch (value) {
    case NO_RAID:
        return "Standard Arrangement";
    case RAID_0:
        return "RAID-0 Stripping without parity";
    case RAID_1:
        return "RAID-1 Mirroring";
    case RAID_1E:
        return "RAID-1E Mirroring with stripping";
    case RAID_5:
        return "RAID-5 Stripping with parity";
    case RAID_5E:
        return "RAID-5EE Stripping with parity and hotspare";
    case RAID_6:
        return "RAID-6 Stripping with double parity";
    }
    return "";
}

} // namespace TSLY::Domain::Component
