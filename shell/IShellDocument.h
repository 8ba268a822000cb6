#pragma once
// What the main window asks of the solution document. The document completes these operations
// over time; until it offers one, the program's implementation answers that it cannot (and the
// command stays disabled), so no command pretends to work.
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}
namespace TSLY::Domain::Configurator {
class CConfiguration;
}
namespace TSLY::Domain::Shopping {
class CPriceAdjustment;
}

namespace TSLY::Presentation::Shell {

class IShellDocument {
public:
    virtual ~IShellDocument() = default;

    // Unsaved work (set by model changes) and the framework's modified flag.
    virtual bool GetStatusDocto() const = 0;
    virtual void SetStatusDocto(bool unsaved) = 0;
    virtual bool IsModified() const = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    // A change the solution file keeps: closing must ask before it is lost.
    void MarkUnsaved() {
        SetStatusDocto(true);
        SetModifiedFlag(true);
    }
    virtual std::string GetTitle() const = 0;
    virtual void SetTitle(const std::string& title) = 0;

    // Saving and opening through the file manager. Save: false when it failed or was cancelled.
    virtual bool CanSave() const = 0;
    virtual bool Save() = 0;
    virtual bool IsSaved() const = 0;
    virtual void SetPrompt(bool prompt) = 0;
    virtual bool GetPromptStatus() const = 0;
    virtual bool CanOpen() const = 0;
    // Loads the path without a dialog and reports a failed load to the user.
    virtual void OpenPath(const std::string& path) = 0;

    virtual bool IsPrintPreview() const = 0;
    virtual void SetPrintPreview(bool preview) = 0;

    virtual TSLY::Domain::Configurator::CConfiguration* GetConfiguration() const = 0;
    virtual TSLY::Domain::Component::IComponent* GetSelectedComponent() const = 0;
    virtual bool IsTemplateSelected() const = 0;
    // Builds the selected catalogue item that many times; 7 when placed. Negative: not available.
    virtual int CreateComponentsByQty(int quantity) = 0;
    // Builds the selected catalogue item once and places it in the current configuration (Add):
    // 7 when placed. Negative: not available.
    virtual int CreateComponent() { return CreateComponentsByQty(1); }
    virtual bool CanCreateComponents() const = 0;

    // The configurations (one per workspace window) of the solution.
    virtual std::string GetConfigurationName() const = 0;
    virtual bool CanCreateConfigurations() const = 0;
    // A new configuration ("Suite %d"), made current; its name, or empty when none was made.
    virtual std::string CreateConfiguration() = 0;
    virtual int ConfigurationsCounter() const = 0;
    virtual void DeleteConfiguration(const std::string& name) = 0;
    // Deletes without a question: its work has been given up already (new file, close, load).
    virtual void DiscardConfiguration(const std::string& name) { DeleteConfiguration(name); }
    // The names of every configuration, in the document's order (one workspace window each).
    virtual std::vector<std::string> GetConfigurationNames() const { return {GetConfigurationName()}; }
    // Gives the configuration of that name another one; false when there is none of that name.
    virtual bool RenameConfiguration(const std::string& from, const std::string& to) = 0;
    // Empties the current configuration (and the document's other contents).
    virtual void CleanConfiguration() = 0;

    virtual bool IsAutoOn() const = 0;
    virtual void SetAutoArrange(bool on) = 0;

    virtual const TSLY::Domain::Shopping::CPriceAdjustment& GetAdjustment() const = 0;
    virtual void SetAdjustment(const TSLY::Domain::Shopping::CPriceAdjustment& adjustment) = 0;
    virtual int GetPriceFormat() const = 0;
    virtual void SetPriceFormat(int format) = 0;

    // A new document's reset: a new document's title, no unsaved work, not modified, nothing
    // selected.
    virtual void ResetForNewFile() = 0;
    virtual void SetWorkingMode(int mode) = 0;

    virtual void UpdateAllViews(long hint) = 0;

    // Commands the document runs itself (file, edit, configuration and workspace operations), by
    // the frame's command number. A command the document does not run stays disabled.
    virtual bool HandlesCommand(int /*command*/) const { return false; }
    virtual void ExecuteCommand(int /*command*/) {}
    virtual bool IsCommandEnabled(int /*command*/) const { return false; }
    virtual bool IsCommandChecked(int /*command*/) const { return false; }
};

} // namespace TSLY::Presentation::Shell
