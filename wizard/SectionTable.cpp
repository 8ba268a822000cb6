/*
 * Describes the wizard's sections as data and answers questions about them. One static table holds
 * a row per section with its part queries, rule keys and steps; FindSection searches it and
 * ValidationKey builds on that search. InstalledInfoLines works apart from the table: a switch on
 * the section picks the names that the Utility totals need and turns the results into title and
 * value lines. StorageFlags is a second fixed list. Both lists are built on first use and are
 * read-only afterwards, so references and pointers into them stay valid while the program runs.
 */
#include "wizard/SectionTable.h"

#include "domain/component/IComponent.h"
#include "wizard/WizardData.h"

#include <clocale>
#include <cstdio>

namespace TSLY::Wizard {

namespace {
using S = SectionType;
using O = OrderableQuery;
using I = InstalledQuery;

// Builds one table row. Both rule keys are derived from name, so "OPSYS" gives
// "ADDINFO_OPSYS_SECTION" and "VALIDATE_OPSYS_SECTION"; validates = false leaves the validation
// key empty. Each letter in steps switches on one step: "PA" sets partLists and addInfo and leaves
// installedInfo false. The order of the letters does not matter, and any other letter is ignored
// without notice.
SectionRow Row(S section, O orderable, KeyList categories, std::vector<I> installed, KeyList types,
               const std::string& name, bool validates, bool storage, const char* steps) {
    SectionRow row;
    row.section = section;
    row.orderable = orderable;
    row.categories = std::move(categories);
    row.installed = std::move(installed);
    row.types = std::move(types);
    row.addInfoKey = "ADDINFO_" + name + "_SECTION";
    row.validationKey = validates ? "VALIDATE_" + name + "_SECTION" : std::string();
    row.withStorage = storage;
    const std::string s = steps;
    row.partLists = s.find('P') != std::string::npos;
    row.addInfo = s.find('A') != std::string::npos;
    row.installedInfo = s.find('I') != std::string::npos;
    return row;
}

const std::vector<SectionRow>& Table() {
    static const std::vector<SectionRow> table = {
        Row(S::PROCESSOR, O::Compatible, {"Processors"}, {I::Contained}, {"PROCESSOR"}, "PROCESSOR", true,
            false, "PAI"),
        Row(S::MEMORY, O::Compatible, {"Memory"}, {I::Contained}, {"MEMORY", "MEM_EXP_CARD"}, "MEMORY", true,
            false, "PAI"),
        Row(S::SMP_EXPANSION, O::Compatible, {"SMP"}, {I::Contained}, {"SMP"}, "SMP_EXPANSION", true, false,
            "PAI"),
        Row(S::REMOTE_EXPANSION, O::Compatible, {"YQJ"}, {I::Option}, {"YQJ"}, "REMOTE_EXPANSION", true,
            false, "PA"),
        Row(S::PCI, O::Compatible, {"PCI Cards"}, {I::Contained, I::Option},
            {"PCI_CARD", "ASM_INTERCONNECT_KIT", "RISER_CARD", "INTERNAL_CABLE"}, "PCI", true, false, "PAI"),
        Row(S::PSU, O::Compatible, {"Power Supply"}, {I::Contained}, {"PSU"}, "PSU", true, false, "PAI"),
        Row(S::KVM, O::Compatible, {"KVM"}, {I::Option, I::Associated}, {"CONSOLE"}, "KVM", true, false,
            "PA"),
        Row(S::CAREVANTS, O::Compatible, {"Carevants"}, {I::Option}, {"CAREVANT"}, "CAREVANTS", true, false,
            "PA"),
        Row(S::SOFTWARE, O::ByCategory, {"Software"}, {I::OptionFiltered}, {"SOFTWARE"}, "SOFTWARE", true,
            false, "PA"),
        Row(S::SERVICE, O::Compatible, {"Services"}, {I::Option}, {"SERVICES"}, "SERVICE", true, false, "PA"),
        Row(S::RAID, O::None, {}, {}, {}, "RAID", true, true, "A"),
        Row(S::CONTROLLER, O::Compatible, {"Controllers"}, {I::Contained, I::Option},
            {"PCI_CARD", "INTERNAL_CABLE"}, "CONTROLLER", true, true, "PAI"),
        Row(S::INTERNAL_STORAGE, O::Compatible, {"Internal Storage"}, {I::Contained, I::Option},
            {"HDD", "HDD_EXP_KIT", "BACK_PLANE_OPTION"}, "INTERNAL_STORAGE", true, true, "PAI"),
        Row(S::EXTERNAL_STORAGE, O::Compatible, {"External Storage"}, {I::Option},
            {"SCSI_STORAGE", "SCSI_INTERFACE_KIT"}, "EXTERNAL_STORAGE", true, true, "PA"),
        Row(S::FC_STORAGE, O::Compatible, {"Fibre Channel"}, {I::Option}, {"FC_DEVICE", "KALVENDRIX"},
            "FC_STORAGE", true, true, "PA"),
        Row(S::INTERNAL_TAPE, O::Compatible, {"Internal Tapes"}, {I::Contained},
            {"TAPE_DRIVE", "TAPE_EN_KIT", "TAPE_MEDIA"}, "INTERNAL_TAPE", true, true, "PAI"),
        Row(S::EXTERNAL_TAPE, O::Compatible, {"External Tapes"}, {I::Option},
            {"TAPE_UNIT", "SCSI_INTERFACE_KIT"}, "EXTERNAL_TAPE", true, true, "PA"),
        Row(S::SUMMARY, O::None, {}, {}, {}, "SUMMARY", false, false, "A"),
        Row(S::UNCONFIGURE, O::ByCategory, {"Unconfigured"}, {I::GroupedByCategory}, {}, "UNCONFIGURED", true,
            false, "PA"),
        Row(S::COMPOUND_MAIN, O::Compatible, {"Boxes"}, {I::Contained}, {"BOX"}, "COMPOUND_MAIN", true, false,
            "PAI"),
        Row(S::NETWORK_MODULE, O::Compatible, {"Network Modules"}, {I::Contained, I::Option},
            {"NETWORK_MODULE", "QX_CABLE"}, "NETWORK_MODULE", true, false, "PAI"),
        Row(S::FC_MODULE, O::Compatible, {"FC Modules"}, {I::Contained, I::Option},
            {"FC_MODULE", "QX_SOFT_OPTION", "QX_CABLE"}, "FC_MODULE", true, false, "PAI"),
        Row(S::ADDITION_MODULE, O::Compatible, {"Addition Modules"}, {I::Contained}, {"ADDITION_MODULE"},
            "ADDITION_MODULE", true, false, "PA"),
        Row(S::MANAGEMENT_MODULE, O::Compatible, {"Management Module"}, {I::Contained}, {"MANAGEMENT_MODULE"},
            "MANAGEMENT_MODULE", true, false, "PAI"),
        Row(S::FRONT_REAR, O::None, {}, {I::Contained}, {"UNIT_COMPONENT", "BOARD_COMPONENT"}, "FRONT_REAR",
            false, false, "PA"),
        Row(S::OPTICAL_DEVICE, O::Compatible, {"Optical Drives"}, {I::Contained}, {"OPTICAL_DRIVE"},
            "OPTICAL_DEVICE", false, false, "PAI"),
        Row(S::SCSI_EXPANSION, O::Compatible, {"SCSI Expansion"}, {I::Option, I::ParentGroup},
            {"SCSI_EXPANSION"}, "SCSI_EXPANSION", true, false, "PA"),
        Row(S::PCI_EXPANSION, O::Compatible, {"PCI Expansion"}, {I::Option, I::ParentGroup},
            {"PCI_EXPANSION"}, "PCI_EXPANSION", true, false, "PA"),
        Row(S::OPERATING_SYSTEM, O::None, {}, {I::Option}, {"OPERATING_SYSTEM"}, "OPSYS", true, false, "PA"),
        Row(S::MEMORY_SETTINGS, O::None, {}, {}, {}, "MEMORY_OPTION", true, false, "A"),
        Row(S::UPS, O::Compatible, {"UPS"}, {I::Option}, {"UPS"}, "UPS", true, false, "PA"),
        Row(S::POWER_CORD, O::Compatible, {"Power Cord"}, {I::Option}, {"POWER_CORD"}, "POWER_CORD", true,
            false, "PA"),
        Row(S::ESM_MODULE, O::Compatible, {"ESM Modules"}, {I::Contained, I::Option}, {"ESM"}, "ESM_MODULE",
            true, false, "PAI"),
        Row(S::OTHERS, O::ByCategory, {"Others"}, {I::Option}, {"OTHERS"}, "OTHERS", true, false, "PA"),
    };
    return table;
}

std::string Number(int value) {
    return std::to_string(value);
}

// General number format with the user's decimal separator, then "GB".
std::string Size(double value) {
    char buffer[64];
    // %g keeps six significant digits and drops trailing zeros: 512.0 becomes "512GB" and 146.8
    // becomes "146.8GB", but 1000000 turns into "1e+06GB". The separator comes from the C locale
    // that is set when this runs.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return std::string(buffer) + "GB";
}

// The names one slot or bay count needs. field is summed over the parts of the given kind to get
// the maximum; space is the prefix of the numbered spaces that are tested for use, inside parts of
// the compartment kind. The callers fill it by position and every member is a const char*, so the
// compiler will not notice two swapped entries.
struct Slots {
    const char* usedTitle;
    const char* maxTitle;
    const char* space;
    const char* compartment;
    const char* field;
    const char* kind;
};

void AddSlots(std::vector<InstalledData>& lines, const Slots& slots, IComponent* server) {
    // The maximum has to be known first, because it is also the highest space number the usage
    // count tests. With a maximum of 4 and the space "PCI_SLOT", the names PCI_SLOT_1 to
    // PCI_SLOT_4 are tested; with a maximum of 0 nothing is tested and the used count is 0.
    const int max = Utility::GetTotalIntValue(slots.field, server, slots.kind);
    const int used = Utility::GetTotalUsedSpaceType(slots.space, server, slots.compartment, max);
    lines.emplace_back(slots.usedTitle, Number(used));
    lines.emplace_back(slots.maxTitle, Number(max));
}
} // namespace

// A linear search over a few dozen rows. The result points into the static table, so callers must
// not free it and may keep it.
const SectionRow* FindSection(SectionType section) {
    for (const SectionRow& row : Table())
        if (row.section == section)
            return &row;
    return nullptr;
}

std::string ValidationKey(SectionType section, bool* withStorage) {
    // Cleared before any return, so the caller gets a defined value also for the two fixed keys
    // and for a section without a row.
    if (withStorage)
        *withStorage = false;
    // These two sections have no row in the table, so they must be answered before the lookup,
    // which would return an empty key for them.
    if (section == S::ALL_STORAGE)
        return "VALIDATE_ALL_STORAGE_SECTION";
    if (section == S::ALL)
        return "VALIDATE_ALL";
    const SectionRow* row = FindSection(section);
    if (!row)
        return std::string();
    if (withStorage)
        *withStorage = row->withStorage;
    return row->validationKey;
}

// A null server still gives the slot and size lines, all with zero, because the Utility totals
// return 0 for null. The order in which lines are added is the order in the result.
std::vector<InstalledData> InstalledInfoLines(SectionType section, IComponent* server) {
    std::vector<InstalledData> lines;
    switch (section) {
    case S::PROCESSOR:
        AddSlots(lines,
                 {"Used Slots", "Maximum Slots", "PROCESSOR_SLOT", "PROCESSOR_SLOT", "procSlots",
                  "PROCESSOR_SLOT"},
                 server);
        break;
    case S::MEMORY:
        AddSlots(lines,
                 {"Used Slots", "Maximum Slots", "MEMORY_SLOT", "MEMORY_SLOT", "memSlots", "MEMORY_SLOT"},
                 server);
        // Both figures are totals over different kinds: the installed one adds "size" of the
        // MEMORY parts, the maximum adds "maxMem" of the MEMORY_SLOT parts. Each also includes the
        // value of that field in the server's own row.
        lines.emplace_back("Installed Memory", Size(Utility::GetTotalFloatValue("size", server, "MEMORY")));
        lines.emplace_back("Maximum Memory",
                           Size(Utility::GetTotalFloatValue("maxMem", server, "MEMORY_SLOT")));
        break;
    case S::SMP_EXPANSION:
        AddSlots(lines, {"Used Slots", "Maximum Slots", "SMP_SLOT", "SMP_SLOT", "maxsmp", "SMP_SLOT"},
                 server);
        break;
    // Both sections count the same PCI_SLOT spaces, so a part placed through one changes the
    // figures shown by the other.
    case S::PCI:
    case S::CONTROLLER:
        AddSlots(lines, {"Used Slots", "Maximum Slots", "PCI_SLOT", "PCI_SLOT", "pciSlots", "PCI_SLOT"},
                 server);
        break;
    case S::PSU:
        AddSlots(lines, {"Used Bays", "Maximum Bays", "PSU_SLOT", "PSU_SLOT", "psuBays", "PSU_SLOT"}, server);
        break;
    case S::INTERNAL_STORAGE:
        // Disks, tapes and optical drives are all looked up in STORAGE_BAY compartments. Only the
        // space prefix (HDD_BAY, TAPE_BAY, OPTICAL_BAY) and the maximum's field keep the three
        // counts apart.
        AddSlots(lines, {"Used Bays", "Maximum Bays", "HDD_BAY", "STORAGE_BAY", "hddBays", "STORAGE_BAY"},
                 server);
        lines.emplace_back("Selected Disk Space", Size(Utility::GetTotalFloatValue("size", server, "HDD")));
        // The null test is needed here because GetRaidMode is called on the server directly. In
        // mode 1 the line is left out; there the usable space is the disk count times the average
        // size, which comes back to the total shown just above.
        if (server && server->GetRaidMode("DEFAULT_MODE") != 1)
            lines.emplace_back("Usable", Size(Utility::GetUsableDiskSpace(server)));
        break;
    case S::INTERNAL_TAPE:
        AddSlots(lines, {"Used Bays", "Maximum Bays", "TAPE_BAY", "STORAGE_BAY", "tapeBays", "STORAGE_BAY"},
                 server);
        break;
    case S::OPTICAL_DEVICE:
        AddSlots(lines,
                 {"Used Bays", "Maximum Bays", "OPTICAL_BAY", "STORAGE_BAY", "opticalBay", "STORAGE_BAY"},
                 server);
        break;
    case S::COMPOUND_MAIN:
        AddSlots(lines, {"Used Bays", "Maximum Bays", "BLADESERVER_BAY", "BAY", "maxQXBays", "BAY"}, server);
        break;
    case S::NETWORK_MODULE:
    case S::FC_MODULE:
        AddSlots(
            lines,
            {"Used Bays", "Maximum Bays", "QX_MODULE_BAY", "QX_MODULE_BAY", "maxQXModBays", "QX_MODULE_BAY"},
            server);
        break;
    case S::MANAGEMENT_MODULE:
        AddSlots(lines,
                 {"Used Bays", "Maximum Bays", "QX_MANAGE_MODULE_BAY", "MANAGEMENT_MODULE_BAY", "maxQXMMBays",
                  "MANAGEMENT_MODULE_BAY"},
                 server);
        break;
    case S::ESM_MODULE:
        AddSlots(
            lines,
            {"Used Bays", "Maximum Bays", "ESM_MODULE_BAY", "ESM_MODULE_BAY", "esmBays", "ESM_MODULE_BAY"},
            server);
        break;
    default:
        break;
    }
    return lines;
}

// The last entry of a flag is a validation key of its own, not the one in the section's table row:
// INTERNAL_STORAGE has "ADD_INTERNAL_STORAGE" here and "VALIDATE_INTERNAL_STORAGE_SECTION" there.
// The list does not follow withStorage either: PCI_EXPANSION and SCSI_EXPANSION have a flag with
// withStorage false, while RAID and CONTROLLER have it true and no flag.
const std::vector<StorageFlag>& StorageFlags() {
    static const std::vector<StorageFlag> flags = {
        {S::INTERNAL_STORAGE, "ADD_INTERNAL_STORAGE_MODE", "Internal", "ADD_INTERNAL_STORAGE"},
        {S::EXTERNAL_STORAGE, "ADD_EXTERNAL_STORAGE_MODE", "External", "ADD_EXTERNAL_STORAGE"},
        {S::INTERNAL_TAPE, "ADD_INTERNAL_TAPE_MODE", "Tape", "ADD_INTERNAL_TAPE"},
        {S::EXTERNAL_TAPE, "ADD_EXTERNAL_TAPE_MODE", "External Tape", "ADD_EXTERNAL_TAPE"},
        {S::FC_STORAGE, "ADD_FC_STORAGE_MODE", "FC/iSCSI", "ADD_FC_STORAGE"},
        {S::PCI_EXPANSION, "ADD_PCI_EXPANSION_MODE", "PCI Expansion", "ADD_PCI_EXPANSION"},
        {S::SCSI_EXPANSION, "ADD_SCSI_EXPANSION_MODE", "SCSI Expansion", "ADD_SCSI_EXPANSION"},
    };
    return flags;
}

} // namespace TSLY::Wizard
