// Loading solution files: the installation's sample, the results of a load that meets a file
// it cannot take whole, the legacy elements, and files that try to reach outside.
#include "SolutionTestEnv.h"

#include "domain/component/CGarbageCollector.h"
#include "foundation/CIni.h"
#include "platform/AppInfo.h"
#include "pricing/CSecurity.h"
#include "pricing/CSecurityCtr.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <stdexcept>

using namespace TSLY::Test;
using TSLY::Services::INIManager::CIni;

namespace {

// Tests edit this text by literal matching, so the strings they look for have to agree with the
// installed sample to the byte, line ends and indentation included.
std::string SampleText() {
    return ReadFile(SourceDir() + "/installation/Samples/TwoRacks.tp3");
}

// Changes the first occurrence only, so a caller after a later one has to give enough surrounding
// text to pick it out. A text that is not found fails the test but lets it run on with the input
// unchanged: the fatal ASSERT macros cannot be used in a function that returns a value.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

class SolutionLoadTest : public SolutionTest {
protected:
    // Calls that leave the name out share one path, which suits loops that load one variant after
    // another. A test that needs two files side by side has to name the second.
    std::string Write(const std::string& text, const std::string& name = "case.tp3") {
        const std::string path = (env->copy.dir / name).string();
        WriteFile(path, text);
        return path;
    }
    // Searches the pool of live components, not the document's tree, so a part that sits outside
    // the document is found too. With several of the same GID the first in pool order is returned,
    // and nullptr if there is none.
    IComponent* Find(const std::string& gid) const {
        TSLY::Domain::Component::ComponentList all;
        TSLY::Domain::Component::CComponentPool::GetInstance()->GetAllComponents(all);
        for (IComponent* component : all)
            if (component->GetGlobalId() == gid)
                return component;
        return nullptr;
    }
    // Gives the whole log, so finding a message in it shows that it was written, not which load
    // wrote it.
    std::string Log() const { return ReadFile(env->copy.dir / "test.log"); }
    // The settings and the cipher read again, as a new run would.
    static void NewDocumentServices() {
        // Tests that call this fetch CSecurityCtr again through GetInstance rather than keep a
        // pointer from before.
        TSLY::Services::Security::CSecurityCtr::Destroy();
        TSLY::Services::Security::CSecurity::Destroy();
        CIni::Destroy();
    }
};

TEST_F(SolutionLoadTest, TheInstallationsSampleOpensAsTheSolutionItWasMadeFrom) {
    BuildSample();
    FitPowerSupplies();
    // A standard part is saved without prices and read back without.
    const std::string made = (env->copy.dir / "made.tp3").string();
    // The reference is the built solution after a save and a load, not the built document itself.
    // Both dumps then come from documents that were read from a file and have lost the same things
    // on the way.
    ASSERT_EQ(Save(made), TSLY::Document::STORAGE_DONE);
    NewDocument();
    ASSERT_EQ(Load(made), CTp3::LOAD_DONE);
    const std::string expected = Dump();
    NewDocument();
    ASSERT_EQ(Load(SourceDir() + "/installation/Samples/TwoRacks.tp3"), CTp3::LOAD_DONE);
    EXPECT_EQ(Dump(), expected);
    // These are compared with literals because two loads that go wrong in the same way would still
    // give equal dumps.
    EXPECT_EQ(CFileManager::GetInstance()->GetValue("CREATION_DATE"), "March 05, 2026");
    EXPECT_EQ(document->GetCustomer().m_strSuiteName, "Harbour Data Hall");
    EXPECT_EQ(document->GetMode(), 2);
}

// One edit of the sample and the exact result its load must give. The name becomes part of the
// test's name, so it has to be unique and made of characters GoogleTest accepts there.
struct StatusCase {
    const char* name;
    const char* from;
    const char* to;
    std::uint32_t status;
};

class SolutionStatusTest : public SolutionLoadTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(SolutionStatusTest, ALoadReportsWhatItCouldNotTake) {
    const StatusCase& c = GetParam();
    boxes.answers = {false}; // a database question is declined
    EXPECT_EQ(Load(Write(Replace(SampleText(), c.from, c.to))), c.status);
}

// The two refusal cases belong together: a component refused by its container gives LOAD_NO_DATA
// when nothing else is lost, but LOAD_END_NOT_FOUND when its connections lose an end as well. The
// long text in the former picks out one particular U_2, as Replace would otherwise take the first
// in the file. An id such as 99 or a key such as G-GONE has no counterpart, which is what brings
// about the loss.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolutionStatusTest,
    ::testing::Values(
        StatusCase{"UnknownCatalogueKey", "<OPTION GID=\"G-MEM-16G\" RID=\"6\">",
                   "<OPTION GID=\"G-GONE\" RID=\"6\">", CTp3::LOAD_COMPONENT_NOT_FOUND},
        StatusCase{"MissingConnectionEnd", "<TO_RID V=\"3\"/>", "<TO_RID V=\"99\"/>",
                   CTp3::LOAD_END_NOT_FOUND},
        StatusCase{"MissingConnector", "<TO_CONNECTOR V=\"CN-VX110-ETH1\"/>", "<TO_CONNECTOR V=\"CN-NONE\"/>",
                   CTp3::LOAD_CONNECTION_NOT_FOUND},
        StatusCase{
            "VersionPastTheSniffedBytes", "<FILE ",
            "<!-- a long comment that pushes the version out of the part of the file that is looked at "
            "first, so that the reader does not find where its value ends in time ................... -->"
            "\r\n<FILE ",
            CTp3::LOAD_VERSION_REFUSED},
        StatusCase{"VersionOfAnotherFormat", "VERSION=\"3.0\"", "VERSION=\"9.9\"",
                   CTp3::LOAD_VERSION_REFUSED},
        StatusCase{"DeclinedDatabaseQuestion", "<DATABASE_VERSION V=\"3.0\"/>",
                   "<DATABASE_VERSION V=\"3.0.1\"/>", TSLY::Document::STORAGE_CANCELLED},
        // The second server asks for the first one's unit; its connections then lose an end.
        StatusCase{"RefusedByItsContainer", "<SPACE V=\"U_3\"/>", "<SPACE V=\"U_1\"/>",
                   CTp3::LOAD_END_NOT_FOUND},
        StatusCase{"RefusedAndNothingElseLost",
                   "<SPACE V=\"U_2\"/>\r\n                </SPACES_LOCATION>\r\n                "
                   "<SPACES_RESERVED/>\r\n              </COMPONENT>\r\n            </COMPONENTS>\r\n        "
                   "    <SPACES_LOCATION/>\r\n            <SPACES_RESERVED/>\r\n          </COMPONENT>\r\n   "
                   "     </COMPONENTS>",
                   "<SPACE V=\"U_99\"/>\r\n                </SPACES_LOCATION>\r\n                "
                   "<SPACES_RESERVED/>\r\n              </COMPONENT>\r\n            </COMPONENTS>\r\n        "
                   "    <SPACES_LOCATION/>\r\n            <SPACES_RESERVED/>\r\n          </COMPONENT>\r\n   "
                   "     </COMPONENTS>",
                   CTp3::LOAD_NO_DATA},
        StatusCase{"NotValidAgainstTheGrammar", "<SHOPPING_INFO>", "<EXTRA/><SHOPPING_INFO>",
                   CTp3::LOAD_NO_DATA}),
    [](const auto& info) { return std::string(info.param.name); });

// The lookup has to tie a version to its own format. Once the settings are edited, 4.0 is listed,
// but under Tpx, so it must still be refused, while 3.0 must be found although the format's name
// is now written TP3.
TEST_F(SolutionLoadTest, AVersionListedOnlyUnderAnotherFormatIsRefusedWhateverItsCase) {
    std::string validator;
    EXPECT_TRUE(CTp3::CheckFileFormat("3.0", validator));
    EXPECT_EQ(validator, "Settings\\Tp3.xsd");
    EXPECT_FALSE(CTp3::CheckFileFormat("2.0", validator));
    const std::string settings = env->copy.path() + "Settings/Ini/filesystem_ini.xml";
    // One replacement does both jobs: it puts the foreign format in front and changes the case of
    // the real one's name.
    WriteFile(settings,
              Replace(ReadFile(settings), "<FILE_FORMAT NAME=\"Tp3\">",
                      "<FILE_FORMAT NAME=\"Tpx\"><VALIDATOR VERSION=\"4.0\" NAME=\"x.xsd\"/></FILE_FORMAT>"
                      "<FILE_FORMAT NAME=\"TP3\">"));
    // The settings already read would hide the edited file; destroying the instance makes the next
    // check read it again.
    CIni::Destroy();
    EXPECT_TRUE(CTp3::CheckFileFormat("3.0", validator));
    EXPECT_FALSE(CTp3::CheckFileFormat("4.0", validator));
}

// The question is asked only when the file's version is the newer one. Fields compare as numbers
// from the left: 2.10 is above 2.9 because 10 is above 9, and 3.1 is above 2.15 because the first
// field decides. A field left out counts as zero, so an installed 3 is below a file's 3.0.1.
TEST_F(SolutionLoadTest, CatalogueVersionsCompareFieldByField) {
    struct Case {
        const char* installed;
        const char* file;
        bool asked;
    };
    for (const Case& c : {Case{"3.1", "2.15", false}, Case{"2.10", "2.9", false}, Case{"2.9", "2.10", true},
                          Case{"3.0", "3.0", false}, Case{"3", "3.0.1", true}, Case{"10.0", "9.9", false}}) {
        // Sets the installed version in the live settings, so nothing needs to be read again;
        // destroying CIni here would lose it.
        CIni::GetInstance()->SetValue("database_ini", "DATABASE_VERSION", c.installed);
        // The cases share one set of boxes: without the reset, a question from an earlier case
        // would be counted again, and its answer might already be used up.
        boxes.shown.clear();
        boxes.answers = {false};
        const std::uint32_t result =
            Load(Write(Replace(SampleText(), "<DATABASE_VERSION V=\"3.0\"/>",
                               std::string("<DATABASE_VERSION V=\"") + c.file + "\"/>")));
        EXPECT_EQ(boxes.shown.size(), c.asked ? 1u : 0u) << c.installed << " against " << c.file;
        // Declining is what turns the question into STORAGE_CANCELLED, so the result must agree
        // with the box count. The other cases need only give some other result.
        EXPECT_EQ(result == TSLY::Document::STORAGE_CANCELLED, c.asked)
            << c.installed << " against " << c.file;
        NewDocument();
    }
}

// The last argument chooses the form: false reads an attribute such as VERSION="3.0", true reads
// the V of an element with that name. The lower-case version of the XML declaration comes first in
// the text and must not be taken for VERSION.
TEST_F(SolutionLoadTest, HeaderValuesAreSniffedFromTheFirstBytesOnly) {
    const std::string path = Write("<?xml version=\"1.0\"?>\n<FILE VERSION=\"3.0\" SIZE=\"1\"><VERSION_INFO>"
                                   "<DATABASE_VERSION V=\"2.5\"/></VERSION_INFO></FILE>");
    EXPECT_EQ(CTp3::ReadHeaderValue(path, "VERSION", false), "3.0");
    EXPECT_EQ(CTp3::ReadHeaderValue(path, "DATABASE_VERSION", true), "2.5");
    EXPECT_EQ(CTp3::ReadHeaderValue(path, "NOTHING", true), "");
    // With 240 spaces in front, the value takes up offsets 255 to 257 and its closing quote is at
    // 258. The sniffed part does not reach far enough, and the answer must then be empty rather
    // than a piece of the value.
    const std::string late = Write(std::string(240, ' ') + "<FILE VERSION=\"3.0\"/>", "late.tp3");
    EXPECT_EQ(CTp3::ReadHeaderValue(late, "VERSION", false), "");
}

TEST_F(SolutionLoadTest, AnExceptionWhileReadingIsAFailedLoadAndTheKeysComeBack) {
    // Loading a file calls ChangeAppMode on the frame, which makes this a way to throw from the
    // middle of a load without damaging the file.
    struct ThrowingFrame : TSLY::Document::IDocumentFrame {
        int GetMode() const override { return 2; }
        void ChangeAppMode(int) override { throw std::runtime_error("window gone"); }
        void DeleteWorkspaces() override {}
        int CreateNewWorkspace() override { return -1; }
    } frame;
    auto* security = TSLY::Services::Security::CSecurityCtr::GetInstance();
    // Taken before the load, as the sample brings keys of its own that replace these while it is
    // read.
    const std::string keys = security->GetEncryptedKey();
    document->SetFrame(&frame);
    EXPECT_EQ(Load(SourceDir() + "/installation/Samples/TwoRacks.tp3"), CTp3::LOAD_NO_DATA);
    // The frame is local to the test while the document belongs to the fixture, so it is detached
    // before it goes out of scope.
    document->SetFrame(nullptr);
    EXPECT_NE(Log().find("CTp3::LoadDocument. Generic application exception."), std::string::npos);
    // No saved keys left means that the restore took place; the next check shows that it put back
    // the right ones.
    EXPECT_FALSE(security->HasSavedKeys());
    EXPECT_EQ(security->GetEncryptedKey(), keys);
}

// Plays two installations in one process by swapping the settings file and restarting the
// services. The order matters: the key has to be in the file before the restart, and the restart
// has to come before the sample is built and saved.
TEST_F(SolutionLoadTest, AFilesOwnKeysAreInForceOnlyWhileItIsRead) {
    using TSLY::Services::Security::CSecurity;
    using TSLY::Services::Security::CSecurityCtr;
    // Another installation, with keys of its own, saves the sample.
    const std::string settings = env->copy.path() + "Settings/Ini/database_ini.xml";
    const std::string ours = ReadFile(settings);
    const auto restart = [] { NewDocumentServices(); };
    WriteFile(settings, Replace(ours, "<CIPHER_KEY_L1 V=\"Tq7#vK2p\"/>", "<CIPHER_KEY_L1 V=\"Other#01\"/>"));
    restart();
    NewDocument();
    BuildSample();
    const std::string theirs = CSecurityCtr::GetInstance()->GetEncryptedKey();
    const std::string path = (env->copy.dir / "theirs.tp3").string();
    ASSERT_EQ(Save(path), TSLY::Document::STORAGE_DONE);

    // Back on this installation: the file's prices are read with the file's keys, and this
    // installation's keys are in force again afterwards.
    WriteFile(settings, ours);
    restart();
    NewDocument();
    // The restart made a new CSecurityCtr, so the access level has to be set on it again before
    // prices are loaded and read.
    CSecurityCtr::GetInstance()->SetAccessLevel(2);
    const std::string keys = CSecurityCtr::GetInstance()->GetEncryptedKey();
    // If both installations had the same keys, the checks below would pass without any exchange of
    // keys.
    ASSERT_NE(keys, theirs);
    ASSERT_EQ(Load(path), CTp3::LOAD_DONE);
    // The catalogue has another price for this part, so 3650.25 can only come from the file, and
    // only if it was decrypted with the keys it was saved under.
    EXPECT_DOUBLE_EQ(Find("G-VX110")->GetPrice(1), 3650.25);
    EXPECT_FALSE(CSecurityCtr::GetInstance()->HasSavedKeys());
    EXPECT_EQ(CSecurityCtr::GetInstance()->GetEncryptedKey(), keys);
}

// Only the cart's entry is changed. The load goes on past it, and the log has to name the lost GID
// so that the user can tell which part it was.
TEST_F(SolutionLoadTest, ACartPartMissingFromTheCatalogueIsReportedNotDroppedSilently) {
    const std::string text = Replace(SampleText(), "<COMPONENT_DATA GID=\"G-PDU-L8\" RID=\"4\">",
                                     "<COMPONENT_DATA GID=\"G-PDU-GONE\" RID=\"4\">");
    EXPECT_EQ(Load(Write(text)), CTp3::LOAD_COMPONENT_NOT_FOUND);
    EXPECT_NE(Log().find("GID[G-PDU-GONE]"), std::string::npos);
    // The placed PDU is still made from its own element; it is only missing from the cart.
    EXPECT_NE(Find("G-PDU-L8"), nullptr);
}

TEST_F(SolutionLoadTest, OnlyComponentsOfThisLoadAreTakenAgainUnderTheirIds) {
    // Live components that are not the file's (outside the document, as a copy for the
    // clipboard is) hold the ids the file uses.
    std::vector<IComponent*> strays;
    // Made before the load so that they occupy low run-time ids, which the sample uses for its
    // racks and servers.
    for (int i = 0; i < 8; ++i)
        strays.push_back(Make("G-VX110"));
    ASSERT_EQ(Load(SourceDir() + "/installation/Samples/TwoRacks.tp3"), CTp3::LOAD_DONE);
    // A stray mistaken for one of the file's components would show up here, or would have been
    // given a container.
    EXPECT_TRUE(document->GetUnConfigured()->GetChildList().empty());
    for (IComponent* stray : strays)
        EXPECT_EQ(stray->GetContainer(), nullptr);
    const auto& racks = document->GetConfiguration()->GetSuite()->GetChildList();
    // Had an id been looked up among all live components, a G-VX110 could stand where a G-VR42
    // rack belongs, so the kind is checked as well as the number.
    ASSERT_EQ(racks.size(), 2u);
    for (IComponent* rack : racks)
        EXPECT_EQ(rack->GetGlobalId(), "G-VR42");
    EXPECT_EQ(racks[0]->GetChildList().size(), 2u);
}

// The limit is inclusive: 1.3 still gets the default modes and 1.4 does not. The fields are
// numbers here too, so a bare 1 is below the limit while 10.0 is well above it.
TEST_F(SolutionLoadTest, OldFilesGetTheDefaultModesUpToCatalogueOnePointThree) {
    for (const auto& [version, expected] : std::vector<std::pair<std::string, bool>>{{"1.2", true},
                                                                                     {"1.3", true},
                                                                                     {"1", true},
                                                                                     {"0.9", true},
                                                                                     {"1.4", false},
                                                                                     {"2.0", false},
                                                                                     {"10.0", false}}) {
        NewDocument();
        const std::string text = Replace(SampleText(), "<DATABASE_VERSION V=\"3.0\"/>",
                                         "<DATABASE_VERSION V=\"" + version + "\"/>");
        // Of these versions only 10.0 is newer than the installed catalogue and brings up the
        // question; accepting it lets the load go on.
        boxes.answers = {true};
        Load(Write(text));
        IComponent* server = Find("G-VX220");
        ASSERT_NE(server, nullptr);
        std::vector<TSLY::Domain::Component::Mode::IMode*> modes;
        server->GetModes(modes);
        bool interleaving = false;
        // Name and type both have to match, since a default mode of another type says nothing
        // about memory interleaving.
        for (const auto* mode : modes)
            interleaving |= mode->GetName() == "DEFAULT_MODE" &&
                            mode->GetType() == TSLY::Domain::Component::Mode::MEMORY_INTERLEAVING_MODE;
        EXPECT_EQ(interleaving, expected) << version;
    }
}

// BAYS stands for BAY_QTY, MAXBAYS for BAY_MAX and ENABLE for ENABLE_RSM. MAXBAYS is not simply
// copied: 4 gives a maximum of 7, while 2 stays 2. The last case also shows that a quantity of 3
// is kept although the maximum is 2.
TEST_F(SolutionLoadTest, LegacyBayElementsAreReadAsTheirNewNames) {
    struct Case {
        const char* elements;
        int qty;
        int max;
    };
    for (const Case& c :
         {Case{"<BAYS V=\"4\"/><BAY_MAX V=\"4\"/>", 4, 4}, Case{"<BAY_QTY V=\"2\"/><MAXBAYS V=\"4\"/>", 2, 7},
          Case{"<BAYS V=\"3\"/><MAXBAYS V=\"2\"/>", 3, 2}}) {
        NewDocument();
        std::string text = SampleText();
        // The current element has to go, or it would supply the quantity next to the legacy one
        // and the test could not tell which was read.
        text = Replace(text, "<BAY_QTY V=\"3\"/>", "");
        text = Replace(text, "<BAY_MAX V=\"3\"/>", c.elements);
        text = Replace(text, "<ENABLE_RSM V=\"false\"/>", "<ENABLE V=\"true\"/>");
        ASSERT_EQ(Load(Write(text)), CTp3::LOAD_DONE);
        const auto* preferences = document->GetRackPreferencesDlg(document->GetConfigurationAt(0));
        EXPECT_EQ(preferences->GetBayQty(), c.qty) << c.elements;
        EXPECT_EQ(preferences->GetBayMax(), c.max) << c.elements;
        EXPECT_TRUE(preferences->IsRsmEnabled());
    }
}

// The first two replacements land in the first configuration's options and the third in the
// second's, which is why the checks are split between them.
TEST_F(SolutionLoadTest, AutoConnectOptionsOfOlderFilesAreReadUnderEitherName) {
    std::string text = SampleText();
    text = Replace(text, "<DO_POWER V=\"true\"/>", "<POWER_CONNECTION V=\"NO_POWER\"/>");
    text = Replace(text, "<VOLTAGE_TYPE V=\"230\"/>", "<VOLTAGE V=\"208\"/>");
    // Keywords in place of the flags, as older files wrote them.
    text = Replace(text, "<ADD_UPS V=\"true\"/>",
                   "<ADD_UPS V=\"ADD_UPS\"/><USE_EXISTING_POWER V=\"NO_USE_EXISTING_PD\"/>");
    ASSERT_EQ(Load(Write(text)), CTp3::LOAD_DONE);
    AutoConnectOptions& first = document->GetAutoConnectOptions(document->GetConfigurationAt(0));
    EXPECT_EQ(first["POWER_CONNECTION"], "NO_POWER");
    EXPECT_EQ(first["VOLTAGE"], "208");
    AutoConnectOptions& second = document->GetAutoConnectOptions(document->GetConfigurationAt(1));
    EXPECT_EQ(second["ADD_UPS"], "ADD_UPS");
    // The option is kept under USER_EXISTING_POWER, a different spelling from the element's
    // USE_EXISTING_POWER.
    EXPECT_EQ(second["USER_EXISTING_POWER"], "NO_USE_EXISTING_PD");
}

TEST_F(SolutionLoadTest, AFileThatDeclaresEntitiesOrAnOutsideGrammarIsRefusedUnread) {
    const std::string secret = (env->copy.dir / "secret.dtd").string();
    // Gives SOLUTION_INFO a default NAME. With the attribute taken out of the body below, the
    // suite would be called Leaked if a parser ever applied this grammar.
    WriteFile(secret, "<!ATTLIST SOLUTION_INFO NAME CDATA \"Leaked\">");
    const std::string body =
        Replace(SampleText(), "<SOLUTION_INFO NAME=\"Harbour Data Hall\">", "<SOLUTION_INFO>");
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";
    // An outside grammar, an entity that points outside, and entities defined wholly inside the
    // file. The body refers to none of them, so the declaration alone has to be enough for the
    // refusal.
    for (const std::string& doctype :
         {"<!DOCTYPE FILE SYSTEM \"" + secret + "\">",
          "<!DOCTYPE FILE [<!ENTITY leak SYSTEM \"" + secret + "\">]>",
          std::string("<!DOCTYPE FILE [<!ENTITY e0 \"lol\"><!ENTITY e1 \"&e0;&e0;\">]>")}) {
        NewDocument();
        // A document type has to stand between the XML declaration and the root element, hence the
        // insertion right after the header.
        const std::string text = Replace(body, header, header + doctype);
        // The storage is used directly because the reason for the failure is asked of it
        // afterwards.
        CTp3 storage(document.get());
        EXPECT_EQ(storage.LoadFile(Write(text)), CTp3::LOAD_NOT_A_SOLUTION) << doctype;
        EXPECT_EQ(storage.GetFailureReason(), "it declares a document type") << doctype;
        EXPECT_NE(document->GetCustomer().m_strSuiteName, "Leaked");
    }
}

TEST_F(SolutionLoadTest, AGrammarNamedByTheFileIsNotTheOneItIsCheckedAgainst) {
    // A grammar that takes anything, beside the installation's own.
    WriteFile(
        env->copy.path() + "Settings/Any.xsd",
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"FILE\"><xs:complexType>"
        "<xs:sequence><xs:any minOccurs=\"0\" maxOccurs=\"unbounded\" "
        "processContents=\"skip\"/></xs:sequence>"
        "<xs:anyAttribute processContents=\"skip\"/></xs:complexType></xs:element></xs:schema>");
    // The hint names the lenient grammar, under which the EXTRA element added next would be valid.
    // LOAD_NO_DATA, the same result as for the unhinted file with EXTRA, shows that the
    // installation's grammar was applied.
    std::string text = Replace(SampleText(), "<FILE ",
                               "<FILE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                               "xsi:noNamespaceSchemaLocation=\"Any.xsd\" ");
    text = Replace(text, "<SHOPPING_INFO>", "<EXTRA/><SHOPPING_INFO>");
    EXPECT_EQ(Load(Write(text, "hinted.tp3")), CTp3::LOAD_NO_DATA);
}

TEST_F(SolutionLoadTest, IdsThatMakeAComponentItsOwnPartAreRefusedWithoutHarm) {
    std::string text = SampleText();
    const std::string option = "<OPTION GID=\"G-MEM-16G\" RID=\"6\">";
    const std::size_t at = text.find(option);
    ASSERT_NE(at, std::string::npos);
    // Nine is the length of the closing tag, so the copy holds the whole element.
    const std::size_t end = text.find("</OPTION>", at) + 9;
    const std::string whole = text.substr(at, end - at);
    // The same option twice, and the rack that holds the server as the server's option.
    text.insert(end, whole + "<OPTION GID=\"G-VR42\" RID=\"0\"><OPTIONS/><COMPONENTS/></OPTION>");
    // The second server inside itself.
    const std::size_t server = text.find("<COMPONENT GID=\"G-VX110\" RID=\"3\">");
    // Searched for after the insertion above, which moved the text behind it; an offset taken
    // earlier could be wrong. The 12 added below is the length of the opening tag, which puts the
    // copy first among the server's children.
    const std::size_t children = text.find("<COMPONENTS>", server);
    text.insert(children + 12, "<COMPONENT GID=\"G-VX110\" RID=\"3\"><SPACES_LOCATION><SPACE V=\"U_1\"/>"
                               "</SPACES_LOCATION></COMPONENT>");
    EXPECT_EQ(Load(Write(text)), CTp3::LOAD_NO_DATA);
    IComponent* memory = Find("G-MEM-16G");
    ASSERT_NE(memory, nullptr);
    IComponent* host = Find("G-VX220");
    ASSERT_NE(host, nullptr);
    // One attached part means that the second copy of the option and the rack offered as an option
    // were both turned away.
    EXPECT_EQ(host->GetAttachedList().size(), 1u);
    const auto& racks = document->GetConfiguration()->GetSuite()->GetChildList();
    ASSERT_EQ(racks.size(), 2u);
    EXPECT_EQ(racks[0]->GetChildList().size(), 2u);
    // Each server holds only its power supply bays.
    for (IComponent* child : racks[0]->GetChildList()) {
        // The second server would have two children if it had been placed inside itself.
        ASSERT_EQ(child->GetChildList().size(), 1u);
        EXPECT_FALSE(child->GetChildList().front()->IsKind("SERVER", false));
    }
    NewDocument(); // everything is deleted once
}

TEST_F(SolutionLoadTest, LaterConfigurationsGetWorkspacesFromTheWindowWhileItHasRoom) {
    // Stands in for the window and counts what a load asks of it. room is the number of further
    // workspaces it will grant; after that it answers -1, which tells the load that there is no
    // place for the suite.
    struct Frame : TSLY::Document::IDocumentFrame {
        explicit Frame(CBriselDoc& document) : doc(document) {}
        int GetMode() const override { return mode; }
        void ChangeAppMode(int next) override { modes.push_back(mode = next); }
        void DeleteWorkspaces() override { ++deleted; }
        int CreateNewWorkspace() override { return room-- > 0 ? doc.CreateConfiguration() : -1; }
        CBriselDoc& doc;
        int mode = 1;
        int room = 0;
        int deleted = 0;
        std::vector<int> modes;
    };
    // The sample has two suites and the first needs no new workspace, so with no room exactly one
    // is left out.
    Frame full(*document);
    document->SetFrame(&full);
    // The suite left out makes the load partial: a plain Save would drop it. The storage tells
    // nobody: its outcome says how many were left out, for the caller to tell.
    {
        boxes.shown.clear();
        CTp3 storage(document.get());
        ASSERT_EQ(storage.LoadFile(SourceDir() + "/installation/Samples/TwoRacks.tp3"),
                  CTp3::LOAD_SUITES_LEFT_OUT);
        EXPECT_EQ(storage.GetSuitesLeftOut(), 1);
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
    }
    EXPECT_EQ(document->ConfigurationsCounter(), 1);
    EXPECT_EQ(document->GetConfiguration()->GetName(), "Suite 1");
    EXPECT_EQ(full.deleted, 1);
    // The load sets the mode twice, both times to the sample's mode 2.
    EXPECT_EQ(full.modes, (std::vector<int>{2, 2}));
    document->SetFrame(nullptr);

    NewDocument();
    // NewDocument replaces the document, and a frame holds a reference to the one it was made
    // with, so a new frame is needed.
    Frame roomy(*document);
    roomy.room = 1;
    document->SetFrame(&roomy);
    ASSERT_EQ(Load(SourceDir() + "/installation/Samples/TwoRacks.tp3"), CTp3::LOAD_DONE);
    EXPECT_EQ(document->ConfigurationsCounter(), 2);
    EXPECT_EQ(document->GetConfigurationName(1), "Suite 2");
    // Adding the second suite must not leave it as the current configuration.
    EXPECT_EQ(document->GetConfiguration()->GetName(), "Suite 1");
    EXPECT_FALSE(document->GetConfigurationAt(1)->IsAutoArrange());
    document->SetFrame(nullptr);
}

struct CableCase {
    const char* name;
    std::uint32_t status;
    std::size_t connections;   // of the first configuration
    std::size_t consoleCables; // live console cable components
};

// The sample has three connections and one console cable. Counting both after a load shows whether
// a dropped connection also took its cable with it, and whether a shared cable was made once.
class SolutionCableTest : public SolutionLoadTest, public ::testing::WithParamInterface<CableCase> {
protected:
    // The sample with its console cable made by the connection (it leaves the cart) and the
    // change the case names.
    std::string Variant(const std::string& name) {
        const std::string console = "<CONNECTION TYPE=\"CONSOLE_CONNECTION\">";
        // Id 50 is not the cart cable's 7, so the connection has to make a cable of its own and
        // the cart keeps its one. MAIN_CABLE refers to the cable by id and has to follow.
        std::string text = Replace(SampleText(), "<CABLE GID=\"G-CBL-KVM-3M\" RID=\"7\">",
                                   "<CABLE GID=\"G-CBL-KVM-3M\" RID=\"50\">");
        text = Replace(text, "<MAIN_CABLE V=\"7\"/>", "<MAIN_CABLE V=\"50\"/>");
        const std::size_t from = text.find(console);
        // Thirteen is the length of the closing tag. The copy is taken after the ids were changed,
        // so the variants built from it also carry id 50.
        const std::size_t to = text.find("</CONNECTION>", from) + 13;
        const std::string whole = text.substr(from, to - from);
        if (name == "SharedCable") {
            // The copy goes from another port of the switch to the other server but keeps cable id
            // 50, so two connections name the same cable.
            std::string second = Replace(whole, "CN-VK8-SRV1", "CN-VK8-SRV2");
            second = Replace(second, "<TO_RID V=\"2\"/>", "<TO_RID V=\"3\"/>");
            second = Replace(second, "CN-VX220-VGA", "CN-VX110-VGA");
            text.insert(to, second);
        } else if (name == "MissingCableConnector") {
            text = Replace(text, "<FROM_CONNECTOR V=\"CN-E-KVMP\"/>", "<FROM_CONNECTOR V=\"CN-E-NONE\"/>");
        } else if (name == "CableIdOfAServer") {
            // A server by its id, entered and left through its own connectors.
            text = Replace(text, "<CABLE GID=\"G-CBL-KVM-3M\" RID=\"50\">",
                           "<CABLE GID=\"G-CBL-KVM-3M\" RID=\"3\">");
            text = Replace(text, "<FROM_CONNECTOR V=\"CN-E-KVMP\"/>", "<FROM_CONNECTOR V=\"CN-VX110-VGA\"/>");
            text = Replace(text, "<TO_CONNECTOR V=\"CN-E-DE15M\"/>", "<TO_CONNECTOR V=\"CN-VX110-ETH2\"/>");
        } else if (name == "UnknownCableBeforeAGoodOne") {
            // Put in front so that the failure comes first: it must not stop the good connection,
            // which uses the same id, from getting its cable.
            text.insert(from, Replace(whole, "GID=\"G-CBL-KVM-3M\"", "GID=\"G-GONE\""));
        }
        return text;
    }
    // Counts in the pool of live components, so a cable left behind by a dropped connection is
    // seen even though nothing in the document refers to it.
    static std::size_t Count(const std::string& gid) {
        TSLY::Domain::Component::ComponentList all;
        TSLY::Domain::Component::CComponentPool::GetInstance()->GetAllComponents(all);
        return static_cast<std::size_t>(std::count_if(
            all.begin(), all.end(), [&gid](const IComponent* c) { return c->GetGlobalId() == gid; }));
    }
};

TEST_P(SolutionCableTest, ConnectionCablesAreRebuiltSharedByIdOrDroppedWithTheirConnection) {
    const CableCase& c = GetParam();
    ASSERT_EQ(Load(Write(Variant(c.name))), c.status);
    const auto& list = document->GetConfigurationList().front()->GetConnectionList();
    EXPECT_EQ(list.size(), c.connections);
    // The cart's own cable and the ones the connections made.
    EXPECT_EQ(Count("G-CBL-KVM-3M"), c.consoleCables);
    std::set<const IComponent*> cables;
    for (const auto* connection : list)
        if (connection->GetName() == "CONSOLE_CONNECTION") {
            // The saved path has one cable, and GetCable must point to that same component instead
            // of a second one made from the same element.
            ASSERT_EQ(connection->GetPath().size(), 1u);
            EXPECT_EQ(connection->GetCable(), connection->GetPath().front()->GetComponent());
            ASSERT_NE(connection->GetCable(), nullptr);
            EXPECT_EQ(connection->GetCable()->GetRunTimeID(), 50);
            cables.insert(connection->GetCable());
        }
    // The bound is not exactly one because the cases that drop the console connection have no
    // cable to collect.
    EXPECT_LE(cables.size(), 1u) << "one cable component for one saved id";
}

// Starting from three connections, a shared cable adds one and makes four, a failed console
// connection leaves two, and an unknown cable in front of the good one leaves the three. Two
// cables are the cart's and the one made by the connections; one is the cart's alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolutionCableTest,
    ::testing::Values(CableCase{"SharedCable", CTp3::LOAD_DONE, 4, 2},
                      CableCase{"MissingCableConnector", CTp3::LOAD_CONNECTION_NOT_FOUND, 2, 1},
                      CableCase{"CableIdOfAServer", CTp3::LOAD_CONNECTION_NOT_FOUND, 2, 1},
                      CableCase{"UnknownCableBeforeAGoodOne", CTp3::LOAD_CONNECTION_NOT_FOUND, 3, 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST_F(SolutionLoadTest, ComponentUpdatesOfAnOlderCatalogueApplyOnceTheFileIsRead) {
    // Uses EXPECT and a null check because a lambda that returns a count cannot use ASSERT. A
    // missing server counts as zero.
    const auto supplies = [this] {
        IComponent* server = Find("G-VX220");
        EXPECT_NE(server, nullptr);
        std::size_t count = 0;
        if (server)
            for (const IComponent* part : server->GetAssociatedComponents(true))
                count += part->GetGlobalId() == "G-PSU-550";
        return count;
    };
    ASSERT_EQ(Load(SourceDir() + "/installation/Samples/TwoRacks.tp3"), CTp3::LOAD_DONE);
    // Taken from the unchanged sample, so the test asks for one supply more and does not depend on
    // how many the sample has.
    const std::size_t current = supplies();
    NewDocument();
    // Saved under catalogue 2.5: the 2U server gains the power supply that version lacked (the
    // sample's server has no bay for it, so it is only associated).
    ASSERT_EQ(
        Load(Write(Replace(SampleText(), "<DATABASE_VERSION V=\"3.0\"/>", "<DATABASE_VERSION V=\"2.5\"/>"))),
        CTp3::LOAD_DONE);
    EXPECT_TRUE(boxes.shown.empty()) << "an older catalogue asks nothing";
    EXPECT_EQ(supplies(), current + 1);
}

TEST_F(SolutionLoadTest, SectionsAreTakenInTheOrderOfTheFile) {
    TSLY::Services::Security::CSecurityCtr::GetInstance()->SetAccessLevel(2);
    IComponent* fresh = Make("G-VX110");
    // The expected price comes from a part made straight from the catalogue. It has to differ from
    // the 3650.25 checked below, or the final comparison could not tell the two sources apart.
    const double catalogue = fresh->GetPrice(1);
    // Deleted before the load because Find searches the whole pool and could return this part
    // instead of the file's.
    TSLY::Domain::Component::CGarbageCollector::GetInstance()->Garbage(fresh);
    ASSERT_NE(catalogue, 3650.25);
    // Takes a block out of the text and returns it, both tags included. The opening text may be
    // only the start of a tag, as with SOLUTION_INFO, which has attributes. If it is missing,
    // substr throws and the test fails.
    const auto cut = [](std::string& text, const std::string& open, const std::string& close) {
        const std::size_t from = text.find(open);
        const std::size_t to = text.find(close, from) + close.size();
        std::string block = text.substr(from, to - from);
        text.erase(from, to - from);
        return block;
    };
    // The customer last and the cipher levels after the cart: the customer is still read, the
    // cart's prices keep the catalogue's.
    std::string text = SampleText();
    const std::string customer = cut(text, "<SOLUTION_INFO", "</SOLUTION_INFO>");
    const std::string cipher = cut(text, "<ENCRYPTION_INFO>", "</ENCRYPTION_INFO>");
    // The order of the file decides: when the cart is read, the levels needed for its prices have
    // not been met yet.
    text = Replace(text, "</SHOPPING_INFO>", "</SHOPPING_INFO>" + cipher);
    text = Replace(text, "</CONFIGURATION_INFO>", "</CONFIGURATION_INFO>" + customer);
    const std::string path = Write(text);
    ASSERT_EQ(Load(path), CTp3::LOAD_DONE);
    EXPECT_EQ(document->GetCustomer().m_strSuiteName, "Harbour Data Hall");
    EXPECT_DOUBLE_EQ(Find("G-VX110")->GetPrice(1), catalogue);
}

} // namespace
