/*
 * Finds the parts a wizard section shows and computes the figures about them. The installed
 * queries collect components from the server, its parent group or the selected group's
 * unconfigured area; the orderable queries collect database templates compatible with the server
 * and the parts in it. Most pass through a filter, for kit members or for compatibility, before
 * they are appended to the caller's part collection, which is not cleared first. The totals walk
 * the component tree and combine one database field. Nothing is stored here: the state lives in
 * the active document, the component pool and the database.
 */
#include "wizard/Utility.h"

#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CLocator.h"
#include "domain/configurator/CShoppingArea.h"

#include <algorithm>
#include <unordered_set>

namespace TSLY::Wizard {

using TSLY::Domain::Component::ALL_EXT;
using TSLY::Domain::Component::ALL_INT;
using TSLY::Domain::Configurator::CLocator;
using TSLY::Services::Database::CDatabase;
using TSLY::Services::Database::CTRowList;
using TSLY::Services::Database::CTStringList;

// Keeps the order of the rows and drops null entries and rows of another type, since dynamic_cast
// gives null for both. The list holds the same row objects, not copies.
TemplateList AsTemplates(const std::vector<TSLY::Services::Database::CTXmlBase*>& rows) {
    TemplateList templates;
    for (auto* row : rows)
        if (auto* component = dynamic_cast<CTComponent*>(row))
            templates.push_back(component);
    return templates;
}

namespace {
// A part that lies in the unconfigured area itself; the parts inside a server that waits there
// belong to that server (they would count twice).
bool LiesUnconfigured(const IComponent* component) {
    // Reads through component without a test, so callers must rule out null first, as both group
    // searches below do.
    const auto* container = component->GetContainer();
    return container && container->IsKind("UNCONFIGURED", false);
}

// Changes found as well: the kit members are removed from the caller's list before the rest is
// wrapped as parts.
void AddParts(PartCollection& parts, ComponentList& found) {
    Utility::FilterKitMembers(found);
    AddComponents(parts, found);
}
} // namespace

CBriselDoc* Utility::GetDoc() {
    return CBriselDoc::GetActiveDocument();
}

// Gives 0 for a null component or one without a template. The value is handed to the database
// queries as their nomenclature argument.
int Utility::NommOf(const IComponent* component) {
    return component && component->GetTemplate() ? component->GetTemplate()->GetNomenclature() : 0;
}

// Returns true when the section had no entry or a different one, and stores info in that case. On
// false the cached entry is left as it was, so the caller can tell an unchanged list from a new
// one.
bool Utility::UpdatePartList(OrderableCache& cache, const CPartListInfo& info, SectionType section) {
    const auto found = cache.find(section);
    if (found != cache.end() && found->second.IsSamePartListInfo(&info))
        return false;
    cache[section] = info;
    return true;
}

// Compares global ids rather than pointers, so a component matches even when the list holds
// another row object for the same template. A component without a template never matches.
bool Utility::FindInList(const IComponent* component, const TemplateList& templates) {
    if (!component || !component->GetTemplate())
        return false;
    const std::string key = component->GetTemplate()->GetGlobalId();
    return std::any_of(templates.begin(), templates.end(),
                       [&](const CTComponent* row) { return row && row->GetGlobalId() == key; });
}

// Only looks at the entries of parts itself and at the first component of each; entries that are
// not an IPart are skipped and child parts are not visited.
void Utility::SetColor(PartCollection& parts, const std::string& kind, const std::string& colour) {
    for (auto& entry : parts)
        if (auto* part = dynamic_cast<IPart*>(entry.get()))
            if (IComponent* component = part->GetComponent(0); component && component->IsA_m(kind))
                part->set_ColorToPaint(colour);
}

// Shows a kit in place of its parts. With {kit, a, b} and members a and b, the list becomes {kit}.
// A kit none of whose members is listed is removed, so {kit} alone becomes empty. Entries must not
// be null.
void Utility::FilterKitMembers(ComponentList& list) {
    ComponentList kits;
    // The kits are gathered into a list of their own because the loop below erases from list,
    // which would upset an iteration over it. They are taken from the back, so when two kits share
    // a member the later one claims it, and the earlier one stays only if it finds another member.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->IsKind("KIT", false))
            kits.push_back(*it);
    for (IComponent* kit : kits) {
        const ComponentList members = kit->GetAssociatedComponents(true);
        bool listed = false;
        for (IComponent* member : members) {
            const auto found = std::find(list.begin(), list.end(), member);
            if (found != list.end()) {
                list.erase(found);
                listed = true;
            }
        }
        if (!listed)
            std::erase(list, kit);
    }
}

// One list is filled for all kinds before the kit filter runs. Filtering each kind separately
// would part a kit from members found under another kind: the kit would be dropped and the members
// shown.
void Utility::GetInstalledContained(const KeyList& kinds, PartCollection& parts, IComponent* component) {
    if (!component)
        return;
    ComponentList found;
    for (const std::string& kind : kinds)
        component->GetChildsType(kind, found);
    AddParts(parts, found);
}

void Utility::GetInstalledOption(const KeyList& kinds, PartCollection& parts, IComponent* component) {
    if (!component)
        return;
    ComponentList found;
    for (const std::string& kind : kinds)
        component->GetOptionType(kind, found);
    AddParts(parts, found);
}

void Utility::GetInstalledOptionWithFilter(const KeyList& kinds, PartCollection& parts, IComponent* component,
                                           const std::string& tabMode) {
    if (!component)
        return;
    ComponentList found;
    for (const std::string& kind : kinds)
        component->GetOptionType(kind, found);
    // Kit members go first, so the compatibility filter decides on the kit and not on its parts.
    // It runs directly here, not through AddParts, because the second filter comes between it and
    // the wrapping.
    FilterKitMembers(found);
    if (found.empty())
        return;
    CLocator::VisualObjectList candidates(found.begin(), found.end());
    const CLocator::StringList arguments{"FILTER_INSTALLED_MODE", tabMode};
    // Narrows candidates in place; the template list is null because only existing components are
    // judged here. The arguments are a name followed by its value, so their order matters.
    CLocator::GetInstance()->FilterCompatible(nullptr, &candidates, component, &arguments);
    for (auto* object : candidates)
        if (auto* kept = dynamic_cast<IComponent*>(object))
            parts.push_back(std::make_shared<ComponentPart>(kept));
}

void Utility::GetInstalledAssociated(const KeyList& kinds, PartCollection& parts, IComponent* component) {
    if (!component)
        return;
    ComponentList found;
    for (const std::string& kind : kinds)
        component->GetAssociatedType(kind, found);
    AddParts(parts, found);
}

// Searches the GROUP that contains the component rather than the component itself, so every
// component in that group gets the same parts. Without such a group nothing is added.
void Utility::GetParentGroupInstalled(const KeyList& kinds, PartCollection& parts, IComponent* component) {
    if (!component)
        return;
    auto* group = dynamic_cast<IComponent*>(component->GetContainer(std::string("GROUP")));
    if (!group)
        return;
    ComponentList found;
    for (const std::string& kind : kinds)
        group->GetChildsType(kind, found);
    AddParts(parts, found);
}

// Appends the components of the selected group that lie directly in the unconfigured area and
// whose template is in templates. The group holds ids, which the component pool resolves; an id it
// no longer knows is skipped. If the document, the shopping area or the selection is missing, out
// stays as it was.
void Utility::GetCompatibleGroupComponent(const TemplateList& templates, ComponentList& out) {
    CBriselDoc* document = GetDoc();
    if (!document || !document->GetShoppingArea() || !document->GetShoppingArea()->GetSelectedGroup())
        return;
    for (int id : document->GetShoppingArea()->GetSelectedGroup()->GetComponentList()) {
        IComponent* component = TSLY::Domain::Component::CComponentPool::GetInstance()->GetComponent(id);
        if (component && FindInList(component, templates) && LiesUnconfigured(component))
            out.push_back(component);
    }
}

void Utility::GetCompatibleGroupComponentUsingFamily(const KeyList& families, ComponentList& out) {
    CBriselDoc* document = GetDoc();
    if (!document || !document->GetShoppingArea() || !document->GetShoppingArea()->GetSelectedGroup())
        return;
    for (int id : document->GetShoppingArea()->GetSelectedGroup()->GetComponentList()) {
        IComponent* component = TSLY::Domain::Component::CComponentPool::GetInstance()->GetComponent(id);
        if (!component || !LiesUnconfigured(component))
            continue;
        // any_of stops at the first matching family, so a component that belongs to several of
        // them is still added once.
        if (std::any_of(families.begin(), families.end(),
                        [&](const std::string& family) { return component->IsA_m(family); }))
            out.push_back(component);
    }
}

// Works from the compatible templates to the parts: it collects what fits the component, narrows
// that with the locator, then picks the unconfigured components built from those templates. The
// kit filter is not applied here.
void Utility::GetInstalledCompatibleGroup(const KeyList& keys, PartCollection& parts, IComponent* component) {
    if (!component)
        return;
    TemplateList templates;
    const int nomm = NommOf(component);
    for (const std::string& key : keys)
        GetCompatibles(component, key, templates, nomm);
    CLocator::GetInstance()->FilterCompatible(&templates, nullptr, component, nullptr);
    ComponentList found;
    GetCompatibleGroupComponent(templates, found);
    AddComponents(parts, found);
}

// Goes the other way round from GetInstalledCompatibleGroup: the families of the categories select
// the unconfigured candidates first, and only then is compatibility looked up to keep those that
// fit. With no candidates it returns before the compatibility query.
void Utility::GetInstalledCompatibleGroupUsingCategory(const KeyList& keys, PartCollection& parts,
                                                       IComponent* component) {
    if (!component)
        return;
    CDatabase* db = CDatabase::GetInstance();
    const int nomm = NommOf(component);
    CTStringList families;
    for (const std::string& key : keys)
        db->GetCategoryTypeFamilies(key, families, nomm);
    ComponentList candidates;
    GetCompatibleGroupComponentUsingFamily(families, candidates);
    if (candidates.empty() || !component->GetTemplate())
        return;
    const std::string gid = component->GetTemplate()->GetGlobalId();
    CTStringList own;
    db->GetComponentFamily(gid, own);
    CTRowList rows;
    // Only the component's first family is used for the query. Without one, no compatibility rows
    // are fetched.
    if (!own.empty() && !own.front().empty()) {
        std::string error;
        db->GetCompatibilities("/*/" + own.front(), std::string("ALL"), rows, error, false, true, nomm);
    }
    db->FilterNoCompatiblesWithBox(gid, rows);
    const TemplateList templates = AsTemplates(rows);
    ComponentList kept;
    for (IComponent* candidate : candidates)
        if (FindInList(candidate, templates))
            kept.push_back(candidate);
    AddComponents(parts, kept);
}

// Appends the templates compatible with the component and, by recursion, with everything inside
// it. A template that fits both the server and one of its parts is appended twice, as out is
// neither cleared nor checked for duplicates. nommUse stays that of the starting component at each
// level, so parts are not queried with their own.
void Utility::GetCompatibles(IComponent* component, const std::string& key, TemplateList& out, int nommUse) {
    if (!component)
        return;
    CDatabase* db = CDatabase::GetInstance();
    if (component->GetTemplate()) {
        CTRowList rows;
        std::string error;
        if (key == "Unconfigured")
            db->GetCompatibilitiesByType(component->GetTemplate(), key, rows, error, false, true, nommUse);
        else
            db->GetCompatibilities(component->GetTemplate(), key, rows, error, false, true, nommUse);
        const TemplateList found = AsTemplates(rows);
        out.insert(out.end(), found.begin(), found.end());
    }
    const ComponentList children = component->GetChildList();
    // A BOX among the children is left out with all it contains. The starting component is not
    // tested, so a BOX can itself be the start.
    for (IComponent* child : children)
        if (child && !child->IsKind("BOX", false))
            GetCompatibles(child, key, out, nommUse);
}

void Utility::GetOrderableCompatible(const KeyList& keys, PartCollection& parts, IComponent* component) {
    if (!component)
        return;
    TemplateList templates;
    const int nomm = NommOf(component);
    for (const std::string& key : keys)
        GetCompatibles(component, key, templates, nomm);
    // The locator filter runs once over the templates of all keys, in place, and must come before
    // AddTemplates or rejected templates would be offered.
    CLocator::GetInstance()->FilterCompatible(&templates, nullptr, component, nullptr);
    AddTemplates(parts, templates, component->GetTemplate() ? component->GetTemplate()->GetGlobalId() : "");
}

void Utility::GetOrderableCategoryCompatible(const KeyList& keys, PartCollection& parts,
                                             IComponent* component) {
    // The test for empty keys protects keys.back() below, which is undefined on an empty list.
    // Only that last key is queried; the ByCategory rows of the section table have exactly one
    // each.
    if (!component || keys.empty() || !component->GetTemplate())
        return;
    CDatabase* db = CDatabase::GetInstance();
    const std::string gid = component->GetTemplate()->GetGlobalId();
    CTStringList own;
    db->GetComponentFamily(gid, own);
    if (own.empty() || own.front().empty())
        return;
    TSLY::Services::Database::CDbCategoryList categories;
    db->GetCompatiblesByCategory(keys.back(), &categories, "/*/" + own.front(), gid, false,
                                 NommOf(component));
    for (const auto& category : categories) {
        // A category without components is skipped, so that no empty node appears among the parts.
        if (!category || category->GetCategoryComponentsList().empty())
            continue;
        auto node = std::make_shared<CCategory>(category->GetDescription());
        AddTemplates(node->GetChildParts(), AsTemplates(category->GetCategoryComponentsList()), gid);
        parts.push_back(std::move(node));
    }
}

// Asks the database only and does not run the locator filter, so it can be true where
// GetOrderableCompatible adds nothing. A null component gives false.
bool Utility::HasCompatible(IComponent* component, const std::string& key) {
    TemplateList templates;
    GetCompatibles(component, key, templates, NommOf(component));
    return !templates.empty();
}

namespace {
// Associated parts may point back at their owner or at each other: each component is searched
// once, and the walk goes on from a list of its own, not from lists a search refills.
bool HasKindBelow(IComponent* component, const std::string& kind) {
    // The start is marked as searched at once, so a part that points back to it does not put it on
    // the stack again.
    std::unordered_set<const IComponent*> searched{component};
    std::vector<IComponent*> pending{component};
    while (!pending.empty()) {
        IComponent* current = pending.back();
        pending.pop_back();
        ComponentList entries = current->GetChildList();
        const ComponentList associated = current->GetAssociatedComponents(false);
        entries.insert(entries.end(), associated.begin(), associated.end());
        const ComponentList all = current->GetAssociatedComponents(true);
        entries.insert(entries.end(), all.begin(), all.end());
        for (IComponent* entry : entries) {
            if (!entry)
                continue;
            // The kind is tested before the BOX test, so a BOX can be found as a match although
            // the search does not go inside it. The three lists may name the same entry; the set
            // keeps it from being searched twice.
            if (entry->IsA_m(kind))
                return true;
            if (!entry->IsKind("BOX", false) && searched.insert(entry).second)
                pending.push_back(entry);
        }
    }
    return false;
}
} // namespace

bool Utility::HasComponent(IComponent* component, const std::string& kind) {
    return component && HasKindBelow(component, kind);
}

// Appends descendants in depth-first order, each parent before its children, and searches on below
// a match. A child of the boundary kind is skipped with its whole subtree, even if it is also of
// the wanted kind. The component itself is not tested.
void Utility::GetChilds(const std::string& kind, IComponent* component, ComponentList& out,
                        const std::string& boundary) {
    if (!component)
        return;
    for (IComponent* child : component->GetChildList()) {
        if (!child || child->IsKind(boundary, false))
            continue;
        if (child->IsKind(kind, false))
            out.push_back(child);
        GetChilds(kind, child, out, boundary);
    }
}

namespace {
// The totals read fields that the wizard's data names, any field of the row: its generic reads.
const TSLY::Services::Database::CTXmlBase& Fields(const CTComponent& row) {
    return row;
}

template <typename T, typename Read, typename Combine>
T Total(const std::string& field, IComponent* component, const std::string& kind, Read read,
        Combine combine) {
    if (!component)
        return T{};
    T total = component->GetTemplate() ? read(Fields(*component->GetTemplate()), field) : T{};
    ComponentList found;
    Utility::GetChilds(kind, component, found, "BOX");
    for (IComponent* each : found)
        if (each->GetTemplate())
            total = combine(total, read(Fields(*each->GetTemplate()), field));
    return total;
}
} // namespace

int Utility::GetTotalIntValue(const std::string& field, IComponent* component, const std::string& kind) {
    return Total<int>(
        field, component, kind,
        [](const TSLY::Services::Database::CTXmlBase& row, const std::string& name) {
            return row.GetIntValue(name);
        },
        [](int a, int b) { return a + b; });
}

// Joins the values as bit masks, so a bit set in several parts counts once: 1, 2 and 2 give 3,
// where a sum would give 5.
int Utility::GetTotalBitsValue(const std::string& field, IComponent* component, const std::string& kind) {
    return Total<int>(
        field, component, kind,
        [](const TSLY::Services::Database::CTXmlBase& row, const std::string& name) {
            return row.GetIntValue(name);
        },
        [](int a, int b) { return a | b; });
}

float Utility::GetTotalFloatValue(const std::string& field, IComponent* component, const std::string& kind) {
    return Total<float>(
        field, component, kind,
        [](const TSLY::Services::Database::CTXmlBase& row, const std::string& name) {
            return row.GetFloatValue(name);
        },
        [](float a, float b) { return a + b; });
}

// Reads and adds in double, which keeps about 15 significant digits against about 7 in
// GetTotalFloatValue.
double Utility::GetTotalDoubleValue(const std::string& field, IComponent* component,
                                    const std::string& kind) {
    return Total<double>(
        field, component, kind,
        [](const TSLY::Services::Database::CTXmlBase& row, const std::string& name) {
            return row.GetDoubleValue(name);
        },
        [](double a, double b) { return a + b; });
}

// Counts with the component's own GetChildsType, while the totals walk the tree with GetChilds.
// The disk average below divides one by the other and so depends on both finding the same disks.
int Utility::GetNumChildType(const std::string& kind, IComponent* component) {
    if (!component)
        return 0;
    ComponentList found;
    component->GetChildsType(kind, found);
    return static_cast<int>(found.size());
}

// The average size per disk; the first argument is ignored and HDD is used. Disks of 100, 200 and
// 300 give 200 when the component's own size is 0. Zero disks are caught before the division.
float Utility::GetMediumDiskCapacity(const std::string&, IComponent* component) {
    const int disks = GetNumChildType("HDD", component);
    return disks == 0 ? 0.0f : GetTotalFloatValue("size", component, "HDD") / static_cast<float>(disks);
}

// Computes from the disk count and the average size, not from the single disks. Four disks of 100
// give 400 in modes 0 to 2, 200 in modes 3 and 4, 300 in mode 5 and 200 in modes 6 and 7; another
// mode gives 0. With mixed sizes 100, 100 and 400 the average is 200, so mode 5 gives 400.
float Utility::GetUsableDiskSpace(IComponent* component) {
    if (!component)
        return 0.0f;
    const int level = component->GetRaidMode("DEFAULT_MODE");
    const float n = static_cast<float>(GetNumChildType("HDD", component));
    const float m = GetMediumDiskCapacity("HDD", component);
    float usable = 0.0f;
    switch (level) {
    case 0:
    case 1:
    case 2:
        usable = n * m;
        break;
    case 3:
    case 4:
        usable = n * m * 0.5f;
        break;
    case 5:
        usable = (n - 1) * m;
        break;
    case 6:
    case 7:
        usable = (n - 2) * m;
        break;
    default:
        usable = 0.0f;
    }
    // Too few disks make the subtraction negative: one disk of 100 in mode 6 gives -100, which is
    // returned as 0.
    return usable < 0.0f ? 0.0f : usable;
}

// Counts occupied spaces over all compartments of the given kind below the component. With highest
// 4, a compartment using _1 and _2 and another using _3 give 3; if both use _1, it counts twice.
// Null or a highest of 0 gives 0.
int Utility::GetTotalUsedSpaceType(const std::string& spaceKind, IComponent* component,
                                   const std::string& compartmentKind, int highest) {
    if (!component)
        return 0;
    ComponentList descendants;
    component->CollectDescendants(descendants, ALL_EXT, ALL_INT);
    int used = 0;
    for (IComponent* each : descendants) {
        if (!each->IsKind(compartmentKind, false) || !each->GetEmptySpace())
            continue;
        // Space names are numbered from 1, so the loop starts there and includes highest. Each
        // compartment is asked for every number, and spaces numbered above highest are not
        // counted.
        for (int i = 1; i <= highest; ++i)
            if (each->GetEmptySpace()->IsSpaceOccupied(spaceKind + "_" + std::to_string(i)))
                ++used;
    }
    return used;
}

} // namespace TSLY::Wizard
