#pragma once
// The one document and root of a solution's model: the configurations (the suites), the
// unconfigured area, the cart, the customer record and the price settings. Every change of the
// model ends with one of its update broadcasts to the subscribed views.
#include "document/CCustomer.h"
#include "document/IDocumentObserver.h"
#include "document/PrinterSetup.h"
#include "domain/component/IModelContext.h"
#include "platform/ProcessIdentity.h"
#include "pricing/CPriceAdjustment.h"
#include "pricing/IPriceFormatDocument.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace TSLY::Domain::Configurator {
class CConfiguration;
class CRackPreferencesDlg;
} // namespace TSLY::Domain::Configurator

namespace TSLY::Domain::Component {
class CUnConfigured;
class CVisualObject;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Domain::Shopping {
class CShoppingArea;
}

namespace TSLY::Domain::Connection {
class CConnectionSnapshot;
}

namespace TSLY::Services::Database {
class CTBase;
}

// The auto-connect options of one configuration, by settings key of "autoconnect_ini".
using AutoConnectOptions = std::map<std::string, std::string>;

class CBriselDoc : public TSLY::Domain::Component::IModelContext,
                   public TSLY::Services::Security::IPriceFormatDocument {
public:
    using CConfiguration = TSLY::Domain::Configurator::CConfiguration;
    using IComponent = TSLY::Domain::Component::IComponent;

    // Result codes of the component commands.
    static constexpr int DONE = 7;
    static constexpr int DELETE_REFUSED = 0x1000000A;
    static constexpr int REMOVE_REFUSED = 0x1000000B;

    // The first configuration "Suite 1", the unconfigured area and the cart; the settings are
    // read when a settings store is at hand.
    CBriselDoc();
    // Deletes the areas, the cart and the configurations with their components, then the
    // component services; a document that started the catalogue side (OnNewDocument) also ends
    // the services of the run, in the order: cabler, cable lengths, finder, locator, catalogue,
    // validator, mode factory, security controller, drag cache, component factory, clipboard,
    // file manager, solution profile, component pool.
    ~CBriselDoc() override;
    CBriselDoc(const CBriselDoc&) = delete;
    CBriselDoc& operator=(const CBriselDoc&) = delete;

    // The document of the main window, or none; the window layer sets it.
    static CBriselDoc* GetActiveDocument() { return m_pActive; }
    static void SetActiveDocument(CBriselDoc* document) {
        m_pActive = document;
        TSLY::Domain::Component::IModelContext::SetActive(document);
    }

    // Lifecycle. OnNewDocument loads the catalogue and the rule files of the current solution;
    // false when the catalogue cannot be loaded (the shell then ends the run).
    bool OnNewDocument();
    void DeleteContents();
    // Reopens the catalogue for a solution, region and country. A change of solution switches
    // fully: the solution's settings, rule files and profile follow. False when the catalogue
    // could not be loaded (the message has been shown).
    // A solution file's own settings keep the adjustment and prices it was saved with
    // (KEEP_ADJUSTMENT); a country the user chooses brings other prices, adjusted again.
    enum AdjustmentOnReload { REAPPLY_ADJUSTMENT, KEEP_ADJUSTMENT };
    bool ReloadDatabase(const std::string& solution, const std::string& region, const std::string& country,
                        AdjustmentOnReload adjustment = REAPPLY_ADJUSTMENT);
    bool ReloadCatalog(const std::string& country);
    static std::string FindCountryPriceType(const std::string& solution, const std::string& region,
                                            const std::string& country);
    // The folder of a solution's catalogue, under the installation folder.
    static std::string GetSolutionDirectory(const std::string& solution);

    // Views and the main window.
    void AddObserver(TSLY::Document::IDocumentObserver* observer);
    void RemoveObserver(TSLY::Document::IDocumentObserver* observer);
    void UpdateAllViews(long hint) override { UpdateAllViews(hint, nullptr); }
    void UpdateAllViews(long hint, void* object);
    void SetFrame(TSLY::Document::IDocumentFrame* frame) { m_pFrame = frame; }
    TSLY::Document::IDocumentFrame* GetFrame() const { return m_pFrame; }
    // The main window's mode (0 none, 1 Configuration Mode, 2 Solution Mode).
    int GetMode() const;
    void ChangeAppMode(int mode);

    // Configurations.
    CConfiguration* GetConfiguration() const override { return m_pConfiguration; }
    int GetConfigurationPosition() const;
    int ConfigurationsCounter() const { return static_cast<int>(m_configurations.size()); }
    std::vector<CConfiguration*> GetConfigurationList() const;
    CConfiguration* GetConfigurationAt(int position) const;
    // The configuration whose suite or floor holds the object; the current one for an object
    // outside both, as in the unconfigured area, which the current configuration's rules serve.
    CConfiguration* ConfigurationOf(const TSLY::Domain::Component::CVisualObject* object) const;
    void SetConfiguration(CConfiguration* configuration);
    void SetConfigurationPosition(int position);
    std::string GetConfigurationName(int position) const;
    void SetConfigurationName(int position, const std::string& name);
    // The solution the configuration at the position was made for (captions, status bar).
    std::string GetConfigurationLabel(int position) const;
    int CreateConfiguration();
    void CleanConfiguration(int position);
    bool IsValidDeleteConfiguration(int position);
    void DeleteConfiguration(int position);
    bool IsConfigurationEmpty() const;
    // The rack preferences and auto-connect options of a configuration (the current one without
    // an argument).
    TSLY::Domain::Configurator::CRackPreferencesDlg* GetRackPreferencesDlg() const override;
    TSLY::Domain::Configurator::CRackPreferencesDlg* GetRackPreferencesDlg(const CConfiguration* c) const;
    AutoConnectOptions& GetAutoConnectOptions(const CConfiguration* configuration);

    // Areas and cart.
    TSLY::Domain::Component::CUnConfigured* GetUnConfigured() const override { return m_pUnConfigured.get(); }
    void AttachUnConfigured(bool clearCurrent) override;
    TSLY::Domain::Shopping::CShoppingArea* GetShoppingArea() const { return m_pShoppingArea.get(); }
    IComponent* GetSelectedComponent() const;
    CCustomer& GetCustomer() { return m_customer; }

    // Components.
    int CreateComponent();
    void CreateComponentsByQty(int count);
    int DeleteComponent(IComponent* component);
    // Deletes through the rules and records of the configuration that holds the component (the
    // current one by default).
    int DeleteComponent(IComponent* component, CConfiguration* from);
    int RemoveComponent(IComponent* component, const std::vector<std::string>* arguments);
    void RemoveAllAssociateds(IComponent* component);
    void DeleteSelectedComponent();
    void RemoveSelectedComponent();
    void InstallSelectedComponent();
    int RemoveManualAdded(IComponent* component);
    bool CanDeleteSelectedComponent() const;
    bool CanRemoveSelectedComponent() const;
    bool CanInstallSelectedComponent() const;
    bool IsTemplateSelected() const;
    // The catalogue's selected template or family; broadcast 4.
    void SelectTemplate(TSLY::Services::Database::CTBase* row);
    void SelectFamily(const std::string* family);
    void InformComponentSelected(IComponent* component);
    // Status 1 new or 2 existing (the selected component with its associated parts), or 4, which
    // turns installed on or off; broadcast 0x10.
    void SetSelectedStatus(int status);
    // The selected component's external status; 0x80000000 when nothing is selected.
    int GetSelectedStatus() const;
    // Whether the current configuration's active area takes installed components.
    bool IsInstalledSupported() const;
    // A connection from the candidate in the current configuration; see CConfiguration.
    int AddConnection(TSLY::Domain::Connection::CConnectionSnapshot* match, bool connect);

    // Cart and prices.
    void CreateGroup();
    void DeleteSelectedGroup();
    std::string GetSelectedGroupName() const;
    void SetSelectedGroupName(const std::string& name);
    int GetPriceFormat() const override { return m_nPriceFormat; }
    void SetPriceFormat(int format) override;
    // The cart's: a solution's adjustment is saved and opened with it.
    const TSLY::Domain::Shopping::CPriceAdjustment& GetAdjustment() const;
    bool SetAdjustment(const TSLY::Domain::Shopping::CPriceAdjustment& adjustment);
    int GetAdjustmentBaseType() const override { return GetAdjustment().GetBasePriceType(); }

    // Texts and flags.
    const std::string& GetSolution() const { return m_strSolution; }
    void SetSolution(const std::string& name) { m_strSolution = name; }
    const std::string& GetLanguage() const { return m_strLanguage; }
    void SetLanguage(const std::string& name);
    // The title of a document that has no file yet.
    static constexpr const char* NEW_TITLE = "Configuration-1";
    const std::string& GetTitle() const { return m_strTitle; }
    // A new title is told to the observers (window captions show it).
    void SetTitle(const std::string& title);
    bool GetStatusDocto() const { return m_bStatusDocto; }
    void SetStatusDocto(bool flag) { m_bStatusDocto = flag; }
    bool IsModified() const;
    void SetModifiedFlag(bool flag);
    // A change the solution file keeps: closing must ask before it is lost.
    void MarkUnsaved() {
        SetStatusDocto(true);
        SetModifiedFlag(true);
    }
    void SetOpenOrigin(int origin) { m_nOpenOrigin = origin; }
    void SetWorkingMode(int mode) { m_nWorkingMode = mode; }
    unsigned GetViewMode() const { return m_nViewMode; }
    bool* GetSynchronizeFlag() { return &m_bSynchronize; }
    bool IsPrintPreview() const { return m_bPrintPreview; }
    void SetPrintPreview(bool flag) { m_bPrintPreview = flag; }
    TSLY::Document::PrinterSetup& GetPrinterSetup() { return m_printerSetup; }
    void SetAutoArrange(bool flag);
    bool IsAutoOn() const;
    // Whether a connection type is drawn (power, console, network, SCSI, fibre channel, RIO).
    bool IsShown(const std::string& connectionKind) const;
    void SetShown(const std::string& connectionKind, bool shown);
    // Whether this document has copied a component since it was created (Paste needs it).
    bool IsCopied() const { return m_bCopied; }
    void SetCopied(bool copied) { m_bCopied = copied; }
    // This document's number within the run; payloads name their document by it.
    std::uint64_t GetSerial() const { return m_nSerial; }

    // Saves under the title through the file manager; true only when the file was written.
    bool Save();

    // A picture of the installation's "Bitmaps" folder, as the bytes of its BMP file, read once
    // and kept by the document; none when the name leaves the folder or the file holds no BMP.
    const std::string* GetBitmap(const std::string& name);
    // The help page of the document's language ("help/<language>/index.html"), or the
    // installation's general one when the language has none.
    std::string GetHelpPath() const;

private:
    struct ConfigurationEntry;
    ConfigurationEntry* FindEntry(const CConfiguration* configuration) const;
    void AppendEntry(std::unique_ptr<ConfigurationEntry> entry);
    std::unique_ptr<ConfigurationEntry> MakeConfiguration(const std::string& name);
    void ReadConnectionFlags();
    // The cart's question for a component of a group being deleted: 7 when it left the model.
    int RemoveFiledComponent(int id);
    void ReadSolutionSettings();
    void DestroyServices();

    static CBriselDoc* m_pActive;

    bool m_bShowConsole = true;
    bool m_bShowFibreChannel = true;
    bool m_bShowNetwork = true;
    bool m_bShowPower = true;
    bool m_bShowRemoteIO = true;
    bool m_bShowScsi = true;
    CCustomer m_customer;
    bool m_bCopied = false;
    const std::uint64_t m_nSerial = TSLY::Platform::NextSerial();
    bool m_bPrintPreview = false;
    TSLY::Document::PrinterSetup m_printerSetup;
    int m_nPriceFormat = 0;
    unsigned m_nViewMode = 0x100000;
    int m_nOpenOrigin = 1;
    bool m_bSynchronize = false;
    bool m_bStatusDocto = false;
    bool m_bModified = false;
    std::string m_strLanguage;
    std::string m_strSolution;
    std::string m_strTitle;
    std::vector<std::unique_ptr<ConfigurationEntry>> m_configurations;
    // Each configuration's entry, found without a scan.
    std::unordered_map<const CConfiguration*, ConfigurationEntry*> m_entries;
    int m_nSuiteCounter = 1;
    CConfiguration* m_pConfiguration = nullptr;
    std::unique_ptr<TSLY::Domain::Component::CUnConfigured> m_pUnConfigured;
    std::unique_ptr<TSLY::Domain::Shopping::CShoppingArea> m_pShoppingArea;
    int m_nWorkingMode = 0;
    bool m_bRunServices = false;
    TSLY::Document::IDocumentFrame* m_pFrame = nullptr;
    std::vector<TSLY::Document::IDocumentObserver*> m_observers;
    std::map<std::string, std::string> m_bitmaps;
};
