// The cart: named groups, the id-to-group map, moves, the adjusted price and group deletion that
// keeps what the user declined to remove.
#include "domain/configurator/CShoppingArea.h"
#include "component/ComponentTestEnv.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponent.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/ComponentConstants.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CSolutionCtr.h"
#include "foundation/CIni.h"
#include "pricing/CPriceList.h"
#include "pricing/_PRICE_TYPE.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Shopping::CShoppingArea;
using TSLY::Domain::Shopping::CShoppingGroup;
using TSLY::Domain::Shopping::PA;
using TSLY::Domain::Shopping::PADJ;

namespace {

// Fixture with one cart and the parts filed in it. `parts` keeps the components alive for the
// plain pointers the tests use, while the groups record run-time ids.
class CartTest : public TSLY::Test::ComponentTest {
protected:
    // The cart registers with the pool that the base's set-up starts afresh.
    void SetUp() override {
        ComponentTest::SetUp();
        cart = std::make_unique<CShoppingArea>();
    }
    void TearDown() override {
        // Undoes the set-up in reverse: the components go while the cart still exists, and the
        // cart goes before the base takes down its environment.
        parts.clear();
        cart.reset();
        ComponentTest::TearDown();
    }
    // A registered part; the pool files it in the cart's selected group.
    CComponent* Part(double price) {
        // The price is set before the part is filed, because filing already writes the adjusted
        // price from it. The fixture owns the component; the pointer is valid until `parts` is
        // cleared.
        parts.push_back(std::make_unique<CComponent>());
        CComponent* part = parts.back().get();
        part->SetPrice(PA, price);
        CComponentPool::GetInstance()->AddToShoppingArea(part);
        return part;
    }
    static std::vector<std::string> Names(const CShoppingArea& area) {
        std::vector<std::string> names;
        for (const auto& group : area.GetGroupList())
            names.push_back(group->GetName());
        return names;
    }

    std::unique_ptr<CShoppingArea> cart;
    std::vector<std::unique_ptr<CComponent>> parts;
};

TEST_F(CartTest, GroupsAreNamedOnAndPicksLandInTheSelectedOne) {
    EXPECT_EQ(Names(*cart), std::vector<std::string>{"Config 1"});
    CComponent* a = Part(100);
    // Creating a group also selects it, so the next part lands in the second group without a
    // Select call.
    CShoppingGroup* second = cart->CreateGroup();
    CComponent* b = Part(50);
    EXPECT_EQ(Names(*cart), (std::vector<std::string>{"Config 1", "Config 2"}));
    EXPECT_EQ(cart->FindGroup(a->GetRunTimeID()), cart->GetGroupList()[0].get());
    EXPECT_EQ(cart->FindGroup(b->GetRunTimeID()), second);
    // a is in Config 1 and b in Config 2, so together they span two groups; a with an empty list
    // is one group.
    EXPECT_TRUE(cart->SpansSeveralGroups(a, {b}));
    EXPECT_FALSE(cart->SpansSeveralGroups(a, {}));
    // A move appends to the target and leaves the old group.
    EXPECT_TRUE(second->DropComponent(a));
    EXPECT_EQ(second->GetComponentList(), (std::vector<int>{b->GetRunTimeID(), a->GetRunTimeID()}));
    EXPECT_TRUE(cart->GetGroupList()[0]->GetComponentList().empty());
    EXPECT_FALSE(cart->SpansSeveralGroups(a, {b}));
    // A fresh cart counts from 1 again.
    parts.clear();
    // The assignment builds the new cart before it destroys the old one; that the name is Config 1
    // all the same shows that the counter belongs to the cart.
    cart = std::make_unique<CShoppingArea>();
    EXPECT_EQ(Names(*cart), std::vector<std::string>{"Config 1"});
}

TEST_F(CartTest, PriceMarkersPassIntoTheAdjustedPriceUnscaled) {
    // Without a licence no price type is visible, so every price query answers the hidden
    // marker (-4); a percentage must not turn it into -4.4.
    const int category = Part(1)->GetCategory();
    cart->SetCategoryPercentage(category, 10.0);
    CComponent* hidden = Part(200);
    EXPECT_DOUBLE_EQ(hidden->GetPrice(PA), -4.0);
    // Reads the stored entry directly, since GetPrice answers the marker here whatever is stored.
    // A missing adjusted entry gives 0.0, so -4.0 proves that one was written.
    auto stored = [hidden] {
        double value = 0.0;
        for (const auto& entry : hidden->GetPriceObject()->GetEntries())
            if (entry->GetType() == PADJ)
                value = entry->GetValue();
        return value;
    };
    EXPECT_DOUBLE_EQ(stored(), -4.0);
    cart->ApplyAdjustment();
    EXPECT_DOUBLE_EQ(stored(), -4.0);
}

TEST_F(CartTest, DeletingAGroupKeepsWhatTheUserDeclined) {
    CComponent* a = Part(1);
    CComponent* b = Part(2);
    CComponent* c = Part(3);
    std::set<int> declined{a->GetRunTimeID(), c->GetRunTimeID()};
    std::vector<int> asked;
    // 2 declines the removal and 7 accepts it. `declined` is captured by reference, so clearing
    // the set later changes the answers without setting a new asker.
    cart->SetRemoveAsker([&](int id) {
        asked.push_back(id);
        return declined.contains(id) ? 2 : 7;
    });
    CShoppingGroup* first = cart->GetSelectedGroup();
    cart->DeleteSelectedGroup();
    EXPECT_EQ(asked, (std::vector<int>{a->GetRunTimeID(), b->GetRunTimeID(), c->GetRunTimeID()}));
    // Two of the three parts stay, so the group itself survives and stays selected; b leaves both
    // the list and the id-to-group map.
    ASSERT_EQ(cart->GetGroupList().size(), 1u);
    EXPECT_EQ(cart->GetSelectedGroup(), first);
    EXPECT_EQ(first->GetComponentList(), (std::vector<int>{a->GetRunTimeID(), c->GetRunTimeID()}));
    EXPECT_EQ(cart->FindGroup(b->GetRunTimeID()), nullptr);
    EXPECT_EQ(cart->FindGroup(a->GetRunTimeID()), first);

    declined.clear();
    cart->CreateGroup();
    cart->DeleteGroup(first);
    EXPECT_EQ(Names(*cart), std::vector<std::string>{"Config 2"});
    // Deleting the last group makes a new one at once, so the cart is not left without a group.
    // RemoveAllGroups also leaves one, but restarts the count.
    cart->DeleteSelectedGroup();
    EXPECT_EQ(Names(*cart), std::vector<std::string>{"Config 3"}); // the counter goes on
    cart->RemoveAllGroups();
    EXPECT_EQ(Names(*cart), std::vector<std::string>{"Config 1"});
}

TEST_F(CartTest, TheSelectedGroupTakesPicksIntoTheAreaTheSolutionNames) {
    TSLY::Test::InstallationCopy copy;
    TSLY::Services::INIManager::CIni::Destroy();
    CBriselDoc document;
    CBriselDoc::SetActiveDocument(&document);
    TSLY::Domain::Configurator::CConfiguration* configuration = document.GetConfiguration();
    // The demo solution has no unconfigured area and puts picks into the suite.
    configuration->SetActiveArea(configuration->GetFloor());
    cart->CreateGroup();
    EXPECT_EQ(configuration->GetActiveArea(), configuration->GetSuite());

    // The temporary stream closes at the end of this statement, so the file is complete before the
    // settings are read again. DEFAULT names area 1, yet area 2 is the one listed, and picks then
    // go to the unconfigured area.
    std::ofstream(copy.path() + "Settings/Ini/solution_ini.xml", std::ios::trunc)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOLUTION_INI>\n"
           "  <INI_INFO FILE_NAME=\"solution_ini\" RO=\"false\"/>\n"
           "  <CURRENT_SOLUTION V=\"S\"/>\n"
           "  <SOLUTION V=\"S\"><CONFIG_AREAS DEFAULT=\"1\"><CONFIG_AREA "
           "V=\"2\"/></CONFIG_AREAS></SOLUTION>\n"
           "</SOLUTION_INI>\n";
    TSLY::Services::INIManager::CIni::Destroy();
    cart->GetGroupList().front()->Select();
    EXPECT_EQ(configuration->GetActiveArea(), document.GetUnConfigured());
    // The document is a local, so the active pointer is taken back before it goes out of scope.
    // The singletons filled from the copy's settings go too, so that later tests don't see them.
    CBriselDoc::SetActiveDocument(nullptr);
    TSLY::Domain::Configurator::CSolutionCtr::Destroy();
    TSLY::Services::INIManager::CIni::Destroy();
}

} // namespace
