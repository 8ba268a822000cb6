// Find a Part as data on the demo installation: price types, hidden parts, picks into the
// unconfigured area and the cart, refused picks, Cancel, and the total in the chosen type.
#include "presentation/FindAPart.h"
#include "database/CDatabase.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CLocator.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/rules/CRuleManager.h"
#include "foundation/CMessageList.h"
#include "presentation/CSearchProgress.h"
#include "presentation/PresentationTestEnv.h"
#include "pricing/_PRICE_TYPE.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace TSLY::Domain::Shopping;
using TSLY::Presentation::CatalogDialogs::FindAPart;
using TSLY::Presentation::CatalogDialogs::PartRow;
using TSLY::Presentation::Views::NetDialogs::CSearchProgress;
using TSLY::Presentation::Views::NetDialogs::ISearchProgress;
using TSLY::Services::Database::CDatabase;

// Gives each test one dialog bound to the test's document, with the placement rules loaded, and
// counts what picks leave in the document rather than trusting the dialog's own lists.
class FindAPartTest : public TSLY::Test::PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));
        SetAccessLevel(2);
        // The document has to be set first, because InitializePrices derives the offered types
        // from the document's price format.
        find.SetDocument(document.get());
        find.CleanUp();
        find.InitializePrices();
    }
    void TearDown() override {
        TSLY::Domain::Configurator::CLocator::Destroy();
        PresentationTest::TearDown();
    }
    // With all set to false a fragment is enough: "VX1" finds VX110-A1.
    void Search(const std::string& text, bool all = true) {
        find.Form().TextChanged(text);
        find.Form().matchAll = all;
        find.Search(nullptr);
    }
    // A search without a match still leaves one row, so this then holds "Not Found" and is not
    // empty.
    std::vector<std::string> Found() const {
        std::vector<std::string> numbers;
        for (const PartRow& row : find.FoundRows())
            numbers.push_back(row.partNumber);
        return numbers;
    }
    std::size_t Unconfigured() const { return document->GetUnConfigured()->GetChildList().size(); }
    // Sums over all groups, so the count does not depend on which group a pick lands in.
    std::size_t InCart() const {
        std::size_t count = 0;
        for (const auto& group : document->GetShoppingArea()->GetGroupList())
            count += group->GetComponentList().size();
        return count;
    }
    // Expected texts go through the database's own formatting, so the tests need not spell out how
    // a price type is written.
    static std::string Formatted(int type, double value) {
        std::string text;
        CDatabase::GetInstance()->FormatPrice(type, value, text);
        return text;
    }

    FindAPart find;
};

TEST_F(FindAPartTest, OffersTheVisibleListPricesAndNeverTheAdjustedOne) {
    std::vector<int> types;
    for (const auto& price : find.Prices())
        types.push_back(price.type);
    EXPECT_EQ(types, (std::vector<int>{PA, PB, PC}));
    EXPECT_EQ(find.Prices()[0].description, "List price");
    EXPECT_EQ(find.GetPriceType(), PA);
    // The format joins a price type with the PADJ flag. After prices are initialized again only PC
    // is offered, with the flag stripped from its type.
    document->SetPriceFormat(PC | PADJ);
    find.InitializePrices();
    ASSERT_EQ(find.Prices().size(), 1u);
    EXPECT_EQ(find.Prices()[0].type, PC);
    EXPECT_EQ(find.GetTotalText(), "$0.00");
}

TEST_F(FindAPartTest, AHiddenPartIsNeverListed) {
    Search("VX1", false);
    const auto found = Found();
    // Finding VX110-A1 proves that the search works, so the absence of VX100-A1 in the same result
    // means something.
    EXPECT_NE(std::find(found.begin(), found.end(), "VX110-A1"), found.end());
    EXPECT_EQ(std::find(found.begin(), found.end(), "VX100-A1"), found.end());
    Search("VX100-A1");
    EXPECT_FALSE(find.IsFound());
    // The single row is a placeholder, not a part, which is why picking row 0 below must fail.
    ASSERT_EQ(find.FoundRows().size(), 1u);
    EXPECT_EQ(find.FoundRows()[0].partNumber, "Not Found");
    EXPECT_EQ(find.FoundRows()[0].price, "Not Found");
    EXPECT_FALSE(find.AddToOrder(0));
}

TEST_F(FindAPartTest, EachPickBuildsItsOwnComponentAndCancelDeletesThemAll) {
    const std::size_t area = Unconfigured();
    const std::size_t cart = InCart();
    Search("VX110-A1");
    ASSERT_EQ(Found(), std::vector<std::string>{"VX110-A1"});
    EXPECT_EQ(find.FoundRows()[0].description, "VX110 1U rack server, 2 sockets, 8 DIMM slots, 4 drive bays");
    // Drops the hints sent so far, so the list compared below holds just those of the two picks.
    hints.clear();
    // The same row is picked twice on purpose: it must give two distinct components, each counted
    // in the unconfigured area and in the cart.
    ASSERT_TRUE(find.AddToOrder(0));
    ASSERT_TRUE(find.AddToOrder(0));
    ASSERT_EQ(find.OrderedComponents().size(), 2u);
    EXPECT_NE(find.OrderedComponents()[0], find.OrderedComponents()[1]);
    EXPECT_EQ(Unconfigured(), area + 2);
    EXPECT_EQ(InCart(), cart + 2);
    EXPECT_EQ(find.OrderedComponents()[0]->GetContainer(), document->GetUnConfigured());
    EXPECT_EQ(hints, (std::vector<long>{1, 1}));
    EXPECT_TRUE(document->GetStatusDocto());
    ASSERT_EQ(find.OrderedRows().size(), 2u);
    EXPECT_EQ(find.OrderedRows()[1].partNumber, "VX110-A1");

    find.Cancel();
    // Cancel takes the components out of the document but leaves the rows, so from here until
    // CleanUp the rows no longer mirror the document.
    EXPECT_EQ(Unconfigured(), area);
    EXPECT_EQ(InCart(), cart);
    EXPECT_EQ(find.OrderedRows().size(), 2u); // the rows stay until the next opening
    find.CleanUp();
    EXPECT_TRUE(find.OrderedRows().empty());
}

TEST_F(FindAPartTest, ARefusedPickIsDeletedNotListedAndTold) {
    const std::size_t area = Unconfigured();
    const std::size_t cart = InCart();
    Search("VR42", false); // a rack stands only in a suite
    ASSERT_TRUE(find.IsFound());
    EXPECT_FALSE(find.AddToOrder(0));
    EXPECT_TRUE(find.OrderedRows().empty());
    EXPECT_EQ(find.GetTotal(), 0);
    EXPECT_EQ(find.GetTotalText(), "$0.00");
    EXPECT_EQ(Unconfigured(), area);
    EXPECT_EQ(InCart(), cart);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, TSLY::Platform::MessageKind::Error);
    EXPECT_EQ(boxes.shown[0].caption, "Find a Part");
    // The number is read from the found row because "VR42" is only a fragment and the first match
    // decides which part is refused.
    EXPECT_NE(boxes.shown[0].text.find(find.FoundRows()[0].partNumber), std::string::npos);
}

// When the rules refuse a pick with a box of their own, that box is the only one.
TEST_F(FindAPartTest, ARefusalTheRulesExplainedIsToldOnce) {
    const std::string file = env->copy.path() + "Solutions/GeneralPurpose/Rules/Place.rul";
    // The new lines go in front of the existing rule, so it shows its message and halts before any
    // of the old text runs.
    TSLY::Test::WriteFile(file, "ShowMessage ( MESSAGE_ERROR , MSG_VALIDATION_RACKS ) ;\nreturn HALT;\n" +
                                    TSLY::Test::ReadFile(file));
    // SetUp has already loaded the rules, so the manager is destroyed and loaded anew to pick up
    // the changed file.
    TSLY::Domain::Rules::CRuleManager::Destroy();
    ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));
    std::string rulesText;
    CMessageList::GetInstance()->GetMessage("MSG_VALIDATION_RACKS", rulesText);
    const std::size_t area = Unconfigured();
    Search("VX110-A1");
    ASSERT_TRUE(find.IsFound());
    EXPECT_FALSE(find.AddToOrder(0));
    EXPECT_TRUE(find.OrderedRows().empty());
    EXPECT_EQ(Unconfigured(), area);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(rulesText), std::string::npos) << boxes.shown[0].text;
}

TEST_F(FindAPartTest, TheTotalIsThatOfThePickedComponentsInTheChosenType) {
    Search("VX110-A1");
    ASSERT_TRUE(find.AddToOrder(0));
    Search("VX220-A1");
    ASSERT_TRUE(find.AddToOrder(0));
    const auto* first = find.OrderedComponents()[0];
    const auto* second = find.OrderedComponents()[1];
    EXPECT_DOUBLE_EQ(find.GetTotal(), first->GetPrice(PA) + second->GetPrice(PA));
    // Switching the type must reprice the total, the ordered rows and the rows of the last search,
    // all without searching again.
    find.SetPriceType(PC);
    EXPECT_DOUBLE_EQ(find.GetTotal(), first->GetPrice(PC) + second->GetPrice(PC));
    EXPECT_EQ(find.GetTotalText(), Formatted(PC, first->GetPrice(PC) + second->GetPrice(PC)));
    EXPECT_EQ(find.OrderedRows()[0].price, first->GetPriceStr(PC));
    // The found rows still belong to the second search, so this is the PC price of VX220-A1.
    EXPECT_EQ(find.FoundRows()[0].price, Formatted(PC, 4232.00));
    ASSERT_TRUE(find.RemoveFromOrder(0));
    EXPECT_DOUBLE_EQ(find.GetTotal(), second->GetPrice(PC));
    // Index 0 again: removing the first pick moved the second one up.
    ASSERT_TRUE(find.RemoveFromOrder(0));
    EXPECT_EQ(find.GetTotal(), 0);
    EXPECT_EQ(find.GetTotalText(), Formatted(PC, 0));
}

// Records each percentage in order, so a test can tell which receiver got which call.
struct Bar : ISearchProgress {
    void SetProgress(int percent) override { values.push_back(percent); }
    std::vector<int> values;
};

TEST(SearchProgress, GoesToItsOwnerElseToTheFallbackOwner) {
    Bar owner, fallback;
    CSearchProgress progress;
    progress.Progress(10); // nobody to tell
    int asked = 0;
    // The fallback is a function called when progress is reported, not a stored pointer; the
    // counter shows how often it is consulted.
    CSearchProgress::SetFallbackOwner([&]() -> ISearchProgress* {
        ++asked;
        return &fallback;
    });
    progress.Progress(20);
    progress.SetOwner(&owner);
    progress.Progress(30);
    // The fallback is static and the lambda refers to locals of this test, so it must be cleared
    // before they go out of scope.
    CSearchProgress::SetFallbackOwner({});
    EXPECT_EQ(fallback.values, std::vector<int>{20});
    EXPECT_EQ(owner.values, std::vector<int>{30});
    // Only the report of 20 asked for the fallback; with an owner set, the report of 30 did not.
    EXPECT_EQ(asked, 1);
}

} // namespace
