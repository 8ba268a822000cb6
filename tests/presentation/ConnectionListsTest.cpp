/*
 * Checks the connection lists as data: the table of list kinds with their columns, and the rows
 * built for a component of a sample configuration. The fixture loads the sample before each test,
 * and a load that does not finish ends the test there. The row test picks the console cable out of
 * the configuration, has the finder collect the components at its ends, and builds the rows from
 * both sides.
 */
#include "presentation/ConnectionLists.h"

#include "PresentationTestEnv.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CFinder.h"

#include <vector>

namespace TSLY::Test {
namespace {

using namespace TSLY::Presentation::Connections;
using TSLY::Domain::Component::IComponent;

class ConnectionListsTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        ASSERT_EQ(Load(env->copy.path() + "Samples/TwoRacks.tp3"), CTp3::LOAD_DONE);
    }
};

TEST_F(ConnectionListsTest, TabsInOrderWithTheirColumns) {
    const char* tabs[] = {"Power", "Fibre Channel", "Console", "Networking", "SCSI", "RIO"};
    const std::size_t columns[] = {8, 4, 5, 5, 4, 5};
    for (int i = 0; i < CONNECTION_KINDS; ++i) {
        const auto& list = ConnectionListKinds()[static_cast<std::size_t>(i)];
        // A kind's number is also its index in the table, so a new kind has to take the same place
        // in both.
        EXPECT_EQ(static_cast<int>(list.kind), i);
        EXPECT_STREQ(list.tab, tabs[i]);
        ASSERT_EQ(list.columns.size(), columns[i]) << tabs[i];
        EXPECT_STREQ(list.columns[1].title, "Location");
        EXPECT_STREQ(list.columns.back().title, "Cable");
    }
}

TEST_F(ConnectionListsTest, ConsoleListsShowTheSampleCableFromBothEnds) {
    IComponent* cable = nullptr;
    // A connection may have no cable, hence the first test. The loop does not stop at a match, so
    // the last one found is used.
    for (const auto* connection : document->GetConfiguration()->GetConnectionList())
        if (connection->GetCable() && connection->GetName() == "CONSOLE_CONNECTION")
            cable = connection->GetCable();
    ASSERT_NE(cable, nullptr);
    TSLY::Domain::Configurator::CFinder::ComponentList ends;
    TSLY::Domain::Configurator::CFinder::GetInstance()->CollectCableConnections(cable, ends);
    ASSERT_EQ(ends.size(), 2u);
    for (int side = 0; side < 2; ++side) {
        IComponent* self = ends[static_cast<std::size_t>(side)];
        // With two ends, 1 - side is the opposite one: 1 for side 0 and 0 for side 1.
        IComponent* other = ends[static_cast<std::size_t>(1 - side)];
        const auto rows = ConnectionRows(ConnectionKind::Console, *self);
        ASSERT_EQ(rows.size(), 1u) << self->GetDescription();
        const auto& row = rows[0];
        EXPECT_EQ(row.component, other);
        ASSERT_EQ(row.texts.size(), ListKind(ConnectionKind::Console).columns.size());
        EXPECT_EQ(row.texts[1], other->GetDisplayName());
        EXPECT_EQ(row.texts.back(), cable->GetLabel(nullptr));
        // Each count is "connected/all" and counts this connection.
        for (int column : {2, 3})
            EXPECT_NE(row.texts[static_cast<std::size_t>(column)].find('/'), std::string::npos);
        // The console connection must not turn up among the network rows; having no network rows
        // passes as well.
        for (const auto& network : ConnectionRows(ConnectionKind::Network, *self))
            EXPECT_EQ(network.connection->GetName(), "NETWORK_CONNECTION");
    }
}

} // namespace
} // namespace TSLY::Test
