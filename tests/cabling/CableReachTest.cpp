// The partners a nearest-first connect search passes over as out of reach: every one of them
// fails on the cable length whatever cable the catalogue offers, before and after the suite is
// connected, with and without rack distances; the partners of a server's own rack are never
// passed over, and a row longer than any cable has partners that are.
#include "CablingTestEnv.h"

#include "domain/configurator/CCableReach.h"
#include "domain/configurator/CConnectionSnapshot.h"

#include <algorithm>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Configurator::CCableLengthCalculator;
using TSLY::Domain::Configurator::CCabler;
using TSLY::Domain::Configurator::CCableReach;

namespace {

class CableReach : public TSLY::Test::CablingTest {
protected:
    struct Row {
        std::vector<IComponent*> racks;
        std::vector<IComponent*> servers;
        std::vector<IComponent*> pdus;
        std::vector<IComponent*> switches;
    };
    // Racks of four servers around a PDU and a switch, and two servers more than they serve.
    Row Build(int racks) {
        Row row;
        for (int r = 0; r < racks; ++r) {
            IComponent* rack = AddRack();
            row.racks.push_back(rack);
            for (const char* gid : {"G-VX110", "G-VX110", "G-PDU-L8", "G-VX110", "G-VX110", "G-VK8",
                                    "G-VX110", "G-VX110", "G-VX110", "G-VX110", "G-VX110", "G-VX110"}) {
                IComponent* component = AddTo(rack, gid);
                const std::string part = gid;
                (part == "G-PDU-L8" ? row.pdus
                 : part == "G-VK8"  ? row.switches
                                    : row.servers)
                    .push_back(component);
            }
        }
        return row;
    }
    // Checks every server against every partner; the number of partners passed over. Without a
    // free connector of the type on either end, a partner is out of reach in the same rack too.
    int CheckPassedOver(const Row& row, const std::vector<IComponent*>& partners,
                        const std::string& serverType, const std::string& partnerType) {
        CCableReach reach(configuration, partners, partnerType, false);
        CCableLengthCalculator* lengths = CCableLengthCalculator::GetInstance();
        int passedOver = 0;
        for (IComponent* server : row.servers) {
            reach.Begin(server, serverType, false);
            std::vector<size_t> within;
            reach.CollectNew(within);
            for (size_t i = 0; i < partners.size(); ++i) {
                IComponent* partner = partners[i];
                const bool sameRack = partner->GetContainer("RACK") == server->GetContainer("RACK");
                if (std::find(within.begin(), within.end(), i) != within.end())
                    continue;
                EXPECT_FALSE(sameRack && partner->GetFreeConnectorCount(partnerType) > 0 &&
                             server->GetFreeConnectorCount(serverType) > 0)
                    << "a partner of the server's own rack was passed over";
                ++passedOver;
                CCabler::SnapshotList found;
                CCabler::GetInstance()->FindConnectionMatches(server, serverType, partner, partnerType,
                                                              found);
                for (const auto& candidate : found)
                    EXPECT_FALSE(lengths->IsCableLongEnough(configuration, *candidate))
                        << "a partner within a cable's reach was passed over";
            }
            // Handed out once per search.
            std::vector<size_t> again;
            reach.CollectNew(again);
            EXPECT_TRUE(again.empty());
        }
        return passedOver;
    }
};

TEST_F(CableReach, PassesOverOnlyPartnersNoCableReaches) {
    // Without rack distances only the way along the row counts; with them the row reaches less.
    for (const auto& [betweenRacks, toFloor] : {std::pair{0.0f, 0.0f}, std::pair{600.0f, 300.0f}}) {
        SCOPED_TRACE(betweenRacks);
        configuration->Reset();
        document->GetRackPreferencesDlg()->SetMeasureType('m');
        document->GetRackPreferencesDlg()->SetDistanceRacks(betweenRacks);
        document->GetRackPreferencesDlg()->SetDistanceFloor(toFloor);
        const Row row = Build(10);
        EXPECT_GT(CheckPassedOver(row, row.switches, "CONSOLE", "CONSOLE"), 0);
        EXPECT_GT(CheckPassedOver(row, row.pdus, "POWER_IN", "POWER_OUT"), 0);
        // Connected, the PDUs and switches offer fewer connectors and the servers' paths change.
        ASSERT_EQ(configuration->DoAutoConnect(), 7);
        ASSERT_FALSE(configuration->GetConnectionList().empty());
        CheckPassedOver(row, row.switches, "CONSOLE", "CONSOLE");
        CheckPassedOver(row, row.pdus, "POWER_IN", "POWER_OUT");
    }
}

} // namespace
