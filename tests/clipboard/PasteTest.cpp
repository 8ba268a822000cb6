// Copy and paste through the clipboard payload: new identities, names, cart filing, validation,
// connections, settings and the payload as outside input.
#include "ClipboardTestEnv.h"

#include "document/CDocumentCommands.h"
#include "domain/component/CComponentFactory.h"
#include "domain/configurator/CCabler.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "foundation/CIni.h"
#include "platform/DocumentLimits.h"
#include "platform/ProcessIdentity.h"
#include "platform/Windows1252.h"
#include "support/HostileXml.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

using namespace TSLY::Test;
using TSLY::Services::INIManager::CIni;

namespace {

// Calls the manager directly instead of the commands, so PasteComponents returns the copy and its
// parts, name, cart entry and validations can be checked on it.
TEST_F(ClipboardTest, APastedServerWithAnOptionGetsNewIdsTheCopyNameAndTheSelectedCartGroup) {
    IComponent* rack = AddRack();
    IComponent* server = AddServer(rack, "G-VX220");
    server->AttachChild(Make("G-MEM-16G"));
    server->SetCustomName("web-01");
    TSLY::Domain::Component::CComponentPool::GetInstance()->AddToShoppingArea(server);
    // Made after the server was filed, so source and copy belong in different groups: the server
    // in the first, the copy in this selected one.
    document->GetShoppingArea()->CreateGroup()->SetName("Pasted");

    ASSERT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(server), 1);
    IComponent* copy = nullptr;
    ASSERT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
    ASSERT_NE(copy, nullptr);

    EXPECT_EQ(copy->GetGlobalId(), "G-VX220");
    ASSERT_EQ(copy->GetAttachedList().size(), 1u);
    EXPECT_EQ(copy->GetAttachedList().front()->GetGlobalId(), "G-MEM-16G");
    // All ids of the copy are compared with all ids of the source, since a single shared id would
    // make lookups by id ambiguous.
    for (int id : Ids(copy))
        for (int old : Ids(server))
            EXPECT_NE(id, old);
    EXPECT_EQ(copy->GetCustomName(), "Copy of web-01");
    EXPECT_EQ(document->GetShoppingArea()->GetSelectedGroup()->GetName(), "Pasted");
    const std::vector<int> pasted = SelectedGroup();
    EXPECT_NE(std::find(pasted.begin(), pasted.end(), copy->GetRunTimeID()), pasted.end());
    // The source's group must hold the source alone, which shows that the copy was not filed next
    // to it.
    const std::vector<int> first = document->GetShoppingArea()->GetGroupList().front()->GetComponentList();
    EXPECT_EQ(first, std::vector<int>{server->GetRunTimeID()});
    EXPECT_EQ(Count("Validation"), 2) << "the server and its option are each validated";
}

// A description holding what XML cannot carry is copied as XML carries it: the payload reads back.
TEST_F(ClipboardTest, ADescriptionXmlCannotCarryIsCopiedAsItCarriesIt) {
    IComponent* rack = AddRack();
    IComponent* server = AddServer(rack, "G-VX220");
    // The length is given because the text holds a zero byte, at which a plain C string would end
    // after 7 of its 11 bytes. The last three bytes are U+FFFF in UTF-8, which XML does not allow.
    server->SetDescription(std::string("web\v01\x01\0\xEF\xBF\xBF", 11));
    ASSERT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(server), 1);
    IComponent* copy = nullptr;
    ASSERT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
    ASSERT_NE(copy, nullptr);
    // The vertical tab comes back as a line feed, while the byte 1, the zero byte and U+FFFF are
    // dropped.
    EXPECT_EQ(copy->GetDescription(), "web\n01");
}

TEST_F(ClipboardTest, ThePasteCommandsStepsRestoreOnlyConnectionsBetweenPastedComponents) {
    IComponent* rack = AddRack();
    IComponent* first = AddServer(rack, "G-VX220");
    IComponent* second = AddServer(rack, "G-VX110");
    IComponent* outside = AddServer(AddRack(), "G-VX110");
    Connect(first, first->FindConnector("CN-VX220-ETH1"), second, second->FindConnector("CN-VX110-ETH1"));
    // One end lies in the copied rack and the other does not, so this connection must not be
    // restored; the copy would otherwise be wired to the original's neighbour.
    Connect(first, first->FindConnector("CN-VX220-ETH2"), outside, outside->FindConnector("CN-VX110-ETH1"));
    // Starts outside the copied rack: not carried.
    Connect(outside, outside->FindConnector("CN-VX110-ETH2"), second, second->FindConnector("CN-VX110-ETH2"));

    // The same copy and paste runs twice, once with a rule result that brings connections back and
    // once with one that does not.
    for (const int rule : {7, 0}) {
        SCOPED_TRACE(rule);
        connectionsPaste = rule;
        CClipboardManager* manager = CClipboardManager::GetInstance();
        ASSERT_EQ(manager->CopyToClipboard(rack), 1);
        IComponent* copy = nullptr;
        ASSERT_TRUE(manager->PasteComponents(copy, *document->GetConfiguration()));
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->GetChildList().size(), 2u);
        IComponent* newFirst = copy->GetChildList()[0];
        IComponent* newSecond = copy->GetChildList()[1];
        // The cabler asks the rule first, and the connections are read from the payload only if it
        // agrees. The components must already be pasted, because the connections are attached to
        // them.
        if (TSLY::Domain::Configurator::CCabler::GetInstance()->ConnectPastedComponents(
                copy, document->GetConfiguration(), Suite()))
            manager->PasteConnections(*document->GetConfiguration());
        EXPECT_EQ(Connected(newFirst, newSecond), rule == 7);
        const auto& listed = document->GetConfiguration()->GetConnectionList();
        // Looks for the new server at either end instead of counting the list, which still holds
        // the connection restored in the first pass.
        EXPECT_EQ(std::any_of(listed.begin(), listed.end(),
                              [&](const auto* c) {
                                  return c->GetComponent(1) == newFirst || c->GetComponent(2) == newFirst;
                              }),
                  rule == 7)
            << "a pasted connection is the configuration's like any other";
        EXPECT_FALSE(Connected(newFirst, outside));
        EXPECT_FALSE(Connected(newSecond, outside));
        EXPECT_TRUE(Connected(first, second)) << "the source keeps its own";
    }
}

// The cable is a component too, so the pasted connection needs a new one of the same kind; sharing
// the source's cable would tie the two connections together.
TEST_F(ClipboardTest, APastedConnectionGetsItsKindAndANewCableOfItsOwn) {
    IComponent* rack = AddRack();
    IComponent* server = AddServer(rack, "G-VX220");
    IComponent* kvm = AddServer(rack, "G-VK8");
    // The KVM switch is given first and so becomes component 1 of the connection, although it is
    // the second child of the rack.
    ConnectByCable(kvm, "CN-VK8-SRV1", server, "CN-VX220-VGA", "G-CBL-KVM-3M", nullptr, "CONSOLE_CONNECTION");
    // A reference to the live list, so the same name shows one entry before the paste and two
    // after it.
    const auto& list = document->GetConfiguration()->GetConnectionList();
    ASSERT_EQ(list.size(), 1u);
    const IComponent* sourceCable = list.front()->GetCable();
    ASSERT_NE(sourceCable, nullptr);

    connectionsPaste = 7;
    CClipboardManager* manager = CClipboardManager::GetInstance();
    ASSERT_EQ(manager->CopyToClipboard(rack), 1);
    IComponent* copy = nullptr;
    ASSERT_TRUE(manager->PasteComponents(copy, *document->GetConfiguration()));
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(TSLY::Domain::Configurator::CCabler::GetInstance()->ConnectPastedComponents(
        copy, document->GetConfiguration(), Suite()));
    manager->PasteConnections(*document->GetConfiguration());

    ASSERT_EQ(list.size(), 2u);
    const auto* pasted = list.back();
    EXPECT_EQ(pasted->GetName(), "CONSOLE_CONNECTION");
    // The ends keep their order: component 1 is the new G-VK8 at index 1 of the rack, component 2
    // the new server at index 0.
    EXPECT_EQ(pasted->GetComponent(1), copy->GetChildList()[1]);
    EXPECT_EQ(pasted->GetComponent(2), copy->GetChildList()[0]);
    ASSERT_NE(pasted->GetCable(), nullptr);
    // Another object with the same global id: the cable was made anew, not borrowed.
    EXPECT_NE(pasted->GetCable(), sourceCable);
    EXPECT_EQ(pasted->GetCable()->GetGlobalId(), "G-CBL-KVM-3M");
    // The path has a single piece, the cable itself, and its two plugs must face the same ways as
    // in the source.
    ASSERT_EQ(pasted->GetPath().size(), 1u);
    EXPECT_EQ(pasted->GetPath().front()->GetConnector(1)->GetGlobalId(), "CN-E-KVMP");
    EXPECT_EQ(pasted->GetPath().front()->GetConnector(2)->GetGlobalId(), "CN-E-DE15M");
    EXPECT_EQ(list.front()->GetCable(), sourceCable) << "the source keeps its own";
}

TEST_F(ClipboardTest, APayloadOfAnotherCountryIsRefusedWithTheMessageAndPastesNothing) {
    IComponent* server = AddServer(AddRack(), "G-VX220");
    ASSERT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(server), 1);
    TSLY::Domain::Component::ComponentList before;
    TSLY::Domain::Component::CComponentPool::GetInstance()->GetAllComponents(before);
    const std::string country = CIni::GetInstance()->GetValue("region_ini", "CURRENT_COUNTRY");
    // Set after Copy, so the payload and the running settings disagree. The choice depends on the
    // current value, so the setting changes whatever it was.
    CIni::GetInstance()->SetValue("region_ini", "CURRENT_COUNTRY", country == "CA" ? "US" : "CA");

    IComponent* copy = nullptr;
    // A refused payload still returns true; the null component is what tells the caller that
    // nothing was pasted.
    ASSERT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
    EXPECT_EQ(copy, nullptr);
    TSLY::Domain::Component::ComponentList after;
    TSLY::Domain::Component::CComponentPool::GetInstance()->GetAllComponents(after);
    // Equal sizes mean that the refusal left no half-read component in the pool.
    EXPECT_EQ(after.size(), before.size());
    std::string text;
    CMessageList::GetInstance()->GetMessage("ERR_MSG_DIFFERENT_PASTE_SETTINGS", text);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, text);
    EXPECT_EQ(Count("Validation"), 0);
}

TEST_F(ClipboardTest, AVersionThatDiffersOnlyInLetterCaseIsAccepted) {
    IComponent* server = AddServer(AddRack(), "G-VX220");
    // The version is written into the payload at Copy and compared at Paste, so it has to be set
    // before the one and changed before the other.
    CIni::GetInstance()->SetValue("TSLY_ini", "BRISEL_VERSION", "4.2-beta");
    ASSERT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(server), 1);
    CIni::GetInstance()->SetValue("TSLY_ini", "BRISEL_VERSION", "4.2-BETA");
    IComponent* copy = nullptr;
    ASSERT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
    EXPECT_NE(copy, nullptr);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ClipboardTest, TheValidationRefusesOrReplacesAPastedComponent) {
    IComponent* server = AddServer(AddRack(), "G-VX220");
    // A price set by hand, unlike a catalogue price, shows whether the copy was priced from the
    // payload. The fraction .25 is exact in binary, so no rounding blurs the comparison.
    server->SetPrice(1, 3650.25);
    ASSERT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(server), 1);

    // With this result the component is refused: the call succeeds but gives null. The next paste
    // uses the same clipboard content with 7 and goes through, so the refusal did not use up the
    // payload.
    validation = 0x10000001;
    IComponent* copy = nullptr;
    ASSERT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
    EXPECT_EQ(copy, nullptr);

    validation = 7;
    ASSERT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(copy->GetPrice(1), 3650.25) << "the payload's prices come along";

    // The rule now names another catalogue entry to take the place of the server.
    replacements["G-VX220"] = "G-VX440";
    ASSERT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetGlobalId(), "G-VX440");
    // A fresh component of the same entry serves as the yardstick, so no catalogue text or price
    // has to be written into the test.
    IComponent* plain = Make("G-VX440");
    EXPECT_EQ(copy->GetDescription(), plain->GetDescription());
    EXPECT_EQ(copy->GetPrice(1), plain->GetPrice(1)) << "no payload prices for a replaced component";
}

TEST_F(ClipboardTest, AReplacedComponentTakesNoPayloadPricesWhateverWasCreatedAfterIt) {
    // The cart entry of the server is read first and replaced; its associated part, created
    // next, is not; the server's own element then comes with the payload's prices.
    IComponent* server = AddServer(AddRack(), "G-VX220");
    // The part is tied to the server in three ways, as a virtual component, by the associated mark
    // and by its owner link, so that it travels in the payload with the server.
    IComponent* part = Make("G-MEM-16G");
    server->AddVirtualComponent(part);
    part->SetAssociated(true);
    part->SetLinkedComponent(server);
    server->SetPrice(1, 3650.25);
    TSLY::Domain::Component::CComponentPool::GetInstance()->AddToShoppingArea(server);
    ASSERT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(server), 1);
    // Guards the set-up: without the part in the payload nothing would be created after the
    // replaced server, and the test would pass without testing its case.
    ASSERT_NE(clipboard.content->find("G-MEM-16G"), std::string::npos);

    replacements["G-VX220"] = "G-VX440";
    IComponent* copy = nullptr;
    ASSERT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
    ASSERT_NE(copy, nullptr);
    // The replaced server must still be known as replaced when its own element is read, even
    // though another component was created in between.
    EXPECT_EQ(copy->GetPrice(1), Make("G-VX440")->GetPrice(1));
}

// Two ways to fail with the same answer: a clipboard that does not accept the text, and no
// component to copy. Both return 0 instead of 1.
TEST_F(ClipboardTest, ACopyThatTheClipboardRefusesIsReportedAsFailed) {
    IComponent* server = AddServer(AddRack(), "G-VX220");
    clipboard.refuse = true;
    EXPECT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(server), 0);
    EXPECT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(nullptr), 0);
}

TEST_F(ClipboardTest, DuplicateAndTheFactorysDeepCopyLeaveTheClipboardAlone) {
    IComponent* server = AddServer(AddRack(), "G-VX220");
    server->AttachChild(Make("G-MEM-16G"));
    // Foreign text put there beforehand, so an overwritten clipboard would show as well as a write
    // that was counted.
    clipboard.content = "text another program put there";
    IComponent* duplicate = CClipboardManager::GetInstance()->Duplicate(server);
    IComponent* deep =
        TSLY::Domain::Component::CComponentFactory::GetInstance()->DuplicateComponent(server, 1);
    // Both ways of duplicating must give the same result: the option comes along and the copy has
    // an id of its own.
    for (IComponent* copy : {duplicate, deep}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetAttachedList().size(), 1u);
        EXPECT_NE(copy->GetRunTimeID(), server->GetRunTimeID());
    }
    EXPECT_EQ(clipboard.writes, 0);
    EXPECT_EQ(clipboard.content, "text another program put there");
}

TEST_F(ClipboardTest, OnlyThisRunsTokenNamesThisRunsComponents) {
    IComponent* server = AddServer(AddRack(), "G-VX220");
    server->SetCustomName("db-02");
    ASSERT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(server), 1);
    const std::string payload = *clipboard.content;
    // The token must be in the payload, or WithApplication would have nothing to exchange in the
    // cases below.
    ASSERT_NE(payload.find(TSLY::Platform::ProcessToken()), std::string::npos);
    // An application token and the custom name expected on the copy when the payload carries it.
    struct Case {
        std::string application;
        const char* name;
    };
    // Without this run's token the copy keeps the payload's own name (none: the catalogue entry
    // allows no custom name of its own).
    for (const Case& each :
         {Case{TSLY::Platform::ProcessToken(), "Copy of db-02"}, Case{"0", ""},
          Case{std::to_string(reinterpret_cast<std::uintptr_t>(server) & 0x7fffffff), ""}, Case{"", ""}}) {
        SCOPED_TRACE(each.application);
        // Each case starts from the untouched payload, so only the token differs. The prefix
        // appears only when the token lets the paste look up the source by its id; the name of
        // this run's server must not reach a payload that merely repeats the number.
        clipboard.content = WithApplication(payload, each.application);
        IComponent* copy = nullptr;
        ASSERT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetCustomName(), each.name);
    }
}

TEST_F(ClipboardTest, HostileOrBrokenPayloadsReadToNothing) {
    // From harmless to hostile: nothing at all, plain text, XML that breaks off, entities that
    // multiply when expanded, a document type and an entity that point to a local file, and
    // elements nested 100,000 deep.
    const std::string payloads[] = {
        "",
        "no xml at all",
        "<writeClipboardData><CLIPBOARD_DATA FILE_FORMAT=\"COPY_CLIPBOARD\">",
        EntityBombXml(30, "writeClipboardData"),
        "<!DOCTYPE writeClipboardData SYSTEM \"file:///etc/passwd\"><writeClipboardData/>",
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r><CLIPBOARD_DATA>&x;</CLIPBOARD_DATA></r>",
        NestedXml(100000),
    };
    for (const std::string& payload : payloads) {
        clipboard.content = payload;
        IComponent* copy = nullptr;
        // None of these is an error to the caller: the call returns true and the component stays
        // null.
        EXPECT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
        // Only the first 60 characters are printed on failure, since the nested payload is very
        // long.
        EXPECT_EQ(copy, nullptr) << payload.substr(0, 60);
    }
    // No payload got as far as having a component validated.
    EXPECT_EQ(Count("Validation"), 0);
}

} // namespace

namespace {

// A payload from another program is held to the bounds of a solution file before it is parsed.
TEST_F(ClipboardTest, APayloadHoldingATextPastTheBoundReadsToNothing) {
    IComponent* server = AddServer(AddRack(), "G-VX220");
    ASSERT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(server), 1);
    ASSERT_TRUE(clipboard.content.has_value());
    const std::string payload = *clipboard.content;
    // The blanks go inside the root element, just before this tag, where they change nothing in
    // the meaning of the payload except its length.
    const std::size_t inside = payload.find("<CLIPBOARD_DATA");
    ASSERT_NE(inside, std::string::npos);
    // One size within the bound and one a single byte past it. The first, 1,048,576 blanks, must
    // still paste, which shows that the second is refused for its length and not for the inserted
    // blanks.
    for (const std::size_t blanks : {std::size_t{1} << 20, TSLY::Platform::MAX_TEXT_BYTES + 1}) {
        clipboard.content = payload.substr(0, inside) + std::string(blanks, ' ') + payload.substr(inside);
        IComponent* copy = nullptr;
        EXPECT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
        // True for the small case and false for the one past the bound, so one line covers both
        // outcomes.
        EXPECT_EQ(copy != nullptr, blanks < TSLY::Platform::MAX_TEXT_BYTES) << blanks;
    }
    EXPECT_TRUE(env->Logged("The payload is refused: it holds a text longer than 16 MB"));
}

// A payload of countless small pieces is refused at the first piece past the budget of its size,
// with the reason, before a node of it is made; the log gains a line or two.
TEST_F(ClipboardTest, APayloadOfCountlessSmallPiecesIsRefusedWithItsReason) {
    // The generated payloads go below the environment's copy of the installation, away from the
    // test data.
    const std::string floods = (env->copy.dir / "floods").string();
    // The payloads are generated by a script from the sample and a small payload. A result other
    // than 0 means that they are missing, so the test stops there.
    ASSERT_EQ(std::system(("python3 " + TestDataDir() + "/solutions/make-floods.py " + SourceDir() +
                           "/installation/Samples/TwoRacks.tp3 " + TestDataDir() +
                           "/clipboard/payload-one-rack.xml " + floods + " 1")
                              .c_str()),
              0);
    // Each file is paired with the part of the log line that names its reason, so a refusal on
    // other grounds does not pass.
    const std::pair<const char*, const char*> cases[] = {
        {"paste-tiny-elements.xml", "elements for a file of this size"},
        {"paste-distinct-attribute-names.xml", "more than 1,000 attribute names on one kind of element"},
    };
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        clipboard.content = ReadFile(floods + "/" + name);
        // The length of the log before the paste, used to cut out only the lines that this case
        // adds.
        const std::size_t logged = env->LogText().size();
        IComponent* copy = nullptr;
        EXPECT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
        EXPECT_EQ(copy, nullptr);
        const std::string log = env->LogText().substr(logged);
        EXPECT_NE(log.find("The payload is refused: it holds more than "), std::string::npos) << log;
        EXPECT_NE(log.find(why), std::string::npos) << log;
        // Bounds the new log text, so a refusal that wrote a line for each small piece would fail
        // here.
        EXPECT_LE(log.size(), 4096u);
    }
}

// A payload whose document type gives each element thousands of defaulted attributes is refused
// as its declaration is met, before any of them is made.
TEST_F(ClipboardTest, APayloadDeclaringADocumentTypeIsRefusedAtOnce) {
    for (const char* name : {"paste-attlist-2000x1000.xml", "paste-attlist-1001x1.xml"}) {
        SCOPED_TRACE(name);
        clipboard.content = TSLY::Test::ReadFile(TSLY::Test::TestDataDir() + "/clipboard/" + name);
        IComponent* copy = nullptr;
        // A steady clock is not moved by changes to the system time, so the measured span is
        // reliable.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
        // Generous for a refusal at the declaration, but meant to fail if the defaulted attributes
        // were built first.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(copy, nullptr);
    }
    EXPECT_TRUE(env->Logged("The payload is refused: it declares a document type"));
}

TEST_F(ClipboardTest, AComponentCopiedFromTheUnconfiguredAreaComesBackThere) {
    IComponent* server = Make("G-VX110");
    // Put into the unconfigured area instead of a rack, so the payload records a different home
    // from that of the other tests.
    ASSERT_NE(document->GetUnConfigured()->AddComponent(server), 0);
    ASSERT_EQ(server->GetContainer(), document->GetUnConfigured());
    ASSERT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(server), 1);
    IComponent* copy = nullptr;
    ASSERT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
    ASSERT_NE(copy, nullptr);
    // The paste files the copy there by itself, although the call names only the configuration;
    // pasted suite components are left for the caller to place.
    EXPECT_EQ(copy->GetContainer(), document->GetUnConfigured());
}

TEST_F(ClipboardTest, TheConnectionReadOfADragPayloadChangesNothing) {
    IComponent* rack = AddRack();
    IComponent* first = AddServer(rack, "G-VX220");
    IComponent* second = AddServer(rack, "G-VX110");
    Connect(first, first->FindConnector("CN-VX220-ETH1"), second, second->FindConnector("CN-VX110-ETH1"));
    std::string payload;
    // The payload is captured during the drag and the drop refused, so it can be read by hand
    // afterwards.
    clipboard.drop = [&](const std::string& text) {
        payload = text;
        return int{TSLY::Platform::DROP_NONE};
    };
    ASSERT_EQ(CClipboardManager::GetInstance()->DoDragDrop(rack, nullptr), 1);
    IComponent* read = nullptr;
    CClipboardManager::GetInstance()->DragEnter();
    // Reads the rack as a drop would, so that components made from the payload exist when the
    // connections are looked at.
    ASSERT_EQ(CClipboardManager::GetInstance()->GetDropData(read, &payload, false, true,
                                                            *document->GetConfiguration()),
              1);
    // The drag payload is put where PasteConnections looks, which gives it every chance to connect
    // the two new servers. Because it is a drag payload and not a copy, it must leave them
    // unconnected.
    clipboard.content = payload;
    CClipboardManager::GetInstance()->PasteConnections(*document->GetConfiguration());
    ASSERT_EQ(read->GetChildList().size(), 2u);
    EXPECT_FALSE(Connected(read->GetChildList()[0], read->GetChildList()[1]));
    // The rack was read but never placed, so the test discards it with its children.
    TSLY::Services::Persistent::Payload::Discard(read);
}

} // namespace

namespace {

TEST_F(ClipboardTest, APayloadThatNamesAComponentBelowItselfIsReadWithoutACycle) {
    IComponent* rack = AddRack();
    IComponent* server = AddServer(rack, "G-VX220");
    server->AttachChild(Make("G-MEM-16G"));
    ASSERT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(rack), 1);
    // The closing quote belongs to the search text, so id 1 does not match inside 12.
    const std::string rackRid = "RID=\"" + std::to_string(rack->GetRunTimeID()) + "\"";
    // The server and its option claim to be the rack.
    std::string crafted = *clipboard.content;
    for (const int id : {server->GetRunTimeID(), server->GetAttachedList().front()->GetRunTimeID()}) {
        const std::string rid = "RID=\"" + std::to_string(id) + "\"";
        // Replaces each occurrence of the id. Searching again from the same position ends, because
        // the inserted text holds the rack's id and no longer matches.
        for (std::size_t at = crafted.find(rid); at != std::string::npos; at = crafted.find(rid, at))
            crafted.replace(at, rid.size(), rackRid);
    }
    clipboard.content = crafted;
    IComponent* copy = nullptr;
    ASSERT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetGlobalId(), "G-VR42");
    // The rack must not end up inside itself, so it has no container.
    EXPECT_EQ(copy->GetContainer(), nullptr);
    // The server that claims to be the rack is left out instead of being hung below itself, which
    // would make a tree without an end.
    EXPECT_TRUE(copy->GetChildList().empty());
}

} // namespace

namespace {

// A kit of the catalogue in the unconfigured area, filed in the cart as one order line.
class KitPasteTest : public ClipboardTest {
protected:
    // Builds the kit as a user would have it: created from the catalogue, placed in the
    // unconfigured area and ordered in the cart. The steps keep this order because the cart and
    // the search for a member both need the finished kit.
    void SetUp() override {
        ClipboardTest::SetUp();
        kit = TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject("G-KIT-R25S", 1,
                                                                                            nullptr, true);
        ASSERT_NE(kit, nullptr);
        const int placed = static_cast<TSLY::Domain::Component::CVisualObject*>(document->GetUnConfigured())
                               ->AddChild(kit, nullptr);
        // Two results count as placed here; any other stops the set-up and is printed.
        ASSERT_TRUE(placed == 0 || placed == 7) << placed;
        TSLY::Domain::Component::CComponentPool::GetInstance()->AddToShoppingArea(kit);
        // Takes the first associated part that is marked as a kit member, since other associated
        // parts would not bring the kit along.
        for (IComponent* part : kit->GetAssociatedComponents(true))
            if (part->IsKitMember() && !member)
                member = part;
        ASSERT_NE(member, nullptr);
    }
    // Moves on by one character after each hit, so overlapping matches count too: "aa" occurs
    // twice in "aaa".
    static int Occurrences(const std::string& text, const std::string& what) {
        int count = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }
    // Returns the text from the opening tag up to, but not including, the closing one. It is empty
    // when the element is missing or written as an empty tag: for element A the comparison covers
    // the 4 characters of <A/>. Without a closing tag the rest of the text is returned.
    static std::string Section(const std::string& text, const std::string& element) {
        const std::size_t open = text.find("<" + element);
        if (open == std::string::npos || text.compare(open, element.size() + 3, "<" + element + "/>") == 0)
            return {};
        const std::size_t close = text.find("</" + element + ">", open);
        return text.substr(open, close == std::string::npos ? std::string::npos : close - open);
    }
    // Counts the kits in the whole pool, so a second kit is found wherever it was filed.
    int Kits() const {
        TSLY::Domain::Component::ComponentList all;
        TSLY::Domain::Component::CComponentPool::GetInstance()->GetAllComponents(all);
        return static_cast<int>(std::count_if(
            all.begin(), all.end(), [](const IComponent* c) { return c->GetGlobalId() == "G-KIT-R25S"; }));
    }

    // Plain pointers that SetUp fills. gtest makes a new fixture for each test, so both start as
    // null.
    IComponent* kit = nullptr;
    IComponent* member = nullptr;
};

TEST_F(KitPasteTest, ACopiedKitMemberBringsItsKitOnceAndComesBackAsItsMember) {
    ASSERT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(member), 1);
    const std::string payload = *clipboard.content;
    // Holds the run-time id besides the global id, so the count below is about this kit and not
    // another of the same kind.
    const std::string kitData =
        "<COMPONENT_DATA GID=\"G-KIT-R25S\" RID=\"" + std::to_string(kit->GetRunTimeID()) + "\"";
    // The member refers to its kit and the cart names it as well, yet its data may be written only
    // once.
    EXPECT_EQ(Occurrences(Section(payload, "COMPONENTS_DATA"), kitData), 1);
    EXPECT_EQ(Occurrences(Section(payload, "EXTRA_COMPONENTS"), "<COMPONENT GID=\"G-KIT-R25S\""), 1);

    const int kitsBefore = Kits();
    IComponent* copy = nullptr;
    ASSERT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetGlobalId(), member->GetGlobalId());
    EXPECT_NE(copy->GetRunTimeID(), member->GetRunTimeID());
    EXPECT_EQ(Kits(), kitsBefore + 1) << "one new kit, however often the payload names it";
    // The owner link of the copy must lead to the newly made kit; a link to the old one would add
    // the copied part to the original order.
    const IComponent* newKit = copy->GetLinkedComponent();
    ASSERT_NE(newKit, nullptr);
    EXPECT_NE(newKit, kit);
    EXPECT_EQ(newKit->GetGlobalId(), "G-KIT-R25S");
    // The cart lists the order line, which is the new kit. The member must not appear beside it,
    // or it would be ordered twice.
    const std::vector<int> cart = SelectedGroup();
    EXPECT_NE(std::find(cart.begin(), cart.end(), newKit->GetRunTimeID()), cart.end())
        << "the kit is ordered";
    EXPECT_EQ(std::find(cart.begin(), cart.end(), copy->GetRunTimeID()), cart.end())
        << "a kit member is ordered with its kit";
}

TEST_F(KitPasteTest, ACopiedKitWritesNoExtraComponent) {
    ASSERT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(kit), 1);
    const std::string payload = *clipboard.content;
    // The blank after the name keeps longer names such as COMPONENT_DATA out of the count. A
    // missing or empty section gives an empty text and so also counts 0.
    EXPECT_EQ(Occurrences(Section(payload, "EXTRA_COMPONENTS"), "<COMPONENT "), 0);
    EXPECT_EQ(Occurrences(payload, "<COMPONENT_DATA GID=\"G-KIT-R25S\""), 1);
}

// Every character an XML file can give a description (the catalogue, a solution file, a price
// import) comes back unchanged through Copy and Paste and through a drag: the ones the
// Windows code page maps to other numbers ("\u2013", "\u2122", "\u20AC"), the ones it lacks,
// line ends, and the planes above the first.
TEST_F(ClipboardTest, EveryCharacterOfADescriptionSurvivesCopyPasteAndDrag) {
    std::string text;
    // The only control characters below a blank that XML 1.0 allows.
    for (char32_t c : {U'\t', U'\n', U'\r'})
        TSLY::Platform::AppendUtf8(text, c);
    // Leaves out what XML 1.0 forbids: the surrogates from D800 to DFFF, and FFFE and FFFF. With
    // the three characters above this makes 1,112,033 characters in one description.
    for (char32_t c = 0x20; c <= 0x10FFFF; ++c)
        if (c < 0xD800 || (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000)
            TSLY::Platform::AppendUtf8(text, c);
    IComponent* rack = AddRack();
    IComponent* server = AddServer(rack, "G-VX220");
    server->SetDescription(text);
    // The bytes are UTF-8 for U+2013, U+2122, U+20AC, U+0081 and U+4E2D, a short sample in a
    // second field, so the description is not the only text that is checked.
    server->SetPartNumber("\xE2\x80\x93 \xE2\x84\xA2 \xE2\x82\xAC \xC2\x81 \xE4\xB8\xAD");
    Suite()->SelectComponent(server);

    TSLY::Document::CDocumentCommands commands(*document, nullptr);
    // Copy goes through the command here, which acts on the component selected in the suite just
    // above.
    commands.OnCopy();
    ASSERT_TRUE(document->IsCopied());
    IComponent* copy = nullptr;
    ASSERT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
    ASSERT_NE(copy, nullptr);
    // Compared inside EXPECT_TRUE so that a failure prints one line and not two texts of over four
    // million bytes each.
    EXPECT_TRUE(copy->GetDescription() == text) << "the pasted description differs";
    EXPECT_EQ(copy->GetPartNumber(), server->GetPartNumber());
    TSLY::Services::Persistent::Payload::Discard(copy);

    std::string dropped, droppedPart;
    clipboard.drop = [&](const std::string& payload) {
        CClipboardManager* manager = CClipboardManager::GetInstance();
        manager->DragEnter();
        IComponent* read = nullptr;
        if (manager->GetDropData(read, &payload, true, true, *document->GetConfiguration()) && read) {
            // The texts are copied out because the component is discarded before the callback
            // returns, and the checks come after the drag. If the read fails both strings stay
            // empty, and the comparisons below report it.
            dropped = read->GetDescription();
            droppedPart = read->GetPartNumber();
        }
        TSLY::Services::Persistent::Payload::Discard(read);
        return int{TSLY::Platform::DROP_NONE};
    };
    ASSERT_EQ(CClipboardManager::GetInstance()->DoDragDrop(server, nullptr), 1);
    EXPECT_TRUE(dropped == text) << "the dropped description differs";
    EXPECT_EQ(droppedPart, server->GetPartNumber());
}

} // namespace
