#pragma once
// The model of one configuration wizard: the server being configured and its answers to the
// pages. A page update recomputes the section's orderable and installed lists, its additional
// information (what the rule files write for the section) and its installed information, then
// the total. Changes go through the document and the configurator; every component the model
// places is remembered, so that a cancel deletes them again, newest first.
#include "domain/component/CComponentPool.h"
#include "wizard/MVC.h"
#include "wizard/Utility.h"
#include "wizard/WizardData.h"

#include <string>
#include <vector>

namespace TSLY::Domain::Shopping {
class CShoppingGroup;
}

namespace TSLY::Wizard {

class ConfigModel : public ModelBase, private TSLY::Domain::Component::IDeletionListener {
public:
    ConfigModel();
    ~ConfigModel() override;
    ConfigModel(const ConfigModel&) = delete;
    ConfigModel& operator=(const ConfigModel&) = delete;

    void SetConfigComponent(IComponent* component);
    IComponent* GetConfigComponent() const { return m_pConfigComponent; }
    void SetPriceType(int type) { m_priceType = type; }
    int GetPriceType() const { return m_priceType; }
    SectionType GetSelectedSection() const { return m_SelectedSection; }
    // The components this model placed and that are still alive, oldest first.
    const ComponentList& GetAddedComponents() const { return m_AdditionalComponentList; }

    // Section update (the steps of the section's row), then the total.
    void UpdateData(SectionType section);
    void GetInstalledPartList(PartCollection& parts, SectionType section);
    void FireUpdateData(const CPartListInfo& info, const PartCollection& installed, SectionType section);
    void FireUpdateInstalledInfo(std::vector<InstalledData> lines, SectionType section);
    void RunValidateSection(std::vector<std::string> modes, SectionType section);

    // Changes, validation and totals.
    int InsertComponent(IComponent* component);
    void RemoveInstalledComponent(SectionType section);
    bool IsComponentValid(IComponent* component);
    void UpdateTotal();
    void DeleteAllAddedComponents();
    static void GetValidateSectionMode(SectionType section, std::vector<std::string>& modes,
                                       IComponent* server);

    // RAID and memory options.
    void UpdateRaidData();
    void UpdateMemoryOptionData();
    // The server's first motherboard, or null.
    IComponent* GetMotherboard() const;

    // The price-type list that the model-selection model offers too: every visible price type
    // of the document's price format that the catalogue's "PDesc" names, never the adjusted one.
    static std::vector<PriceData> PriceTypeList();

    void Destroy() { m_AdditionalComponentList.clear(); }

private:
    void ComponentDeleted(const IComponent* component) override;

    void On_InsertOrderable(IMVCComponent*, MVCArgs& args);
    void On_CopyInstalled(IMVCComponent*, MVCArgs& args);
    void On_RemoveInstalled(IMVCComponent*, MVCArgs& args);
    void On_UpdateSection(IMVCComponent*, MVCArgs& args);
    void On_ConfigNameChanged(IMVCComponent*, MVCArgs& args);
    void On_ValidateSection(IMVCComponent*, MVCArgs& args);
    void On_SetPriceType(IMVCComponent*, MVCArgs& args);
    void On_SetComponentPriceType(IMVCComponent*, MVCArgs& args);
    void On_Exit(IMVCComponent*, MVCArgs& args);
    void On_SetRaidType(IMVCComponent*, MVCArgs& args);
    void On_SetStorageFlag(int id, MVCArgs& args);
    void On_SetMemory(int id, MVCArgs& args);
    void UpdateCTO();
    void On_FormFactorSelected(IMVCComponent*, MVCArgs& args);

    void UpdatePartLists(SectionType section, bool colour);
    void UpdateOperatingSystems();
    void UpdateUnconfigured();
    void UpdateSummary();
    void UpdateConfigName();
    void UpdateAddInfo(SectionType section);
    // The unconfigured parts installed for the server (the Unconfigured page's installed list).
    void GetUnconfiguredParts(PartCollection& parts);
    // Beside a blade server in its cart group: its expansion units.
    void GetBladeExpansionParts(PartCollection& parts);

    IComponent* m_pConfigComponent = nullptr;
    int m_priceType = 1;
    ComponentList m_AdditionalComponentList;
    int m_NommType = 0;
    SectionType m_SelectedSection = SectionType::PROCESSOR;
    OrderableCache m_orderableHash;
};

} // namespace TSLY::Wizard
