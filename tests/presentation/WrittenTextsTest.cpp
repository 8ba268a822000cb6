// Every text a user sets in the windows comes back from its file: a solution through Save and
// Open, a description of the Database Window through OK and the next read of the custom prices.
// What XML cannot carry is left out or becomes a line break; a text too long for any reader is
// refused by name, and the file written before stays as it was, byte for byte.
#include "presentation/DatabaseWindow.h"
#include "presentation/PresentationTestEnv.h"

#include "database/CDatabase.h"
#include "document/CCustomer.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CSuite.h"
#include "domain/configurator/CShoppingArea.h"
#include "platform/DocumentLimits.h"
#include "platform/XmlText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using TSLY::Presentation::CatalogDialogs::DatabaseWindow;
using TSLY::Services::Database::CDatabase;
using TSLY::Services::Persistent::CFileManager;
using TSLY::Services::Persistent::CTp3;

// A text as typed or pasted, and as it reads back.
struct Case {
    const char* name;
    std::string typed;
    std::string read;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"vertical tab", "line one\vline two", "line one\nline two"},
        {"form feed", "page one\fpage two", "page one\npage two"},
        {"control character", "Prepared\x01 by", "Prepared by"},
        {"escape", "red\x1b[0m text", "red[0m text"},
        {"NUL", std::string("before\0after", 12), "beforeafter"},
        {"U+FFFF", "last\xEF\xBF\xBF one", "last one"},
        {"byte that is not UTF-8", "cut\xC3 short", "cut short"},
        {"text XML carries", "tab\t\"quotes\" <&> \xC3\xBCml\xC3\xA4ut \xF0\x9F\x96\xA5\r\nnext line",
         "tab\t\"quotes\" <&> \xC3\xBCml\xC3\xA4ut \xF0\x9F\x96\xA5\r\nnext line"},
    };
    return cases;
}

class WrittenTexts : public TSLY::Test::PresentationTest {
protected:
    // A texts that a window stores into the solution, how it is found again, and the field of the
    // window as a refusal names it.
    struct Road {
        const char* name;
        std::function<void(WrittenTexts&, const std::string&)> set;
        std::function<std::string(WrittenTexts&)> get;
        std::string field;
    };

    void SetUp() override {
        PresentationTest::SetUp();
        path = (env->copy.dir / "texts.tp3").string();
        PlaceServer();
    }

    // A group with a part in it: a server in a rack of the suite, filed in the cart.
    void PlaceServer() {
        using namespace TSLY::Domain::Component;
        IComponent* rack = Make("G-VR42");
        IComponent* server = Make("G-VX220");
        ASSERT_EQ(static_cast<CVisualObject*>(document->GetConfiguration()->GetSuite())
                      ->AddChild(rack, nullptr, 0, 0, 0),
                  PLACE_DONE);
        ASSERT_EQ(static_cast<CVisualObject*>(rack)->AddChild(server, nullptr), PLACE_DONE);
        CComponentPool::GetInstance()->AddToShoppingArea(server);
    }
    std::string FiledGroupName() const {
        for (const auto& group : document->GetShoppingArea()->GetGroupList())
            if (!group->GetComponentList().empty())
                return group->GetName();
        return "(no group)";
    }

    static std::vector<Road> Roads() {
        static const char* const customer[] = {"Suite Name", "Project", "Prepared By", "Line1",
                                               "Line2",      "Line3",   "Line4",       "Comments"};
        std::vector<Road> roads;
        // Customer Information: the dialog's eight fields.
        for (int field = 1; field <= CCustomer::FIELD_COUNT; ++field)
            roads.push_back({customer[field - 1],
                             [field](WrittenTexts& t, const std::string& text) {
                                 t.document->GetCustomer().Field(field) = text;
                             },
                             [field](WrittenTexts& t) { return t.document->GetCustomer().Field(field); },
                             std::string(customer[field - 1]) + " of Customer Information"});
        // Workspace Name.
        roads.push_back({"workspace name",
                         [](WrittenTexts& t, const std::string& text) {
                             t.document->SetConfigurationName(0, "Workspace " + text);
                         },
                         [](WrittenTexts& t) { return t.document->GetConfigurationName(0); },
                         "Workspace Name"});
        // Group Name in the cart, and the configuration name the wizard gives the selected group.
        roads.push_back(
            {"group name",
             [](WrittenTexts& t, const std::string& text) { t.document->SetSelectedGroupName(text); },
             [](WrittenTexts& t) { return t.FiledGroupName(); }, "Group Name"});
        return roads;
    }

    // The Database Window's description of one part.
    void OpenDatabaseWindow() {
        SetAccessLevel(2);
        window = std::make_unique<DatabaseWindow>();
        window->Load();
        window->Form().TextChanged("VX110-A1");
        window->Form().matchAll = true;
        window->Search();
        ASSERT_EQ(window->RowCount(), 1u);
    }
    std::string CustomPricesFile() const { return env->Demo() + "Database/US/CustomPrices.xml"; }

    std::string path;
    std::unique_ptr<DatabaseWindow> window;
};

TEST_F(WrittenTexts, EveryTextASolutionHoldsComesBackAsXmlCarriesIt) {
    const std::vector<Road> roads = Roads();
    for (const Case& text : Cases()) {
        SCOPED_TRACE(text.name);
        for (const Road& road : roads)
            road.set(*this, text.typed);
        ASSERT_EQ(Save(path), TSLY::Document::STORAGE_DONE);
        NewDocument();
        ASSERT_EQ(Load(path), CTp3::LOAD_DONE);
        for (const Road& road : roads) {
            const std::string expected =
                road.name == std::string("workspace name") ? "Workspace " + text.read : text.read;
            EXPECT_EQ(road.get(*this), expected) << road.name;
        }
    }
}

TEST_F(WrittenTexts, ATextTooLongForAnyReaderIsNamedAndTheEarlierFileStaysWhole) {
    ASSERT_EQ(Save(path), TSLY::Document::STORAGE_DONE);
    const std::string earlier = TSLY::Test::ReadFile(path);
    const std::string tooLong = "Too long: " + std::string(TSLY::Platform::MAX_TEXT_BYTES, 'x');
    for (const Road& road : Roads()) {
        road.set(*this, tooLong);
        CTp3 storage(document.get());
        EXPECT_EQ(storage.SaveFile(path), TSLY::Document::STORAGE_FAILED) << road.name;
        EXPECT_EQ(storage.GetFailureMessageKey(), "ERR_MSG_SAVE_TEXT_TOO_LONG") << road.name;
        EXPECT_NE(storage.GetFailureReason().find("Too long: xxx"), std::string::npos) << road.name;
        EXPECT_NE(storage.GetFailureReason().find("...\" in " + road.field +
                                                  " is longer than 16 MB, the most a file holds"),
                  std::string::npos)
            << road.name << ": " << storage.GetFailureReason().substr(0, 120);
        EXPECT_TRUE(TSLY::Test::ReadFile(path) == earlier) << road.name;
        road.set(*this, "short again");
    }
    // A text just within the bound is written and opened again.
    const std::string longest(TSLY::Platform::MAX_TEXT_BYTES - 8192, 'y');
    document->GetCustomer().Field(8) = longest;
    {
        CTp3 s(document.get());
        ASSERT_EQ(s.SaveFile(path), TSLY::Document::STORAGE_DONE) << s.GetFailureReason();
    }
    NewDocument();
    ASSERT_EQ(Load(path), CTp3::LOAD_DONE);
    EXPECT_TRUE(document->GetCustomer().Field(8) == longest);
}

// The bound counts a text as the reader counts it: an "&", written "&amp;", is one character,
// held with the mark the parser puts before an escaped character of a value.
TEST_F(WrittenTexts, ATextOfEscapesIsBoundAsItReadsBack) {
    using TSLY::Platform::TextPlace;
    const std::string longest(TSLY::Platform::MaxWrittenCharacters(TextPlace::Value) / 2, '&');
    ASSERT_EQ(TSLY::Platform::ReadCharacters(longest, TextPlace::Value),
              TSLY::Platform::MaxWrittenCharacters(TextPlace::Value));
    document->GetCustomer().Field(8) = longest;
    {
        CTp3 storage(document.get());
        ASSERT_EQ(storage.SaveFile(path), TSLY::Document::STORAGE_DONE) << storage.GetFailureReason();
    }
    const std::string earlier = TSLY::Test::ReadFile(path);
    NewDocument();
    ASSERT_EQ(Load(path), CTp3::LOAD_DONE);
    EXPECT_TRUE(document->GetCustomer().Field(8) == longest);

    document->GetCustomer().Field(8) += "&";
    CTp3 storage(document.get());
    EXPECT_EQ(storage.SaveFile(path), TSLY::Document::STORAGE_FAILED);
    EXPECT_EQ(storage.GetFailureMessageKey(), "ERR_MSG_SAVE_TEXT_TOO_LONG");
    EXPECT_EQ(storage.GetFailureReason(), "the text \"" + std::string(40, '&') +
                                              "...\" in Comments of Customer Information is longer than 16 "
                                              "MB, the most a file holds");
    EXPECT_TRUE(TSLY::Test::ReadFile(path) == earlier);
}

// Save tells the user which text it refused, and that the file on disk is the one from before.
TEST_F(WrittenTexts, SaveSaysWhichTextIsTooLong) {
    document->GetCustomer().Field(8) = "Pasted twice: " + std::string(TSLY::Platform::MAX_TEXT_BYTES, 'z');
    CFileManager* files = CFileManager::GetInstance();
    files->SetPrompt(false);
    std::string target = path;
    EXPECT_EQ(files->AskSavePath(target), TSLY::Document::STORAGE_FAILED);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, TSLY::Platform::MessageKind::Error);
    const std::string& said = boxes.shown[0].text;
    EXPECT_EQ(said.rfind("The solution was not saved to " + path + ": the text \"Pasted twice: zzz", 0), 0u)
        << said;
    EXPECT_NE(said.find("in Comments of Customer Information is longer than 16 MB"), std::string::npos)
        << said;
    EXPECT_NE(said.find("Shorten that text"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(WrittenTexts, ADatabaseWindowDescriptionComesBackAsXmlCarriesIt) {
    OpenDatabaseWindow();
    for (const Case& text : Cases()) {
        SCOPED_TRACE(text.name);
        window->EditCell(0, 1, text.typed);
        ASSERT_TRUE(window->Ok());
        ASSERT_TRUE(CDatabase::GetInstance()->ReloadPrices(true));
        window->Search();
        EXPECT_EQ(window->Cell(0, 1), text.read);
    }
    boxes.shown.clear();
    const std::string earlier = TSLY::Test::ReadFile(CustomPricesFile());
    window->EditCell(0, 1, std::string(TSLY::Platform::MAX_TEXT_BYTES + 1, 'd'));
    EXPECT_FALSE(window->Ok());
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(TSLY::Test::ReadFile(CustomPricesFile()) == earlier);
}

} // namespace
