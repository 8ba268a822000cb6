#pragma once
// The wizard's first steps: the model-selection window (brand, family, model and price type),
// whose Configure creates the server into a new cart group and the unconfigured area and opens
// its pages; and, for a configure-to-order server, the form-factor window before them. Cancel
// deletes the server and the cart group the step created, and leaves the document as it was.
#include "wizard/ContainerCtr.h"
#include "wizard/Utility.h"

#include <optional>

namespace TSLY::Domain::Shopping {
class CShoppingGroup;
}

namespace TSLY::Wizard {

class CatalogModel;

class ConfigSelectCtr : public AbstractController {
public:
    ConfigSelectCtr();
    void LaunchWizard();
    void Destroy() override;
    static bool IsCTO(IComponent* component);
    static void GetCompatibles(IComponent* component, const std::string& category, TemplateList& out);
    static void SetNommUse(unsigned value) { m_uNommUse = value; }
    static unsigned GetNommUse() { return m_uNommUse; }
    CatalogModel* GetCatalogModel() const { return m_CatalogModel; }
    IComponent* GetConfigComponent() const { return m_configComponent; }

private:
    void On_ConfigureSelectedModel();

    CatalogModel* m_CatalogModel = nullptr;
    IComponent* m_configComponent = nullptr;
    TSLY::Domain::Shopping::CShoppingGroup* m_pCreatedGroup = nullptr;
    static inline unsigned m_uNommUse = 0;
    // The document as the wizard found it; a cancel puts it back (the modified flags and the
    // numbering of the cart's groups too).
    std::optional<WizardCheckpoint> m_checkpoint;
    WizardArena m_arena;
};

class CTOConfigSelectorCtr : public AbstractController {
public:
    CTOConfigSelectorCtr();
    void LaunchWizardCTO(IComponent* component);
    void Destroy() override;
    ConfigModel* GetConfigModel() const { return m_ConfigModel; }

private:
    void On_ConfigureSelectedModel();

    ConfigModel* m_ConfigModel = nullptr;
    IComponent* m_ConfigComponent = nullptr;
    TSLY::Domain::Shopping::CShoppingGroup* m_pGroup = nullptr;
    WizardArena m_arena;
};

// Deletes the component and the cart group when the group still exists (the user may have
// deleted it meanwhile).
void DeleteServerAndGroup(IComponent* component, TSLY::Domain::Shopping::CShoppingGroup* group);

} // namespace TSLY::Wizard
