/*
 * Exercises the settings store on XML documents in a temporary installation, which a private
 * registry names. A test usually writes an index document listing the others, lets CIni load them
 * when its instance is first made, and then reads, changes and saves values. Destroying the
 * instance writes changed documents back, so a test that checks the disk or wants a fresh load
 * saves or destroys first. Refusals and failed lookups are checked through the log file.
 */
#include "foundation/CIni.h"
#include "foundation/CBriselLog.h"
#include "foundation/Globals.h"
#include "platform/Registry.h"
#include "platform/XercesScope.h"
#include "support/HostileXml.h"
#include "support/ServiceReset.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sys/stat.h>

using TSLY::Services::INIManager::CIni;
using TSLY::Test::ReadFile;
using TSLY::Test::TempDir;
using TSLY::Test::WriteFile;

namespace fs = std::filesystem;

namespace {

// An installation of hand-written settings documents with a private registry naming it.
class IniTest : public ::testing::Test {
protected:
    // The variable has to be set before the registry value is written, or the installation path
    // would not land in the private registry.
    void SetUp() override {
        TSLY::Test::ResetServices();
        fs::create_directories(dir / "registry");
        setenv("TESSALY_REGISTRY_DIR", (dir / "registry").c_str(), 1);
        TSLY::Platform::Registry::WriteString(TSLY::Platform::Hive::Machine, INSTALL_KEY, INSTALL_VALUE,
                                              install());
        CBriselLog::GetInstance()->Open((dir / "test.log").string(), false);
    }
    // The services are reset while the variable is still set, so whatever they do on the way out
    // still meets the private registry.
    void TearDown() override {
        TSLY::Test::ResetServices();
        unsetenv("TESSALY_REGISTRY_DIR");
    }

    std::string install() const { return (dir / "inst").string() + "/"; }
    fs::path settings(const std::string& file) const { return dir / "inst" / "Settings" / "Ini" / file; }
    // Lines end in a bare LF here, while CIni writes CR LF, so a test can tell a rewritten file
    // from one left alone.
    void Document(const std::string& name, const std::string& body) {
        WriteFile(settings(name + ".xml"), "<?xml version=\"1.0\"?>\n<ROOT>\n  <INI_INFO FILE_NAME=\"" +
                                               name + "\" RO=\"false\"/>\n" + body + "</ROOT>\n");
    }
    // Names are listed without their extension. Listing one does not create its file, so a test
    // can list a document that is missing.
    void Index(const std::vector<std::string>& names, const std::string& body = "") {
        std::string list;
        for (const auto& n : names)
            list += "  <IDX_FILE FILE_NAME=\"" + n + "\"/>\n";
        Document("TSLY_ini", list + body);
    }
    std::string LogText() const { return ReadFile(dir / "test.log"); }

    // As a member the scope lasts until after TearDown, so Xerces is still initialised during the
    // reset there. DOM nodes must not be touched once it has terminated.
    TSLY::Platform::XercesScope xerces;
    TempDir dir;
};

TEST_F(IniTest, BundledInstallationCarriesTheStartingSettings) {
    // Made before the first GetInstance, so that the settings come from this copy and not from the
    // fixture's own folder, which holds no documents.
    TSLY::Test::InstallationCopy copy;
    CIni* ini = CIni::GetInstance();
    for (const char* doc : {"TSLY_ini", "solution_ini", "region_ini", "language_ini", "menu_ini", "notes_ini",
                            "database_ini", "rules_ini", "filesystem_ini", "autoconnect_ini"})
        EXPECT_TRUE(ini->IsLoaded(doc)) << doc;
    EXPECT_EQ(ini->GetValue("solution_ini", "CURRENT_SOLUTION", "V"), "General Purpose");
    // Looks for the SOLUTION whose V is "General Purpose", then answers with the V of the
    // SOLUTION_PATH inside it.
    EXPECT_EQ(ini->GetAttribute("solution_ini", "General Purpose", "SOLUTION", "SOLUTION_PATH", "V"),
              "Solutions\\GeneralPurpose\\");
    EXPECT_EQ(ini->GetValue("region_ini", "CURRENT_REGION", "V"), "AM");
    EXPECT_EQ(ini->GetValue("region_ini", "CURRENT_COUNTRY", "V"), "US");
    EXPECT_EQ(ini->GetValue("language_ini", "LANGUAGE_INFO", "V"), "English");
    EXPECT_TRUE(fs::exists(copy.path() + "Messages/English.xml"));
}

TEST_F(IniTest, ChangedDocumentsAreWrittenBackAtExitAndOthersLeftAlone) {
    Index({"solution_ini", "region_ini", "menu_ini"}, "  <APPLICATION_PATH V=\"old\"/>\n");
    Document("solution_ini", "  <CURRENT_SOLUTION V=\"General Purpose\"/>\n");
    Document("region_ini", "  <CURRENT_REGION V=\"AM\"/>\n");
    Document("menu_ini", "  <VPOWER_CONNECTION V=\"true\"/>\n");
    const std::string regionBefore = ReadFile(settings("region_ini.xml"));
    const std::string menuBefore = ReadFile(settings("menu_ini.xml"));

    CIni* ini = CIni::GetInstance();
    // The index is itself a settings document and can be read and changed like the others.
    // SetValue takes the new value before the attribute name, whereas GetValue ends with the
    // attribute name.
    ini->SetValue("TSLY_ini", "APPLICATION_PATH", install(), "V");
    EXPECT_EQ(ini->GetValue("TSLY_ini", "APPLICATION_PATH", "V"), install());
    // Only the named attribute changes: DEFAULT is added and V keeps its value.
    ini->SetValue("solution_ini", "CURRENT_SOLUTION", "Storage", "DEFAULT");
    EXPECT_EQ(ini->GetValue("solution_ini", "CURRENT_SOLUTION", "V"), "General Purpose");
    EXPECT_EQ(ini->GetValue("solution_ini", "CURRENT_SOLUTION", "DEFAULT"), "Storage");
    // A key that no element carries: nothing is created, yet the document counts as changed.
    ini->SetValue("menu_ini", "NO_SUCH_KEY", "x", "V");
    EXPECT_EQ(ini->GetValue("menu_ini", "NO_SUCH_KEY", "V"), "");
    CIni::Destroy();

    // Nothing was set in this document, so its file must be the same byte for byte.
    EXPECT_EQ(ReadFile(settings("region_ini.xml")), regionBefore);
    const std::string menu = ReadFile(settings("menu_ini.xml"));
    EXPECT_NE(menu, menuBefore);
    // The new CR LF shows that the file was rewritten, although its one setting is unchanged.
    EXPECT_NE(menu.find("<VPOWER_CONNECTION V=\"true\"/>\r\n"), std::string::npos) << menu;
    EXPECT_EQ(menu.find("NO_SUCH_KEY"), std::string::npos);
    // DEFAULT now stands before V, though V was in the file first. A text comparison has to follow
    // the order in which attributes are written, not the one in which they were set.
    EXPECT_NE(ReadFile(settings("solution_ini.xml"))
                  .find("\r\n  <CURRENT_SOLUTION DEFAULT=\"Storage\" V=\"General "
                        "Purpose\"/>\r\n"),
              std::string::npos);

    // A new instance loads from disk, so these answers come from the written files and not from
    // memory.
    ini = CIni::GetInstance();
    EXPECT_EQ(ini->GetValue("TSLY_ini", "APPLICATION_PATH", "V"), install());
    EXPECT_EQ(ini->GetValue("solution_ini", "CURRENT_SOLUTION", "DEFAULT"), "Storage");
}

TEST_F(IniTest, SaveWritesOneDocumentAndClearsItsMark) {
    Index({"region_ini"});
    Document("region_ini", "  <CURRENT_REGION V=\"AM\"/>\n");
    CIni* ini = CIni::GetInstance();
    ini->SetValue("region_ini", "CURRENT_REGION", "EU", "V");
    // Save writes at once, without waiting for the instance to be destroyed.
    EXPECT_TRUE(ini->Save("region_ini"));
    EXPECT_NE(ReadFile(settings("region_ini.xml")).find("<CURRENT_REGION V=\"EU\"/>"), std::string::npos);
    // Not marked any more: a later change on disk survives the exit.
    WriteFile(settings("region_ini.xml"), "<ROOT><CURRENT_REGION V=\"edited\"/></ROOT>");
    CIni::Destroy();
    EXPECT_EQ(ReadFile(settings("region_ini.xml")), "<ROOT><CURRENT_REGION V=\"edited\"/></ROOT>");
}

// A setting given any text is written so that the settings file and the registry read back, the
// text as XML carries it.
TEST_F(IniTest, ASettingWithAnyTextReadsBack) {
    Index({"region_ini"});
    Document("region_ini", "  <CURRENT_REGION V=\"AM\"/>\n");
    // The length is given because the NUL would otherwise end the text early: 6 for Europe, 1 for
    // the vertical tab, 1 for \x01, 4 for West, 1 for the NUL, 3 for U+FFFF and 1 for a cut-off
    // UTF-8 lead byte make 17.
    const std::string given("Europe\v\x01West\0\xEF\xBF\xBF\xC3", 17);
    CIni::GetInstance()->SetValue("region_ini", "CURRENT_REGION", given, "V");
    ASSERT_TRUE(CIni::GetInstance()->Save("region_ini"));
    CIni::Destroy();
    // The vertical tab and \x01 together leave one line feed; the NUL, U+FFFF and the lone byte
    // leave nothing. An XML parser turns a raw line break in an attribute into a space, so the
    // line feed survives only if it is written as a character reference.
    EXPECT_EQ(CIni::GetInstance()->GetValue("region_ini", "CURRENT_REGION"), "Europe\nWest");

    using TSLY::Platform::Hive;
    using TSLY::Platform::Registry;
    ASSERT_TRUE(Registry::WriteString(Hive::User, "Software\\Tessaly", "Last", given));
    // A second value under the same key shows that the odd text does not spoil its neighbours.
    ASSERT_TRUE(Registry::WriteString(Hive::User, "Software\\Tessaly", "Next", "kept"));
    std::string read;
    ASSERT_TRUE(Registry::ReadString(Hive::User, "Software\\Tessaly", "Last", read));
    EXPECT_EQ(read, "Europe\nWest");
    ASSERT_TRUE(Registry::ReadString(Hive::User, "Software\\Tessaly", "Next", read));
    EXPECT_EQ(read, "kept");
}

TEST_F(IniTest, FirstElementInDocumentOrderCountsWhateverItsDepth) {
    Index({"database_ini"});
    // The nested K comes first in the text, so it wins over the shallower one. The last K has no V
    // at all.
    Document("database_ini", "  <DB_SETTINGS><K V=\"deep\"/></DB_SETTINGS>\n  <K V=\"shallow\"/>\n  <K/>\n");
    CIni* ini = CIni::GetInstance();
    EXPECT_EQ(ini->GetValue("database_ini", "K", "V"), "deep");
    ini->SetValue("database_ini", "K", "changed", "V");
    // The old entry shows that the list is replaced, not added to; a key that is not found empties
    // it too.
    std::vector<std::string> values{"stale"};
    EXPECT_TRUE(ini->GetValueList("database_ini", values, "K", "V"));
    // An element without the attribute still takes its place in the list, as an empty string.
    EXPECT_EQ(values, (std::vector<std::string>{"changed", "shallow", ""}));
    EXPECT_FALSE(ini->GetValueList("database_ini", values, "MISSING", "V"));
    EXPECT_TRUE(values.empty());

    xercesc::DOMElement* section = ini->GetSectionNode("database_ini", "DB_SETTINGS");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(ini->GetSectionNode("database_ini", "K", section), ini->GetNodes("database_ini", "K")->item(0));
    // A section limits the search to what lies inside it, here one K of the three.
    EXPECT_EQ(ini->GetNodes("database_ini", "K", section)->getLength(), 1u);
    EXPECT_EQ(ini->GetNodes("database_ini", "", section)->getLength(), 1u);
    EXPECT_EQ(ini->GetSectionNode("database_ini", "MISSING"), nullptr);
}

TEST_F(IniTest, KeyedGroupsMatchWithoutCaseAndSkipGroupsWithoutTheChild) {
    Index({"solution_ini"});
    // The first group matches by name but has no SOLUTION_PATH and is passed over. The second
    // matches and holds one, though a level deeper, so it answers. The third is spelled exactly as
    // asked but comes too late.
    Document("solution_ini",
             "  <SOLUTION V=\"general purpose\"/>\n"
             "  <SOLUTION V=\"GENERAL PURPOSE\"><X><SOLUTION_PATH V=\"Solutions\\GP\\\"/></X></SOLUTION>\n"
             "  <SOLUTION V=\"General Purpose\"><SOLUTION_PATH V=\"later\"/></SOLUTION>\n"
             "  <SOLUTION V=\"\xC3\x89ire\"><SOLUTION_PATH V=\"ie\"/></SOLUTION>\n");
    CIni* ini = CIni::GetInstance();
    EXPECT_EQ(ini->GetAttribute("solution_ini", "General Purpose", "SOLUTION", "SOLUTION_PATH", "V"),
              "Solutions\\GP\\");
    // The document has a capital É (C3 89) and the lookup a small é (C3 A9), so ignoring case must
    // reach beyond ASCII.
    EXPECT_EQ(ini->GetAttribute("solution_ini", "\xC3\xA9IRE", "SOLUTION", "SOLUTION_PATH", "V"), "ie");
    EXPECT_EQ(ini->GetAttribute("solution_ini", "Storage", "SOLUTION", "SOLUTION_PATH", "V"), "");
    ini->SetValue("solution_ini", "general PURPOSE", "SOLUTION", "SOLUTION_PATH", "new", "V");
    EXPECT_EQ(ini->GetAttribute("solution_ini", "General Purpose", "SOLUTION", "SOLUTION_PATH", "V"), "new");
    // The write changed the element that the lookup finds; a fourth path here would mean it had
    // added one.
    EXPECT_EQ(ini->GetNodes("solution_ini", "SOLUTION_PATH")->getLength(), 3u);
}

TEST_F(IniTest, MissingAndUnknownDocumentsAnswerNothing) {
    Index({"solution_ini", "region_ini", "../escape", "Settings/x"});
    Document("region_ini", "  <CURRENT_REGION V=\"AM\"/>\n");
    // This is the file that "../escape" would reach from Settings/Ini. It really exists, so an
    // empty answer below shows a refusal and not just a missing file.
    WriteFile(dir / "inst" / "Settings" / "escape.xml", "<R><K V=\"outside\"/></R>");
    CIni* ini = CIni::GetInstance();

    // Listed but missing: registered, failed, every lookup logged.
    EXPECT_FALSE(ini->IsLoaded("solution_ini"));
    EXPECT_EQ(ini->GetValue("solution_ini", "CURRENT_SOLUTION", "V"), "");
    std::vector<std::string> list;
    EXPECT_FALSE(ini->GetValueList("solution_ini", list, "SOLUTION", "V"));
    EXPECT_EQ(ini->GetNodes("solution_ini", "SOLUTION"), nullptr);
    EXPECT_EQ(ini->GetSectionNode("solution_ini", "SOLUTION"), nullptr);
    // Setting a value must not bring the missing document into being; the Save here and the check
    // after Destroy both depend on that.
    ini->SetValue("solution_ini", "CURRENT_SOLUTION", "x", "V");
    EXPECT_FALSE(ini->Save("solution_ini"));
    // Read before "../escape" is asked for, so the refusal found in this text dates from loading
    // the index.
    const std::string log = LogText();
    EXPECT_NE(log.find("Warning: CXmlDOM::GetNode cannot get node = CURRENT_SOLUTION"), std::string::npos);
    EXPECT_NE(log.find("Warning: CXmlDOM::GetNodes cannot get nodes = SOLUTION"), std::string::npos);

    // Document names are exact, and names that would leave the folder are refused.
    EXPECT_EQ(ini->GetValue("Region_ini", "CURRENT_REGION", "V"), "");
    EXPECT_EQ(ini->GetValue("region_ini", "CURRENT_REGION", "V"), "AM");
    EXPECT_FALSE(ini->IsLoaded("../escape"));
    EXPECT_EQ(ini->GetValue("../escape", "K", "V"), "");
    EXPECT_NE(log.find("settings document name [../escape] refused"), std::string::npos);
    EXPECT_FALSE(ini->Save("unknown_ini"));
    EXPECT_FALSE(ini->GetValueList("unknown_ini", list, "K", "V"));
    EXPECT_EQ(ini->GetNodes("unknown_ini", "K"), nullptr);

    CIni::Destroy();
    EXPECT_FALSE(fs::exists(settings("solution_ini.xml")));
}

TEST_F(IniTest, MissingIndexLoadsNothingElse) {
    // The document is on disk, but without an index nothing names it, so it stays unloaded.
    Document("region_ini", "  <CURRENT_REGION V=\"AM\"/>\n");
    CIni* ini = CIni::GetInstance();
    EXPECT_FALSE(ini->IsLoaded("TSLY_ini"));
    EXPECT_EQ(ini->GetValue("region_ini", "CURRENT_REGION", "V"), "");
    ini->SetValue("TSLY_ini", "APPLICATION_PATH", install(), "V");
    EXPECT_EQ(ini->GetValue("TSLY_ini", "APPLICATION_PATH", "V"), "");
    CIni::Destroy();
    EXPECT_FALSE(fs::exists(settings("TSLY_ini.xml")));
}

TEST_F(IniTest, FileNamesThatDifferOnlyInCaseAreFound) {
    Index({"menu_ini"});
    // Written before the rename below, which needs the SETTINGS/ini folder to exist.
    WriteFile(dir / "inst" / "SETTINGS" / "ini" / "MENU_INI.XML", "<R><VRIO_CONNECTION V=\"false\"/></R>");
    fs::rename(settings("TSLY_ini.xml"), dir / "inst" / "SETTINGS" / "ini" / "TSLY_ini.xml");
    // With the first folder gone, only the names in the other case are left to find.
    fs::remove_all(dir / "inst" / "Settings");
    EXPECT_EQ(CIni::GetInstance()->GetValue("menu_ini", "VRIO_CONNECTION", "V"), "false");
}

TEST_F(IniTest, HostileDocumentIsRefusedAndTheOthersLoad) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {TSLY::Test::EntityBombXml(40, "ROOT"), "entity expansions"},
        {"<ROOT>" + TSLY::Test::NestedXml(100000) + "</ROOT>", "elements nested deeper than"},
    };
    for (const auto& [text, reason] : cases) {
        Index({"region_ini", "menu_ini"});
        Document("menu_ini", "  <VPOWER_CONNECTION V=\"true\"/>\n");
        WriteFile(settings("region_ini.xml"), text);
        CIni* ini = CIni::GetInstance();
        EXPECT_FALSE(ini->IsLoaded("region_ini")) << reason;
        EXPECT_EQ(ini->GetValue("menu_ini", "VPOWER_CONNECTION", "V"), "true") << reason;
        // The log grows over both turns, so the reasons must differ, or the first could satisfy
        // the second check.
        EXPECT_NE(LogText().find(reason), std::string::npos) << reason;
        // The next turn has to load its own documents, which takes a new instance.
        CIni::Destroy();
    }
}

// One way of putting the file in place, with the answers expected from IsLoaded and Save.
struct FileCase {
    const char* name;
    // Puts region_ini.xml in place.
    std::function<void(const fs::path& file)> place;
    bool loads;
    bool saves;
    // Text the log must contain; null where the log is not checked.
    const char* logged;
};

TEST_F(IniTest, SettingsFileIsReadAndWrittenOnlyAsARegularFile) {
    const std::string body = "<ROOT>\n  <CURRENT_REGION V=\"AM\"/>\n</ROOT>\n";
    const fs::path target = dir / "elsewhere" / "region.xml";
    const std::vector<FileCase> cases = {
        {"read-only",
         [&](const fs::path& file) {
             WriteFile(file, body);
             // Root can open such a file for writing all the same, so under root the refusal has
             // to come from looking at the permissions.
             fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         true, false, "the file is read-only"},
        {"link",
         [&](const fs::path& file) {
             WriteFile(target, body);
             // These permissions differ from the common 0644, so a save that replaced the target
             // with a newly made file would show.
             fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
             fs::create_symlink(target, file);
         },
         true, true, nullptr},
        {"FIFO", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, false, false,
         "not a regular file"},
    };
    for (const auto& c : cases) {
        // Both folders go, so that no link, FIFO or read-only file from the previous turn is in
        // the way.
        fs::remove_all(dir / "inst");
        fs::remove_all(dir / "elsewhere");
        Index({"region_ini"});
        const fs::path file = settings("region_ini.xml");
        c.place(file);
        // symlink_status describes the link itself, while status follows it. The later checks
        // therefore cover the kind of the entry and the permissions of the target.
        const auto status = fs::symlink_status(file);
        const auto mode = fs::status(file).permissions();

        CIni* ini = CIni::GetInstance(); // a FIFO must not hold this up
        EXPECT_EQ(ini->IsLoaded("region_ini"), c.loads) << c.name;
        ini->SetValue("region_ini", "CURRENT_REGION", "EU", "V");
        EXPECT_EQ(ini->Save("region_ini"), c.saves) << c.name;
        // Save cleared the mark where it succeeded, so this second change gives Destroy something
        // to write.
        ini->SetValue("region_ini", "CURRENT_REGION", "AS", "V");
        CIni::Destroy(); // writes the changed document back once more, or refuses again

        // The file stays what it was, of the same kind and with the same permissions.
        EXPECT_EQ(fs::symlink_status(file).type(), status.type()) << c.name;
        EXPECT_EQ(fs::status(file).permissions(), mode) << c.name;
        // The FIFO is left out, since opening one for reading waits until something opens it for
        // writing.
        if (c.loads) {
            const std::string now = ReadFile(file);
            // The last value is on disk exactly where saving is allowed; for the link it is read
            // through to the target.
            EXPECT_EQ(now.find("V=\"AS\"") != std::string::npos, c.saves) << c.name << "\n" << now;
            if (!c.saves) {
                EXPECT_EQ(now, body) << c.name;
            }
        }
        if (c.logged) {
            EXPECT_NE(LogText().find(c.logged), std::string::npos) << c.name;
        }
        for (const fs::path& folder : {file.parent_path(), target.parent_path()}) {
            // The target's folder exists only in the link case. With an error code a missing
            // folder gives an empty walk instead of an exception.
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(folder, ec))
                EXPECT_EQ(entry.path().extension(), ".xml") << c.name << ": " << entry.path(); // no leftovers
        }
    }
}

} // namespace
