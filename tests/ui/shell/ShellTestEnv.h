/*
 * Takes the program from a fresh application object to running windows and back again without a
 * user. ShellFixture prepares settings, document and dialog script before it opens the windows,
 * and TearDown undoes this in reverse. Dialogs go to the test's script and three-way questions to
 * a queue of answers, and both leave a record. Tests set up the public fields, run a command and
 * then read what was recorded.
 */
#pragma once
// A started program on a copy of the installation, with a document double that records what the
// main window asks of it, and scripted dialogs and messages.
#include "domain/component/CComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "presentation/CommandIds.h"
#include "pricing/CPriceAdjustment.h"
#include "shell/CBriselApp.h"
#include "shell/CMainFrame.h"
#include "shell/IShellDocument.h"
#include "support/ScriptedFileChooser.h"
#include "support/TestEnv.h"
#include "ui/TestApplication.h"
#include "views/DialogRunner.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// gtest finds PrintTo through the namespace of the argument's type, so the overload has to stand
// in Qt's, which a build of Qt may have named. Failure messages then show the text in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace TSLY::Test {

// Messages with Yes/No/Cancel answers taken from a script (Cancel when it runs out).
class ScriptedShellMessages : public ScriptedUserMessages {
public:
    TSLY::Platform::Answer AskYesNoCancel(const std::string& caption, const std::string& text) override {
        // Recorded before an answer is looked for, so a question nobody scripted can still be
        // found in the list.
        shown.push_back({TSLY::Platform::MessageKind::Question, caption, text});
        if (threeWay.empty())
            return TSLY::Platform::Answer::Cancel;
        const auto answer = threeWay.front();
        threeWay.pop_front();
        return answer;
    }
    bool Show(TSLY::Platform::MessageKind kind, const std::string& caption,
              const std::string& text) override {
        // The hook runs before the base class gives its answer, so a test can look at the program
        // while the box counts as open.
        if (whileShown)
            whileShown(text);
        return ScriptedUserMessages::Show(kind, caption, text);
    }
    std::deque<TSLY::Platform::Answer> threeWay;
    // Runs while a box (not a Yes/No/Cancel question) is up, with its text.
    std::function<void(const std::string&)> whileShown;
    // Counts boxes and questions alike; the whole text has to match, not a part of it.
    size_t Count(const std::string& text) const {
        size_t n = 0;
        for (const auto& box : shown)
            n += box.text == text;
        return n;
    }
};

// Touches no file and holds no solution. What the window asks for is counted or listed in the
// public fields, and what it gets back is set there by the test.
class FakeDocument : public TSLY::Presentation::Shell::IShellDocument {
public:
    bool GetStatusDocto() const override { return unsaved; }
    void SetStatusDocto(bool value) override { unsaved = value; }
    bool IsModified() const override { return modified; }
    void SetModifiedFlag(bool value) override { modified = value; }
    std::string GetTitle() const override { return title; }
    void SetTitle(const std::string& value) override { title = value; }
    bool CanSave() const override { return true; }
    // Counts the attempt even when it is told to fail, and leaves both flags as they are, so a
    // change of flags after a save comes from the caller.
    bool Save() override {
        ++saves;
        return saveSucceeds;
    }
    bool IsSaved() const override { return false; }
    void SetPrompt(bool value) override { prompt = value; }
    bool GetPromptStatus() const override { return prompt; }
    bool CanOpen() const override { return true; }
    // Notes the path but loads nothing, and the title stays the same.
    void OpenPath(const std::string& path) override { opened.push_back(path); }
    bool IsPrintPreview() const override { return false; }
    void SetPrintPreview(bool) override {}
    TSLY::Domain::Configurator::CConfiguration* GetConfiguration() const override { return nullptr; }
    TSLY::Domain::Component::IComponent* GetSelectedComponent() const override { return selected; }
    bool IsTemplateSelected() const override { return templateSelected; }
    // The answer is 7 whatever the quantity, so a test can tell the returned number from the one
    // it asked for.
    int CreateComponentsByQty(int quantity) override {
        created.push_back(quantity);
        return 7;
    }
    bool CanCreateComponents() const override { return true; }
    // The newest suite counts as the current one. The list must not be empty here.
    std::string GetConfigurationName() const override { return names.back(); }
    bool CanCreateConfigurations() const override { return true; }
    std::string CreateConfiguration() override {
        // The counter starts at 1 for the "Suite 1" already there, so the first new one is "Suite
        // 2". Deleting does not lower it, so a number is not given out twice.
        names.push_back("Suite " + std::to_string(++suites));
        return names.back();
    }
    int ConfigurationsCounter() const override { return static_cast<int>(names.size()); }
    void DeleteConfiguration(const std::string& name) override {
        // Returns straight after the erase, which makes the iterator invalid. An unknown name
        // changes nothing.
        for (auto it = names.begin(); it != names.end(); ++it)
            if (*it == name) {
                names.erase(it);
                return;
            }
    }
    std::vector<std::string> GetConfigurationNames() const override { return names; }
    bool RenameConfiguration(const std::string& from, const std::string& to) override {
        // Renames in place, so the order of the suites stays; false means the old name was not
        // found.
        for (auto& name : names)
            if (name == from) {
                name = to;
                return true;
            }
        return false;
    }
    void CleanConfiguration() override { ++cleans; }
    bool IsAutoOn() const override { return autoOn; }
    void SetAutoArrange(bool on) override { autoOn = on; }
    const TSLY::Domain::Shopping::CPriceAdjustment& GetAdjustment() const override { return adjustment; }
    void SetAdjustment(const TSLY::Domain::Shopping::CPriceAdjustment& value) override { adjustment = value; }
    int GetPriceFormat() const override { return priceFormat; }
    void SetPriceFormat(int format) override { priceFormat = format; }
    // Resets the title and the two flags. Suites, counters and recorded calls stay, so a test can
    // still read what came before.
    void ResetForNewFile() override {
        title = "Configuration-1";
        unsaved = false;
        modified = false;
    }
    void SetWorkingMode(int mode) override { workingMode = mode; }
    void UpdateAllViews(long hint) override { hints.push_back(hint); }

    bool unsaved = false;
    bool modified = false;
    bool saveSucceeds = true;
    bool prompt = true;
    bool templateSelected = false;
    bool autoOn = true;
    int saves = 0;
    int cleans = 0;
    int suites = 1;
    int priceFormat = 0;
    int workingMode = 0;
    std::string title = "Configuration-1";
    std::vector<std::string> names{"Suite 1"};
    std::vector<std::string> opened;
    std::vector<int> created;
    std::vector<long> hints;
    TSLY::Domain::Component::IComponent* selected = nullptr;
    TSLY::Domain::Shopping::CPriceAdjustment adjustment;
};

// The program started on a copy of the installation, Preferences off unless asked.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }

    // Settings to change before the windows start: (document, key, value).
    struct Setting {
        std::string document, key, value;
    };

    // Gives false when the application or its windows do not start. With realDocument false the
    // window works on a FakeDocument, reachable through the document field.
    bool Start(const std::vector<Setting>& settings = {}, const std::vector<std::string>& files = {},
               bool realDocument = false) {
        app = std::make_unique<CBriselApp>();
        if (!app->InitInstance())
            return false;
        // The settings have to be in place between InitInstance and InitWindows. The test's own
        // come after the default, so passing SHOW_PREFERENCES turns it on again.
        auto* ini = TSLY::Services::INIManager::CIni::GetInstance();
        ini->SetValue("TSLY_ini", "SHOW_PREFERENCES", "false", "V");
        for (const auto& s : settings)
            ini->SetValue(s.document, s.key, s.value, "V");
        if (!realDocument)
            app->SetDocumentFactory([this] {
                // The application takes ownership; the fixture keeps a plain pointer for looking.
                auto fake = std::make_unique<FakeDocument>();
                document = fake.get();
                return fake;
            });
        // Each dialog's object name is noted, scripted or not. Without a script the dialog is
        // rejected, so no test hangs on an open one.
        TSLY::Presentation::Views::Dialogs::SetDialogScript([this](QDialog& dialog) {
            dialogs.push_back(dialog.objectName().toStdString());
            return script ? script(dialog) : QDialog::Rejected;
        });
        return app->InitWindows(files);
    }

    void TearDown() override {
        // The installed script captures the fixture, so it is removed before the fixture goes.
        TSLY::Presentation::Views::Dialogs::SetDialogScript({});
        // A test may have failed before Start or have ended the program itself, so there may be no
        // application.
        if (app)
            app->ExitInstance();
        app.reset();
    }

    // Usable once Start has succeeded.
    TSLY::Presentation::Shell::CMainFrame& Frame() { return *app->GetMainFrame(); }
    // The bundled two-rack sample opened through File > Open, the frame shown at the size the
    // window tests draw at. The chooser must be installed before Start.
    void OpenSample(ScriptedFileChooser& chooser) {
        chooser.paths = {copy.path() + "Samples/TwoRacks.tp3"};
        Frame().GetCommands().UpdateAll();
        ASSERT_TRUE(Frame().GetCommands().Execute(TSLY::Presentation::Commands::ID_FILE_OPEN));
        Frame().showNormal();
        Frame().resize(1280, 800);
    }
    std::string Message(const std::string& key) {
        std::string text;
        CMessageList::GetInstance()->GetMessage(key, text);
        return text;
    }
    std::string Message(const std::string& key, std::vector<std::string> arguments) {
        std::string text;
        CMessageList::GetInstance()->GetMessage(key, arguments, text);
        return text;
    }

    // Declared first and so destroyed last: the files outlast the application that works on them.
    InstallationCopy copy;
    ScriptedShellMessages user;
    std::unique_ptr<CBriselApp> app;
    // Stays null with a real document, and is good only as long as the application keeps the fake.
    FakeDocument* document = nullptr;
    // May be set or replaced between commands, since the installed handler looks it up anew for
    // each dialog.
    std::function<int(QDialog&)> script;
    std::vector<std::string> dialogs;
};

} // namespace TSLY::Test
