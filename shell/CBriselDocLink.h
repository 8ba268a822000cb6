#pragma once
// The program's IShellDocument over the solution document as it stands: what the document does not
// offer yet is answered as unavailable.
#include "shell/IShellDocument.h"

#include <functional>
#include <memory>

class CBriselDoc;

namespace TSLY::Presentation::Shell {

class CBriselDocLink : public IShellDocument {
public:
    CBriselDocLink();
    ~CBriselDocLink() override;

    CBriselDoc* GetDocument() const { return m_pDocument.get(); }
    // Called with every hint the document broadcasts.
    void SetViewListener(std::function<void(long)> listener) { m_onHint = std::move(listener); }

    bool GetStatusDocto() const override { return m_bUnsaved; }
    void SetStatusDocto(bool unsaved) override { m_bUnsaved = unsaved; }
    bool IsModified() const override { return m_bModified; }
    void SetModifiedFlag(bool modified) override { m_bModified = modified; }
    std::string GetTitle() const override { return m_strTitle; }
    void SetTitle(const std::string& title) override { m_strTitle = title; }

    bool CanSave() const override { return false; }
    bool Save() override;
    bool IsSaved() const override { return false; }
    void SetPrompt(bool prompt) override { m_bPrompt = prompt; }
    bool GetPromptStatus() const override { return m_bPrompt; }
    bool CanOpen() const override { return false; }
    void OpenPath(const std::string& path) override;

    bool IsPrintPreview() const override { return false; }
    void SetPrintPreview(bool) override {}

    TSLY::Domain::Configurator::CConfiguration* GetConfiguration() const override;
    TSLY::Domain::Component::IComponent* GetSelectedComponent() const override;
    bool IsTemplateSelected() const override;
    int CreateComponentsByQty(int quantity) override;
    bool CanCreateComponents() const override { return false; }

    std::string GetConfigurationName() const override;
    bool CanCreateConfigurations() const override { return false; }
    std::string CreateConfiguration() override { return {}; }
    int ConfigurationsCounter() const override { return 1; }
    void DeleteConfiguration(const std::string&) override {}
    void CleanConfiguration() override;

    bool IsAutoOn() const override;
    void SetAutoArrange(bool on) override;

    TSLY::Domain::Shopping::CPriceAdjustment& GetAdjustment() override;
    void SetAdjustment(const TSLY::Domain::Shopping::CPriceAdjustment& adjustment) override;
    int GetPriceFormat() const override;
    void SetPriceFormat(int format) override;

    void ResetForNewFile() override;
    void SetWorkingMode(int mode) override { m_nMode = mode; }

    void UpdateAllViews(long hint) override;

private:
    std::unique_ptr<CBriselDoc> m_pDocument;
    std::function<void(long)> m_onHint;
    bool m_bUnsaved = false;
    bool m_bModified = false;
    bool m_bPrompt = true;
    int m_nMode = 2;
    std::string m_strTitle = "Configuration-1";
};

} // namespace TSLY::Presentation::Shell
