#pragma once
// The word codes the cabling built-ins read, shared by the files of the cabling rules.
#include "domain/component/IComponent.h"
#include "domain/configurator/ComponentWalk.h"

namespace TSLY::Domain::Rules::Cabling {

namespace Code {
constexpr int PLUS = 0x4000000A;
constexpr int FOLLOWCHAIN = 0x4000000B;
constexpr int CONNECTOR = 0x4000000C;
constexpr int AVAILABLECON = 0x4000000F;
constexpr int ONLY = 0x40000010;
constexpr int ALL = 0x40000011;
constexpr int HIGHEST_TO_LOWEST = 0x40000012;
constexpr int LOWEST_TO_HIGHEST = 0x40000013;
constexpr int LEFT_TO_RIGHT = 0x40000014;
constexpr int RIGHT_TO_LEFT = 0x40000015;
constexpr int CENTER_OUT = 0x40000016;
constexpr int HIGHEST = 0x40000017;
constexpr int LOWEST = 0x40000018;
constexpr int RIGHT_MOST = 0x40000019;
constexpr int LEFT_MOST = 0x4000001A;
constexpr int CLOSEST = 0x4000001B;
constexpr int CLOSEST_BELOW = 0x4000001C;
constexpr int CLOSEST_ABOVE = 0x4000001D;
constexpr int CLOSEST_LEFT = 0x4000001E;
constexpr int CLOSEST_RIGHT = 0x4000001F;
constexpr int CENTRAL = 0x40000020;
constexpr int USEDCON = 0x40000027;
constexpr int UNSWITCH = 0x40000038;
constexpr int OR = 0x4000003A;
constexpr int ALL_CONNECTIONS = 0x4000003D;
constexpr int CONNECT = 0x40000041;
constexpr int INCLUDE_CARDS = 0x40000043;
constexpr int CHECK_INSIDE = 0x4000005A;
constexpr int PLACED_AT = 0x4000009F;
constexpr int SEARCHCOMP = 0x4000000D;
constexpr int SEARCHCABLE = 0x4000000E;
constexpr int SEARCHLEVEL = 0x40000034;
constexpr int COMP1_CONN = 0x40000035;
constexpr int COMP2_CONN = 0x40000036;
constexpr int SEARCHCONNECTED = 0x40000039;
constexpr int SINGLE = 0x4000003B;
constexpr int MULTIPLE = 0x4000003C;
constexpr int SAME = 0x40000044;
constexpr int SEARCHCHAINS = 0x40000045;
constexpr int FOREIGN_CHAIN = 0x40000046;
constexpr int SEARCHMULTIPLECONNECTED = 0x40000047;
constexpr int SEARCHCONNTYPE = 0x40000049;
constexpr int SAMECONNFAMILY = 0x4000004B;
} // namespace Code

// The component and everything below it, for the built-ins that weigh a whole subtree.
inline TSLY::Domain::Component::ComponentList Descendants(TSLY::Domain::Component::IComponent* component) {
    TSLY::Domain::Component::ComponentList list;
    if (component)
        TSLY::Domain::Configurator::CollectAllBelow(component, list);
    return list;
}

} // namespace TSLY::Domain::Rules::Cabling
