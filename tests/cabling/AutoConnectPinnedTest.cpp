// Auto-connect of a few racks through the demo rules, pinned cable for cable: which connector of
// which component meets which, through which cable, in the order the connections were made.
// Racks with more servers than their PDU and switch serve make the rules reach into the other
// racks and pass over partners that are full.
#include "CablingTestEnv.h"

#include "domain/component/CBasicDevice.h"
#include "domain/component/CConnector.h"
#include "domain/configurator/CConnection.h"
#include "support/TestEnv.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Connection::CConnection;

namespace {

class AutoConnectPinned : public TSLY::Test::CablingTest {
protected:
    // Every component of the suite by its place in the suite's descendant walk, with its part.
    std::map<const IComponent*, std::string> Labels() const {
        ComponentList all;
        configuration->GetSuite()->CollectDescendants(all, ALL_EXT, ALL_INT);
        std::map<const IComponent*, std::string> labels;
        for (std::size_t i = 0; i < all.size(); ++i)
            labels.emplace(all[i], std::to_string(i) + ":" + all[i]->GetPartNumber());
        return labels;
    }
    static std::string End(const CConnection* connection, int end,
                           const std::map<const IComponent*, std::string>& labels) {
        const IComponent* component = connection->GetComponent(end);
        const CConnector* connector = connection->GetConnector(end);
        const auto label = labels.find(component);
        std::string text = label == labels.end() ? std::string("?") : label->second;
        if (component && component->GetDevice()) {
            const ConnectorList& connectors = component->GetDevice()->GetConnectorList();
            const auto at = std::find(connectors.begin(), connectors.end(), connector);
            text += "#" + std::to_string(at - connectors.begin());
        }
        return text;
    }
    std::vector<std::string> Connections() const {
        const auto labels = Labels();
        std::vector<std::string> lines;
        for (const CConnection* connection : configuration->GetConnectionList()) {
            const IComponent* cable = connection->GetCable();
            lines.push_back(connection->GetName() + " " + End(connection, 1, labels) + " " +
                            End(connection, 2, labels) + " " + (cable ? cable->GetPartNumber() : "-"));
        }
        return lines;
    }
    // Full racks a real distance apart, as the auto-connect benchmark builds them: per rack four
    // blocks of a PDU amid four and four servers and a switch after them, then servers until the
    // rack takes no more; the PDUs and switches serve 32 of them, the others find no outlet.
    void BuildFullRacks(int racks) {
        auto* preferences = document->GetRackPreferencesDlg();
        preferences->SetDistanceRacks(600.0f);
        preferences->SetDistanceFloor(300.0f);
        for (int r = 0; r < racks; ++r) {
            IComponent* rack = AddRack();
            int asked = 0;
            const auto add = [&](const char* gid) {
                IComponent* component = Create(gid);
                if (rack->AddChild(component, nullptr, 0, 0, 0) != PLACE_DONE)
                    delete component;
            };
            const auto addServers = [&](int count) {
                for (int s = 0; s < count && asked < 40; ++s, ++asked)
                    add("G-VX110");
            };
            for (int block = 0; block < 4; ++block) {
                addServers(4);
                add("G-PDU-L8");
                addServers(4);
                add("G-VK8");
            }
            addServers(40 - asked);
        }
    }
};

TEST_F(AutoConnectPinned, AFewRacksGetTheSameConnectionsCableForCable) {
    // Ten servers beside one PDU of eight outlets and one switch; a PDU and a switch with two
    // servers; five servers with neither: the PDUs fill up and the last server finds none free.
    IComponent* first = AddRack();
    for (const char* gid : {"G-VX110", "G-VX110", "G-VX110", "G-PDU-L8", "G-VX110", "G-VX110", "G-VK8",
                            "G-VX110", "G-VX110", "G-VX110", "G-VX110", "G-VX110"})
        AddTo(first, gid);
    IComponent* second = AddRack();
    for (const char* gid : {"G-PDU-L8", "G-VX110", "G-VX220", "G-VK8"})
        AddTo(second, gid);
    IComponent* third = AddRack();
    for (const char* gid : {"G-VX110", "G-VX220", "G-VX110", "G-VX110", "G-VX110"})
        AddTo(third, gid);
    ASSERT_EQ(configuration->DoAutoConnect(), 7);
    const std::vector<std::string> expected = {
        "POWER_CONNECTION 3:VX110-A1#3 36:VPL8-C1#1 PC1314-10",
        "POWER_CONNECTION 145:VX110-A1#3 118:VPL8-C1#1 PC1314-20",
        "POWER_CONNECTION 14:VX110-A1#3 36:VPL8-C1#2 PC1314-10",
        "POWER_CONNECTION 119:VX110-A1#3 118:VPL8-C1#2 PC1314-10",
        "POWER_CONNECTION 156:VX220-A1#3 118:VPL8-C1#3 PC1314-20",
        "POWER_CONNECTION 25:VX110-A1#3 36:VPL8-C1#3 PC1314-10",
        "POWER_CONNECTION 130:VX220-A1#3 118:VPL8-C1#4 PC1314-10",
        "POWER_CONNECTION 167:VX110-A1#3 118:VPL8-C1#5 PC1314-20",
        "POWER_CONNECTION 37:VX110-A1#3 36:VPL8-C1#4 PC1314-10",
        "POWER_CONNECTION 178:VX110-A1#3 118:VPL8-C1#6 PC1314-20",
        "POWER_CONNECTION 48:VX110-A1#3 36:VPL8-C1#5 PC1314-10",
        "POWER_CONNECTION 189:VX110-A1#3 118:VPL8-C1#7 PC1314-20",
        "POWER_CONNECTION 60:VX110-A1#3 36:VPL8-C1#6 PC1314-20",
        "POWER_CONNECTION 71:VX110-A1#3 36:VPL8-C1#7 PC1314-20",
        "POWER_CONNECTION 82:VX110-A1#3 36:VPL8-C1#8 PC1314-20",
        "POWER_CONNECTION 93:VX110-A1#3 118:VPL8-C1#8 PC1314-20",
        "CONSOLE_CONNECTION 3:VX110-A1#0 59:VK8-D1#0 KC-30",
        "CONSOLE_CONNECTION 145:VX110-A1#0 141:VK8-D1#0 KC-30",
        "CONSOLE_CONNECTION 14:VX110-A1#0 59:VK8-D1#1 KC-30",
        "CONSOLE_CONNECTION 119:VX110-A1#0 141:VK8-D1#1 KC-30",
        "CONSOLE_CONNECTION 156:VX220-A1#0 141:VK8-D1#2 KC-30",
        "CONSOLE_CONNECTION 25:VX110-A1#0 59:VK8-D1#2 KC-30",
        "CONSOLE_CONNECTION 130:VX220-A1#0 141:VK8-D1#3 KC-30",
        "CONSOLE_CONNECTION 167:VX110-A1#0 141:VK8-D1#4 KC-30",
        "CONSOLE_CONNECTION 37:VX110-A1#0 59:VK8-D1#3 KC-30",
        "CONSOLE_CONNECTION 178:VX110-A1#0 141:VK8-D1#5 KC-30",
        "CONSOLE_CONNECTION 48:VX110-A1#0 59:VK8-D1#4 KC-30",
        "CONSOLE_CONNECTION 189:VX110-A1#0 141:VK8-D1#6 KC-30",
        "CONSOLE_CONNECTION 60:VX110-A1#0 59:VK8-D1#5 KC-30",
        "CONSOLE_CONNECTION 71:VX110-A1#0 59:VK8-D1#6 KC-30",
        "CONSOLE_CONNECTION 82:VX110-A1#0 59:VK8-D1#7 KC-30",
        "CONSOLE_CONNECTION 93:VX110-A1#0 141:VK8-D1#7 KC-30",
    };
    const std::vector<std::string> made = Connections();
    std::ostringstream listing;
    for (const std::string& line : made)
        listing << "        \"" << line << "\",\n";
    EXPECT_EQ(made, expected) << listing.str();
}

TEST_F(AutoConnectPinned, FullRacksApartGetTheSameConnectionsCableForCable) {
    // Racks a real distance apart: the far PDUs and switches are out of every cable's reach.
    BuildFullRacks(4);
    ASSERT_EQ(configuration->DoAutoConnect(), 7);
    const std::vector<std::string> made = Connections();
    std::ifstream golden(TSLY::Test::TestDataDir() + "/cabling/FullRacks4.txt");
    std::vector<std::string> expected;
    for (std::string line; std::getline(golden, line);)
        expected.push_back(line);
    ASSERT_EQ(made.size(), 256u);
    EXPECT_EQ(made, expected);
    if (made != expected) {
        // What was made, beside the build, for a look at what changed.
        std::ofstream actual("FullRacks4.actual.txt");
        for (const std::string& line : made)
            actual << line << "\n";
    }
}

} // namespace
