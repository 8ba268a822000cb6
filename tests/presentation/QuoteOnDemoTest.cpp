// The quote and cart rows of parts added through the document on the demo installation.
#include "database/CDatabase.h"
#include "database/CTBase.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CLocator.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/rules/CRuleManager.h"
#include "foundation/CMessageList.h"
#include "presentation/CartRows.h"
#include "presentation/PresentationTestEnv.h"
#include "presentation/QuoteRows.h"

#include <gtest/gtest.h>

namespace {

using TSLY::Services::Database::CDatabase;

// Sets up the demo document so that parts can be added as a user would: rules and messages loaded,
// working mode set and the suite as the active area. Both overrides call the base fixture, which
// supplies the document.
class QuoteOnDemoTest : public TSLY::Test::PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        // Rules are read from the test's own copy of the installation; a failed load ends SetUp
        // here.
        ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));
        CMessageList::GetInstance()->LoadMessages("English");
        document->SetWorkingMode(2);
        document->GetConfiguration()->SetActiveArea(document->GetConfiguration()->GetSuite());
    }
    // The selected template and the locator are cleared before the base fixture takes its own
    // state down.
    void TearDown() override {
        CDatabase::GetInstance()->SetSelectedTemplate(nullptr);
        TSLY::Domain::Configurator::CLocator::Destroy();
        PresentationTest::TearDown();
    }
    // The catalogue pick and the Add command.
    void Add(const std::string& gid) {
        CDatabase::GetInstance()->SetSelectedTemplate(
            dynamic_cast<TSLY::Services::Database::CTBase*>(CDatabase::GetInstance()->GetTemplate(gid)));
        // A gid that finds no suitable template selects nullptr, and the gid in the message tells
        // which one failed. ASSERT_EQ leaves only this helper; the test body continues.
        ASSERT_EQ(document->CreateComponent(), 7) << gid;
    }
};

TEST_F(QuoteOnDemoTest, TwoEqualServersMakeOneRowWithTwiceTheUnitPrice) {
    Add("G-VR42");
    Add("G-VX110");
    Add("G-VX110");
    using namespace TSLY::Presentation::Quote;
    const QuoteTable table = BuildQuote(document->GetPriceFormat(), document->GetShoppingArea());
    ASSERT_GE(table.headings.size(), 6u);
    ASSERT_FALSE(table.rows.empty());
    const QuoteRow* servers = nullptr;
    // The name may stand in either of the first two cells. The pointer refers into table, which
    // must outlive it.
    for (const QuoteRow& row : table.rows[0].children)
        if (row.cells[1].find("VX110") != std::string::npos ||
            row.cells[0].find("VX110") != std::string::npos)
            servers = &row;
    ASSERT_NE(servers, nullptr);
    EXPECT_EQ(servers->cells[2], "2");
    const TSLY::Domain::Component::IComponent* server =
        TSLY::Domain::Component::CComponentPool::GetInstance()->GetComponent(servers->component);
    ASSERT_NE(server, nullptr);
    // Heading 3 is the first price column, so its type also prices cells 3 (unit) and 4
    // (extended).
    const int type = table.headings[3].type;
    // With a price of 0, twice the unit price would equal the unit price and the check below would
    // prove nothing.
    ASSERT_GT(server->GetPrice(type), 0) << "a priced server";
    EXPECT_EQ(servers->cells[3], TSLY::Document::QuoteModel::FormatPrice(type, server->GetPrice(type)));
    EXPECT_EQ(servers->cells[4], TSLY::Document::QuoteModel::FormatPrice(type, 2 * server->GetPrice(type)));

    // The cart list shows both servers, each on its own row.
    const auto cart =
        TSLY::Presentation::Cart::BuildCart(document->GetPriceFormat(), document->GetShoppingArea());
    int serverRows = 0;
    // Rows without a component have a negative number and are skipped; the others match on the
    // text of column 1, which the quote row shares.
    for (const auto& row : cart.rows[0].children)
        serverRows += row.component >= 0 && row.cells[1] == servers->cells[1] ? 1 : 0;
    EXPECT_EQ(serverRows, 2);
}

} // namespace
