/*
 * Defines the numbers and names that wizard components use to address each other. An event id
 * selects the handler list in HandlerManager, and a payload code travels in MVCArgs to say what
 * the std::any holds. The direction of an event is not part of its id but is kept separately in
 * the arguments, so one id can be relayed both ways. Ids and payload codes are plain ints from
 * overlapping ranges, while sections are a type of their own.
 */
#pragma once
// The wizard's shared vocabulary: event ids, payload codes, sections and button names. The
// numbers are the contract between widgets, controllers and models.
#include <string>

namespace TSLY::Wizard {

namespace MVCEvent {
// Each id must be unique, because two constants with one value would share their handlers without
// any warning. The numbering has gaps, such as 8, 13 and 14, so a loop from the lowest to the
// highest id also meets values that have no name.
constexpr int CONFIGURE_SELECTED_MODEL = 3;
constexpr int COPY_INSTALLED = 4;
constexpr int APPLY_ORDERABLE_FILTER = 5;
constexpr int GET_BRAND = 6;
constexpr int GET_PRICE_TYPE = 7;
constexpr int INSERT_ADDITIONAL_BY_QTY = 9;
constexpr int INSERT_BY_QTY = 10;
constexpr int INSERT_ORDERABLE = 11;
constexpr int REMOVE_INSTALLED = 12;
constexpr int GET_FAMILY_LIST_BY_BRAND = 15;
constexpr int GET_MODEL_LIST_BY_FAMILY = 16;
constexpr int GET_MODEL_LIST_BY_OFFERING = 17;
constexpr int SET_BRAND = 18;
constexpr int SET_FAMILY = 19;
constexpr int SET_MODEL = 20;
// Four ids have close names: SET_PRICE_TYPE is 21, UPDATE_PRICE_TYPE_LIST 56,
// UPDATE_SELECTED_PRICE_TYPE 101 and SET_COMPONENT_PRICE_TYPE 102. A handler registered for one
// never sees the others.
constexpr int SET_PRICE_TYPE = 21;
constexpr int SET_OFFERING = 22;
constexpr int CANCEL = 23;
constexpr int VIEW_QUOTE = 25;
constexpr int HELP = 26;
constexpr int UPDATE_TOTAL = 27;
constexpr int FIND_A_PART = 29;
constexpr int MOVE_BACK_PAGE = 36;
constexpr int MOVE_NEXT_PAGE = 37;
constexpr int EXIT = 39;
constexpr int RESTART_WIZARD = 40;
constexpr int UPDATE_ORDERABLE_LIST = 42;
constexpr int UPDATE_INSTALLED_LIST = 43;
constexpr int UPDATE_FILTER_LIST = 44;
constexpr int UPDATE_INSTALLED_INFO = 45;
constexpr int VALIDATE_SECTION = 46;
constexpr int DISPLAY_INITIAL_PAGE = 47;
constexpr int INITIAL_PAGE_DISPLAYED = 48;
constexpr int LAST_PAGE_DISPLAYED = 49;
constexpr int CONTENT_PAGE_DISPLAYED = 50;
constexpr int FILTER_ORDERABLE_LIST = 51;
constexpr int UPDATE_COMPONENT_INFO = 52;
constexpr int UPDATE_BRAND_LIST = 53;
constexpr int UPDATE_FAMILY_LIST = 54;
constexpr int UPDATE_MODEL_LIST = 55;
constexpr int UPDATE_PRICE_TYPE_LIST = 56;
constexpr int UPDATE_OFFERING_LIST = 57;
constexpr int VIEW_MODEL_SPEC = 58;
constexpr int GET_MAIN_BANNER = 59;
constexpr int UPDATE_COMPONENT_VIEW = 61;
constexpr int UPDATE_SECTION_ADD_INFO = 63;
constexpr int UPDATE_SUMMARY = 64;
constexpr int HIDE_TAB = 67;
constexpr int SHOW_TAB = 68;
constexpr int UPDATE_SECTION = 69;
constexpr int UPDATE_CONFIG_NAME = 70;
constexpr int CONFIG_NAME_CHANGED = 71;
constexpr int DISPLAY_MESSAGE = 75;
constexpr int UPDATE_RAID_LIST = 76;
constexpr int SET_RAID_TYPE = 77;
constexpr int UPDATE_FORM_FACTOR_LIST = 78;
constexpr int FORM_FACTOR_SELECTED = 79;
constexpr int GET_FORM_FACTOR = 80;
// The matching UPDATE id cannot be computed from a SET_ADD id. The three storage ids 81, 82 and 83
// pair with 87, 88 and 89, six higher, but external tape goes from 84 to 93 and internal tape from
// 85 to 92, in reverse order.
constexpr int SET_ADD_INTERNAL_STORAGE = 81;
constexpr int SET_ADD_EXTERNAL_STORAGE = 82;
constexpr int SET_ADD_FC_STORAGE = 83;
constexpr int SET_ADD_EXTERNAL_TAPE = 84;
constexpr int SET_ADD_INTERNAL_TAPE = 85;
constexpr int UPDATE_RAID_TYPE_SELECTED = 86;
constexpr int UPDATE_INTERNAL_STORAGE_SELECTED = 87;
constexpr int UPDATE_EXTERNAL_STORAGE_SELECTED = 88;
constexpr int UPDATE_FC_STORAGE_SELECTED = 89;
// No UPDATE id carries this name alone; the two that follow are for internal and external tape.
constexpr int SET_ADD_TAPE = 91;
constexpr int UPDATE_INTERNAL_TAPE_SELECTED = 92;
constexpr int UPDATE_EXTERNAL_TAPE_SELECTED = 93;
// From here on each SET_ADD id is directly followed by its UPDATE id, as 94 by 95 and 105 by 106,
// with unrelated ids such as 96 in between.
constexpr int SET_ADD_PCI_EXPANSION = 94;
constexpr int UPDATE_PCI_EXPANSION_SELECTED = 95;
constexpr int ITEM_REMOVED = 96;
constexpr int SET_ADD_SCSI_EXPANSION = 97;
constexpr int UPDATE_SCSI_EXPANSION_SELECTED = 98;
constexpr int SET_ADD_MEMORY_OPTION = 99;
constexpr int UPDATE_MEMORY_OPTION_SELECTED = 100;
constexpr int UPDATE_SELECTED_PRICE_TYPE = 101;
constexpr int SET_COMPONENT_PRICE_TYPE = 102;
constexpr int SET_ADD_MEMORY_PERFORMANCE = 103;
constexpr int UPDATE_MEMORY_PERFORMANCE_SELECTED = 104;
constexpr int SET_ADD_MEMORY_INTERLEAVING = 105;
constexpr int UPDATE_MEMORY_INTERLEAVING_SELECTED = 106;
constexpr int COMPONENT_STATUS_CHANGED = 107;
constexpr int RESTART_COPY_WIZARD = 108;
} // namespace MVCEvent

// Payload codes; 7 is not used.
namespace DataType {
// Codes start at 1, so default-built arguments, whose code is 0, match none of them. Nothing ties
// a code to the type stored beside it: change both together, or MVCArgs::Get returns null for the
// type the handler expects. Raise takes the event id and this code as neighbouring ints, so
// swapping them still compiles; 3, for example, is valid as either.
constexpr int ICOMPONENT = 1;
constexpr int TCOMPONENT = 2;
constexpr int IPART = 3;
constexpr int PROPERTY = 4;
constexpr int PROPERTY_STRING = 5;
constexpr int PROPERTY_INT = 6;
constexpr int DATA_COLLECTION = 8;
constexpr int PRICE_DATA = 9;
constexpr int LINK_DATA = 10;
constexpr int COMPONENT_INFO = 11;
constexpr int SECTION_DATA_PARTS = 12;
constexpr int SECTION_DATA_CATEGORIES = 13;
constexpr int SECTION_TYPE = 14;
constexpr int INSERT_DATA = 15;
constexpr int VALIDATE_DATA = 16;
constexpr int SECTION_DATA_INFO = 17;
constexpr int SECTION_DATA_INSTALLED_INFO = 18;
constexpr int RAID_DATA = 19;
constexpr int CTO_MOTHERBOARD_DATA = 20;
// The property codes are not one block: 4 to 6 and 21 to 24 belong together by name, so a range
// test would also catch codes such as PRICE_DATA.
constexpr int PROPERTY_BOOL = 21;
constexpr int PROPERTY_MEMORY_INTERLEAVING = 22;
constexpr int PROPERTY_MEMORY_PERFORMANCE = 23;
constexpr int PROPERTY_MEMORY_OPTION = 24;
} // namespace DataType

// The values run from 0 to 37 without a gap, and each is written out, so adding one at the end
// leaves the rest unchanged. None stands for "no section": a zero-initialised SectionType is
// PROCESSOR, which is why the section controllers take theirs in the constructor. As an enum class
// it cannot be passed by mistake where an event id is expected.
enum class SectionType {
    PROCESSOR = 0,
    MEMORY = 1,
    SMP_EXPANSION = 2,
    REMOTE_EXPANSION = 3,
    PCI = 4,
    PSU = 5,
    KVM = 6,
    CAREVANTS = 7,
    SOFTWARE = 8,
    SERVICE = 9,
    RAID = 10,
    CONTROLLER = 11,
    INTERNAL_STORAGE = 12,
    EXTERNAL_STORAGE = 13,
    FC_STORAGE = 14,
    INTERNAL_TAPE = 15,
    EXTERNAL_TAPE = 16,
    TOP_SELLER = 17,
    ALL_STORAGE = 18,
    SUMMARY = 19,
    UNCONFIGURE = 20,
    COMPOUND_MAIN = 21,
    NETWORK_MODULE = 22,
    FC_MODULE = 23,
    ADDITION_MODULE = 24,
    MANAGEMENT_MODULE = 25,
    FRONT_REAR = 26,
    ALL = 27,
    CTO = 28,
    OPTICAL_DEVICE = 29,
    SCSI_EXPANSION = 30,
    PCI_EXPANSION = 31,
    OPERATING_SYSTEM = 32,
    MEMORY_SETTINGS = 33,
    UPS = 34,
    POWER_CORD = 35,
    ESM_MODULE = 36,
    OTHERS = 37,
};

// The names by which buttons are found; each value is its own name.
namespace ButtonTypes {
// Being inline, each string is one object shared by all files that include the header. An event id
// cannot be derived by cutting off the suffix: CANCEL_BUTTON would give CANCEL, but BACK_BUTTON
// gives no id at all.
inline const std::string ADD_BUTTON = "ADD_BUTTON";
inline const std::string REMOVE_BUTTON = "REMOVE_BUTTON";
inline const std::string COPY_BUTTON = "COPY_BUTTON";
inline const std::string CONFIGURE_BUTTON = "CONFIGURE_BUTTON";
inline const std::string FIND_PART_BUTTON = "FIND_PART_BUTTON";
inline const std::string SPECS_BUTTON = "SPECS_BUTTON";
inline const std::string BACK_BUTTON = "BACK_BUTTON";
inline const std::string NEXT_BUTTON = "NEXT_BUTTON";
inline const std::string CANCEL_BUTTON = "CANCEL_BUTTON";
inline const std::string VIEW_QUOTE_BUTTON = "VIEW_QUOTE_BUTTON";
inline const std::string RESTART_WIZARD_BUTTON = "RESTART_WIZARD_BUTTON";
inline const std::string RESTART_COPY_WIZARD_BUTTON = "RESTART_COPY_WIZARD_BUTTON";
inline const std::string ADD_QUOTE_BUTTON = "ADD_QUOTE_BUTTON";
inline const std::string HELP_BUTTON = "HELP_BUTTON";
inline const std::string EXIT_BUTTON = "EXIT_BUTTON";
} // namespace ButtonTypes

} // namespace TSLY::Wizard
