// The main window's Open, Save, Save As and close prompt over the real document when the file
// cannot be read or written: the open work stays as it was and the user learns why.
#include "ShellTestEnv.h"

#include "document/CBriselDoc.h"
#include "document/CCustomer.h"
#include "domain/component/CSuite.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CShoppingArea.h"
#include "platform/FileChooser.h"
#include "presentation/CommandIds.h"
#include "shell/CBriselDocLink.h"
#include "support/ScriptedFileChooser.h"

#include <QPixmap>

#include <sys/stat.h>

#include <deque>
#include <filesystem>

using namespace TSLY::Presentation::Commands;
using TSLY::Test::ShellFixture;

namespace {

// Each test starts with the real document loaded from the sample and an empty list of message
// boxes. Commands run through Run(), the file dialogs are answered from chooser and the questions
// from user, and the tests compare what is left of the solution and what the user was told.
class SolutionFileCommands : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The scripted chooser must be in place before ID_FILE_OPEN runs below, since that command
        // takes its path from it.
        TSLY::Platform::SetFileChooser(&chooser);
        ASSERT_TRUE(Start({}, {}, true));
        link = dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument());
        ASSERT_NE(link, nullptr);
        chooser.paths = {Sample()};
        ASSERT_TRUE(Run(ID_FILE_OPEN));
        ASSERT_EQ(Doc().GetTitle(), Sample());
        // Drops what opening the sample may have shown, so that Told() and the checks on the last
        // box see only what the test itself causes.
        user.shown.clear();
    }
    void TearDown() override {
        ShellFixture::TearDown();
        // The platform holds a bare pointer to a member of this fixture, which is destroyed after
        // TearDown, so the pointer has to be taken back here.
        TSLY::Platform::SetFileChooser(nullptr);
    }
    CBriselDoc& Doc() { return *link->GetDocument(); }
    bool Run(int id) {
        // The commands are brought up to date first, because the tests change the document's flags
        // directly. True means that the command ran, not that it succeeded: the failing saves
        // below return true as well.
        Frame().GetCommands().UpdateAll();
        return Frame().GetCommands().Execute(id);
    }
    std::string Sample() { return copy.path() + "Samples/TwoRacks.tp3"; }
    // What the user would see of the solution: title, customer, workspaces, racks and cart.
    std::string State() {
        // Builds one line of text so that a single comparison covers the whole solution. A
        // workspace reads like "|name: rack(part part ) connections 2" and a cart group like
        // "|group 3", with the number of its components. A lost rack, part, connection or group
        // therefore changes the string, and a failed comparison prints both versions.
        CBriselDoc& doc = Doc();
        std::string text =
            doc.GetTitle() + "|" + doc.GetCustomer().m_strSuiteName + "|" + doc.GetCustomer().m_strProject;
        for (auto* configuration : doc.GetConfigurationList()) {
            text += "|" + configuration->GetName() + ":";
            for (const auto* rack : configuration->GetSuite()->GetChildList()) {
                text += " " + rack->GetGlobalId() + "(";
                for (const auto* part : rack->GetChildList())
                    text += part->GetGlobalId() + " ";
                text += ")";
            }
            text += " connections " + std::to_string(configuration->GetConnectionList().size());
        }
        for (const auto& group : doc.GetShoppingArea()->GetGroupList())
            text += "|" + group->GetName() + " " + std::to_string(group->GetComponentList().size());
        return text;
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = copy.path() + name;
        TSLY::Test::WriteFile(path, text);
        return path;
    }
    // Looks through every box since user.shown was last cleared, not just the last one, because
    // the close prompt leaves both a question and an error there.
    bool Told(const std::string& part) const {
        for (const auto& box : user.shown)
            if (box.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    TSLY::Test::ScriptedFileChooser chooser;
    TSLY::Presentation::Shell::CBriselDocLink* link = nullptr;
};

TEST_F(SolutionFileCommands, DamagedFilesOpenedOverTheSampleLeaveItAsItWas) {
    const std::string sample = State();
    // Makes sure that the sample really has racks in it. Two empty solutions would also compare
    // equal, and the checks below would then prove nothing.
    ASSERT_NE(sample.find("G-VX220"), std::string::npos) << sample;
    std::string newer = TSLY::Test::ReadFile(Sample());
    // VERSION="3.0" is 13 characters long, so exactly that attribute is exchanged and the rest
    // stays a well-formed solution. If the sample lacked it, find would give npos and replace
    // would throw, which fails the test.
    newer.replace(newer.find("VERSION=\"3.0\""), 13, "VERSION=\"9.9\"");
    const std::string files[] = {Write("empty.tp3", ""), Write("notes.tp3", "not a solution at all\n"),
                                 Write("newer.tp3", newer)};
    std::string told;
    // Once without unsaved work, once with it (the user keeps it unsaved: No to the question).
    for (const bool unsaved : {false, true}) {
        // The link keeps two marks for unsaved work. Both are set to the same value here and
        // checked separately after each failed open.
        link->SetStatusDocto(unsaved);
        link->SetModifiedFlag(unsaved);
        for (const std::string& file : files) {
            user.shown.clear();
            // Set again for each file, so that an answer used up or left over in one round does
            // not reach the next.
            user.threeWay = {TSLY::Platform::Answer::No};
            chooser.paths = {file};
            ASSERT_TRUE(Run(ID_FILE_OPEN));
            EXPECT_EQ(State(), sample) << file;
            EXPECT_EQ(link->GetStatusDocto(), unsaved) << file;
            EXPECT_EQ(link->IsModified(), unsaved) << file;
            // Must be an ASSERT: the next line but one takes back() of this list, which is
            // undefined when the list is empty.
            ASSERT_FALSE(user.shown.empty()) << file;
            // With unsaved work the question comes before the error, so the last box is the one
            // that explains the failure. The texts of all six rounds are gathered and searched
            // after the loop.
            told += user.shown.back().text + "\n";
        }
    }
    EXPECT_NE(told.find("empty.tp3 is damaged or is not a Tessaly solution file"), std::string::npos) << told;
    EXPECT_NE(told.find("notes.tp3 is damaged or is not a Tessaly solution file"), std::string::npos);
    EXPECT_NE(told.find("newer.tp3 was written by a version"), std::string::npos);
}

TEST_F(SolutionFileCommands, ASaveThatFailsIsToldInSaveSaveAsAndTheClosePrompt) {
    // All three ways of saving start from unsaved work, and each failure has to leave it marked as
    // unsaved, or a later close would drop it without asking.
    link->SetStatusDocto(true);
    link->SetModifiedFlag(true);
    // Save: the file it came from has become read-only.
    ASSERT_EQ(chmod(Sample().c_str(), 0444), 0);
    const std::string before = TSLY::Test::ReadFile(Sample());
    ASSERT_TRUE(Run(ID_FILE_SAVE));
    EXPECT_TRUE(Told("could not be saved to " + Sample() + ": the file is read-only"));
    // The file on disk is compared too, since a save that failed halfway could have emptied or cut
    // it.
    EXPECT_EQ(TSLY::Test::ReadFile(Sample()), before);
    EXPECT_TRUE(link->GetStatusDocto());

    // Save As: a folder the user picked no longer exists.
    user.shown.clear();
    // The folder "gone" is never created, so the file cannot be written there. The check below
    // stops at the colon because the reason that follows is not fixed by this test.
    const std::string gone = copy.path() + "gone/plan.tp3";
    chooser.paths = {gone};
    ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
    EXPECT_TRUE(Told("could not be saved to " + gone + ": "));
    // The title still names the sample: a failed Save As must not move the document to a path
    // where nothing was written.
    EXPECT_EQ(Doc().GetTitle(), Sample());

    // The close prompt: Yes saves, the save fails, the user is told and the window stays.
    user.shown.clear();
    user.threeWay = {TSLY::Platform::Answer::Yes};
    auto& frame = Frame();
    // Leaves the maximized state so that the fixed size takes effect and the picture taken below
    // has the same dimensions on every screen.
    frame.showNormal();
    frame.resize(1280, 800);
    // QWidget::close() returns false when the window refuses the close event, which is how the
    // window staying open shows here.
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(Told("Save changes to"));
    EXPECT_TRUE(Told("could not be saved to " + Sample() + ": the file is read-only"));
    EXPECT_TRUE(link->GetStatusDocto());
    // Pending paint and layout events are handled first, so the picture shows the window as it is
    // after the refused close.
    QApplication::processEvents();
    const QPixmap picture = frame.grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QStringLiteral(TESSALY_BINARY_DIR) + "/tessaly-failed-save-keeps-window.png"));
    // Makes the sample writable again and clears both marks, so that closing the window afterwards
    // finds no unsaved work to ask about.
    chmod(Sample().c_str(), 0644);
    link->SetStatusDocto(false);
    link->SetModifiedFlag(false);
}

} // namespace
