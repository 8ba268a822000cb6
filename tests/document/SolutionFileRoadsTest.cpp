// Solution files through the document's own File commands: a file that is no solution file,
// a load that deletes what it has read, the auto-connect flags, a language the installation
// lacks, and saves that cannot be written.
#include "SolutionTestEnv.h"

#include "document/CDocumentCommands.h"
#include "foundation/CIni.h"
#include "foundation/NumberText.h"
#include "platform/DocumentLimits.h"
#include "platform/FileChooser.h"
#include "platform/GuardedDOMParser.h"
#include "pricing/CPriceList.h"
#include "pricing/CSecurityCtr.h"
#include "support/HostileXml.h"
#include "support/ScriptedFileChooser.h"

#include <sys/stat.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

using namespace TSLY::Test;
using TSLY::Document::CDocumentCommands;
using TSLY::Services::INIManager::CIni;

namespace {

std::string Sample() {
    return SourceDir() + "/installation/Samples/TwoRacks.tp3";
}

class SolutionFileRoads : public SolutionTest {
protected:
    // The file opened as the program opens a path the user picked, named or dropped.
    void Open(const std::string& path) { CDocumentCommands(*document, nullptr).OpenPath(path); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (env->copy.dir / name).string();
        WriteFile(path, text);
        return path;
    }
    std::string Log() const { return ReadFile(env->copy.dir / "test.log"); }
    std::string LastBox() const { return boxes.shown.empty() ? std::string() : boxes.shown.back().text; }

    TSLY::Test::ScriptedFileChooser chooser;
};

// Every element of the ten auto-connect flags, each time it occurs, set to the value.
std::string WithEveryFlag(std::string text, const std::string& value) {
    for (const char* element :
         {"DO_POWER", "INCLUDE_CARDS", "DO_CONSOLE", "DO_RIO", "USE_EXISTING_POWER", "ADD_RACK_PDU",
          "ADD_FE_PDU", "ADD_UPS", "REDUNDANCY", "USE_EXISTING_CONSOLE"})
        text = std::regex_replace(text, std::regex("<" + std::string(element) + " V=\"[^\"]*\"/>"),
                                  "<" + std::string(element) + " V=\"" + value + "\"/>");
    return text;
}

TEST_F(SolutionFileRoads, AServerItsRackRefusesTakesItsOptionOutOfEveryListOfTheLoad) {
    // The server's memory option is read before the rack refuses the server; a connection then
    // starts at the option, and the selection names the server.
    Open(TestDataDir() + "/solutions/refused-server-option-connection.tp3");
    auto* pool = TSLY::Domain::Component::CComponentPool::GetInstance();
    TSLY::Domain::Component::ComponentList all;
    pool->GetAllComponents(all);
    for (const IComponent* component : all) {
        EXPECT_NE(component->GetGlobalId(), "G-MEM-16G") << "the option went with its server";
        EXPECT_NE(component->GetGlobalId(), "G-VX220") << "the refused server is deleted";
    }
    // Every connection of the file had an end on the refused server or its option.
    EXPECT_TRUE(document->GetConfiguration()->GetConnectionList().empty());
    EXPECT_NE(LastBox().find("join components that could not be restored"), std::string::npos) << LastBox();
    EXPECT_NE(Log().find("CTp3::AddComponent. Couldn't add"), std::string::npos);
    // What the file could place is there and can be saved.
    const auto& racks = document->GetConfiguration()->GetSuite()->GetChildList();
    ASSERT_EQ(racks.size(), 2u);
    EXPECT_EQ(racks[0]->GetChildList().size(), 1u);
    EXPECT_EQ(racks[1]->GetChildList().size(), 2u);
    EXPECT_EQ(Save((env->copy.dir / "after.tp3").string()), TSLY::Document::STORAGE_DONE);
}

TEST_F(SolutionFileRoads, ASolutionFileReplacesTheWorkItIsOpenedOver) {
    Open(Sample());
    const std::string once = Dump();
    ASSERT_GT(document->GetConfiguration()->GetSuite()->GetChildList().size(), 0u);
    Open(Sample());
    EXPECT_EQ(Dump(), once);
    EXPECT_EQ(document->GetTitle(), Sample());
}

struct NotASolutionCase {
    const char* name;
    std::string text;
    std::string why; // in the log and the box
};

TEST_F(SolutionFileRoads, AFileThatIsNoSolutionFileIsToldAsSuchWithTheReasonLogged) {
    Open(Sample());
    const std::string work = Dump();
    const NotASolutionCase cases[] = {
        {"empty", "", "the file is empty"},
        {"blank", "  \r\n", "the file is empty"},
        {"text", "Shopping list: 2 racks, 4 servers\n", "not well-formed XML"},
        {"binary", "\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", "not well-formed XML"},
        {"other XML", "<?xml version=\"1.0\"?><MESSAGES VERSION=\"3.0\"/>",
         "root element is <MESSAGES>, not <FILE>"},
        {"cut short", "<?xml version=\"1.0\"?>\r\n<FILE SIZE=\"3\" VERS", "not well-formed XML"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"X-NONE\"?><FILE SIZE=\"0\" VERSION=\"3.0\"/>",
         "it is written in the encoding \"X-NONE\", which Tessaly cannot read"},
        // No encoding name at all: the parse refuses the declaration, the converters are not asked.
        {"encoding no name",
         "<?xml version=\"1.0\" encoding=\"\xFF\xFFUTF-8\"?><FILE SIZE=\"0\" VERSION=\"3.0\"/>",
         "not well-formed XML"},
        // Well-formed, and deep in a section its grammar leaves open, but deeper than the reader
        // goes: its limit is the reason, not the text.
        {"nested too deep",
         "<?xml version=\"1.0\"?>\n<FILE SIZE=\"1\" VERSION=\"3.0\"><SOLUTION_INFO>" + NestedXml(5000) +
             "</SOLUTION_INFO></FILE>",
         "elements nested deeper than " + std::to_string(TSLY::Platform::XML_NESTING_LIMIT) + " levels"},
    };
    for (const auto& c : cases) {
        boxes.shown.clear();
        const std::string path = Write("damaged.tp3", c.text);
        Open(path);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
        EXPECT_NE(LastBox().find("is damaged or is not a Tessaly solution file: "), std::string::npos)
            << c.name << ": " << LastBox();
        EXPECT_NE(LastBox().find(c.why + ". Nothing was opened."), std::string::npos)
            << c.name << ": " << LastBox();
        EXPECT_NE(LastBox().find(path), std::string::npos) << c.name;
        EXPECT_NE(Log().find(path + " is not a solution file: "), std::string::npos) << c.name;
        EXPECT_NE(Log().find(c.why), std::string::npos) << c.name;
        EXPECT_EQ(Dump(), work) << c.name;
        EXPECT_EQ(document->GetTitle(), Sample()) << c.name;
    }
    // A solution file of a version this program does not read is still told as such.
    boxes.shown.clear();
    std::string newer = ReadFile(Sample());
    newer.replace(newer.find("VERSION=\"3.0\""), 13, "VERSION=\"9.9\"");
    Open(Write("newer.tp3", newer));
    EXPECT_NE(LastBox().find("was written by a version"), std::string::npos) << LastBox();
    EXPECT_EQ(Dump(), work);
}

// A file too large to be read in bounded memory, or holding a text too long or an element of too
// many attributes to be parsed in it, is refused with the reason before it is parsed (the first
// before it is read at all); the work that was open stays.
TEST_F(SolutionFileRoads, AFileBeyondTheReadersBoundsIsRefusedWithTheReasonAndTheWorkStays) {
    using TSLY::Platform::MAX_DOCUMENT_BYTES;
    using TSLY::Platform::MAX_TEXT_BYTES;
    Open(Sample());
    const std::string work = Dump();
    // The sample with a comment one byte longer than a text may be.
    const std::string longText = (env->copy.dir / "long-comment.tp3").string();
    ASSERT_EQ(std::system(("python3 " + TestDataDir() + "/solutions/make-big-attribute.py " + Sample() + " " +
                           std::to_string(MAX_TEXT_BYTES + 1) + " " + longText)
                              .c_str()),
              0);
    // The sample with a comment past the file bound, as a hole: nothing of it is on disk.
    const std::string huge = (env->copy.dir / "huge-comment.tp3").string();
    const std::string sample = ReadFile(Sample());
    const std::size_t comment = sample.find("<COMMENTS V=\"") + 13;
    WriteFile(huge, sample.substr(0, comment));
    std::filesystem::resize_file(huge, comment + MAX_DOCUMENT_BYTES);
    std::ofstream(huge, std::ios::app) << sample.substr(sample.find('"', comment));
    // The sample whose comment carries some 1.7 million empty attributes in 16 MB.
    const std::string attributes = (env->copy.dir / "many-attributes.tp3").string();
    ASSERT_EQ(std::system(("python3 " + TestDataDir() + "/solutions/make-many-attributes.py " + Sample() +
                           " " + attributes)
                              .c_str()),
              0);
    // The same bounds whatever the encoding: a UTF-16 comment past the text bound whose every other
    // byte is "<", and a UTF-16 element of 2,466 attributes.
    const std::string wideText = (env->copy.dir / "wide-comment.tp3").string();
    ASSERT_EQ(std::system(("python3 " + TestDataDir() + "/solutions/make-utf16-big-value.py " + Sample() +
                           " " + wideText + " " + std::to_string(2 * MAX_TEXT_BYTES / (1 << 20) + 1))
                              .c_str()),
              0);
    const std::string wideAttributes = TestDataDir() + "/solutions/utf16-2466-attributes.tp3";
    struct Case {
        std::string path;
        const char* why;
    };
    for (const Case& c :
         {Case{longText, "it holds a text longer than 16 MB"}, Case{huge, "the file is larger than 256 MB"},
          Case{attributes, "it holds an element with more than 1000 attributes"},
          Case{wideText, "it holds a text longer than 16 MB"},
          Case{wideAttributes, "it holds an element with more than 1000 attributes"}}) {
        boxes.shown.clear();
        Open(c.path);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.why;
        EXPECT_NE(LastBox().find(c.path + " is damaged or is not a Tessaly solution file: " + c.why),
                  std::string::npos)
            << LastBox();
        EXPECT_NE(Log().find(c.path + " is not a solution file: " + c.why), std::string::npos);
        EXPECT_EQ(Dump(), work) << c.why;
        EXPECT_EQ(document->GetTitle(), Sample()) << c.why;
    }
}

// Documents of countless small pieces, each read once: beside the root, where the grammar takes
// none, its first error ends the read; in a section the grammar leaves open, the first piece past
// a budget of the file's size. Each is told once with its reason, the log gains a few lines, and
// the work that was open stays.
TEST_F(SolutionFileRoads, AFileOfCountlessSmallPiecesIsToldWithItsReasonAfterOneShortRead) {
    Open(Sample());
    const std::string work = Dump();
    const std::string floods = (env->copy.dir / "floods").string();
    ASSERT_EQ(std::system(("python3 " + TestDataDir() + "/solutions/make-floods.py " + Sample() + " " +
                           TestDataDir() + "/clipboard/payload-one-rack.xml " + floods + " 1")
                              .c_str()),
              0);
    const std::string sample = ReadFile(Sample());
    const std::size_t open = sample.find('>', sample.find("<SOLUTION_INFO")) + 1;
    auto inSection = [&](const char* name, auto make) {
        std::string pieces;
        for (std::size_t n = 0; pieces.size() < (std::size_t{1} << 20); ++n)
            pieces += make(n);
        return Write(name, sample.substr(0, open) + pieces + sample.substr(open));
    };
    const std::string grammar = "could not be read; no data was recovered";
    const std::string budget = "is damaged or is not a Tessaly solution file: it holds more than ";
    struct Case {
        std::string path;
        std::string why;
    };
    const Case cases[] = {
        {floods + "/tiny-elements.tp3", grammar},
        {floods + "/distinct-attribute-names.tp3", grammar},
        {floods + "/distinct-element-names.tp3", grammar},
        {inSection("open-tiny.tp3", [](std::size_t) { return "<a/>"; }), budget + "{} elements for a file"},
        {inSection("open-names.tp3", [](std::size_t n) { return "<n" + std::to_string(n) + "/>"; }),
         budget + "{} element names for a file"},
        {inSection("open-attributes.tp3",
                   [](std::size_t n) { return "<q a" + std::to_string(n) + "=\"\"/>"; }),
         budget + "1,000 attribute names on one kind of element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        boxes.shown.clear();
        const std::size_t logged = Log().size();
        Open(c.path);
        ASSERT_EQ(boxes.shown.size(), 1u);
        const std::string box =
            std::regex_replace(LastBox(), std::regex("[0-9,]+ (elements|element names)"), "{} $1");
        EXPECT_NE(box.find(c.why), std::string::npos) << LastBox();
        EXPECT_LE(Log().size() - logged, 4096u) << Log().substr(logged, 2000);
        EXPECT_EQ(Dump(), work);
        EXPECT_EQ(document->GetTitle(), Sample());
    }
}

// A solution in UTF-8 or in a single-byte encoding opens with its texts as they were written.
TEST_F(SolutionFileRoads, ASolutionInUtf8OrInASingleByteEncodingOpens) {
    const std::string name = "Zo\xC3\xAB M\xC3\xBCller \xE2\x82\xAC";
    const std::string text = std::regex_replace(ReadFile(Sample()), std::regex("<PREPARED_BY V=\"\""),
                                                "<PREPARED_BY V=\"" + name + "\"");
    struct Case {
        const char* encoding;
        std::string content;
    };
    std::string latin1 =
        std::regex_replace(text, std::regex("encoding=\"UTF-8\""), "encoding=\"ISO-8859-1\"");
    latin1.replace(latin1.find(name), name.size(), "Zo\xEB M\xFCller &#x20AC;");
    std::string windows =
        std::regex_replace(text, std::regex("encoding=\"UTF-8\""), "encoding=\"windows-1252\"");
    windows.replace(windows.find(name), name.size(), "Zo\xEB M\xFCller \x80");
    // The encodings whose bytes are no ASCII: the header is read as their characters.
    std::string ascii = latin1;
    ascii.replace(ascii.find("Zo\xEB M\xFCller"), 10, "Zo&#xEB; M&#xFC;ller");
    const Case wide[] = {{"UTF-16", text}, {"ISO-10646-UCS-4", text}, {"IBM037", ascii}};
    std::vector<Case> all = {Case{"UTF-8", text}, Case{"ISO-8859-1", latin1}, Case{"windows-1252", windows}};
    for (const Case& c : wide) {
        const std::string declared = std::regex_replace(c.content, std::regex("encoding=\"[^\"]*\""),
                                                        "encoding=\"" + std::string(c.encoding) + "\"");
        const std::string from = c.content == text ? "UTF-8" : "ISO-8859-1";
        const std::string encoded = Recode(
            declared, from.c_str(), c.encoding == std::string("ISO-10646-UCS-4") ? "UCS-4" : c.encoding);
        ASSERT_FALSE(encoded.empty()) << c.encoding;
        all.push_back({c.encoding, encoded});
    }
    for (const Case& c : all) {
        SCOPED_TRACE(c.encoding);
        boxes.shown.clear();
        Open(Write(std::string(c.encoding) + ".tp3", c.content));
        EXPECT_TRUE(boxes.shown.empty()) << LastBox();
        EXPECT_EQ(document->GetCustomer().Field(3), name);
        EXPECT_EQ(document->GetCustomer().Field(8), "Two racks\r\nsecond line");
    }
}

// The main window holds 25 workspaces: the suites of a file past them are told once, with how
// many there are and that a save will not keep them, and the window is not asked again.
TEST_F(SolutionFileRoads, SuitesPastTheWorkspaceLimitAreToldOnce) {
    struct Frame : TSLY::Document::IDocumentFrame {
        explicit Frame(CBriselDoc& document) : doc(document) {}
        int GetMode() const override { return 2; }
        void ChangeAppMode(int) override {}
        void DeleteWorkspaces() override {}
        int CreateNewWorkspace() override {
            ++asked;
            return doc.ConfigurationsCounter() < 25 ? doc.CreateConfiguration() : -1;
        }
        CBriselDoc& doc;
        int asked = 0;
    } frame(*document);
    document->SetFrame(&frame);
    const std::string path = TestDataDir() + "/solutions/thirty-suites.tp3";
    Open(path);
    document->SetFrame(nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(LastBox(), "Not all suites of the file " + path +
                             " were opened: a solution can have at most 25 workspaces, and the file holds 7 "
                             "more. Saving the solution will not keep the suites that were not opened.");
    EXPECT_EQ(frame.asked, 25);
    ASSERT_EQ(document->ConfigurationsCounter(), 25);
    EXPECT_EQ(document->GetConfigurationName(24), "S22");
    EXPECT_EQ(document->GetConfiguration()->GetName(), "Suite 1");
    EXPECT_EQ(document->GetTitle(), path);
    // A plain Save asks for a name: the file keeps the suites that were not opened.
    EXPECT_FALSE(CFileManager::GetInstance()->IsSaved());
}

TEST_F(SolutionFileRoads, AutoConnectFlagsLoadAsTheirKeywordsWhateverTheSettingsSayAndSaveBackAsFlags) {
    struct Option {
        const char* key;
        const char* on;
        const char* off;
    };
    const Option options[] = {
        {"POWER_CONNECTION", "DO_POWER", "NO_POWER"},
        {"INCLUDE_CARDS", "DO_CARDS", "NO_CARDS"},
        {"CONSOLE_CONNECTION", "DO_CONSOLE", "NO_CONSOLE"},
        {"RIO_CONNECTION", "DO_RIO", "NO_RIO"},
        {"USER_EXISTING_POWER", "USE_EXISTING_PD", "NO_USE_EXISTING_PD"},
        {"ADD_RACK_PDU", "ADD_RACK_PDU", "NO_ADD_RACK_PDU"},
        {"ADD_FE_PDU", "ADD_FE_PDU", "NO_ADD_FE_PDU"},
        {"ADD_UPS", "ADD_UPS", "NO_ADD_UPS"},
        {"REDUNDANCY", "REDUNDANT", "NO_REDUNDANT"},
        {"USE_EXISTING_CONSOLE", "USE_EXISTING_CS", "NO_USE_EXISTING_CS"},
    };
    for (const bool flag : {false, true}) {
        const std::string value = flag ? "true" : "false";
        // The installation's settings say the opposite of every flag of the file.
        for (const Option& option : options)
            CIni::GetInstance()->SetValue("autoconnect_ini", option.key, flag ? option.off : option.on, "V");
        NewDocument();
        Open(Write("flags.tp3", WithEveryFlag(ReadFile(Sample()), value)));
        ASSERT_EQ(document->ConfigurationsCounter(), 2) << value;
        for (CConfiguration* configuration : document->GetConfigurationList()) {
            AutoConnectOptions& loaded = document->GetAutoConnectOptions(configuration);
            for (const Option& option : options)
                EXPECT_EQ(loaded[option.key], flag ? option.on : option.off) << value << " " << option.key;
        }
        const std::string saved = (env->copy.dir / "saved.tp3").string();
        ASSERT_EQ(Save(saved), TSLY::Document::STORAGE_DONE);
        EXPECT_EQ(WithEveryFlag(ReadFile(saved), value), ReadFile(saved)) << value;
        for (const char* element : {"<DO_POWER V=\"", "<REDUNDANCY V=\"", "<USE_EXISTING_CONSOLE V=\""})
            EXPECT_NE(ReadFile(saved).find(element + value + "\"/>"), std::string::npos) << element;
    }
}

TEST_F(SolutionFileRoads, ALanguageTheInstallationLacksIsRefusedOnceAndNeverSaved) {
    for (const std::string language : {"Klingon", "../../etc/passwd"}) {
        NewDocument();
        boxes.shown.clear();
        std::string text = ReadFile(Sample());
        text.replace(text.find("<LANGUAGE V=\"English\"/>"), 23, "<LANGUAGE V=\"" + language + "\"/>");
        Open(Write("language.tp3", text));
        EXPECT_EQ(document->GetLanguage(), "English") << language;
        EXPECT_EQ(document->GetTitle(), (env->copy.dir / "language.tp3").string()) << "the rest is read";
        ASSERT_EQ(boxes.shown.size(), 1u) << language;
        EXPECT_NE(LastBox().find("names the language " + language + ", which is not installed"),
                  std::string::npos)
            << LastBox();
        std::string replace;
        EXPECT_TRUE(CMessageList::GetInstance()->GetMessage("EXC_MSG_FILE_REPLACE", replace)) << replace;
        EXPECT_NE(Log().find("The language [" + language + "] is not installed"), std::string::npos);
        const std::string saved = (env->copy.dir / "saved.tp3").string();
        ASSERT_EQ(Save(saved), TSLY::Document::STORAGE_DONE);
        EXPECT_NE(ReadFile(saved).find("<LANGUAGE V=\"English\"/>"), std::string::npos);
    }
}

TEST_F(SolutionFileRoads, ASaveThatCannotBeWrittenSaysWhyAndKeepsTheFileAndTheWork) {
    Open(Sample());
    const std::filesystem::path base = env->copy.dir.path();
    document->GetCustomer().m_strProject = "Changed";
    document->SetStatusDocto(true);
    document->SetModifiedFlag(true);
    const std::string readOnly = (base / "read-only.tp3").string();
    WriteFile(readOnly, "the solution saved yesterday");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    std::filesystem::create_directories(base / "folder.tp3");
    const std::string fifo = (base / "fifo.tp3").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        std::string path;
        const char* why;
    };
    const Case cases[] = {{readOnly, "read-only"},
                          {(base / "gone/plan.tp3").string(), "No such file or directory"},
                          {(base / "folder.tp3").string(), "not a regular file"},
                          {fifo, "not a regular file"}};
    // Save writes a saved file again under its name; Save As asks for the path first.
    for (const bool prompt : {false, true}) {
        for (const Case& c : cases) {
            boxes.shown.clear();
            boxes.answers = {true}; // replace the file that is there
            document->SetTitle(c.path);
            CFileManager::GetInstance()->SetSaved(true);
            chooser.paths = {c.path};
            CFileManager::GetInstance()->SetPrompt(prompt);
            document->Save();
            ASSERT_FALSE(boxes.shown.empty()) << c.path;
            EXPECT_NE(LastBox().find("could not be saved to " + c.path + ": "), std::string::npos)
                << LastBox();
            EXPECT_NE(LastBox().find(c.why), std::string::npos) << LastBox();
            EXPECT_TRUE(document->GetStatusDocto());
            EXPECT_TRUE(document->IsModified());
        }
    }
    EXPECT_EQ(ReadFile(readOnly), "the solution saved yesterday");
    EXPECT_TRUE(std::filesystem::is_directory(base / "folder.tp3"));
    EXPECT_FALSE(std::filesystem::exists(base / "gone"));
}

TEST_F(SolutionFileRoads, AFileOfACountryWithoutACatalogueLeavesNoPriceColumnOfTheCatalogueThatWent) {
    auto* security = TSLY::Services::Security::CSecurityCtr::GetInstance();
    security->LoadPriceColumns();
    ASSERT_TRUE(security->GetPriceColumns() && !security->GetPriceColumns()->empty());
    std::string text = ReadFile(Sample());
    text.replace(text.find("<COUNTRY V=\"US\"/>"), 17, "<COUNTRY V=\"ZZ\"/>");
    Open(Write("country.tp3", text));
    EXPECT_NE(Log().find("Couldn't load the catalogue"), std::string::npos);
    // The catalogue the file asked for could not be read: the columns of the one given up for it
    // are gone with it, so that nothing (a quote report, a price) reads its freed rows.
    EXPECT_TRUE(security->GetPriceColumns()->empty());
}

} // namespace

namespace {

// Every PRICE_DATA of the types set to the text, enciphered as the program does, or left out
// when there is none.
std::string WithStoredPrices(std::string text, const std::vector<int>& types, const std::string* plain) {
    using TSLY::Services::Security::CSecurityCtr;
    for (int type : types) {
        std::string cipher;
        if (plain) {
            CSecurityCtr* security = CSecurityCtr::GetInstance();
            EXPECT_TRUE(security->Encrypt(*plain, security->GetEncryptionLevel(type), cipher));
        }
        const std::string tag = "<PRICE_DATA TYPE=\"" + std::to_string(type) + "\"";
        text = std::regex_replace(text, std::regex(tag + " V=\"[^\"]*\"/>"),
                                  plain ? tag + " V=\"" + cipher + "\"/>" : "");
    }
    return text;
}

} // namespace

// A stored price text that is no price (an infinity, not a number, hexadecimal, out of range,
// negative) is not taken: the parts keep the catalogue prices they were made with, as when the
// file holds no price of that type, and the load logs it. No such figure reaches the cart or quote.
TEST_F(SolutionFileRoads, StoredTextsThatAreNoPricesLeaveTheCataloguePrices) {
    Open(Sample());
    const std::string saved = (env->copy.dir / "saved.tp3").string();
    ASSERT_EQ(Save(saved), TSLY::Document::STORAGE_DONE);
    const std::string text = ReadFile(saved);
    struct Case {
        std::vector<int> types;
        std::string plain;
    };
    const std::string nines(400, '9');
    const Case cases[] = {
        {{1, 2, 4, 8}, "inf"},   {{1, 2, 4, 8}, "nan"},
        {{1, 2, 4, 8}, "1e309"}, {{1, 2, 4, 8}, "0x1p3"},
        {{1, 2, 4, 8}, nines},   {{1, 2, 4, 8}, "-1.5"},
        {{1, 2, 4, 8}, "1e3"},   {{1, 2, 4, 8}, "1000000000.0"},
        {{16}, "1e309"},         {{16}, "nan"},
        {{16}, "-" + nines},     {{16}, "2000000000.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.types.front()) + " " + c.plain.substr(0, 20));
        Open(Write("missing.tp3", WithStoredPrices(text, c.types, nullptr)));
        const std::string catalogue = Prices();
        boxes.shown.clear();
        Open(Write("hostile.tp3", WithStoredPrices(text, c.types, &c.plain)));
        EXPECT_TRUE(boxes.shown.empty()) << LastBox();
        EXPECT_EQ(document->GetTitle(), (env->copy.dir / "hostile.tp3").string());
        const std::string shown = Prices();
        EXPECT_EQ(shown, catalogue);
        EXPECT_FALSE(std::regex_search(shown, std::regex("inf|nan|[0-9]{11}", std::regex::icase))) << shown;
        EXPECT_NE(Log().find("The stored price of type " + std::to_string(c.types.back()) +
                             " is no price; the price is kept."),
                  std::string::npos);
    }
}

// What the program writes reads back as written: the catalogue's marks, the largest price and
// the adjusted prices an adjustment gives, negative ones included.
TEST_F(SolutionFileRoads, StoredPricesTheProgramWritesReadBackAsWritten) {
    using TSLY::Domain::Shopping::CPriceList;
    using TSLY::Services::Security::CSecurityCtr;
    const std::pair<int, double> cases[] = {{1, -1},
                                            {2, -2},
                                            {4, -3},
                                            {8, -4},
                                            {1, -5},
                                            {1, 0},
                                            {2, 1234.5},
                                            {4, TSLY::MAX_PRICE},
                                            {16, -2.7},
                                            {16, -4},
                                            {16, 2 * TSLY::MAX_PRICE},
                                            {16, -TSLY::MAX_PRICE}};
    for (const auto& [type, value] : cases) {
        SCOPED_TRACE(std::to_string(type) + " " + std::to_string(value));
        CPriceList written;
        written.SetPrice(type, value);
        const std::string stored = written.GetEncryptedPrice(type);
        ASSERT_FALSE(stored.empty());
        CPriceList read;
        read.SetPrice(type, 7);
        read.SetEncryptedPrice(type, stored, CSecurityCtr::GetInstance()->GetEncryptionLevel(type));
        ASSERT_EQ(read.GetEntries().size(), 1u);
        EXPECT_EQ(read.GetEntries()[0]->GetValue(), value);
    }
}

// Elements no reader asks for, with attributes and content of their own, after every opening tag
// the grammar leaves open and inside every element written empty: the reader skips them wherever
// they are, even inside an element it reads in part, and the load is the one of the file
// without them, its messages included.
std::string Padded(const std::string& text) {
    const std::string pad =
        "<a/><b X=\"1\" Y=\"&lt;&#x20AC;\"><c Z=\"" + std::string(200, 'z') + "\"><d/></c><e/></b><a/>";
    // Sections and lists whose content the grammar names element by element.
    static const std::set<std::string> strict = {"FILE",
                                                 "VERSION_INFO",
                                                 "FILE_INFO",
                                                 "SHOPPING_INFO",
                                                 "SHOPPING_GROUP",
                                                 "CONFIGURATION_INFO",
                                                 "FILE_NAME",
                                                 "CREATION_DATE",
                                                 "MODIFICATION_DATE",
                                                 "DATABASE_VERSION",
                                                 "BRISEL_VERSION"};
    static const std::regex tag("<([A-Z_0-9]+)([^<>]*?)(/?)>");
    std::string out;
    std::size_t at = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        out += text.substr(at, static_cast<std::size_t>(match.position(0)) - at);
        at = static_cast<std::size_t>(match.position(0) + match.length(0));
        const std::string name = match[1];
        if (strict.count(name) != 0)
            out += match[0];
        else if (match[3].length() == 0)
            out += match[0].str() + pad;
        else
            out += "<" + name + match[2].str() + ">" + pad + "</" + name + ">";
    }
    return out + text.substr(at);
}

TEST_F(SolutionFileRoads, ElementsNoReaderAsksForLeaveTheLoadAsItIs) {
    for (const std::string& source :
         {Sample(), TestDataDir() + "/solutions/refused-server-option-connection.tp3"}) {
        SCOPED_TRACE(source);
        const std::string plain = ReadFile(source);
        const std::string padded = Padded(plain);
        ASSERT_GT(padded.size(), plain.size() * 5);
        const std::string paths[] = {Write("plain.tp3", plain), Write("padded.tp3", padded)};
        std::uint32_t results[2] = {};
        std::string dumps[2];
        std::string prices[2];
        std::vector<std::string> shown[2];
        for (int i = 0; i < 2; ++i) {
            NewDocument();
            boxes.shown.clear();
            results[i] = Load(paths[i]);
            dumps[i] = Dump();
            prices[i] = Prices();
            for (const auto& box : boxes.shown)
                shown[i].push_back(box.text);
        }
        EXPECT_EQ(results[1], results[0]);
        EXPECT_EQ(dumps[1], dumps[0]);
        EXPECT_EQ(prices[1], prices[0]);
        EXPECT_EQ(shown[1], shown[0]);
        EXPECT_NE(dumps[0].find("customer Refresh 2026"), std::string::npos) << dumps[0];
    }
}
