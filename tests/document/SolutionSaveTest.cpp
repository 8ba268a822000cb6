// Saving never costs the file on disk, and a file of another solution switches the whole
// solution before its components are made.
#include "SolutionTestEnv.h"

#include "database/CDatabase.h"
#include "foundation/CIni.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace TSLY::Test;
using TSLY::Services::INIManager::CIni;

namespace {

// Only the file is made read-only while its folder stays writable. A rename over the file would
// still succeed there, as POSIX asks for rights on the folder alone, so the refusal has to come
// from the state of the target itself.
TEST_F(SolutionTest, AFailedSaveLeavesTheOldFileWholeAndSaysSo) {
    BuildSample();
    const std::string path = (env->copy.dir / "kept.tp3").string();
    WriteFile(path, "the solution saved yesterday");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(Save(path), TSLY::Document::STORAGE_FAILED);
    EXPECT_EQ(ReadFile(path), "the solution saved yesterday");
}

TEST_F(SolutionTest, AFolderThatCannotTakeTheNewCopyLeavesTheOldFileWhole) {
    BuildSample();
    // The reverse of a read-only file: plan.tp3 keeps its write permission and the folder loses
    // its own, so no new entry can be created beside the old file. Writing straight into plan.tp3
    // would still be possible, and the last check would show it.
    const std::filesystem::path locked = env->copy.dir / "locked";
    std::filesystem::create_directories(locked);
    WriteFile(locked / "plan.tp3", "older plan");
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    if (access((locked / "probe").c_str(), W_OK) == 0 || geteuid() == 0) {
        // GTEST_SKIP returns from the test, so the permissions have to be given back here as well;
        // entries of a folder without write permission cannot be deleted.
        chmod(locked.c_str(), 0755);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_EQ(Save((locked / "plan.tp3").string()), TSLY::Document::STORAGE_FAILED);
    EXPECT_EQ(ReadFile(locked / "plan.tp3"), "older plan");
    // The checks above are EXPECT and not ASSERT, so a wrong result still reaches this line and
    // the folder can be emptied again.
    chmod(locked.c_str(), 0755);
}

TEST_F(SolutionTest, TheFileManagerReportsAnUnwritableTargetAsAFailedSave) {
    BuildSample();
    const std::string path = (env->copy.dir / "ro.tp3").string();
    WriteFile(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    CFileManager* files = CFileManager::GetInstance();
    files->SetPrompt(false);
    // The file manager gets a copy of the path, so that path still names the file for the title
    // and the last read, whatever the call does with its argument.
    std::string target = path;
    EXPECT_EQ(files->AskSavePath(target), TSLY::Document::STORAGE_FAILED);
    // Save takes no path on the document, so the title is set to the read-only file first.
    document->SetTitle(path);
    EXPECT_FALSE(document->Save());
    EXPECT_EQ(ReadFile(path), "old");
}

// A file the load would refuse never replaces the one on disk: here the installation writes a
// version its own list of solution files does not name. The user is told why.
TEST_F(SolutionTest, ASaveTheLoadWouldRefuseLeavesTheOldFileWholeAndSaysWhy) {
    BuildSample();
    const std::string path = (env->copy.dir / "kept.tp3").string();
    // This save runs under the version the installation does name, so there is a good file to
    // lose. The version is changed only afterwards, which leaves it as the one thing that can make
    // the second save fail.
    ASSERT_EQ(Save(path), TSLY::Document::STORAGE_DONE);
    const std::string earlier = ReadFile(path);
    CIni::GetInstance()->SetValue("filesystem_ini", "FILE_SYSTEM_VERSION", "9.9");
    // The storage object is held here instead of calling the fixture's Save, which drops its own
    // CTp3 on return and with it the message key and the reason checked below.
    CTp3 storage(document.get());
    EXPECT_EQ(storage.SaveFile(path), TSLY::Document::STORAGE_FAILED);
    EXPECT_EQ(storage.GetFailureMessageKey(), "ERR_MSG_SAVE_NOT_READABLE");
    EXPECT_EQ(storage.GetFailureReason(), "this installation opens no solution file of the version 9.9");
    EXPECT_EQ(ReadFile(path), earlier);

    CFileManager* files = CFileManager::GetInstance();
    files->SetPrompt(false);
    std::string target = path;
    EXPECT_EQ(files->AskSavePath(target), TSLY::Document::STORAGE_FAILED);
    // Two saves were refused by now, the direct one and the one through the file manager, yet a
    // single box is expected: SaveFile only keeps its reason, and telling the user is left to the
    // caller. The ASSERT also guards the index into shown.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(
        boxes.shown[0].text,
        "The solution was not saved to " + path +
            ", as Tessaly would not open the new file again: this installation opens no solution file of "
            "the version 9.9.\r\nThe file that was there is unchanged; your work is still open.");
    EXPECT_EQ(ReadFile(path), earlier);
    // A refused copy must not stay behind either. The iterator looks at the direct entries of the
    // folder and not into its subfolders, so this covers what lies beside kept.tp3.
    for (const auto& entry : std::filesystem::directory_iterator(env->copy.dir / ""))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// The new copy is read back from its file against the grammar the load takes it with: one the
// grammar refuses never replaces the file, which stays byte for byte.
TEST_F(SolutionTest, ACopyItsGrammarRefusesLeavesTheOldFileByteForByte) {
    BuildSample();
    const std::string path = (env->copy.dir / "kept.tp3").string();
    // Saved while the bundled grammar is still in place; the grammar is replaced only after this,
    // so the same document passes once and is refused once.
    ASSERT_EQ(Save(path), TSLY::Document::STORAGE_DONE);
    const std::string earlier = ReadFile(path);
    // A grammar whose root takes no attribute and no child: no solution follows it.
    WriteFile(env->copy.path() + "Settings/Tp3.xsd",
              "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='FILE'>"
              "<xs:complexType/></xs:element></xs:schema>");
    CTp3 storage(document.get());
    EXPECT_EQ(storage.SaveFile(path), TSLY::Document::STORAGE_FAILED);
    EXPECT_EQ(storage.GetFailureMessageKey(), "ERR_MSG_SAVE_NOT_READABLE");
    EXPECT_EQ(storage.GetFailureReason(), "it does not follow its grammar");
    // Compared as a bool, so a mismatch is reported without printing two whole solution files.
    EXPECT_TRUE(ReadFile(path) == earlier);
    for (const auto& entry : std::filesystem::directory_iterator(env->copy.dir / ""))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(SolutionTest, AFileOfAnotherSolutionSwitchesSettingsRulesAndCatalogue) {
    // A second solution on the same catalogue folder, with a rule file of its own.
    const std::string ini = env->copy.path() + "Settings/Ini/";
    std::string solutions = ReadFile(ini + "solution_ini.xml");
    // 15 is the length of the closing tag, which the new text ends with again, so the entry for
    // Edge lands just before it and the solutions already listed stay. If the tag were not found,
    // replace would throw std::out_of_range and the test would fail here.
    solutions.replace(solutions.find("</SOLUTION_INI>"), 15,
                      "<SOLUTION V=\"Edge\" SOLUTION_PATH=\"Solutions\\GeneralPurpose\\\">"
                      "<SOLUTION_PATH V=\"Solutions\\GeneralPurpose\\\"/></SOLUTION></SOLUTION_INI>");
    WriteFile(ini + "solution_ini.xml", solutions);
    std::string rules = ReadFile(ini + "rules_ini.xml");
    // Same insertion with the 12 characters of this closing tag. EdgeChecks.rul is named under
    // Edge alone in the text added here, so finding it later tells the two rule sets apart.
    rules.replace(
        rules.find("</RULES_INI>"), 12,
        "<SOLUTION V=\"Edge\"><RULE_FILE NAME=\"EdgeChecks.rul\" PATH=\"Rules\\\"/></SOLUTION></RULES_INI>");
    WriteFile(ini + "rules_ini.xml", rules);
    WriteFile(env->Demo() + "Rules/EdgeChecks.rul", ReadFile(env->Demo() + "Rules/ValidationRacks.rul"));
    // The settings object goes only after both files are rewritten, so the one made next reads the
    // new entries. The document and the rules are then set up again on top of it.
    CIni::Destroy();
    NewDocument();
    ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));

    BuildSample();
    const std::string path = (env->copy.dir / "edge.tp3").string();
    ASSERT_EQ(Save(path), TSLY::Document::STORAGE_DONE);
    std::string text = ReadFile(path);
    // 31 is the length of the replaced element. Only the solution's name changes; Edge uses the
    // same catalogue path, so the parts in the file can still be found once the switch is done.
    text.replace(text.find("<SOLUTION V=\"General Purpose\"/>"), 31, "<SOLUTION V=\"Edge\"/>");
    WriteFile(path, text);

    NewDocument();
    ASSERT_EQ(Load(path), CTp3::LOAD_DONE);
    EXPECT_EQ(document->GetSolution(), "Edge");
    EXPECT_EQ(CIni::GetInstance()->GetValue("solution_ini", "CURRENT_SOLUTION"), "Edge");
    EXPECT_NE(TSLY::Domain::Rules::CRuleManager::GetInstance()->Lookup("EdgeChecks.rul"), nullptr);
    // The two racks of the sample: the components were made after the switch and are all there,
    // not just the settings.
    EXPECT_EQ(document->GetConfiguration()->GetSuite()->GetChildList().size(), 2u);
}

TEST_F(SolutionTest, AFileOfASolutionThatIsNotInstalledLeavesTheRunningOneInPlace) {
    BuildSample();
    const std::string path = (env->copy.dir / "elsewhere.tp3").string();
    ASSERT_EQ(Save(path), TSLY::Document::STORAGE_DONE);
    std::string text = ReadFile(path);
    text.replace(text.find("<SOLUTION V=\"General Purpose\"/>"), 31, "<SOLUTION V=\"Nowhere\"/>");
    // The country is changed along with the solution, so a load that took over the region before
    // it found the solution missing would leave CA behind and fail the check below.
    text.replace(text.find("<COUNTRY V=\"US\"/>"), 17, "<COUNTRY V=\"CA\"/>");
    WriteFile(path, text);
    NewDocument();
    EXPECT_EQ(Load(path), CTp3::LOAD_NO_DATA);
    EXPECT_EQ(CIni::GetInstance()->GetValue("solution_ini", "CURRENT_SOLUTION"), "General Purpose");
    EXPECT_EQ(CIni::GetInstance()->GetValue("region_ini", "CURRENT_COUNTRY"), "US");
    // The rack's template can still be found, so the refused load did not unload the catalogue of
    // the running solution.
    EXPECT_NE(TSLY::Services::Database::CDatabase::GetInstance()->GetTemplate("G-VR42"), nullptr);
}

} // namespace
