/*
 * Declares the link that owns the solution document and its command handler and shows both to the
 * shell as one IShellDocument. The shell works through the overridden methods, while code that
 * needs the real document gets it through GetDocument or DocumentOf. A window layer adds its
 * dialogs with SetDialogs and one listener with SetViewListener; both can be set after
 * construction.
 */
#pragma once
// The program's IShellDocument over the solution document and the document's command handlers.
#include "document/IDocumentObserver.h"
#include "shell/IShellDocument.h"

#include <functional>
#include <memory>

// A forward declaration is enough for the unique_ptr member only because the constructor and
// destructor are defined in the source file, where the type is complete.
class CBriselDoc;

namespace TSLY::Document {
class CDocumentCommands;
class IDocumentDialogs;
} // namespace TSLY::Document

namespace TSLY::Presentation::Shell {

// Observing is inherited privately: the link registers itself with the document, and outside code
// cannot use it as an observer.
class CBriselDocLink : public IShellDocument, private TSLY::Document::IDocumentObserver {
public:
    CBriselDocLink();
    ~CBriselDocLink() override;

    // The link keeps ownership; the pointer holds only as long as the link lives.
    CBriselDoc* GetDocument() const { return m_pDocument.get(); }

    // The catalogue document behind a shell document; none when it is not a link to one.
    static CBriselDoc* DocumentOf(IShellDocument* document) {
        // A null argument is allowed: the cast of null is null, and so is the result.
        auto* link = dynamic_cast<CBriselDocLink*>(document);
        return link ? link->GetDocument() : nullptr;
    }
    // Do not keep this reference across SetDialogs, which destroys the handler behind it.
    TSLY::Document::CDocumentCommands& GetCommands() const { return *m_pCommands; }
    // The window layer's dialogs for the document's commands; none: those commands do nothing.
    void SetDialogs(TSLY::Document::IDocumentDialogs* dialogs);
    // Called with every hint the document broadcasts, whoever sent it.
    void SetViewListener(std::function<void(long)> listener) { m_onHint = std::move(listener); }

    bool GetStatusDocto() const override;
    void SetStatusDocto(bool unsaved) override;
    bool IsModified() const override;
    void SetModifiedFlag(bool modified) override;
    std::string GetTitle() const override;
    void SetTitle(const std::string& title) override;

    // The Can... answers are constant because this link implements the operations itself; they say
    // nothing about whether a call will succeed now.
    bool CanSave() const override { return true; }
    bool Save() override;
    bool IsSaved() const override;
    void SetPrompt(bool prompt) override;
    bool GetPromptStatus() const override;
    bool CanOpen() const override { return true; }
    void OpenPath(const std::string& path) override;

    bool IsPrintPreview() const override;
    void SetPrintPreview(bool preview) override;

    TSLY::Domain::Configurator::CConfiguration* GetConfiguration() const override;
    TSLY::Domain::Component::IComponent* GetSelectedComponent() const override;
    bool IsTemplateSelected() const override;
    int CreateComponentsByQty(int quantity) override;
    int CreateComponent() override;
    bool CanCreateComponents() const override { return true; }

    std::string GetConfigurationName() const override;
    bool CanCreateConfigurations() const override { return true; }
    std::string CreateConfiguration() override;
    int ConfigurationsCounter() const override;
    // Deletes only if the document allows it, while DiscardConfiguration skips that question. Both
    // ignore an unknown name.
    void DeleteConfiguration(const std::string& name) override;
    void DiscardConfiguration(const std::string& name) override;
    std::vector<std::string> GetConfigurationNames() const override;
    bool RenameConfiguration(const std::string& from, const std::string& to) override;
    void CleanConfiguration() override;

    bool IsAutoOn() const override;
    void SetAutoArrange(bool on) override;

    const TSLY::Domain::Shopping::CPriceAdjustment& GetAdjustment() const override;
    void SetAdjustment(const TSLY::Domain::Shopping::CPriceAdjustment& adjustment) override;
    int GetPriceFormat() const override;
    void SetPriceFormat(int format) override;

    void ResetForNewFile() override;
    void SetWorkingMode(int mode) override;

    void UpdateAllViews(long hint) override;

    bool HandlesCommand(int command) const override;
    void ExecuteCommand(int command) override;
    bool IsCommandEnabled(int command) const override;
    bool IsCommandChecked(int command) const override;

private:
    void OnUpdate(long hint, void* object) override;
    void Validate();
    void AutoConnect();
    void RackPreferences();
    void AutoArrangeOn();
    // Selects the kit (or the box) of the selected kit member.
    void GoTo(int command);

    // Has to stay declared before m_pCommands, which refers to it: it is then built first and
    // destroyed last.
    std::unique_ptr<CBriselDoc> m_pDocument;
    std::unique_ptr<TSLY::Document::CDocumentCommands> m_pCommands;
    // Empty until SetViewListener is called. There is one listener, and setting another replaces
    // it.
    std::function<void(long)> m_onHint;
};

} // namespace TSLY::Presentation::Shell
