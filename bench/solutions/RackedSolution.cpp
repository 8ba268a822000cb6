/*
 * Fills the document's suite rack by rack until the wanted count of components is reached; racks
 * count as components too. The outer loop makes a rack, the inner one puts servers into it until
 * one is refused, which sends control back for the next rack. Each placed server is linked to the
 * one placed before it in the same rack, so links do not cross racks.
 */
#include "solutions/RackedSolution.h"

#include "document/CBriselDoc.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConnector.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnectionSnapshot.h"

#include <cstdio>
#include <string>

namespace TSLY::Bench {

namespace {

using namespace TSLY::Domain::Component;

// Counts down skip over the RJ45J connectors in list order: 0 gives the first, 1 the second. Null
// when the component has too few of them.
CConnector* Ethernet(IComponent* component, int skip) {
    for (CConnector* connector : component->GetDevice()->GetConnectorList())
        if (connector->GetConnectorType() == "RJ45J" && skip-- == 0)
            return connector;
    return nullptr;
}

void NameApart(IComponent* component, int number, bool distinct) {
    if (!distinct)
        return;
    // The buffer bounds the suffix: number 42 gives " #0042", and a longer number takes more
    // digits than four.
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, " #%04d", number);
    component->SetDescription(component->GetDescription() + suffix);
}

} // namespace

bool BuildRackedSolution(CBriselDoc& document, const RackedSolutionOptions& options) {
    auto* factory = CComponentFactory::GetInstance();
    auto* pool = CComponentPool::GetInstance();
    auto* configuration = document.GetConfiguration();
    CSuite* suite = configuration->GetSuite();
    int made = 0;
    int racks = 0;
    while (made < options.components) {
        IComponent* rack = factory->CreateComponentByKey("G-VR42", 1);
        if (!rack || static_cast<CVisualObject*>(suite)->AddChild(rack, nullptr, 0, 0, 0) != PLACE_DONE)
            return false;
        rack->SetName("Rack" + std::to_string(++racks));
        NameApart(rack, made, options.distinctDescriptions);
        pool->AddToShoppingArea(rack);
        ++made;
        IComponent* previous = nullptr;
        while (made < options.components) {
            // made counts the rack as well: after the first rack it is 1, so the servers at 1 and
            // 2 are G-VX110 and the one at 3 is G-VX220.
            IComponent* server = factory->CreateComponentByKey(made % 3 == 0 ? "G-VX220" : "G-VX110", 1);
            if (!server)
                return false;
            if (static_cast<CVisualObject*>(rack)->AddChild(server, nullptr) != PLACE_DONE) {
                // A refusal means the rack takes no more. The server is not counted, so the outer
                // loop makes another rack if components are still wanted.
                document.DeleteComponent(server);
                break;
            }
            NameApart(server, made, options.distinctDescriptions);
            pool->AddToShoppingArea(server);
            ++made;
            if (previous) {
                TSLY::Domain::Connection::CConnectionSnapshot snapshot;
                snapshot.SetName("NETWORK_CONNECTION");
                snapshot.SetEndComponent(1, previous);
                // The previous server gives its first Ethernet connector and the new one its
                // second, so a server in mid-chain uses a different connector for each neighbour.
                snapshot.SetEndConnector(1, Ethernet(previous, 0));
                snapshot.SetEndComponent(2, server);
                snapshot.SetEndConnector(2, Ethernet(server, 1));
                if (snapshot.GetEndConnector(1) && snapshot.GetEndConnector(2))
                    configuration->AddConnection(&snapshot, false);
            }
            previous = server;
        }
    }
    configuration->SetActiveArea(suite);
    return true;
}

} // namespace TSLY::Bench
