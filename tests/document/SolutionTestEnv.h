/*
 * Lets a test build a solution, send it through a file and compare it with what comes back. The
 * usual path is BuildSample, then Dump or Prices for the expected text, then Save, NewDocument and
 * Load, and the same dump again. The helpers work on the fixture's current document, but also on
 * process-wide singletons such as the component pool, the catalogue, the settings and the file
 * manager. For that reason SetUp and TearDown follow a fixed order and just one document is alive
 * at a time. The dumps are plain text with run-time ids in them, so two of them match only when
 * the ids survive the file too.
 */
#pragma once
// A document on a copy of the bundled installation with the demo catalogue loaded, a fixed
// day, a scripted user, and a dump of everything a solution file carries.
#include "database/CDatabase.h"
#include "database/CNoteList.h"
#include "database/CTCompartment.h"
#include "database/CTPlugElement.h"
#include "document/CBriselDoc.h"
#include "document/CFileManager.h"
#include "document/CTp3.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CConnector.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSpace.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/IComponent.h"
#include "domain/component/IMode.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CConnectionSnapshot.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/rules/CRuleManager.h"
#include "foundation/CMessageList.h"
#include "platform/LocalClock.h"
#include "presentation/CartRows.h"
#include "presentation/QuoteRows.h"
#include "pricing/CPriceList.h"
#include "pricing/_PRICE_TYPE.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace TSLY::Test {

using TSLY::Domain::Component::IComponent;
using TSLY::Services::Persistent::CFileManager;
using TSLY::Services::Persistent::CTp3;

// Many helpers check with ASSERT, which ends only the helper it stands in and not the test that
// called it; that is also why those helpers return void. A failure inside BuildSample is recorded,
// yet the test goes on with a partly built document. A fatal failure in SetUp, on the other hand,
// keeps the test body from running.
class SolutionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The environment comes first, as the messages, the catalogue and the document are all
        // loaded on top of the installation copy it provides.
        env = std::make_unique<CatalogueTestEnv>();
        // With a fixed day, the dates that go into a file do not depend on when the test runs.
        TSLY::Platform::SetLocalToday(TSLY::Platform::LocalDay{2026, 3, 5});
        ASSERT_TRUE(CMessageList::GetInstance()->LoadMessages("English"));
        ASSERT_TRUE(env->LoadDemo());
        // The file manager is a singleton and remembers what tests set on it, such as
        // SetPrompt(false) or the saved mark from Load. Dropping it here lets each test start with
        // a new one.
        CFileManager::DestroyInstance();
        NewDocument();
    }
    void TearDown() override {
        // Taken down in the opposite direction: the document goes first, while the rules, the
        // messages and the catalogue its components refer to still exist, and the environment goes
        // last.
        document.reset();
        CFileManager::DestroyInstance();
        TSLY::Domain::Rules::CRuleManager::Destroy();
        TSLY::Services::Database::CNoteList::Destroy();
        CMessageList::Destroy();
        // An empty value takes the fixed day back, so it does not reach tests outside this
        // fixture.
        TSLY::Platform::SetLocalToday(std::nullopt);
        env.reset();
    }

    // A fresh document in place of the current one (its components go with it).
    void NewDocument() {
        // The old document is destroyed before the new one is constructed. A plain assignment
        // would construct first and destroy afterwards, so for a moment two documents would share
        // the one component pool, and the old one's clean-up would run with the new one's state
        // already there.
        document.reset();
        document = std::make_unique<CBriselDoc>();
        // The active document is a bare pointer; ownership stays with the fixture, so it has to be
        // set again each time the document is replaced.
        CBriselDoc::SetActiveDocument(document.get());
    }

    std::uint32_t Save(const std::string& path) {
        // Each save uses its own CTp3, so nothing is left of it but the result code. A test that
        // needs the failure's key or reason makes a CTp3 itself.
        CTp3 storage(document.get());
        return storage.SaveFile(path);
    }
    // Loads as the Open command does: a completed load marks the solution as having a file.
    std::uint32_t Load(const std::string& path) {
        CTp3 storage(document.get());
        const std::uint32_t result = storage.LoadFile(path);
        // Codes from LOAD_COMPONENT_NOT_FOUND upwards count as completed as well: the solution was
        // opened, with something to report. Any other result, such as LOAD_NO_DATA, leaves the
        // saved mark as it was.
        if (result == CTp3::LOAD_DONE || result >= CTp3::LOAD_COMPONENT_NOT_FOUND)
            CFileManager::GetInstance()->SetSaved(true);
        return result;
    }

    // Hands out a raw pointer that the caller has to place: under a parent with AddChild or
    // AttachChild, or in a unique_ptr when the part is only looked at. An unknown key is recorded
    // as a failure, but the null is still returned.
    static IComponent* Make(const std::string& gid) {
        IComponent* component =
            TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateComponentByKey(gid, 1);
        EXPECT_NE(component, nullptr) << gid;
        return component;
    }
    static TSLY::Domain::Component::CConnector* Connector(IComponent* component, const std::string& type,
                                                          int skip = 0) {
        // The decrement stands behind the type check, so only connectors of the wanted type are
        // counted. With skip 1 and the types A, B, A, the first A compares 1 with 0 and lowers
        // skip to 0, B is passed over, and the second A is returned. With too few matches the
        // result is null. The component must have a device.
        for (auto* connector : component->GetDevice()->GetConnectorList())
            if (connector->GetConnectorType() == type && skip-- == 0)
                return connector;
        return nullptr;
    }
    // A direct link between two connectors, kept in the current configuration's list.
    void Connect(IComponent* from, TSLY::Domain::Component::CConnector* a, IComponent* to,
                 TSLY::Domain::Component::CConnector* b, const std::string& kind = "NETWORK_CONNECTION") {
        // Callers pass the result of FindConnector straight in, so a misspelt connector name ends
        // here and not inside the configuration.
        ASSERT_TRUE(a && b);
        TSLY::Domain::Connection::CConnectionSnapshot snapshot;
        snapshot.SetName(kind);
        // End 1 is where the link starts. The direction matters to the dumps, which write a
        // component's connection only at its end 1.
        snapshot.SetEndComponent(1, from);
        snapshot.SetEndConnector(1, a);
        snapshot.SetEndComponent(2, to);
        snapshot.SetEndConnector(2, b);
        document->GetConfiguration()->AddConnection(&snapshot, false);
    }

    // A connection through a new cable from the catalogue, entered at its FROM side; owner is
    // the end that supplied the cable from its own stock, or none when it was ordered.
    void ConnectByCable(IComponent* from, const std::string& a, IComponent* to, const std::string& b,
                        const std::string& cableKey, IComponent* owner, const std::string& kind) {
        using namespace TSLY::Domain::Component;
        // The receiving component's own associated cables are tried first, and the catalogue's
        // cable table only when they do not hold the key.
        auto* cableRow = to->FindAssociatedPlugElement(cableKey);
        if (!cableRow)
            cableRow = TSLY::Services::Database::CDatabase::GetInstance()->GetTCable(cableKey);
        ASSERT_NE(cableRow, nullptr) << cableKey;
        // The fourth argument is true exactly when there is no owner, which is the case of an
        // ordered cable; a cable from an end's own stock passes false. The same distinction goes
        // into the owner id further down.
        IComponent* cable = CComponentFactory::GetInstance()->CreateDependentObject(
            cableRow, 1, nullptr, owner == nullptr, 0, nullptr);
        ASSERT_NE(cable, nullptr);
        CConnector* entry = nullptr;
        CConnector* exit = nullptr;
        // Takes the first connector that accepts each role. The else keeps one connector from
        // filling both roles in the same pass, yet one that accepts both can still become the exit
        // once an entry has been found.
        for (CConnector* connector : cable->GetDevice()->GetConnectorList()) {
            if (!entry && connector->AcceptsType("CONNECTOR_FROM"))
                entry = connector;
            else if (!exit && connector->AcceptsType("CONNECTOR_TO"))
                exit = connector;
        }
        ASSERT_TRUE(entry && exit);
        TSLY::Domain::Connection::CConnectionSnapshot snapshot;
        snapshot.SetName(kind);
        snapshot.SetEndComponent(1, from);
        snapshot.SetEndConnector(1, from->FindConnector(a));
        snapshot.SetEndComponent(2, to);
        snapshot.SetEndConnector(2, to->FindConnector(b));
        snapshot.SetCableTemplate(cable->GetTemplate());
        // -1 stands for a cable that nobody supplied, so an ordered cable cannot be mistaken for
        // one that belongs to a component.
        snapshot.SetOwnerId(owner ? owner->GetRunTimeID() : -1);
        // The cable is the single segment of the path on end 1, passed from its entry to its exit.
        // The snapshot owns the segment, while the cable itself is referred to by a plain pointer.
        snapshot.AddEndPathSegment(
            1, std::make_unique<TSLY::Domain::Connection::CConnectionSegment>(cable, entry, exit));
        // The two FindConnector results went into the snapshot unchecked, so a misspelt name is
        // caught here, before the configuration sees the connection.
        ASSERT_TRUE(snapshot.GetEndConnector(1) && snapshot.GetEndConnector(2));
        document->GetConfiguration()->AddConnection(&snapshot, false);
    }

    // The sample solution: a suite of two racks with servers, options, a console switch and a
    // PDU, network links and a console cable, and a cart of two groups; a second workspace with
    // its own preferences.
    void BuildSample() {
        using namespace TSLY::Domain::Component;
        CBriselDoc& doc = *document;
        // Every price type in view, so that the prices are compared too.
        TSLY::Services::Security::CSecurityCtr::GetInstance()->SetAccessLevel(2);
        CSuite* suite = doc.GetConfiguration()->GetSuite();
        IComponent* rack1 = Make("G-VR42");
        IComponent* rack2 = Make("G-VR42");
        // The cast makes the compiler look AddChild up in CVisualObject, so overloads declared in
        // the derived classes take no part in the choice. The result is checked at every
        // placement, as a part that found no room would otherwise just be absent from both dumps.
        ASSERT_EQ(static_cast<CVisualObject*>(suite)->AddChild(rack1, nullptr, 0, 0, 0), PLACE_DONE);
        ASSERT_EQ(static_cast<CVisualObject*>(suite)->AddChild(rack2, nullptr, 0, 0, 0), PLACE_DONE);
        IComponent* server1 = Make("G-VX220");
        IComponent* server2 = Make("G-VX110");
        IComponent* pdu = Make("G-PDU-L8");
        ASSERT_EQ(static_cast<CVisualObject*>(rack1)->AddChild(server1, nullptr), PLACE_DONE);
        ASSERT_EQ(static_cast<CVisualObject*>(rack1)->AddChild(server2, nullptr), PLACE_DONE);
        IComponent* kvm = Make("G-VK8");
        ASSERT_EQ(static_cast<CVisualObject*>(rack2)->AddChild(kvm, nullptr), PLACE_DONE);
        ASSERT_EQ(static_cast<CVisualObject*>(rack2)->AddChild(pdu, nullptr), PLACE_DONE);
        IComponent* memory = Make("G-MEM-16G");
        // Attached as an option and not added as a child, so the sample has both kinds of
        // belonging, which the dumps also walk separately.
        server1->AttachChild(memory);
        server1->AddMode("MEMORY_MODE", TSLY::Domain::Component::Mode::BOOL_MODE, 1);
        server2->SetRaidMode("DEFAULT_MODE", 5);
        server2->SetPrice(1, 3650.25); // a price agreed with the customer
        suite->SelectComponent(server1);
        doc.GetConfiguration()->SetActiveArea(suite);
        // The two network links run in opposite directions, ETH1 from server1 to server2 and ETH2
        // from server2 to server1. Each server is thus end 1 of one link, and a load that swapped
        // the ends would show in the dump.
        Connect(server1, server1->FindConnector("CN-VX220-ETH1"), server2,
                server2->FindConnector("CN-VX110-ETH1"));
        Connect(server2, server2->FindConnector("CN-VX110-ETH2"), server1,
                server1->FindConnector("CN-VX220-ETH2"));
        // An ordered console cable.
        ConnectByCable(kvm, "CN-VK8-SRV1", server1, "CN-VX220-VGA", "G-CBL-KVM-3M", nullptr,
                       "CONSOLE_CONNECTION");

        auto* pool = CComponentPool::GetInstance();
        // AddToShoppingArea names no group, so the order of the calls decides: rack1 and the
        // servers go in before the group Power is created, and rack2, the switch and the PDU after
        // it.
        pool->AddToShoppingArea(rack1);
        pool->AddToShoppingArea(server1);
        pool->AddToShoppingArea(server2);
        doc.GetShoppingArea()->CreateGroup()->SetName("Power");
        pool->AddToShoppingArea(rack2);
        pool->AddToShoppingArea(kvm);
        pool->AddToShoppingArea(pdu);

        CCustomer& customer = doc.GetCustomer();
        customer.m_strSuiteName = "Harbour Data Hall";
        customer.m_strProject = "Refresh 2026";
        // An XML reader turns a bare CR LF into something shorter, a single LF in text or blanks
        // in an attribute, so this comment shows whether a line break comes through the file
        // whole.
        customer.m_strComments = "Two racks\r\nsecond line";

        TSLY::Domain::Configurator::CRackPreferencesDlg* rack = doc.GetRackPreferencesDlg();
        rack->SetRackType("VR42-B1");
        rack->SetMeasureType('i');
        rack->SetDistanceRacks(12.5f);
        rack->SetBayQty(3);
        rack->SetBayMax(3);
        // The options are returned by reference, one map for each configuration, so indexing them
        // writes into the document directly.
        doc.GetAutoConnectOptions(doc.GetConfiguration())["POWER_CONNECTION"] = "DO_POWER";
        doc.GetAutoConnectOptions(doc.GetConfiguration())["VOLTAGE"] = "230";

        // The second workspace gets settings that differ from the first one's, so preferences
        // stored for the wrong configuration, or once for both, would be noticed.
        const int second = doc.CreateConfiguration();
        TSLY::Domain::Configurator::CConfiguration* other = doc.GetConfigurationAt(second);
        other->SetAutoArrange(false);
        doc.GetRackPreferencesDlg(other)->SetEnableRsm(false);
        doc.GetRackPreferencesDlg(other)->SetRsmMode(3);
        doc.GetAutoConnectOptions(other)["ADD_UPS"] = "ADD_UPS";
        doc.GetAutoConnectOptions(other)["REDUNDANCY"] = "NO_REDUNDANT";
        // Makes the first workspace current again. Connect and ConnectByCable write to the current
        // configuration, and Dump opens with its name, so a test that adds to the sample would
        // otherwise work on the second one.
        doc.SetConfigurationPosition(0);
    }

    // The sample's servers with their power supply bays and the standard power supply each
    // comes with, made as the factory makes them for a part picked from the catalogue.
    void FitPowerSupplies() {
        using namespace TSLY::Domain::Component;
        using namespace TSLY::Services::Database;
        CComponentFactory* factory = CComponentFactory::GetInstance();
        ComponentList all;
        // The list is filled before the loop starts. The loop creates compartments and power
        // supplies, and as the list is a local one, these new components are not visited in the
        // same run.
        CComponentPool::GetInstance()->GetAllComponents(all);
        for (IComponent* server : all) {
            // The row stays null for anything but a server and for a server whose template is not
            // a CTComponent; such components are passed over without a failure.
            auto* row =
                server->IsKind("SERVER", false) ? dynamic_cast<CTComponent*>(server->GetTemplate()) : nullptr;
            if (!row || !row->GetCompartments())
                continue;
            // The bays are added before the supplies are built, so that each supply finds its
            // compartment in the server. Compartments for anything other than PSU_SLOT are left
            // out.
            for (CTCompartment* bays : *row->GetCompartments()) {
                if (!bays->ContainsListValue("PSU_SLOT"))
                    continue;
                IComponent* compartment =
                    factory->CreateDependentObject(bays, 0, server, false, server->GetNommUse(), nullptr);
                ASSERT_EQ(server->AddChild(compartment, nullptr), PLACE_DONE);
            }
            // Only a selection of pointers to the catalogue's rows; the rows are not copied.
            // Associated parts from tables other than PowerSupply are left out, so the server
            // gains nothing but its supply.
            CTRowList supplies;
            if (const CTRowList* parts = row->GetListField("ComponentAssociated"))
                for (CTXmlBase* part : *parts)
                    if (part->GetValue("tbl") == "PowerSupply")
                        supplies.push_back(part);
            factory->BuildAssociatedParts(server, &supplies, nullptr, nullptr);
            // One power inlet for each server shows that the supply was fitted, and fitted once. A
            // second call on the same sample would add the parts again and should not pass this
            // check.
            ASSERT_EQ(server->GetConnectorCount("POWER_IN"), 1) << server->GetGlobalId();
        }
    }

    using CConfiguration = TSLY::Domain::Configurator::CConfiguration;

    // Writes one line for the component, then its options and its children by calling itself one
    // level deeper, so the text mirrors the tree and the order of its lists. A part that moved to
    // another parent or changed places with a neighbour therefore changes the dump.
    static std::string DumpComponent(const IComponent* component, int depth) {
        using namespace TSLY::Domain::Component;
        std::string text(static_cast<std::size_t>(depth) * 2, ' ');
        char line[512];
        // snprintf cuts a line that does not fit, at 511 characters here, instead of writing past
        // the buffer. The buffer is used again for the prices below, which is why its content is
        // appended to text at once.
        std::snprintf(
            line, sizeof line, "%s #%d %s [%s] ext %d int %d turn %d at (%.2f %.2f %.2f) kit %d assoc %d",
            component->GetGlobalId().c_str(), component->GetRunTimeID(), component->GetDescription().c_str(),
            component->GetCustomName().c_str(), component->GetExternalStatus(),
            component->GetInternalStatus(), component->GetOrientation(), component->GetX(), component->GetY(),
            component->GetPositionZ(), component->IsKitMember(), component->IsAssociated());
        text += line;
        SpaceList spaces;
        // GetOccupiedSpaces is not const, so the constness is cast away for this call; the dump
        // itself only reads.
        const_cast<IComponent*>(component)->GetOccupiedSpaces(spaces);
        text += " in";
        for (const CSpace* space : spaces)
            text += " " + space->GetName();
        std::vector<Mode::IMode*> modes;
        component->GetModes(modes);
        for (const Mode::IMode* mode : modes)
            text += " mode " + std::to_string(mode->GetType()) + "/" + mode->GetName() + "=" +
                    mode->GetValueText();
        for (int type : {1, 2, 4, 8, 16}) {
            std::snprintf(line, sizeof line, " p%d=%.2f", type, component->GetPrice(type));
            text += line;
        }
        // A component without a device simply has no connections to write. Each connection is
        // known to the connectors at both of its ends, and the check for end 1 makes it appear
        // once, on the component it starts from.
        if (const CBasicDevice* device = component->GetDevice())
            for (const CConnector* connector : device->GetConnectorList())
                for (const auto* connection : connector->GetConnections())
                    if (connection->GetConnector(1) == connector)
                        text += " conn " + connector->GetGlobalId() + "->#" +
                                std::to_string(connection->GetComponent(2)->GetRunTimeID()) + ":" +
                                connection->GetConnector(2)->GetGlobalId();
        text += "\n";
        for (const IComponent* option : component->GetAttachedList())
            text += "  option " + DumpComponent(option, depth + 1);
        for (const IComponent* child : component->GetChildList())
            text += DumpComponent(child, depth + 1);
        return text;
    }

    static std::string DumpArea(const TSLY::Domain::Component::CConfigArea* area) {
        // The current component is written by its id, or as a dash when nothing is selected, so a
        // lost selection shows up like any other difference.
        std::string text =
            "area " + area->GetName() + " current " +
            (area->GetCurrentComponent() ? std::to_string(area->GetCurrentComponent()->GetRunTimeID())
                                         : std::string("-")) +
            "\n";
        for (const IComponent* option : area->GetAttachedList())
            text += " option " + DumpComponent(option, 1);
        for (const IComponent* child : area->GetChildList())
            text += DumpComponent(child, 1);
        return text;
    }

    static std::string DumpConnection(const TSLY::Domain::Connection::CConnection& connection) {
        // Both small helpers turn a null into a dash, so a connection without a cable or with an
        // open end can still be written. The segments of the path have no such allowance for their
        // component: its global id is read directly.
        const auto key = [](const TSLY::Domain::Component::CConnector* connector) {
            return connector ? connector->GetGlobalId() : std::string("-");
        };
        const auto rid = [](const IComponent* component) {
            return component ? "#" + std::to_string(component->GetRunTimeID()) : std::string("-");
        };
        std::string text = " connection " + connection.GetName() + " " + rid(connection.GetComponent(1)) +
                           ":" + key(connection.GetConnector(1)) + " -> " + rid(connection.GetComponent(2)) +
                           ":" + key(connection.GetConnector(2)) + " cable " + rid(connection.GetCable()) +
                           " owner " + std::to_string(connection.GetOwnerId()) + " path";
        for (const auto& segment : connection.GetPath())
            text += " " + segment->GetComponent()->GetGlobalId() + rid(segment->GetComponent()) + "(" +
                    key(segment->GetConnector(1)) + ">" + key(segment->GetConnector(2)) + ")";
        return text + "\n";
    }

    std::string Dump() const {
        const CBriselDoc& doc = *document;
        std::string text = "current " + doc.GetConfiguration()->GetName() + "\n";
        // The customer's fields are numbered from 1, so the loop includes FIELD_COUNT itself.
        for (int i = 1; i <= CCustomer::FIELD_COUNT; ++i)
            text += "customer " + const_cast<CBriselDoc&>(doc).GetCustomer().Field(i) + "\n";
        text += DumpArea(doc.GetUnConfigured());
        for (CConfiguration* configuration : doc.GetConfigurationList()) {
            // The preferences are asked for by configuration and not for the current one, so the
            // second workspace is compared with its own values.
            const auto* rack = doc.GetRackPreferencesDlg(configuration);
            text += "configuration " + configuration->GetName() + " auto " +
                    std::to_string(configuration->IsAutoArrange()) + " active " +
                    (configuration->GetActiveArea() ? configuration->GetActiveArea()->GetName() : "-") + "\n";
            text += " rack " + rack->GetRackType() + " " + std::to_string(rack->GetRsmMode()) + " " +
                    rack->GetMeasureType() + rack->GetDistanceRacksText() + rack->GetDistanceFloorText() +
                    " " + std::to_string(rack->GetBayQty()) + "/" + std::to_string(rack->GetBayMax()) + " " +
                    std::to_string(rack->IsRsmEnabled()) + "\n";
            for (const auto& [key, value] : const_cast<CBriselDoc&>(doc).GetAutoConnectOptions(configuration))
                text += " option " + key + "=" + value + "\n";
            text += DumpArea(configuration->GetSuite());
            text += DumpArea(configuration->GetFloor());
            for (const auto* connection : configuration->GetConnectionList())
                text += DumpConnection(*connection);
        }
        for (const auto& group : doc.GetShoppingArea()->GetGroupList()) {
            // The star marks the selected group. The ids that follow stand in the group's own
            // order, so a cart that comes back rearranged differs even with the same parts in it.
            text += "group " + group->GetName() +
                    (group.get() == doc.GetShoppingArea()->GetSelectedGroup() ? "*" : "") + ":";
            for (int id : group->GetComponentList())
                text += " #" + std::to_string(id);
            text += "\n";
        }
        return text;
    }

    // The cells of the rows of a cart or quote table, one row a line, each level indented further.
    template <typename Row>
    static void AddRows(std::string& text, const std::vector<Row>& rows, const std::string& indent) {
        for (const Row& each : rows) {
            text += indent;
            for (const std::string& cell : each.cells)
                text += cell + "|";
            text += "\n";
            // Goes down a level with one more blank in front, so a row of the cart starts with
            // "cart " and its child with " cart ". A row without children ends the recursion.
            AddRows(text, each.children, " " + indent);
        }
    }
    // What the solution is priced at, in every price type: each component's own price list by
    // run-time id ("standard" when it has none) and what it adds up to with its parts, then the
    // cart and the quote as their tabs show them, totals included.
    std::string Prices() const {
        using namespace TSLY::Domain::Shopping;
        TSLY::Domain::Component::ComponentList all;
        TSLY::Domain::Component::CComponentPool::GetInstance()->GetAllComponents(all);
        // The pool may list its components in another order after a load. Sorting by run-time id
        // makes the texts of two runs comparable line by line.
        std::map<int, std::string> byId;
        char value[64];
        for (const IComponent* component : all) {
            // The text is appended to the map's entry and not assigned, so two components that
            // shared an id would both show in its line instead of one hiding the other.
            std::string& text = byId[component->GetRunTimeID()];
            text += " " + component->GetGlobalId();
            // A missing price list is a state of its own and is written as a word. A component
            // that lost its list, or gained one with the same amounts in it, therefore still
            // changes the text.
            if (const CPriceList* list = component->GetPriceObject()) {
                for (const auto& entry : list->GetEntries()) {
                    std::snprintf(value, sizeof value, " %d=%.4f", entry->GetType(), entry->GetValue());
                    text += value;
                }
            } else {
                text += " standard";
            }
            text += " total";
            // Totals are written for all five types even when the component has no list of its
            // own, as its parts may have prices. Four decimals show differences that the two
            // decimals of Dump would round away.
            for (int type : {PA, PB, PC, PD, PADJ}) {
                std::snprintf(value, sizeof value, " %.4f", component->GetTotalPrice(type));
                text += value;
            }
        }
        std::string text;
        for (const auto& [id, prices] : byId)
            text += "#" + std::to_string(id) + prices + "\n";
        // The price types are single bits, so joining them asks both tables for every price column
        // in one go.
        const int format = PA | PB | PC | PD | PADJ;
        const auto* cart = document->GetShoppingArea();
        AddRows(text, TSLY::Presentation::Cart::BuildCart(format, cart).rows, "cart ");
        AddRows(text, TSLY::Presentation::Quote::BuildQuote(format, cart).rows, "quote ");
        return text;
    }

    // Declared before document, so it is destroyed after it even without TearDown, since members
    // go in the reverse order of their declaration.
    std::unique_ptr<CatalogueTestEnv> env;
    std::unique_ptr<CBriselDoc> document;
    // Made together with the fixture object and so already in place when SetUp runs; the boxes
    // shown are kept in shown for the tests to read.
    ScriptedUserMessages boxes;
};

} // namespace TSLY::Test
