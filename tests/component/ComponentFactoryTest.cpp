// The factory's main road on the bundled catalogue: every template becomes a component that
// matches its catalogue row; statuses, SBB part numbers, custom prices and connector names.
#include "FactoryTestEnv.h"

#include "database/CTBasicDevice.h"
#include "database/CTCompartment.h"
#include "database/CTConnector.h"
#include "database/CTEmptySpace.h"
#include "database/CTKey.h"
#include "database/CTPlugElement.h"
#include "database/ITableDb.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponent.h"
#include "domain/component/CConnector.h"
#include "domain/component/CContainer.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/CSpace.h"
#include "domain/component/FactorySupport.h"
#include "domain/component/IMode.h"
#include "foundation/CIni.h"
#include "pricing/CPriceList.h"

#include <cmath>
#include <map>
#include <set>

using namespace TSLY::Domain::Component;
using namespace TSLY::Services::Database;
using TSLY::Domain::Shopping::CPriceList;
using TSLY::Services::INIManager::CIni;

namespace {

// The two counting helpers return the same kind of map, from connector type to number, so one
// EXPECT_EQ can compare a device record with a built component. Their filters must stay alike, or
// correctly built parts would seem to differ.
class FactoryTest : public TSLY::Test::FactoryTest {
protected:
    // Every row of the catalogue's global index that the factory builds.
    static std::vector<CTXmlBase*> BuildableTemplates() {
        CTRowList rows;
        CDatabase::GetInstance()->GetGlobalIndex()->GetAllRows(&rows);
        std::vector<CTXmlBase*> buildable;
        // Types 3 to 6 and 9 pass, so 7 and 8 are skipped. A type added here also needs a case in
        // the switch of EveryTemplateBecomesAComponentThatMatchesItsRow, where it would otherwise
        // fall to the default and be expected to be a group.
        for (CTXmlBase* row : rows)
            if (const int type = row->GetType(); (type >= 3 && type <= 6) || type == 9)
                buildable.push_back(row);
        return buildable;
    }

    // Connector rows per accepted type, as the device record lists them; power inputs only
    // when asked.
    static std::map<std::string, int> RowsByType(const std::vector<CTConnector*>& rows, bool inputs) {
        std::map<std::string, int> count;
        // A row counts once under each type it lists: one row with two types adds to two entries,
        // so the sum can exceed the number of rows. Without inputs, a row that lists POWER_IN is
        // dropped whole, its other types included.
        for (const CTConnector* row : rows)
            if (inputs || !row->HasConnectorType("POWER_IN"))
                for (const std::string& type : row->GetTagList())
                    ++count[type];
        return count;
    }

    static std::map<std::string, int> ConnectorsByType(const IComponent& component, bool inputs = true) {
        std::map<std::string, int> count;
        const CBasicDevice* device = component.GetDevice();
        for (const auto* list : {&device->GetConnectorList(), &device->GetAddedConnectors()})
            for (const CConnector* connector : *list)
                if (inputs || !connector->AcceptsType("POWER_IN"))
                    for (const std::string& type : connector->GetAcceptedTypes())
                        ++count[type];
        return count;
    }
};

TEST_F(FactoryTest, EveryTemplateBecomesAComponentThatMatchesItsRow) {
    CDatabase* db = CDatabase::GetInstance();
    const std::vector<CTXmlBase*> templates = BuildableTemplates();
    ASSERT_GT(templates.size(), 60u);
    int withSpaces = 0;
    for (CTXmlBase* row : templates) {
        const std::string gid = row->GetValue("gid");
        SCOPED_TRACE(gid);
        std::unique_ptr<IComponent> part(Factory()->CreateBriselObject(row, false, 1, nullptr));
        ASSERT_TRUE(part);
        const int type = row->GetType();
        // The cast gives null for a row that is not a CTComponent, and the component is then
        // expected to report no template either. Cables are read through CTPlugElement further
        // down; the other types use templateRow and rely on the cast having worked.
        auto* templateRow = dynamic_cast<CTComponent*>(row);
        EXPECT_EQ(part->GetTemplate(), templateRow);
        // Type 9 is let off this check, so a cable passes with or without a GID_ kind; its
        // catalogue tags are still checked in the loop that follows.
        EXPECT_TRUE(part->IsKind("GID_" + gid, false) || type == 9);
        for (const std::string& kind : row->GetTagList())
            EXPECT_TRUE(part->IsKind(kind, false)) << kind;

        // Class, texts and statuses.
        switch (type) {
        case 3:
        case 9:
            EXPECT_TRUE(dynamic_cast<CComponent*>(part.get()));
            break;
        case 4:
        case 5:
            EXPECT_TRUE(dynamic_cast<CContainer*>(part.get()));
            break;
        default:
            EXPECT_TRUE(dynamic_cast<CGroupComponent*>(part.get()));
        }
        if (type == 9) {
            auto* cable = dynamic_cast<CTPlugElement*>(row);
            EXPECT_EQ(part->GetPartNumber(), cable->GetCablePartNumber());
            EXPECT_EQ(part->GetDescription(), cable->GetDescription());
            // A cable keeps the external status written in its row, while the other parts take the
            // factory's status on add, which is why they are compared with NEW below.
            EXPECT_EQ(part->GetExternalStatus(), row->GetIntValue("statusext"));
            EXPECT_EQ(part->IsAssociated(), cable->GetCableType() != 0);
            EXPECT_EQ(part->GetConnectorCount("CONNECTOR_TO"),
                      static_cast<int>(cable->GetConnectorTo().size()));
            EXPECT_EQ(part->GetConnectorCount("CONNECTOR_FROM"),
                      static_cast<int>(cable->GetConnectorFrom().size()));
        } else {
            EXPECT_EQ(part->GetPartNumber(), templateRow->GetPartNumber());
            EXPECT_EQ(part->GetDescription(), templateRow->GetName());
            EXPECT_EQ(part->GetName(), part->GetDescription());
            EXPECT_EQ(part->GetCatalogName(), row->GetValue("nm"));
            EXPECT_EQ(part->GetExternalStatus(), NEW);
            EXPECT_EQ(part->GetInternalStatus(), row->GetIntValue("statusint"));
            // Width and height are compared as doubles, depth and weight as floats, in step with
            // the row getter on each line. A float checked with EXPECT_DOUBLE_EQ would fail on
            // values such as 0.1, which the two types round differently.
            EXPECT_DOUBLE_EQ(part->GetWidth(), row->GetDoubleValue("w"));
            EXPECT_FLOAT_EQ(part->GetDepth(), row->GetFloatValue("d"));
            EXPECT_FLOAT_EQ(part->GetWeight(), row->GetFloatValue("wght"));
            if (type != 6) {
                EXPECT_DOUBLE_EQ(part->GetHeight(), row->GetDoubleValue("h"));
            }

            // Connectors by type: every row of the device record, a server's power inputs
            // only as many as it has power supplies.
            const bool server = part->IsKind("SERVER", false);
            // A server is compared with POWER_IN rows left out on both sides, since its device
            // record can list more inputs than it starts with. G-VX220 starts with one for its
            // single power supply, and a second row remains that can be added later.
            EXPECT_EQ(ConnectorsByType(*part, !server),
                      RowsByType(templateRow->GetBasicDevice()->GetConnectors(), !server));
            if (server) {
                ComponentList supplies;
                part->GetChildsType("PSU", supplies);
                EXPECT_EQ(part->GetConnectorCount("POWER_IN"), static_cast<int>(supplies.size()));
            }
        }

        // Prices by type from the catalogue's price row; -1 without one.
        const auto prices = db->GetPrices(gid, part->GetPartNumber(), 1, true);
        for (const auto& [column, priceType] : {std::pair{"pa", 1}, {"pb", 2}, {"pc", 4}, {"pd", 8}}) {
            // A price row wins: its column gives the value, and withdrawal is not asked about.
            // Without a row a withdrawn component is expected to carry -2 and any other one -1, so
            // both numbers are markers and not amounts.
            double value = -1.0;
            if (prices)
                value = FactorySupport::LeadingDecimal(prices->GetValue(column));
            else if (db->IsComponentWithdrawn(row))
                value = -2.0;
            const CPriceList* list = part->GetPriceObject();
            ASSERT_TRUE(list);
            const auto entry = std::find_if(list->GetEntries().begin(), list->GetEntries().end(),
                                            [&](const auto& e) { return e->GetType() == priceType; });
            ASSERT_NE(entry, list->GetEntries().end()) << column;
            EXPECT_DOUBLE_EQ((*entry)->GetValue(), value) << column;
        }

        // Compartments and spaces.
        if (type == 4) {
            // Sets drop repeats, so this compares which compartments exist and not how many of
            // each. The direct children of a new type 4 part are its compartments alone; embedded
            // parts such as memory sit one level deeper, inside them.
            std::set<std::string> compartments;
            for (const CTCompartment* compartment : *templateRow->GetCompartments())
                compartments.insert(compartment->GetValue("gid"));
            std::set<std::string> children;
            for (const IComponent* child : part->GetChildList()) {
                EXPECT_TRUE(child->GetInternalStatus() & BUILT_IN);
                children.insert(child->GetGlobalId());
            }
            EXPECT_EQ(children, compartments);
        }
        const CTEmptySpace* spaceRow = type == 4 || type == 5 ? templateRow->GetEmptySpaces() : nullptr;
        if (spaceRow) {
            ++withSpaces;
            ASSERT_TRUE(part->GetEmptySpace());
            EXPECT_EQ(part->GetEmptySpace()->GetSpaceList().size(), spaceRow->GetSpaces().size());
        } else {
            // With no space row, a group still has a space tree of its own, while the other types
            // are expected to have none.
            EXPECT_EQ(part->GetEmptySpace() != nullptr, type == 6);
        }
    }
    EXPECT_GT(withSpaces, 10);
}

// Depth spaces of the holder's tree that hold the component.
int UnitsHolding(const IComponent& holder, const IComponent& part) {
    // The holder must have an empty space object, as it is used without a check. The list can mix
    // levels of the space tree, so a part is measured by its level 3 entries: one of two height
    // units gives 2.
    SpaceList holding;
    holder.GetEmptySpace()->CollectSpacesHolding(&part, holding);
    return static_cast<int>(std::count_if(holding.begin(), holding.end(),
                                          [](const CSpace* space) { return space->GetLevel() == 3; }));
}

TEST_F(FactoryTest, RackPartsTakeTheirHeightUnitsInARack) {
    int placed = 0;
    for (CTXmlBase* row : BuildableTemplates()) {
        if (!row->ContainsListValue("FF_RACK") || row->ContainsListValue("RACK") || !row->HasField("hu"))
            continue;
        SCOPED_TRACE(row->GetValue("gid"));
        // Each part gets a fresh rack, so no earlier part has taken its place. The part itself
        // stays a raw pointer, because once placed it is deleted with the rack.
        std::unique_ptr<IComponent> rack(Make("G-VR42"));
        IComponent* part = Factory()->CreateBriselObject(row, false, 1, nullptr);
        const KindList kinds{"FF_RACK"};
        ASSERT_EQ(rack->AddChild(part, &kinds), PLACE_DONE);
        EXPECT_EQ(UnitsHolding(*rack, *part), row->GetIntValue("hu"));
        ++placed;
    }
    EXPECT_GE(placed, 8);
}

TEST_F(FactoryTest, AServerComesWithItsPartsPlacedInItsCompartments) {
    std::unique_ptr<IComponent> server(Make("G-VX220"));
    ASSERT_TRUE(server);
    EXPECT_EQ(server->GetRunTimeID(), server->GetDevice()->GetOwnerId());
    // A multiset, because the two memory modules share one id and a set would hide a missing or
    // extra one.
    std::multiset<std::string> associated;
    for (IComponent* part : server->GetAssociatedComponents(true)) {
        associated.insert(part->GetGlobalId());
        EXPECT_TRUE(part->IsAssociated());
        EXPECT_EQ(part->GetLinkedComponent(), server.get());
    }
    EXPECT_EQ(associated, (std::multiset<std::string>{"G-CPU-12C24", "G-MEM-16G", "G-MEM-16G", "G-PSU-550",
                                                      "G-SVC-WTY3-STD"}));
    // The embedded parts sit in the compartments that take their kind; the warranty nowhere.
    const std::map<std::string, std::string> compartmentOf{{"G-CPU-12C24", "G-CMP-VX220-CPU"},
                                                           {"G-MEM-16G", "G-CMP-VX220-MEM"},
                                                           {"G-PSU-550", "G-CMP-VX220-PSU"}};
    for (IComponent* part : server->GetAssociatedComponents(true)) {
        SCOPED_TRACE(part->GetGlobalId());
        // GetContainer returns a more general type, so the holder is cast to IComponent. The cast
        // also yields null for a part with no container, which is what the warranty is expected to
        // give.
        auto* holder = dynamic_cast<IComponent*>(part->GetContainer());
        if (part->GetGlobalId() == "G-SVC-WTY3-STD") {
            EXPECT_EQ(holder, nullptr);
            continue;
        }
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->GetGlobalId(), compartmentOf.at(part->GetGlobalId()));
        EXPECT_EQ(holder->GetContainer(), server.get());
        EXPECT_EQ(part->GetInternalStatus(), EMBEDDED_IN);
        EXPECT_EQ(UnitsHolding(*holder, *part), 1);
    }
    // One power supply, one power input; the memory defaults of the template.
    EXPECT_EQ(server->GetConnectorCount("POWER_IN"), 1);
    EXPECT_EQ(server->GetMemoryInterleavingMode("DEFAULT_MODE"), 2);
    EXPECT_EQ(server->GetMemoryPerformanceMode("DEFAULT_MODE"), 1);
    EXPECT_EQ(server->GetModeText(Mode::MEMORY_OPTION_MODE, "DEFAULT_MODE"), "MODE_NOT_SUPPORTED");
    EXPECT_EQ(server->GetModeText(Mode::RAID_MODE, "DEFAULT_MODE"), "MODE_NOT_SUPPORTED");
    // List prices of the part number; the parts that come without a price have none.
    const auto& entries = server->GetPriceObject()->GetEntries();
    ASSERT_EQ(entries.size(), 5u);
    const std::pair<int, double> prices[] = {
        {1, 5290.0}, {2, 4655.2}, {4, 4232.0}, {8, 3279.8}, {16, 5290.0}};
    // Here the order of the entries is part of the expectation, and the types double from one
    // entry to the next, from 1 to 16. The tolerance absorbs rounding in prices such as 4655.2,
    // which has no exact binary form.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->GetType(), prices[i].first);
        EXPECT_NEAR(entries[i]->GetValue(), prices[i].second, 1e-9);
    }
    for (IComponent* part : server->GetAssociatedComponents(true))
        EXPECT_EQ(part->GetPriceObject(), nullptr) << part->GetGlobalId();

    // Deleting the server takes its parts along.
    const int before = CComponentPool::GetInstance()->IsEmpty() ? 0 : 1;
    server.reset();
    // The value was read before the reset, so that the empty pool afterwards proves a deletion and
    // not that nothing was ever registered.
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(CComponentPool::GetInstance()->IsEmpty());
}

TEST_F(FactoryTest, ATowerWithAnInternalDriveIsFlaggedForInternalStorage) {
    std::unique_ptr<IComponent> tower(Make("G-VT150"));
    std::unique_ptr<IComponent> rackServer(Make("G-VX110"));
    EXPECT_EQ(tower->GetBoolMode("ADD_INTERNAL_STORAGE_MODE"), 1);
    EXPECT_EQ(rackServer->GetModeText(Mode::BOOL_MODE, "ADD_INTERNAL_STORAGE_MODE"), "MODE_NOT_SUPPORTED");
}

TEST_F(FactoryTest, TheCountryDecidesWhichWarrantyComesWithAServer) {
    for (const auto& [country, warranty] : {std::pair{"US", "G-SVC-WTY3-STD"}, {"CA", "G-SVC-WTY1-CA"}}) {
        SCOPED_TRACE(country);
        // The server is made after the load and destroyed at the end of each pass, because loading
        // a catalogue deletes every live component and a unique_ptr kept across it would delete
        // its server twice.
        ASSERT_TRUE(env.LoadDemo(country));
        std::unique_ptr<IComponent> server(Make("G-VX110"));
        ComponentList services;
        server->GetAssociatedType("SERVICES", services);
        std::vector<std::string> gids;
        for (const IComponent* service : services)
            gids.push_back(service->GetGlobalId());
        EXPECT_EQ(gids, std::vector<std::string>{warranty});
    }
}

TEST_F(FactoryTest, TheStatusOnAddComesFromTheSettingsAndGoesToEveryNewPartButCables) {
    EXPECT_EQ(Factory()->GetStatusOnAdd(), 1);
    CIni* settings = CIni::GetInstance();
    for (const auto& [text, status] : {std::pair{"2", 2}, {"3", 1}, {"1", 1}, {"", 1}}) {
        settings->SetValue("TSLY_ini", "EXTERNAL_STATUS_ON_ADD", text);
        // The factory holds the status itself and does not read the settings on every call, so the
        // instance has to be dropped before the changed text can count. "2" gives 2; "3", "1" and
        // the empty text all come out as 1.
        CComponentFactory::DestroyInstance();
        EXPECT_EQ(Factory()->GetStatusOnAdd(), status) << text;
    }
    Factory()->SetStatusOnAdd(2);
    EXPECT_EQ(settings->GetValue("TSLY_ini", "EXTERNAL_STATUS_ON_ADD"), "2");
    std::unique_ptr<IComponent> server(Make("G-VX220"));
    std::unique_ptr<IComponent> cable(Make("G-CBL-KVM-3M"));
    ComponentList parts;
    server->CollectDescendants(parts, ALL_EXT, ALL_INT);
    parts.push_back(server.get());
    for (const IComponent* part : parts)
        EXPECT_EQ(part->GetExternalStatus(), EXISTING) << part->GetGlobalId();
    EXPECT_EQ(cable->GetExternalStatus(), NEW);
    // A part the customer has adds no price of its own.
    EXPECT_EQ(server->GetTotalPrice(1), 0.0);

    // The factory keeps 7 as given, yet the settings receive "1". A factory created from those
    // settings later would therefore start with 1 and not with 7.
    Factory()->SetStatusOnAdd(7);
    EXPECT_EQ(Factory()->GetStatusOnAdd(), 7);
    EXPECT_EQ(settings->GetValue("TSLY_ini", "EXTERNAL_STATUS_ON_ADD"), "1");
}

TEST_F(FactoryTest, OnlyComponentContainerGroupAndCableTemplatesAreBuilt) {
    EXPECT_EQ(Factory()->CreateBriselObject(nullptr, false, 1, nullptr), nullptr);
    EXPECT_EQ(Factory()->CreateBriselObject("", 1, nullptr, false), nullptr);
    EXPECT_EQ(Factory()->CreateBriselObject("G-NOTHING", 1, nullptr, false), nullptr);
    EXPECT_EQ(Factory()->CreateComponentByKey("", 1), nullptr);
    // This row does exist, which the ASSERT confirms, so the null result below comes from its type
    // and not from a failed lookup.
    CTXmlBase* connector =
        CDatabase::GetInstance()->FindTable("Connectors")->FindFirstByKey("pKey", "CN-VX220-ETH1");
    ASSERT_TRUE(connector);
    EXPECT_EQ(Factory()->CreateBriselObject(connector, false, 1, nullptr), nullptr);
    EXPECT_TRUE(CComponentPool::GetInstance()->IsEmpty());

    // A bare component: no compartments, further parts or modes.
    std::unique_ptr<IComponent> bare(Factory()->CreateComponentByKey("G-VX220", 0));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->GetChildList().empty());
    EXPECT_TRUE(bare->GetAssociatedComponents(true).empty());
    std::vector<Mode::IMode*> modes;
    bare->GetModes(modes);
    EXPECT_TRUE(modes.empty());
    EXPECT_EQ(bare->GetPriceObject(), nullptr);
}

TEST_F(FactoryTest, AnOptionForAServerOfTheSbbNomenclatureTakesTheFamilysPartNumber) {
    const std::string rackServer = "G-VX220";
    const std::string towerServer = "G-VT150";
    // The SBB number needs both nommUse 2 and a server. The server's family then picks it: G-VX220
    // gives the -R number and G-VT150 the -T one. If either condition is missing, the part keeps
    // CPU12C24-H1.
    struct Case {
        int nommUse;
        const std::string* server;
        const char* partNumber;
    } cases[] = {
        {2, &rackServer, "SBB-CPU12C24-R"},
        {2, &towerServer, "SBB-CPU12C24-T"},
        {2, nullptr, "CPU12C24-H1"},
        {1, &rackServer, "CPU12C24-H1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partNumber);
        std::unique_ptr<IComponent> cpu(
            Factory()->CreateBriselObject(Template("G-CPU-12C24"), false, c.nommUse, c.server));
        EXPECT_EQ(cpu->GetPartNumber(), c.partNumber);
        EXPECT_EQ(cpu->GetNommUse(), c.nommUse);
    }
    std::unique_ptr<IComponent> cpu(
        Factory()->CreateBriselObject(Template("G-CPU-12C24"), false, 2, &rackServer));
    EXPECT_EQ(cpu->GetDescription(), "Processor upgrade, 12 cores, 2.4 GHz, for VX rack servers");
}

TEST_F(FactoryTest, AServerGainsItsPowerInputsOneRowAtATime) {
    std::unique_ptr<IComponent> server(Make("G-VX220"));
    ASSERT_EQ(server->GetConnectorCount("POWER_IN"), 1);
    Factory()->AddConnectorOfType("POWER_IN", server.get());
    EXPECT_EQ(server->GetConnectorCount("POWER_IN"), 2);
    // The device record has two POWER_IN rows and both are in use now, so this second call adds
    // nothing: the count goes 1, 2, 2.
    Factory()->AddConnectorOfType("POWER_IN", server.get());
    EXPECT_EQ(server->GetConnectorCount("POWER_IN"), 2);
    const auto& added = server->GetDevice()->GetAddedConnectors();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_NE(added[0]->GetGlobalId(), added[1]->GetGlobalId());
    Factory()->RemoveConnectorOfType(server.get(), "POWER_IN");
    // The name added refers to the live list, so added[0] is read after the removal; with one of
    // the two connectors gone, one is left to read.
    Factory()->AddConnectorByName(server.get(), added[0]->GetGlobalId());
    EXPECT_EQ(server->GetConnectorCount("POWER_IN"), 2);
    Factory()->AddConnectorByName(server.get(), "CN-NOTHING");
    EXPECT_EQ(server->GetConnectorCount("POWER_IN"), 2);
}

} // namespace
