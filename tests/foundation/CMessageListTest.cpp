/*
 * Checks how message texts are filled with arguments, loaded from a language's XML catalogue and
 * shown in boxes. The format tests need no catalogue; the others use a fixture that resets the
 * services, writes small catalogues into a temporary folder and points the application path there.
 * A lookup goes to the loaded catalogue first, then to the texts built into the program, and ends
 * at the default message. The list is a shared singleton, so each test has to load a language
 * before it expects that catalogue's texts.
 */
#include "foundation/CMessageList.h"
#include "foundation/CBriselLog.h"
#include "foundation/Globals.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"
#include "support/HostileXml.h"
#include "support/ServiceReset.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using TSLY::Platform::MessageKind;
using TSLY::Test::TempDir;
using TSLY::Test::WriteFile;

namespace {

struct FormatCase {
    std::vector<std::string> list;
    std::string text;
    bool ok;
};

TEST(MessageFormat, FillsPlacesWordByWord) {
    const std::string def = DEFAULT_MESSAGE;
    // The number of %s places must equal the number of arguments, or the default text comes back
    // with false. A text without places, given alone, is returned as it stands, runs of blanks
    // included. Once places are filled, the words are joined by single blanks, and blanks or a
    // line break at the end are dropped.
    const std::vector<FormatCase> cases = {
        {{}, def, false},
        {{"Nothing to fill"}, "Nothing to fill", true},
        {{"  runs   of blanks stay  "}, "  runs   of blanks stay  ", true},
        {{"The file %s was saved to %s."}, def, false},
        {{"The file %s was saved to %s.", "a.tp3", "/home"}, "The file a.tp3 was saved to /home.", true},
        {{"  %s   and  %s  ", "a", "b"}, "a and b", true},
        {{"No place", "a"}, def, false},
        {{"One %s", "a", "b"}, def, false},
        {{"Open (%s) now", "x"}, def, false},  // the place does not begin a word
        {{"Both %s%s", "a", "b"}, def, false}, // the second place follows the first in one word
        {{"Line %s\r\nnext %s", "a", "b"}, "Line a\r\nnext b", true},
        {{"Sentence one.\r\nSentence %s\r\n", "two"}, "Sentence one.\r\nSentence two", true},
        {{"%s is %s", "%s", "x"}, "%s is x", true}, // arguments are not searched again
    };
    for (const auto& c : cases) {
        // Seeded with something no case expects, so a failure that left the caller's string alone
        // would be noticed.
        std::string text = "stale";
        EXPECT_EQ(CMessageList::FormatMessage(c.list, text), c.ok) << (c.list.empty() ? "" : c.list[0]);
        EXPECT_EQ(text, c.text) << (c.list.empty() ? "" : c.list[0]);
    }
}

TEST(MessageFormat, LongTextsAndArgumentsAreKeptWhole) {
    // The result has 9007 characters: 3000 of the argument, 6000 of the tail and seven for "Begin
    // " and the blank between the two. A limit on a single word or on the whole text would shorten
    // it.
    const std::string argument(3000, 'a');
    const std::string tail(6000, 't');
    std::string text;
    ASSERT_TRUE(CMessageList::FormatMessage({"Begin %s " + tail, argument}, text));
    EXPECT_EQ(text, "Begin " + argument + " " + tail);
}

class MessageListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first so that no catalogue of an earlier test remains. The application
        // path has to be set before a test loads, because LoadMessages finds its files in the
        // Messages folder below it.
        TSLY::Test::ResetServices();
        TSLY::Platform::SetAppPath(dir.str());
        // Besides plain entries the catalogue holds a key given twice, an element in lower case
        // and one inside a GROUP. Only MESSAGE elements directly below the root count, whatever
        // the root is called, and of two with the same key the later one wins.
        WriteFile(dir / "Messages" / "English.xml",
                  "<?xml version=\"1.0\"?>\n<ANY_ROOT>\n"
                  "  <MESSAGE KEY=\"ERR_MSG_TWO_LINES\">First line.~\\r\\n\\~Second line.</MESSAGE>\n"
                  "  <MESSAGE KEY=\"ERR_MSG_CAN_NOT_LOAD_FILE\">Unable to load the file %s. %s</MESSAGE>\n"
                  "  <MESSAGE KEY=\"QST_MSG_SURE\">Are you sure?</MESSAGE>\n"
                  "  <MESSAGE KEY=\"QST_MSG_SURE\">Really sure?</MESSAGE>\n"
                  "  <message KEY=\"LOWER\">ignored</message>\n"
                  "  <GROUP><MESSAGE KEY=\"NESTED\">ignored</MESSAGE></GROUP>\n"
                  "  <MESSAGE KEY=\"ONLY_ENGLISH\">English only</MESSAGE>\n"
                  "</ANY_ROOT>\n");
        WriteFile(dir / "Messages" / "German.xml",
                  "<MESSAGES><MESSAGE KEY=\"QST_MSG_SURE\">Sind Sie sicher?</MESSAGE></MESSAGES>");
    }
    void TearDown() override {
        TSLY::Test::ResetServices();
        TSLY::Platform::SetAppPath("");
    }
    // Drops the result of GetMessage, so a key that is not found shows up as the default text.
    static std::string Text(const std::string& key) {
        std::string text;
        CMessageList::GetInstance()->GetMessage(key, text);
        return text;
    }

    TSLY::Platform::XercesScope xerces;
    TempDir dir;
};

TEST_F(MessageListTest, LoadsMessagesOfTheRootAndDecodesLineBreaks) {
    CMessageList* list = CMessageList::GetInstance();
    EXPECT_EQ(Text("QST_MSG_SURE"), DEFAULT_MESSAGE); // nothing before a load
    ASSERT_TRUE(list->LoadMessages("English"));
    EXPECT_EQ(Text("ERR_MSG_TWO_LINES"), "First line.\r\nSecond line.");
    EXPECT_EQ(Text("QST_MSG_SURE"), "Really sure?");
    std::string text;
    EXPECT_FALSE(list->GetMessage("LOWER", text));
    EXPECT_EQ(text, DEFAULT_MESSAGE);
    EXPECT_FALSE(list->GetMessage("NESTED", text));

    // The call puts the message text in front of the arguments, which gives the list that
    // FormatMessage takes: the text first, then one argument for each place. When the key is
    // missing the list stays as it was, as the empty one shows below.
    std::vector<std::string> arguments{"/x/Place.rul", "Please reinstall."};
    ASSERT_TRUE(list->GetMessage("ERR_MSG_CAN_NOT_LOAD_FILE", arguments, text));
    EXPECT_EQ(text, "Unable to load the file /x/Place.rul. Please reinstall.");
    EXPECT_EQ(arguments.front(), "Unable to load the file %s. %s"); // the caller's list keeps the text
    std::vector<std::string> none;
    EXPECT_FALSE(list->GetMessage("MISSING", none, text));
    EXPECT_EQ(text, DEFAULT_MESSAGE);
    EXPECT_TRUE(none.empty());
}

TEST_F(MessageListTest, AnotherLanguageReplacesEverything) {
    CMessageList* list = CMessageList::GetInstance();
    ASSERT_TRUE(list->LoadMessages("English"));
    ASSERT_TRUE(list->LoadMessages("german")); // the file name's case does not matter
    EXPECT_EQ(Text("QST_MSG_SURE"), "Sind Sie sicher?");
    EXPECT_EQ(Text("ONLY_ENGLISH"), DEFAULT_MESSAGE);

    // A load that fails still drops the catalogue before it, so no German text is served
    // afterwards.
    EXPECT_FALSE(list->LoadMessages("Klingon"));
    EXPECT_EQ(Text("QST_MSG_SURE"), DEFAULT_MESSAGE);
    // The file exists one level above Messages and is well formed, so the refusal is down to the
    // name that leads out of the folder.
    WriteFile(dir / "secret.xml", "<M><MESSAGE KEY=\"S\">outside</MESSAGE></M>");
    EXPECT_FALSE(list->LoadMessages("../secret"));
    EXPECT_EQ(Text("S"), DEFAULT_MESSAGE);
}

TEST_F(MessageListTest, BoxesCarryKindCaptionAndAnswer) {
    TSLY::Test::ScriptedUserMessages user;
    // One answer is used up by each question shown: Yes for the first, No for the second.
    user.answers = {true, false};
    CMessageList* list = CMessageList::GetInstance();
    list->LoadMessages("English");

    list->DisplayWarningMessage("careful");
    EXPECT_TRUE(list->DisplayQuestionMessageKey("QST_MSG_SURE"));
    EXPECT_FALSE(list->DisplayQuestionMessage("again?"));
    list->DisplayInfoMessageKey("ONLY_ENGLISH");
    list->DisplayErrorMessageKey("ERR_MSG_TWO_LINES");
    // Missing keys: the default text in an error box; a question counts as No without being asked.
    user.answers = {true};
    EXPECT_FALSE(list->DisplayQuestionMessageKey("QST_MSG_MISSING"));
    list->DisplayInfoMessageKey("INF_MSG_MISSING");
    list->DisplayErrorMessageKey("ERR_MSG_MISSING");

    const std::vector<std::pair<MessageKind, std::string>> expected = {
        {MessageKind::Warning, "careful"},
        {MessageKind::Question, "Really sure?"},
        {MessageKind::Question, "again?"},
        {MessageKind::Information, "English only"},
        {MessageKind::Error, "First line.\r\nSecond line."},
        {MessageKind::Error, DEFAULT_MESSAGE},
        {MessageKind::Error, DEFAULT_MESSAGE},
        {MessageKind::Error, DEFAULT_MESSAGE},
    };
    // Each of the eight calls shows a box, the question with the missing key included. The count
    // is asserted first because the loop indexes both lists.
    ASSERT_EQ(user.shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(user.shown[i].kind, expected[i].first) << i;
        EXPECT_EQ(user.shown[i].text, expected[i].second) << i;
        EXPECT_EQ(user.shown[i].caption, TSLY::Platform::GetAppTitle());
    }
    // The answer set before the question with the missing key is still there, which proves that it
    // was never asked.
    EXPECT_EQ(user.answers.size(), 1u);
}

// A key of the program that the installation's file lacks reads as the program's own text; the
// file's text wins where it has one, unless its places cannot take the arguments.
TEST_F(MessageListTest, KeysTheFileLacksReadAsTheProgramsOwnText) {
    TSLY::Test::ScriptedUserMessages user;
    // Replaces two of the program's own texts. The second has one place where the program's text
    // has two, so the number of arguments decides which of them is used.
    WriteFile(dir / "Messages" / "Other.xml",
              "<MESSAGES><MESSAGE KEY=\"ERR_MSG_REINSTALL\">Install again.</MESSAGE>"
              "<MESSAGE KEY=\"ERR_MSG_NOT_COMPATIBLE\">%s refused.</MESSAGE></MESSAGES>");
    CMessageList* list = CMessageList::GetInstance();
    ASSERT_TRUE(list->LoadMessages("Other"));
    std::string text;
    EXPECT_TRUE(list->GetMessage("ERR_MSG_REINSTALL", text));
    EXPECT_EQ(text, "Install again.");
    EXPECT_TRUE(list->GetMessage("QST_MSG_DBW_SAVE_CHANGES", text));
    EXPECT_EQ(text, "Some records were modified Do you want to save them ?");
    EXPECT_FALSE(list->GetMessage("ERR_MSG_NOBODY_KNOWS", text));
    EXPECT_EQ(text, DEFAULT_MESSAGE);

    // Two arguments do not fit the single place in the file's text, so the program's text with two
    // places is taken, and that text is what stands at the front of the list afterwards.
    std::vector<std::string> arguments{"VX110", "Rack A"};
    EXPECT_TRUE(list->GetMessage("ERR_MSG_NOT_COMPATIBLE", arguments, text));
    EXPECT_EQ(text, "The component VX110 does not fit in Rack A");
    EXPECT_EQ(arguments.front(), "The component %s does not fit in %s");
    // The list is assigned anew because the call before left its message text at the front, where
    // it would count as one more argument.
    arguments = {"x"};
    EXPECT_TRUE(list->GetMessage("ERR_MSG_NOT_COMPATIBLE", arguments, text));
    EXPECT_EQ(text, "x refused.");
    arguments = {"x", "y", "z"};
    EXPECT_FALSE(list->GetMessage("ERR_MSG_NOT_COMPATIBLE", arguments, text)); // fits neither
    EXPECT_EQ(text, DEFAULT_MESSAGE);

    user.answers = {true};
    EXPECT_TRUE(list->DisplayQuestionMessageKey("QST_MSG_DBW_RESTORE_DEFAULTS"));
    list->DisplayInfoMessageKey("INF_MSG_ACCESS_GRANTED");
    ASSERT_EQ(user.shown.size(), 2u);
    EXPECT_EQ(user.shown[0].kind, MessageKind::Question);
    EXPECT_EQ(user.shown[0].text, "Do you want to restore default values ?");
    EXPECT_EQ(user.shown[1].kind, MessageKind::Information);
    EXPECT_EQ(user.shown[1].text, "Access granted.");
}

TEST_F(MessageListTest, HostileCatalogueIsRefusedAndLogged) {
    CBriselLog::GetInstance()->Open((dir / "test.log").string(), false);
    CMessageList* list = CMessageList::GetInstance();
    for (const std::string& text :
         {TSLY::Test::EntityBombXml(40, "MESSAGES"), TSLY::Test::NestedXml(100000)}) {
        // English is loaded again in each round, so the default text afterwards shows that the
        // refused catalogue emptied the list, not that it was empty from the start.
        ASSERT_TRUE(list->LoadMessages("English"));
        WriteFile(dir / "Messages" / "Hostile.xml", text);
        EXPECT_FALSE(list->LoadMessages("Hostile"));
        EXPECT_EQ(Text("QST_MSG_SURE"), DEFAULT_MESSAGE);
    }
    // Each catalogue leaves its own reason: the first stops at the limit on entity expansions, the
    // second at the limit on nesting.
    const std::string log = TSLY::Test::ReadFile(dir / "test.log");
    EXPECT_NE(log.find("entity expansions"), std::string::npos) << log;
    EXPECT_NE(log.find("elements nested deeper than"), std::string::npos) << log;
}

} // namespace
