/*
 * Checks how CNoteList gathers note texts for a language from the XML files that "notes_ini"
 * names, and how it answers lookups by key. Most tests build a small installation in a temporary
 * folder, write the ini and notes files, call LoadNotes and then query the result. The last test
 * runs the same path on a copy of the bundled installation and compares it with the names used in
 * the catalogue. The note list, the ini manager and the application path are shared by the whole
 * process, so they are reset around each test, and the files must be in place before LoadNotes.
 */
#include "database/CNoteList.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CXmlDOM.h"
#include "foundation/Globals.h"
#include "platform/AppInfo.h"
#include "platform/Registry.h"
#include "platform/XercesScope.h"
#include "support/ServiceReset.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

using TSLY::Services::Database::CNoteList;
using TSLY::Services::INIManager::CIni;
using TSLY::Test::ReadFile;
using TSLY::Test::TempDir;
using TSLY::Test::WriteFile;

namespace fs = std::filesystem;

namespace {

// An installation with a hand-written "notes_ini" and notes files, named by a private registry.
class NoteListTest : public ::testing::Test {
protected:
    // The order matters: services left from an earlier test go first, and the environment variable
    // is set before the registry write so that the install key lands in the private folder.
    void SetUp() override {
        Reset();
        fs::create_directories(dir / "registry");
        setenv("TESSALY_REGISTRY_DIR", (dir / "registry").c_str(), 1);
        TSLY::Platform::Registry::WriteString(TSLY::Platform::Hive::Machine, INSTALL_KEY, INSTALL_VALUE,
                                              install());
        TSLY::Platform::SetAppPath(install());
        CBriselLog::GetInstance()->Open((dir / "test.log").string(), false);
        // Registers "notes_ini" in the index of ini files. The file itself is written later by
        // each test through NotesIni.
        WriteFile(dir / "inst" / "Settings" / "Ini" / "TSLY_ini.xml",
                  "<TSLY_INI><INI_INFO FILE_NAME=\"TSLY_ini\" RO=\"false\"/>"
                  "<IDX_FILE FILE_NAME=\"notes_ini\"/></TSLY_INI>");
    }
    // The application path and the environment variable outlive the fixture, so they are cleared
    // here; otherwise a later test would look into a deleted folder.
    void TearDown() override {
        Reset();
        TSLY::Platform::SetAppPath("");
        unsetenv("TESSALY_REGISTRY_DIR");
    }
    static void Reset() { TSLY::Test::ResetServices(); }

    std::string install() const { return (dir / "inst").string() + "/"; }
    void NotesIni(const std::string& languages) {
        WriteFile(
            dir / "inst" / "Settings" / "Ini" / "notes_ini.xml",
            "<?xml version=\"1.0\"?>\n<NOTES_INI>\n  <INI_INFO FILE_NAME=\"notes_ini\" RO=\"false\"/>\n" +
                languages + "</NOTES_INI>\n");
    }
    // The notes go into the file unchecked, so a test can also pass broken XML on purpose.
    void NotesFile(const std::string& rel, const std::string& notes) {
        WriteFile(dir / "inst" / rel, "<?xml version=\"1.0\"?>\n<NOTES>\n" + notes + "</NOTES>\n");
    }
    // Starts from "stale" so that a lookup that leaves the text untouched shows up. The found flag
    // is dropped; use Has to tell whether a note exists.
    static std::string Note(const std::string& name) {
        std::string text = "stale";
        CNoteList::GetInstance()->GetNote(name, text);
        return text;
    }
    static bool Has(const std::string& name) {
        std::string text;
        return CNoteList::GetInstance()->GetNote(name, text);
    }

    // Xerces must be initialised before any parsing. As a member it is ready before SetUp runs and
    // lasts until after TearDown.
    TSLY::Platform::XercesScope xerces;
    TempDir dir;
};

TEST_F(NoteListTest, ReadsEveryFileOfTheLanguageInOrder) {
    // The entries with an empty NAME or no PATH must not stop the reading. The element name does
    // not matter, since More.xml is read through ANY, and backslashes in PATH lead to folders on
    // disk.
    NotesIni("  <NOTES_FILES_INFO>\n"
             "    <LANGUAGE V=\"English\">\n"
             "      <FILE PATH=\"Notes\\\" NAME=\"Base.xml\"/>\n"
             "      <FILE PATH=\"Notes\\\" NAME=\"\"/>\n"
             "      <FILE NAME=\"Base.xml\"/>\n"
             "      <ANY PATH=\"Notes\\Extra\\\" NAME=\"More.xml\"/>\n"
             "    </LANGUAGE>\n"
             "  </NOTES_FILES_INFO>\n");
    NotesFile("Notes/Base.xml", "  <NOTE KEY=\"NTS_PRC_DATE\">Prices valid as of</NOTE>\n"
                                "  <NOTE KEY=\"TWO_LINES\">First line~\\r\\n\\~second line~\\r\\n\\~</NOTE>\n"
                                "  <NOTE KEY=\"TWICE\">first</NOTE>\n"
                                "  <NOTE KEY=\"TWICE\">second</NOTE>\n"
                                "  <NOTE>no key</NOTE>\n"
                                "  <note KEY=\"LOWER\">ignored</note>\n"
                                "  <GROUP><NOTE KEY=\"NESTED\">ignored</NOTE></GROUP>\n"
                                "  <NOTE KEY=\"REPLACED\">from the first file</NOTE>\n");
    NotesFile("Notes/Extra/More.xml", "  <NOTE KEY=\"REPLACED\">from the second file</NOTE>\n");

    CNoteList::GetInstance()->LoadNotes("English");

    EXPECT_EQ(Note("NTS_PRC_DATE"), "Prices valid as of");
    // The file holds the characters ~\r\n\~ literally, and each such mark comes back as one real
    // carriage return and line feed.
    EXPECT_EQ(Note("TWO_LINES"), "First line\r\nsecond line\r\n");
    // The last value read wins, both within one file (TWICE) and across files (REPLACED).
    EXPECT_EQ(Note("TWICE"), "second");
    // A NOTE without a KEY is kept under the empty name.
    EXPECT_EQ(Note(""), "no key");
    EXPECT_EQ(Note("REPLACED"), "from the second file");
    // Only NOTE elements directly below the root count, and their name is case-sensitive.
    EXPECT_FALSE(Has("LOWER"));
    EXPECT_FALSE(Has("NESTED"));

    std::string text = "stale";
    // A failed lookup also empties the caller's string, so an old text cannot pass for a result.
    EXPECT_FALSE(CNoteList::GetInstance()->GetNote("MISSING", text));
    EXPECT_EQ(text, "");
}

TEST_F(NoteListTest, TakesOnlyTheFirstLanguageElementOfThatExactName) {
    // The V value decides, with its letter case, and not the element name: "english" is passed
    // over, the LANG element matches, and the LANGUAGE element in the second section is no longer
    // considered.
    NotesIni("  <NOTES_FILES_INFO>\n"
             "    <LANGUAGE V=\"english\"><FILE PATH=\"Notes\\\" NAME=\"Lower.xml\"/></LANGUAGE>\n"
             "    <LANG V=\"English\"><FILE PATH=\"Notes\\\" NAME=\"First.xml\"/></LANG>\n"
             "  </NOTES_FILES_INFO>\n"
             "  <NOTES_FILES_INFO>\n"
             "    <LANGUAGE V=\"English\"><FILE PATH=\"Notes\\\" NAME=\"Second.xml\"/></LANGUAGE>\n"
             "  </NOTES_FILES_INFO>\n");
    NotesFile("Notes/Lower.xml", "<NOTE KEY=\"LOWER\">read</NOTE>");
    NotesFile("Notes/First.xml", "<NOTE KEY=\"FIRST\">read</NOTE>");
    NotesFile("Notes/Second.xml", "<NOTE KEY=\"SECOND\">read</NOTE>");

    CNoteList::GetInstance()->LoadNotes("English");

    EXPECT_TRUE(Has("FIRST"));
    EXPECT_FALSE(Has("SECOND"));
    EXPECT_FALSE(Has("LOWER"));
}

TEST_F(NoteListTest, ANewLanguageReplacesNotesButKeepsTheOthers) {
    NotesIni("  <NOTES_FILES_INFO>\n"
             "    <LANGUAGE V=\"English\"><FILE PATH=\"Notes\\\" NAME=\"English.xml\"/></LANGUAGE>\n"
             "    <LANGUAGE V=\"German\"><FILE PATH=\"Notes\\\" NAME=\"German.xml\"/></LANGUAGE>\n"
             "    <LANGUAGE V=\"Empty\"/>\n"
             "  </NOTES_FILES_INFO>\n");
    NotesFile("Notes/English.xml", "<NOTE KEY=\"A\">only English</NOTE><NOTE KEY=\"B\">English</NOTE>");
    NotesFile("Notes/German.xml", "<NOTE KEY=\"B\">Deutsch</NOTE>");

    CNoteList* notes = CNoteList::GetInstance();
    // English sets A and B, then German overwrites B and leaves A alone. "Empty" lists no files
    // and "Unknown" has no element, so neither changes anything.
    notes->LoadNotes("English");
    notes->LoadNotes("German");
    notes->LoadNotes("Empty");
    notes->LoadNotes("Unknown");

    EXPECT_EQ(Note("A"), "only English");
    EXPECT_EQ(Note("B"), "Deutsch");

    // Destroy drops the notes, and Has then works on a newly made, empty list. The notes pointer
    // must not be used from here on.
    CNoteList::Destroy();
    EXPECT_FALSE(Has("A"));
}

TEST_F(NoteListTest, AFileThatCannotBeReadContributesNothing) {
    // The three failing files come before the good one, so the test also shows that a failure does
    // not end the reading.
    NotesIni("  <NOTES_FILES_INFO>\n"
             "    <LANGUAGE V=\"English\">\n"
             "      <FILE PATH=\"Notes\\\" NAME=\"Missing.xml\"/>\n"
             "      <FILE PATH=\"Notes\\\" NAME=\"Broken.xml\"/>\n"
             "      <FILE PATH=\"Notes\\\" NAME=\"Invalid.xml\"/>\n"
             "      <FILE PATH=\"notes\\\" NAME=\"good.XML\"/>\n"
             "    </LANGUAGE>\n"
             "  </NOTES_FILES_INFO>\n");
    // The first note is complete, but the unclosed second one makes the document malformed.
    // Nothing is taken from such a file, not even the notes before the error.
    NotesFile("Notes/Broken.xml", "<NOTE KEY=\"BROKEN\">read before the error</NOTE><NOTE>");
    // The schema has to lie beside Invalid.xml, which names it by a relative location. That file
    // is well formed, so only validation against the schema can reject it.
    WriteFile(dir / "inst" / "Notes" / "Notes.xsd",
              ReadFile(fs::path(TSLY::Test::SourceDir()) / "installation" / "Notes" / "Notes.xsd"));
    WriteFile(dir / "inst" / "Notes" / "Invalid.xml",
              "<NOTES xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xsi:noNamespaceSchemaLocation=\"Notes.xsd\"><NOTE KEY=\"INVALID\">x</NOTE><OTHER/></NOTES>");
    NotesFile("Notes/Good.xml", "<NOTE KEY=\"GOOD\">read</NOTE>");

    CNoteList::GetInstance()->LoadNotes("English");

    EXPECT_FALSE(Has("BROKEN"));
    EXPECT_FALSE(Has("INVALID"));
    EXPECT_EQ(Note("GOOD"), "read"); // names differing in case still find the file
}

TEST_F(NoteListTest, ReadsNoFileOutsideTheInstallation) {
    NotesIni("  <NOTES_FILES_INFO>\n"
             "    <LANGUAGE V=\"English\">\n"
             "      <FILE PATH=\"..\\\" NAME=\"Outside.xml\"/>\n"
             "      <FILE PATH=\"Notes\\..\\..\\\" NAME=\"Outside.xml\"/>\n"
             "      <FILE PATH=\"" +
             dir.str() +
             "/\" NAME=\"Outside.xml\"/>\n"
             "      <FILE PATH=\"Notes\\\" NAME=\"..\\..\\Outside.xml\"/>\n"
             "      <FILE PATH=\"Notes\\\" NAME=\"Inside.xml\"/>\n"
             "    </LANGUAGE>\n"
             "  </NOTES_FILES_INFO>\n");
    WriteFile(dir / "Outside.xml", "<NOTES><NOTE KEY=\"OUTSIDE\">read</NOTE></NOTES>");
    NotesFile("Notes/Inside.xml", "<NOTE KEY=\"INSIDE\">read</NOTE>");

    CNoteList::GetInstance()->LoadNotes("English");

    EXPECT_FALSE(Has("OUTSIDE"));
    EXPECT_TRUE(Has("INSIDE"));
    // The log line shows that an entry was refused, not merely not found.
    EXPECT_NE(ReadFile(dir / "test.log").find("CNoteList::LoadLanguageFiles refused"), std::string::npos);
}

// Every note name that the bundled catalogue refers to must be in the bundled notes.
TEST(BundledNotes, HoldTheNotesTheCatalogueNames) {
    TSLY::Platform::XercesScope xerces;
    TSLY::Test::InstallationCopy copy;
    // Both singletons are dropped before the path changes, so that the instances created below
    // start out with the copied installation.
    CNoteList::Destroy();
    CIni::Destroy();
    TSLY::Platform::SetAppPath(copy.path());
    CIni* ini = CIni::GetInstance();
    CNoteList* notes = CNoteList::GetInstance();
    notes->LoadNotes(ini->GetValue("language_ini", "LANGUAGE_INFO", "V"));

    std::string text;
    ASSERT_TRUE(notes->GetNote("NTS_PRC_DATE", text));
    EXPECT_EQ(text, "Prices valid as of");
    EXPECT_TRUE(notes->GetNote("NTS_PRC_STARTING", text));

    std::unique_ptr<TSLY::Services::XMLManager::IXmlDOM> dom(TSLY::Services::XMLManager::CXmlDOM::Create());
    dom->SetInstallationFolder(copy.path());
    dom->Load(copy.path() + "Solutions/GeneralPurpose/Database/common/TechnicalInformation.xml", "TABLE",
              true);
    ASSERT_FALSE(dom->HasError());
    std::set<std::string> names;
    // Names come from two places, the text of tid elements and the desc attributes of link and
    // dataItm. The set merges repeated names, and the loop conditions cover a null node list.
    xercesc::DOMNodeList* tids = dom->GetNodes("tid");
    for (XMLSize_t i = 0; tids && i < tids->getLength(); ++i)
        names.insert(dom->GetText(tids->item(i)));
    for (const char* element : {"link", "dataItm"}) {
        xercesc::DOMNodeList* list = dom->GetNodes(element);
        for (XMLSize_t i = 0; list && i < list->getLength(); ++i) {
            auto* e = static_cast<xercesc::DOMElement*>(list->item(i));
            if (dom->HasAttribute(e, "desc"))
                names.insert(dom->GetAttribute(e, "desc"));
        }
    }
    // Without this check, a catalogue that yielded no names would pass, because the loop below
    // would have nothing to test.
    EXPECT_GT(names.size(), 10u);
    // A note must exist and have text. GetNote stands first in the condition because it fills the
    // text that is tested after it.
    for (const auto& name : names)
        EXPECT_TRUE(notes->GetNote(name, text) && !text.empty()) << name;

    // There is no fixture here to clean up, so the shared services and the path are reset by hand
    // before the copy goes away.
    CNoteList::Destroy();
    CIni::Destroy();
    TSLY::Platform::SetAppPath("");
}

} // namespace
