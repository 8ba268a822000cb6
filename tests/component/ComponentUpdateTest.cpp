// Component updates of the bundled catalogue: a power supply that solutions saved before
// version 3.0 lack on their 2U servers.
#include "FactoryTestEnv.h"

#include "database/CTXmlBase.h"
#include "database/ITableDb.h"

#include <algorithm>

using namespace TSLY::Domain::Component;
using namespace TSLY::Services::Database;

namespace {

class UpdateTest : public TSLY::Test::FactoryTest {
protected:
    static int Supplies(IComponent& server) {
        ComponentList supplies;
        server.GetChildsType("PSU", supplies);
        return static_cast<int>(supplies.size());
    }
    static CTXmlBase* AddRow() {
        CTRowList rows;
        CDatabase::GetInstance()->FindTable("ComponentUpdate")->FindByKey("contKey", "G-VX220", &rows);
        const auto add = std::find_if(rows.begin(), rows.end(),
                                      [](const CTXmlBase* row) { return row->GetValue("action") == "add"; });
        return add == rows.end() ? nullptr : *add;
    }
};

TEST_F(UpdateTest, TheCatalogueHoldsUpdatesForEarlierVersions) {
    EXPECT_TRUE(Factory()->HasComponentUpdates("2.5"));
    EXPECT_TRUE(Factory()->HasComponentUpdates("3.0"));
    EXPECT_FALSE(Factory()->HasComponentUpdates("3.1"));
}

TEST_F(UpdateTest, AServerOfAnEarlierVersionGainsItsSecondPowerSupply) {
    // Versions compare as texts: "2.10" lies between "2.0" and "2.9", "2.95" does not.
    for (const auto& [version, applies] : {std::pair{"2.0", true},
                                           {"2.5", true},
                                           {"2.9", true},
                                           {"2.10", true},
                                           {"1.9", false},
                                           {"2.95", false},
                                           {"3.0", false}}) {
        SCOPED_TRACE(version);
        std::unique_ptr<IComponent> server(Make("G-VX220"));
        ASSERT_EQ(Supplies(*server), 1);
        EXPECT_EQ(Factory()->ApplyComponentUpdate(server.get(), version, false), applies);
        EXPECT_EQ(Supplies(*server), 1);
        EXPECT_EQ(Factory()->ApplyComponentUpdate(server.get(), version, true), applies);
        EXPECT_EQ(Supplies(*server), applies ? 2 : 1);
        if (!applies)
            continue;
        // The new supply sits in a power-supply bay, is associated with the server and feeds
        // a second power input; the row that removes is ignored.
        ComponentList supplies;
        server->GetChildsType("PSU", supplies);
        IComponent* added = supplies.back();
        EXPECT_EQ(added->GetContainer()->GetGlobalId(), "G-CMP-VX220-PSU");
        EXPECT_TRUE(added->IsAssociated());
        EXPECT_EQ(added->GetLinkedComponent(), server.get());
        EXPECT_EQ(added->GetAttributeList(), std::vector<std::string>{"PSU"});
        EXPECT_EQ(added->GetInternalStatus(), EMBEDDED_IN);
        EXPECT_EQ(server->GetConnectorCount("POWER_IN"), 2);
        EXPECT_EQ(server->GetAssociatedComponents(true).size(), 6u);
    }
    std::unique_ptr<IComponent> other(Make("G-VX110"));
    EXPECT_FALSE(Factory()->ApplyComponentUpdate(other.get(), "2.5", true));
    EXPECT_FALSE(Factory()->ApplyComponentUpdate(nullptr, "2.5", true));
}

TEST_F(UpdateTest, AnUpdatedPartThatFindsNoRoomIsOnlyAssociated) {
    std::unique_ptr<IComponent> server(Make("G-VX220"));
    CTXmlBase* row = AddRow();
    ASSERT_TRUE(row);
    // Two bays: the third supply finds none.
    ASSERT_TRUE(Factory()->AddUpdatedPart(server.get(), row, nullptr));
    ASSERT_TRUE(Factory()->AddUpdatedPart(server.get(), row, nullptr));
    EXPECT_EQ(Supplies(*server), 2);
    ComponentList associated = server->GetAssociatedComponents(true);
    IComponent* third = associated.back();
    EXPECT_EQ(third->GetGlobalId(), "G-PSU-550");
    EXPECT_EQ(third->GetContainer(), nullptr);
    EXPECT_TRUE(third->IsAssociated());
}

TEST_F(UpdateTest, BoxChecksCountOnlyWhenTheUpdateIsApplied) {
    CTXmlBase* row = AddRow();
    ASSERT_TRUE(row);
    row->SetValue("fid", "VXR");
    // A server on its own is in no box: the row still tells that an update applies, but
    // applying it adds nothing.
    std::unique_ptr<IComponent> server(Make("G-VX220"));
    EXPECT_TRUE(Factory()->ApplyComponentUpdate(server.get(), "2.5", false));
    EXPECT_FALSE(Factory()->ApplyComponentUpdate(server.get(), "2.5", true));
    EXPECT_EQ(Supplies(*server), 1);
    row->SetValue("fid", "");
    EXPECT_TRUE(Factory()->ApplyComponentUpdate(server.get(), "2.5", true));
    EXPECT_EQ(Supplies(*server), 2);
}

} // namespace
