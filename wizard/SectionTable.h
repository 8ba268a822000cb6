#pragma once
// What each wizard section offers, shows as installed, computes as installed information and
// passes to the rule files: the same few model algorithms run for every section and look the
// section's entries up here.
#include "wizard/MVCEvent.h"
#include "wizard/Utility.h"

#include <string>
#include <vector>

namespace TSLY::Wizard {

enum class OrderableQuery { None, Compatible, ByCategory };
enum class InstalledQuery { Contained, Option, Associated, OptionFiltered, ParentGroup, GroupedByCategory };

struct SectionRow {
    SectionType section;
    OrderableQuery orderable = OrderableQuery::None;
    KeyList categories;
    std::vector<InstalledQuery> installed;
    KeyList types;
    std::string addInfoKey;
    std::string validationKey;
    bool withStorage = false;
    bool partLists = false;     // step P
    bool addInfo = false;       // step A
    bool installedInfo = false; // step I
};

// The row of a section, or null for the sections that run no step (TOP_SELLER, ALL_STORAGE,
// ALL, CTO).
const SectionRow* FindSection(SectionType section);
// The validation key of a section; empty for none ("VALIDATE_ALL_STORAGE_SECTION" and
// "VALIDATE_ALL" for the two sections that only validate).
std::string ValidationKey(SectionType section, bool* withStorage = nullptr);

class InstalledData;
// The installed-information lines of a section for the server (none for a section without them).
std::vector<InstalledData> InstalledInfoLines(SectionType section, IComponent* server);

// The storage sections whose installed parts the storage flags guard, with the flag (the
// server's boolean mode) and the page caption.
struct StorageFlag {
    SectionType section;
    std::string mode;
    std::string caption;
    std::string validationKey;
};
const std::vector<StorageFlag>& StorageFlags();

} // namespace TSLY::Wizard
