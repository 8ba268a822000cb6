// Which parts fit into or work with which: walks the specification sets of the catalogue
// (table "Specifications" and the family part tables) for a part, a family of a brand or a
// category type.
#include "database/CDatabase.h"

#include "database/CTBase.h"
#include "database/CTKey.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "database/CTXmlException.h"
#include "foundation/CBriselLog.h"

#include <algorithm>
#include <set>

namespace TSLY::Services::Database {

namespace {
// How a names list chooses the specification rows.
enum : int {
    // "ALL": every compatibility type, no family filter.
    MODE_ALL = 0,
    // Family keys: every compatibility type, the parts must be of a listed family.
    MODE_FAMILY = 1,
    // Compatibility types: the rows of a listed type.
    MODE_TYPE = 2,
};

// Turns a part, a specification set or a composed brand text into the list of parts that go with
// it. The GetCompatibilities overloads choose the starting set, GetCompatibles reads its rows by
// key, and ApplySpecificationRow either follows a row into a further set, back through
// GetCompatibles, or has GetCompatibleComponents append parts to the caller's list. The names list
// sets the mode that filters this walk. Duplicates and nomenclature are dealt with only after the
// walk, so GetCompatibles and GetComponentsByBrandInfo used directly may append a part more than
// once.
const char* const SPECIFICATIONS = "Specifications";

bool Contains(const CTStringList& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// The zero for an unreadable value is treated differently by the callers: FilterNomenclature keeps
// such a row, while IsCompatible refuses it when a mask is given.
int Nomenclature(const CTXmlBase* row) {
    try {
        return row->GetIntValue("nomm");
    } catch (const CTXmlException&) {
        // Logged by the read; a value that is no number counts as none.
        return 0;
    }
}

// Flags of 1 or 2 filter, while 0 and any value with both low bits set, such as 3 or 7, leave the
// list as it is.
void FilterResult(CTRowList& out, bool removeDuplicates, int nommFlags) {
    // Both nomenclatures together ask for no filter.
    if (nommFlags != 0 && (nommFlags & 3) != 3)
        CDatabase::FilterNomenclature(out, nommFlags);
    if (removeDuplicates)
        CDatabase::RemoveDuplicates(out);
}
} // namespace

// The comparison is exact, letter case included, and an empty list includes no type.
bool CDatabase::IsSectionIncluded(const std::string& cmpType, const CTStringList& names) {
    return Contains(names, cmpType);
}

// One known name is enough to make the whole list count as family keys. Without the table or its
// key the answer is false, and the callers then read the names as compatibility types.
bool CDatabase::VerifyFamily(const CTStringList& names) const {
    CTXmlDb* table = FindXmlTable("SpecificationsSec");
    CTKey* key = table ? table->GetPrimaryKey() : nullptr;
    if (!key)
        return false;
    for (const std::string& name : names)
        if (key->FindFirst(name))
            return true;
    return false;
}

// Starts the walk with an empty chain. Found parts are appended; out is not cleared here.
int CDatabase::GetCompatibles(const std::string& gid, const CTStringList& names, CTRowList& out,
                              std::string& error, bool excludeDropped) {
    CTStringList chain;
    return GetCompatibles(gid, names, out, error, excludeDropped, chain);
}

// Returns -1 only when this gid, or that of the last reference followed, is empty; an unknown gid
// or a missing table gives 0 and no parts.
int CDatabase::GetCompatibles(const std::string& gid, const CTStringList& names, CTRowList& out,
                              std::string& error, bool excludeDropped, CTStringList& chain) {
    if (gid.empty()) {
        error = "The specified gid param can not be empty.";
        return -1;
    }
    // "ALL" is tested first and so wins over family keys in the same list. Nested sets get the
    // same names and therefore work in the same mode.
    const int mode = Contains(names, "ALL") ? MODE_ALL : VerifyFamily(names) ? MODE_FAMILY : MODE_TYPE;
    CTXmlDb* table = FindXmlTable(SPECIFICATIONS);
    CTKey* key = table ? table->GetPrimaryKey() : nullptr;
    if (!key)
        return 0;
    CTRowList rows;
    key->Find(gid, &rows);
    // The set goes on the chain before its rows are walked, so that a row referring to its own set
    // is caught too. It comes off afterwards because the chain holds the current path, not
    // everything visited: two branches may both use one set.
    chain.push_back(gid);
    int result = 0;
    // The result is passed through each row and only a followed reference replaces it, so the last
    // one followed decides.
    for (const CTXmlBase* row : rows)
        result = ApplySpecificationRow(row, mode, names, out, error, excludeDropped, chain, result);
    chain.pop_back();
    return result;
}

// The "tbl" value decides what "cid" means: with "Specifications" it is the key of another set to
// walk, with any other table it is the key of parts in that table. A row that is skipped hands
// back the result it was given.
int CDatabase::ApplySpecificationRow(const CTXmlBase* row, int mode, const CTStringList& names,
                                     CTRowList& out, std::string& error, bool excludeDropped,
                                     CTStringList& chain, int result) {
    const std::string table = row->GetValue("tbl");
    if (table.empty())
        return result;
    const std::string type = row->GetValue("cmpType");
    if (table == SPECIFICATIONS) {
        // A common reference applies whatever types were asked for.
        if (mode == MODE_TYPE && type != "Common" && !IsSectionIncluded(type, names))
            return result;
        const std::string reference = row->GetValue("cid");
        // With A referring to B and B back to A, the chain is A, B when A turns up again, so the
        // walk stops there instead of recursing without end. The cycle is logged but is no error
        // for the caller.
        if (Contains(chain, reference)) {
            CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING,
                                                 "CDatabase::GetCompatibles Specification [%s] refers back "
                                                 "to [%s]; the reference is not followed.",
                                                 chain.back(), reference);
            return result;
        }
        return GetCompatibles(reference, names, out, error, excludeDropped, chain);
    }
    // "Common" has no exemption here: a row that names parts directly needs its type in the list,
    // even inside a set reached through a common reference.
    if (mode == MODE_TYPE && !IsSectionIncluded(type, names))
        return result;
    GetCompatibleComponents(table, row->GetValue("cid"), row->GetValue("cgid"), out, names, excludeDropped,
                            mode == MODE_FAMILY);
    return result;
}

// A cgid names one single part, and table and key are then not used; without it, all rows filed
// under key in the table are candidates. An unknown part or table adds nothing.
void CDatabase::GetCompatibleComponents(const std::string& table, const std::string& key,
                                        const std::string& cgid, CTRowList& out, const CTStringList& names,
                                        bool excludeDropped, bool familyMode) {
    CTRowList candidates;
    if (!cgid.empty()) {
        if (CTBase* component = GetTemplate(cgid))
            candidates.push_back(component);
    } else {
        CTXmlDb* parts = FindXmlTable(table);
        if (CTKey* primary = parts ? parts->GetPrimaryKey() : nullptr)
            primary->Find(key, &candidates);
    }
    for (CTXmlBase* candidate : candidates) {
        if (familyMode && !HasComponentFamily(candidate, names))
            continue;
        if (excludeDropped ? IsComponentDropped(candidate) : IsComponentWithdrawn(candidate))
            continue;
        out.push_back(candidate);
    }
}

// The list is cleared only once the component has proved to have a sid or gid; before that,
// earlier contents stay and still pass through the filter. The set of the sid is walked first, so
// its parts come first, but the returned result is that of the gid walk.
int CDatabase::GetCompatibilities(const CTXmlBase* component, const CTStringList& names, CTRowList& out,
                                  std::string& error, bool excludeDropped, bool removeDuplicates,
                                  int nommFlags) {
    int result = -1;
    if (!component) {
        error = "The specified component has not a valid Template.";
    } else {
        const std::string sid = component->GetValue("sid");
        const std::string gid = component->GetValue("gid");
        if (sid.empty() && gid.empty()) {
            error = "The specified component template has not a valid gid.";
        } else {
            out.clear();
            if (!sid.empty())
                GetCompatibles(sid, names, out, error, excludeDropped);
            result = GetCompatibles(gid, names, out, error, excludeDropped);
        }
    }
    FilterResult(out, removeDuplicates, nommFlags);
    return result;
}

int CDatabase::GetCompatibilities(const CTXmlBase* component, const std::string& name, CTRowList& out,
                                  std::string& error, bool excludeDropped, bool removeDuplicates,
                                  int nommFlags) {
    return GetCompatibilities(component, CTStringList{name}, out, error, excludeDropped, removeDuplicates,
                              nommFlags);
}

// The form of boxFamily picks the route: "/B/F" is a composed brand text, "F" is the key of a
// specification set, and "B/F" is refused with -1. An empty boxFamily gives an empty list if names
// is empty too, else the empty key error. For a composed text the result stays 0 whatever the walk
// returned.
int CDatabase::GetCompatibilities(const std::string& boxFamily, const CTStringList& names, CTRowList& out,
                                  std::string& error, bool excludeDropped, bool removeDuplicates,
                                  int nommFlags) {
    out.clear();
    int result = 0;
    if (boxFamily.empty() && names.empty()) {
        result = 0;
    } else if (!boxFamily.empty() && boxFamily.front() == '/') {
        GetComponentsByBrandInfo(boxFamily, names, out, error, excludeDropped);
    } else if (boxFamily.find('/') == std::string::npos) {
        result = GetCompatibles(boxFamily, names, out, error, excludeDropped);
    } else {
        error = "The sBoxFamily param must start with '/' for composed string.";
        result = -1;
    }
    FilterResult(out, removeDuplicates, nommFlags);
    return result;
}

int CDatabase::GetCompatibilities(const std::string& boxFamily, const std::string& name, CTRowList& out,
                                  std::string& error, bool excludeDropped, bool removeDuplicates,
                                  int nommFlags) {
    return GetCompatibilities(boxFamily, CTStringList{name}, out, error, excludeDropped, removeDuplicates,
                              nommFlags);
}

// A third piece names a specification set and is walked at once, without looking at brand or
// family. Otherwise the specification rows are collected by brand, or by brand and family, and
// applied one by one.
int CDatabase::GetComponentsByBrandInfo(const std::string& composed, const CTStringList& names,
                                        CTRowList& out, std::string& error, bool excludeDropped) {
    if (composed.empty())
        return 0;
    // "/brand/family/part": the pieces that are not empty, in order.
    CTStringList pieces;
    for (std::size_t start = 0; start <= composed.size();) {
        const std::size_t slash = std::min(composed.find('/', start), composed.size());
        if (slash > start)
            pieces.push_back(composed.substr(start, slash - start));
        start = slash + 1;
    }
    // Pads with empty texts so that the three references below are valid. They must be taken after
    // the resize, which may move the elements.
    pieces.resize(std::max<std::size_t>(pieces.size(), 3));
    const std::string& brand = pieces[0];
    const std::string& family = pieces[1];
    const std::string& part = pieces[2];
    if (!part.empty())
        return GetCompatibles(part, names, out, error, excludeDropped);

    const int mode = Contains(names, "ALL") ? MODE_ALL : VerifyFamily(names) ? MODE_FAMILY : MODE_TYPE;
    CTRowList brands;
    GetBrands(brands);
    int result = 0;
    for (const CTXmlBase* row : brands) {
        // With "*" every brand row passes, and the calls below get "*" itself each time, so parts
        // can be appended once per brand row. Callers that want each part once ask for
        // removeDuplicates.
        if (brand != "*" && row->GetValue("bid") != brand)
            continue;
        CTRowList specifications;
        if (family.empty())
            GetAllComponentsByBrand(brand, specifications);
        else
            GetAllComponentsByFamilyBrand(brand, family, specifications);
        FilterDuplicateComponentsOnSpecifications(specifications);
        for (const CTXmlBase* specification : specifications) {
            // Each row starts with an empty chain because it was not reached through a set; cycles
            // are caught from the first set it leads into.
            CTStringList chain;
            result =
                ApplySpecificationRow(specification, mode, names, out, error, excludeDropped, chain, result);
        }
    }
    return result;
}

int CDatabase::GetCompatibilitiesByType(const CTXmlBase* component, const std::string& categoryType,
                                        CTRowList& out, std::string& error, bool excludeDropped,
                                        bool removeDuplicates, int nommFlags) {
    try {
        if (!component)
            return -1;
        CTStringList families;
        GetComponentFamily(component, families);
        if (families.empty() || families.front().empty())
            return -1;
        CTStringList names;
        CTXmlDb* categories = FindXmlTable("Categories");
        // The names come from all category rows of the type. If there are none, the list stays
        // empty and no part passes the type test, so the result is an empty list rather than an
        // error.
        if (CTKey* key = categories ? categories->GetKey("categorytype") : nullptr) {
            CTRowList rows;
            key->Find(categoryType, &rows);
            for (const CTXmlBase* row : rows)
                row->GetListValues("famlst.famk", names, false);
        }
        return GetCompatibilities("/*/" + families.front(), names, out, error, excludeDropped,
                                  removeDuplicates, nommFlags);
    } catch (...) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR, "Error on CDatabase::GetCompatibilitiesByType");
        return -1;
    }
}

// Returns the number that LoadDbCategories gave, not the number of parts placed; zero or a
// negative value comes back before any parts are searched. Errors of the compatibility search are
// not reported to the caller.
int CDatabase::GetCompatiblesByCategory(const std::string& categoryType, CDbCategoryList* categories,
                                        const std::string& boxFamily, const std::string& boxGid,
                                        bool excludeDropped, int nommMask) {
    if (!categories)
        return -1;
    CDbCategoryMap familyMap;
    const int count = LoadDbCategories(categoryType, categories, &familyMap, nommMask);
    if (count <= 0)
        return count;
    CTRowList parts;
    std::string error;
    GetCompatibilities(boxFamily, CTStringList{"ALL"}, parts, error, excludeDropped, true, nommMask);
    FilterNoCompatiblesWithBox(boxGid, parts);
    for (CTXmlBase* part : parts) {
        // The part goes to the category of its first family that a category lists.
        for (const std::string& family : part->GetTagList()) {
            // A part none of whose families is in the map is left out of the categories.
            auto found = familyMap.find(family);
            if (found != familyMap.end()) {
                found->second->AddComponent(part);
                break;
            }
        }
    }
    return count;
}

// Looks one way only: otherGid must be among the parts found for gid. A withdrawn part that is not
// yet dropped still counts. An id without a row is never compatible.
bool CDatabase::IsCompatible(const std::string& gid, const std::string& otherGid, int nommMask) {
    const CTXmlBase* component = GetTemplateBase(gid);
    const CTXmlBase* other = GetTemplateBase(otherGid);
    if (!component || !other)
        return false;
    if (nommMask != 0 && other->HasField("nomm")) {
        int nomm = Nomenclature(other);
        // With bit 0x40 set, the bits three places higher are tested. For example, 0x48 becomes
        // 0x09 and passes mask 1, while 0x41 becomes 0x08 and fails it.
        if (nomm & 0x40)
            nomm >>= 3;
        if ((nomm & nommMask) == 0)
            return false;
    }
    CTRowList parts;
    std::string error;
    // No filter and no removal of duplicates are asked for: the nomenclature was tested above, and
    // the first match ends the search.
    GetCompatibilities(component, CTStringList{"ALL"}, parts, error, true, false, 0);
    for (const CTXmlBase* part : parts)
        if (part->GetValue("gid") == otherGid)
            return true;
    return false;
}

// Sets whose key is "NC_" plus the box's sid or gid list the parts that do not go with it. An
// empty or unknown box id leaves parts unchanged.
void CDatabase::FilterNoCompatiblesWithBox(const std::string& boxGid, CTRowList& parts) {
    if (boxGid.empty() || parts.empty())
        return;
    const CTXmlBase* box = GetTemplateBase(boxGid);
    if (!box)
        return;
    const CTStringList all{"ALL"};
    CTRowList notCompatible;
    std::string error;
    const std::string sid = box->GetValue("sid");
    if (!sid.empty())
        GetCompatibles("NC_" + sid, all, notCompatible, error, true);
    GetCompatibles("NC_" + boxGid, all, notCompatible, error, true);
    if (notCompatible.empty())
        return;
    // Parts are matched by gid, so a different row with the same gid is refused as well.
    std::set<std::string> refused;
    for (const CTXmlBase* row : notCompatible)
        refused.insert(row->GetValue("gid"));
    // Runs from the end so that an erase does not shift the entries still to be visited; three
    // parts are visited as 2, 1, 0.
    for (std::size_t i = parts.size(); i-- > 0;)
        if (refused.count(parts[i]->GetValue("gid")))
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
}

// Keeps the order of the rest and returns how many rows went. With mask 1, a row with value 2
// goes, while 3 stays and so does 0, which means no restriction here.
int CDatabase::FilterNomenclature(CTRowList& parts, int mask) {
    const auto kept = std::remove_if(parts.begin(), parts.end(), [mask](const CTXmlBase* row) {
        const int nomm = Nomenclature(row);
        return nomm != 0 && (nomm & mask) == 0;
    });
    // Must be counted before the erase, which invalidates both iterators.
    const int removed = static_cast<int>(parts.end() - kept);
    parts.erase(kept, parts.end());
    return removed;
}

// The first row of each gid stays, in its old place in the order, and the number removed is
// returned. Rows with an empty gid count as one part.
int CDatabase::RemoveDuplicates(CTRowList& parts) {
    std::set<std::string> seen;
    // The set is captured by reference because the algorithm may copy the predicate, and all
    // copies must share what was seen.
    const auto kept = std::remove_if(parts.begin(), parts.end(), [&seen](const CTXmlBase* row) {
        return !seen.insert(row->GetValue("gid")).second;
    });
    const int removed = static_cast<int>(parts.end() - kept);
    parts.erase(kept, parts.end());
    return removed;
}

// Unlike the two filters above, this returns the number of rows left. Rows count as equal when
// they name the same target, whatever their "cmpType", and the first one stays.
int CDatabase::FilterDuplicateComponentsOnSpecifications(CTRowList& rows) {
    std::set<std::string> seen;
    const auto kept = std::remove_if(rows.begin(), rows.end(), [&seen](const CTXmlBase* row) {
        // A row without a cgid is identified by table and key together, since the same "cid" in
        // two tables means different parts.
        std::string identity = row->GetValue("cgid");
        if (identity.empty())
            identity = row->GetValue("tbl") + row->GetValue("cid");
        return !seen.insert(identity).second;
    });
    rows.erase(kept, rows.end());
    return static_cast<int>(rows.size());
}

} // namespace TSLY::Services::Database
