#pragma once
// The wizard's questions over the component tree, the catalogue, the placement rules and the
// cart, as static queries: which parts may be ordered or are installed for a server, totals of
// catalogue fields, used spaces and the usable disk space by RAID level.
#include "wizard/MVCEvent.h"
#include "wizard/Parts.h"

#include <map>
#include <string>
#include <vector>

class CBriselDoc;

namespace TSLY::Wizard {

using KeyList = std::vector<std::string>;
using ComponentList = std::vector<IComponent*>;
using TemplateList = std::vector<CTComponent*>;
using OrderableCache = std::map<SectionType, CPartListInfo>;

class Utility {
public:
    static CBriselDoc* GetDoc();
    // True when the section's orderable list must be sent again (first time, or changed).
    static bool UpdatePartList(OrderableCache& cache, const CPartListInfo& info, SectionType section);
    static bool FindInList(const IComponent* component, const TemplateList& templates);
    static void SetColor(PartCollection& parts, const std::string& kind, const std::string& colour);
    // A kit whose members are listed stays and hides them; a kit none of whose members is
    // listed goes.
    static void FilterKitMembers(ComponentList& list);

    static void GetInstalledContained(const KeyList& kinds, PartCollection& parts, IComponent* component);
    static void GetInstalledOption(const KeyList& kinds, PartCollection& parts, IComponent* component);
    static void GetInstalledOptionWithFilter(const KeyList& kinds, PartCollection& parts,
                                             IComponent* component, const std::string& tabMode);
    static void GetInstalledAssociated(const KeyList& kinds, PartCollection& parts, IComponent* component);
    static void GetParentGroupInstalled(const KeyList& kinds, PartCollection& parts, IComponent* component);
    static void GetInstalledCompatibleGroup(const KeyList& keys, PartCollection& parts,
                                            IComponent* component);
    static void GetInstalledCompatibleGroupUsingCategory(const KeyList& keys, PartCollection& parts,
                                                         IComponent* component);

    static void GetCompatibles(IComponent* component, const std::string& key, TemplateList& out, int nommUse);
    static void GetOrderableCompatible(const KeyList& keys, PartCollection& parts, IComponent* component);
    static void GetOrderableCategoryCompatible(const KeyList& keys, PartCollection& parts,
                                               IComponent* component);
    static bool HasCompatible(IComponent* component, const std::string& key);

    static bool HasComponent(IComponent* component, const std::string& kind);
    static void GetChilds(const std::string& kind, IComponent* component, ComponentList& out,
                          const std::string& boundary);
    static int GetTotalIntValue(const std::string& field, IComponent* component, const std::string& kind);
    // The same walk with the values OR'ed: for fields whose bits are capabilities (a second
    // board that supports RAID-1 does not make it RAID-1E).
    static int GetTotalBitsValue(const std::string& field, IComponent* component, const std::string& kind);
    static float GetTotalFloatValue(const std::string& field, IComponent* component, const std::string& kind);
    static double GetTotalDoubleValue(const std::string& field, IComponent* component,
                                      const std::string& kind);
    static int GetNumChildType(const std::string& kind, IComponent* component);
    static float GetMediumDiskCapacity(const std::string& kind, IComponent* component);
    static float GetUsableDiskSpace(IComponent* component);
    static int GetTotalUsedSpaceType(const std::string& spaceKind, IComponent* component,
                                     const std::string& compartmentKind, int highest);
    // The template's integer "nomm", 0 without a template.
    static int NommOf(const IComponent* component);

private:
    // The cart's selected-group components in the unconfigured area whose template is listed /
    // whose kind is one of the families.
    static void GetCompatibleGroupComponent(const TemplateList& templates, ComponentList& out);
    static void GetCompatibleGroupComponentUsingFamily(const KeyList& families, ComponentList& out);
};

// Rows of the catalogue that are component templates.
TemplateList AsTemplates(const std::vector<TSLY::Services::Database::CTXmlBase*>& rows);

} // namespace TSLY::Wizard
