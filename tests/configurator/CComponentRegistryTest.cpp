// The records of components: keys unique in the process, supersession, typed attributes, child
// records, mount states and the rack mode the finder reads.
#include "domain/configurator/CComponentRegistry.h"
#include "component/ComponentTestEnv.h"
#include "database/CTComponent.h"
#include "database/CTDdl.h"
#include "database/CTField.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponent.h"
#include "domain/component/CFloor.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CSimpleData.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Configurator::CComponentRegistry;
using TSLY::Domain::Configurator::CFinder;
using TSLY::Domain::Configurator::CSimpleData;
using TSLY::Services::Database::CTComponent;

namespace {

// Fixture that builds catalogue rows in memory, so no database is read. Rows point at the shared
// column definitions and parts point at rows; because the definitions are declared before the
// rows, the rows are destroyed first, and parts local to a test go before both.
class RegistryTest : public TSLY::Test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        for (const char* name : {"gid", "cmptyp", "wwpn", "ndor", "pwrlvl", "pwrsup", "proc", "sltqty"}) {
            auto field = std::make_unique<TSLY::Services::Database::CTField>();
            field->SetShortName(name);
            field->SetName(std::string("Long") + name);
            // Only these three columns are declared as integers. The declared type matters, since
            // a record takes its attributes from integer columns and ignores the same numbers
            // declared as text, as the last test here shows.
            field->SetType(std::string(name) == "proc" || std::string(name) == "sltqty" ||
                                   std::string(name) == "pwrsup"
                               ? "int"
                               : "varchar");
            ddl.AddField(std::move(field));
        }
    }
    // Builds a row that the fixture keeps until the test ends; the caller gets a pointer it must
    // not delete. The pointer stays valid when more rows are added, because the vector moves the
    // owning pointers and not the rows.
    CTComponent* Row(std::initializer_list<std::pair<const char*, const char*>> values) {
        auto row = std::make_unique<CTComponent>();
        row->SetDdl(&ddl);
        for (const auto& [name, text] : values)
            row->SetValue(name, text);
        rows.push_back(std::move(row));
        return rows.back().get();
    }
    std::unique_ptr<CComponent> Part(CTComponent* row) {
        auto part = std::make_unique<CComponent>();
        part->SetTemplate(row);
        return part;
    }
    // Flattens the attribute list into one string, in list order, so that a single comparison
    // covers index, name, type and value. An integer slot quantity of 4 at index 1 reads
    // "1:SLOT_QUANTITY/integer=4 ". Each entry ends with a space, so the expected strings do too.
    static std::string Attributes(const CSimpleData& record) {
        std::string text;
        for (const auto& a : record.GetAttributeList())
            text += std::to_string(a->nIndex) + ":" + a->strName + "/" + a->strType + "=" + a->strValue + " ";
        return text;
    }

    TSLY::Services::Database::CTDdl ddl;
    std::vector<std::unique_ptr<CTComponent>> rows;
};

TEST_F(RegistryTest, KeysStayUniqueAcrossConfigurationsAndDocuments) {
    CBriselDoc first;
    CBriselDoc second;
    CComponentRegistry& a = first.GetConfiguration()->GetRegistry();
    CComponentRegistry& b = second.GetConfiguration()->GetRegistry();
    CTComponent* row = Row({{"gid", "G-1"}, {"cmptyp", "memory"}});
    std::vector<std::unique_ptr<CComponent>> parts;
    std::set<int> keys;
    // Even rounds register in the first document's registry and odd rounds in the second's. The
    // loops after the reset rely on this split: parts 0, 2 and 4 lose their records, while 1, 3
    // and 5 keep theirs.
    for (int i = 0; i < 6; ++i) {
        parts.push_back(Part(row));
        (i % 2 ? b : a).AddComponentData(parts.back().get());
        const int key = parts.back()->GetFlags();
        EXPECT_GE(key, 0);
        EXPECT_TRUE(keys.insert(key).second) << "key " << key << " given twice";
        EXPECT_EQ(CSimpleData::Find(key), a.GetRecords().size() + b.GetRecords().size() == 0
                                              ? nullptr
                                              : CSimpleData::FindOf(parts.back().get()));
    }
    // A reset configuration registers again without meeting the other's keys.
    first.GetConfiguration()->Reset();
    EXPECT_TRUE(a.IsEmpty());
    auto late = Part(row);
    a.AddComponentData(late.get());
    // The set still holds the keys of the three records that the reset removed, so this also shows
    // that a freed key is not handed out again.
    EXPECT_TRUE(keys.insert(late->GetFlags()).second);
    for (int i = 1; i < 6; i += 2)
        EXPECT_NE(CSimpleData::FindOf(parts[static_cast<std::size_t>(i)].get()), nullptr);
    // The parts themselves are still alive here; only their records went with the reset.
    for (int i = 0; i < 6; i += 2)
        EXPECT_EQ(CSimpleData::FindOf(parts[static_cast<std::size_t>(i)].get()), nullptr);
    // The category lookup is case-sensitive: "memory" gives 14, while "Memory" gives -1 for not
    // found.
    EXPECT_EQ(a.GetCategoryNumber("memory"), 14);
    EXPECT_EQ(a.GetCategoryNumber("Memory"), -1);
    // The reset emptied the list, so index 0 is the record of the late part.
    EXPECT_EQ(a.GetRecords()[0]->GetCategory(), 14);
}

// Registers the same part twice. The first record is built from the template alone and then
// changed by hand, so that what the second record inherits can be told from what it reads again
// from the template.
TEST_F(RegistryTest, ARecordReplacedByANewOneIsDeletedAndLendsItsKeyModeAndAttributes) {
    CComponentRegistry registry;
    auto part = Part(Row({{"gid", "G-2"},
                          {"pwrsup", "2"},
                          {"proc", "-1"},
                          {"sltqty", "4"},
                          {"ndor", "-1"},
                          {"pwrlvl", "na"},
                          {"wwpn", "50:01"}}));
    part->SetDescription("Disk shelf");
    registry.AddComponentData(part.get());
    CSimpleData* first = CSimpleData::FindOf(part.get());
    ASSERT_NE(first, nullptr);
    // Of the three integer columns, proc is "-1" and gives no attribute. The indices count the
    // attributes actually added, so the slot quantity gets 1 and no gap is left for proc.
    EXPECT_EQ(Attributes(*first), "0:PWRSUP_INCLUDED/integer=2 1:SLOT_QUANTITY/integer=4 ");
    EXPECT_EQ(first->GetMode(), "RC");
    EXPECT_EQ(first->GetWorldwidePortName(), "50:01");
    EXPECT_EQ(first->GetCatalogueKey(), "G-2");
    EXPECT_FALSE(CFinder::GetInstance()->IsOutsideRackMode(part.get()));
    const int key = part->GetFlags();
    // A record built from this template has the mode "RC", so finding "OUT" after the next
    // registration can only come from copying the old record.
    first->SetMode("OUT");
    first->AddAttribute("LABEL", "string", "x");

    // From here on the first pointer dangles: its address may be compared, but it must not be
    // dereferenced.
    registry.AddComponentData(part.get());
    ASSERT_EQ(registry.GetRecords().size(), 1u);
    const CSimpleData* second = registry.GetRecords()[0].get();
    EXPECT_NE(second, first); // the first is deleted (the sanitizer build sees a leak otherwise)
    EXPECT_EQ(part->GetFlags(), key);
    EXPECT_EQ(CSimpleData::Find(key), second);
    EXPECT_EQ(second->GetMode(), "OUT");
    EXPECT_TRUE(CFinder::GetInstance()->IsOutsideRackMode(part.get()));
    // Copied, then the template's again.
    EXPECT_EQ(Attributes(*second), "0:PWRSUP_INCLUDED/integer=2 1:SLOT_QUANTITY/integer=4 2:LABEL/string=x "
                                   "3:PWRSUP_INCLUDED/integer=2 4:SLOT_QUANTITY/integer=4 ");

    // Removal takes the record out of the registry and out of the lookup by key; the part stays
    // with its owner.
    registry.RemoveComponentData(part.get());
    EXPECT_TRUE(registry.IsEmpty());
    EXPECT_EQ(CSimpleData::Find(key), nullptr);
}

// Registers a three-level tree: a server, a built-in holder without a template and a disk inserted
// in the holder. The server's record gets two children, the copy of the attached record and the
// disk's record; the holder gets none, and the disk moves up in its place.
TEST_F(RegistryTest, BuiltInPartsGetChildRecordsAndMountStatesFollowTheSuite) {
    CComponentRegistry registry;
    auto* server = new CGroupComponent;
    server->SetTemplate(Row({{"gid", "G-SRV"}}));
    auto* holder = new CGroupComponent; // built in: looked through
    holder->SetInternalStatus(BUILT_IN);
    server->AddChild(holder, nullptr);
    auto* disk = new CComponent;
    disk->SetTemplate(Row({{"gid", "-1"}, {"cmptyp", "hard_drive"}}));
    disk->SetInternalStatus(INSERTED_IN);
    holder->AddChild(disk, nullptr);
    CSuite suite;
    // The mount state depends on this container: under the suite it is "mounted_configured", and
    // once the container is null below it is "unmounted".
    server->SetContainer(&suite);
    // This record lives on the stack and the component's list merely points to it. Registration
    // replaces that pointer with one to the registry's own copy.
    CSimpleData attached;
    attached.SetMode("RULE");
    server->GetSimpleDataList().push_back(&attached);

    registry.AddComponentData(server);
    const CSimpleData* record = CSimpleData::FindOf(server);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetMountState(), "mounted_configured");
    ASSERT_EQ(record->GetChildList().size(), 2u);
    // The attached record is copied first and the component lists the copy.
    EXPECT_EQ(record->GetChildList()[0]->GetMode(), "RULE");
    EXPECT_EQ(server->GetSimpleDataList()[0], record->GetChildList()[0].get());
    EXPECT_EQ(record->GetChildList()[1].get(), CSimpleData::FindOf(disk));
    EXPECT_EQ(record->GetChildList()[1]->GetCategory(), 10);
    // A catalogue key "-1" puts the record on the special list.
    EXPECT_EQ(registry.GetSpecialRecords(), (std::vector<CSimpleData*>{CSimpleData::FindOf(disk)}));

    server->SetContainer(nullptr);
    std::string state;
    registry.GetMountState(state, nullptr, server);
    EXPECT_EQ(state, "unmounted");
    // The list points at a child record owned through the registry. It is emptied before Clear
    // deletes that record, so the server is not left with a dangling pointer.
    server->GetSimpleDataList().clear();
    registry.Clear();
    delete server;
}

TEST_F(RegistryTest, ARecordNamesTheAreaThatHoldsItsComponent) {
    CBriselDoc document;
    // The area name is found through the active document each time it is asked for and is not
    // stored in the record. The same record therefore answers "" once the active document is set
    // to null below.
    CBriselDoc::SetActiveDocument(&document);
    TSLY::Domain::Configurator::CConfiguration* configuration = document.GetConfiguration();
    auto* server = new CGroupComponent;
    server->SetTemplate(Row({{"gid", "G-SRV"}}));
    auto* disk = new CComponent;
    disk->SetTemplate(Row({{"gid", "G-DSK"}}));
    disk->SetInternalStatus(INSERTED_IN);
    server->AddChild(disk, nullptr);
    configuration->GetFloor()->SetName("Floor of Suite 1");
    configuration->GetFloor()->AddChild(server, nullptr, 0, 0, 0);
    ASSERT_EQ(server->GetContainer(), configuration->GetFloor());
    configuration->GetRegistry().AddComponentData(server);
    const CSimpleData* record = CSimpleData::FindOf(server);
    ASSERT_NE(record, nullptr);
    const std::string floor = "Floor of Suite 1";
    EXPECT_EQ(record->GetConfigAreaName(), floor);
    ASSERT_NE(CSimpleData::FindOf(disk), nullptr);
    // The disk sits in the server and not directly on the floor, so the search for its area has to
    // climb past the server.
    EXPECT_EQ(CSimpleData::FindOf(disk)->GetConfigAreaName(), floor);
    // A record that belongs to no component has no area and answers with an empty string.
    CSimpleData loose;
    EXPECT_EQ(loose.GetConfigAreaName(), "");
    CBriselDoc::SetActiveDocument(nullptr);
    EXPECT_EQ(record->GetConfigAreaName(), "");
    configuration->Reset();
}

// A catalogue whose component table declares these numbers as text: the component is registered,
// its record without the attributes (the read raised out of the registration before).
TEST_F(RegistryTest, NumbersDeclaredAsTextGiveTheRecordNoAttribute) {
    // Local definitions with every column as text. They are declared before the row and the part
    // that depend on them, so they are destroyed last.
    TSLY::Services::Database::CTDdl textual;
    for (const char* name : {"gid", "pwrsup", "proc", "sltqty"}) {
        auto field = std::make_unique<TSLY::Services::Database::CTField>();
        field->SetShortName(name);
        field->SetName(std::string("Long") + name);
        field->SetType("varchar");
        textual.AddField(std::move(field));
    }
    CTComponent row;
    row.SetDdl(&textual);
    // Both "2" and "4" would read as numbers and "two" would not, yet none becomes an attribute:
    // the declared column type decides, not the text. The first element names std::pair so that
    // the type of the list can be deduced.
    for (const auto& [name, text] :
         {std::pair{"gid", "G-3"}, {"pwrsup", "2"}, {"proc", "two"}, {"sltqty", "4"}})
        row.SetValue(name, text);
    auto part = Part(&row);
    CComponentRegistry registry;
    ASSERT_NO_THROW(registry.AddComponentData(part.get()));
    const CSimpleData* record = CSimpleData::FindOf(part.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Attributes(*record), "");
    EXPECT_EQ(record->GetCatalogueKey(), "G-3");
}

} // namespace
