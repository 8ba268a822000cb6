/*
 * Holds constants for several subsystems; being inline, each is one object however many sources
 * include it.
 */
#pragma once
// Program-wide constants shared by several subsystems.
#include "platform/InstallKey.h"

#include <array>
#include <string_view>

inline constexpr const char* STATUS_NEW_ON_ADD = "1";
inline constexpr const char* STATUS_EXISTING_ON_ADD = "2";
inline constexpr const char* DEFAULT_MESSAGE = "Unknown Message. Please contact your provider";
inline constexpr const char* DEFAULT_GROUP_NAME = "Config";
inline constexpr std::array<std::string_view, 3> STANDARD_PART_PREFIXES{"std", "sbb", "noo"};

namespace TSLY::Presentation::Views::Windows {
// Ends in a backslash, so a name can be appended directly.
inline constexpr const char* APPPATH = "Software\\Vornel\\Vornel Tessaly\\WndState\\";
}
