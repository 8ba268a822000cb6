// The document: its workspaces and their names, the component commands' preconditions and
// flags, the update broadcast, its settings and the customer record.
#include "SolutionTestEnv.h"

#include "database/CDatabase.h"
#include "database/CTBase.h"
#include "foundation/CIni.h"
#include "pricing/CSecurityCtr.h"

using namespace TSLY::Test;
using TSLY::Services::INIManager::CIni;

namespace {

// The two vectors grow together, so the same index in both belongs to the same update. The object
// pointers are not owned and are compared by address.
struct RecordingView : TSLY::Document::IDocumentObserver {
    void OnUpdate(long hint, void* object) override {
        hints.push_back(hint);
        objects.push_back(object);
    }
    std::vector<long> hints;
    std::vector<void*> objects;
};

TEST_F(SolutionTest, WorkspacesAreNumberedOnAndTheLastOneIsCleanedNotDeleted) {
    CBriselDoc& doc = *document;
    EXPECT_EQ(doc.GetConfigurationName(0), "Suite 1");
    // The result is the zero-based position of the new workspace, while its name counts from one:
    // position 2 is "Suite 3". The new workspace also becomes the current one, as the pointer
    // comparison below shows.
    EXPECT_EQ(doc.CreateConfiguration(), 1);
    EXPECT_EQ(doc.CreateConfiguration(), 2);
    EXPECT_EQ(doc.GetConfigurationName(2), "Suite 3");
    EXPECT_EQ(doc.GetConfiguration(), doc.GetConfigurationAt(2));
    // Removes the middle one of three. The current workspace was the last, yet after the deletion
    // it is the one at position 0, so a caller must not hold on to the earlier current workspace
    // or its position.
    doc.DeleteConfiguration(1);
    EXPECT_EQ(doc.ConfigurationsCounter(), 2);
    EXPECT_EQ(doc.GetConfiguration(), doc.GetConfigurationAt(0));
    EXPECT_TRUE(doc.GetStatusDocto());
    EXPECT_TRUE(doc.IsModified());
    // Position 1 now holds the former "Suite 3", because the list closed up after the first
    // deletion. One workspace remains, which is what the clean below needs.
    doc.DeleteConfiguration(1);
    // The shell cleans the last one instead of deleting it.
    doc.CleanConfiguration(0);
    EXPECT_EQ(doc.GetConfigurationName(0), "Suite 1");
    // After the clean the numbering follows on from "Suite 1": the next name is "Suite 2". A
    // counter that ran on over the deletions would give "Suite 4" here.
    doc.CreateConfiguration();
    EXPECT_EQ(doc.GetConfigurationName(1), "Suite 2");
    // A position outside the list changes nothing.
    doc.DeleteConfiguration(9);
    doc.SetConfigurationName(9, "x");
    EXPECT_EQ(doc.ConfigurationsCounter(), 2);
}

TEST_F(SolutionTest, EachWorkspaceKeepsItsOwnPreferences) {
    CBriselDoc& doc = *document;
    // Four differs from the 2 bays a new workspace starts with, so the two workspaces can be told
    // apart. The getter answers for the current workspace, so it is called again after each switch
    // instead of keeping its pointer.
    doc.GetRackPreferencesDlg()->SetBayQty(4);
    doc.CreateConfiguration();
    EXPECT_EQ(doc.GetRackPreferencesDlg()->GetBayQty(), 2);
    doc.SetConfigurationPosition(0);
    EXPECT_EQ(doc.GetRackPreferencesDlg()->GetBayQty(), 4);
}

TEST_F(SolutionTest, AComponentIsCreatedOnlyWithAModeAndACatalogueSelection) {
    CBriselDoc& doc = *document;
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    // Each half of the test withholds one precondition: here the mode is set and the template is
    // missing, further down the template is there and the mode is 0. Both must give 0 and leave
    // the document unmodified.
    database->SetSelectedTemplate(nullptr);
    doc.SetWorkingMode(2);
    EXPECT_EQ(doc.CreateComponent(), 0);
    EXPECT_FALSE(doc.IsModified());
    database->SetSelectedTemplate(
        dynamic_cast<TSLY::Services::Database::CTBase*>(database->GetTemplate("G-VR42")));
    doc.SetWorkingMode(0);
    EXPECT_EQ(doc.CreateComponent(), 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.GetStatusDocto());
    // The catalogue is a singleton, so the selection made above is taken back rather than left for
    // its next user.
    database->SetSelectedTemplate(nullptr);
}

TEST_F(SolutionTest, ViewsHearTheHintsOfTheChangesTheySubscribedTo) {
    CBriselDoc& doc = *document;
    RecordingView view;
    doc.AddObserver(&view);
    // The second registration of the same view must have no effect. If it counted, each hint would
    // stand twice in the list checked below, and the single RemoveObserver would leave one
    // registration behind.
    doc.AddObserver(&view);
    doc.CreateConfiguration();
    doc.SetConfigurationPosition(0);
    doc.CreateGroup();
    doc.SetSelectedGroupName("Spare parts");
    doc.SetPriceFormat(3);
    int dummy = 0;
    doc.UpdateAllViews(TSLY::Document::HINT_SELECTED, &dummy);
    // The document holds the address of a local object, so the view has to leave before the test
    // body ends. The broadcast that follows proves the removal: its hint must be absent from the
    // list.
    doc.RemoveObserver(&view);
    doc.UpdateAllViews(TSLY::Document::HINT_EVERYTHING);
    // Six calls run while the view listens but five hints are expected, so one of those calls
    // tells the views nothing. The comparison covers order and number, so an added or a repeated
    // broadcast fails here. The last hint, 0x2, is the one sent with the address of dummy.
    EXPECT_EQ(view.hints, (std::vector<long>{0x40000, 0x100000, 0x100000, 0x400000, 0x2}));
    EXPECT_EQ(view.objects.back(), &dummy);
    EXPECT_EQ(doc.GetSelectedGroupName(), "Spare parts");
    EXPECT_EQ(doc.GetPriceFormat(), 3);
}

TEST_F(SolutionTest, OnlyTheExactWordFalseHidesAConnectionType) {
    auto* ini = CIni::GetInstance();
    // The setting's key is the connection type with a "V" in front, while IsShown is asked with
    // the bare type. The two values differ in the case of one letter, which is enough to keep the
    // second type shown.
    ini->SetValue("menu_ini", "VPOWER_CONNECTION", "false");
    ini->SetValue("menu_ini", "VCONSOLE_CONNECTION", "False");
    NewDocument();
    // Makes sure that the value outlived NewDocument. Without this check a failure of the next
    // expectation could as well come from a lost setting as from IsShown.
    ASSERT_EQ(ini->GetValue("menu_ini", "VPOWER_CONNECTION"), "false");
    EXPECT_FALSE(document->IsShown("POWER_CONNECTION"));
    EXPECT_TRUE(document->IsShown("CONSOLE_CONNECTION"));
    EXPECT_TRUE(document->IsShown("NETWORK_CONNECTION"));
}

TEST_F(SolutionTest, TheCountryPriceTypeComesFromTheSolutionsRegionList) {
    const std::string path = env->copy.path() + "Settings/Ini/region_ini.xml";
    std::string text = ReadFile(path);
    // 13 is the length of the closing tag "</REGION_INI>". The replacement ends with the same tag,
    // so the new solution becomes the last child of the root and the file stays well-formed.
    text.replace(text.find("</REGION_INI>"), 13,
                 "<SOLUTION DESC=\"General Purpose\"><REGION V=\"AM\"><COUNTRY V=\"US\"/></REGION>"
                 "<REGION V=\"EU\"><COUNTRY V=\"DE\"/></REGION></SOLUTION></REGION_INI>");
    WriteFile(path, text);
    // The settings object is given up after the file is rewritten, so that the lookups below work
    // from the new text and not from values read earlier.
    CIni::Destroy();
    // Solution, region and country are matched without regard to case, and the result is spelled
    // as in the file: "am" comes back as "AM". The three must match on one path: DE exists, but
    // under EU, so AM with DE gives an empty text.
    EXPECT_EQ(CBriselDoc::FindCountryPriceType("general purpose", "am", "us"), "AM");
    EXPECT_EQ(CBriselDoc::FindCountryPriceType("General Purpose", "AM", "DE"), "");
    EXPECT_EQ(CBriselDoc::FindCountryPriceType("Other", "AM", "US"), "");
}

TEST_F(SolutionTest, DeleteContentsKeepsTheCustomerOnceAfterALaunchedFile) {
    CBriselDoc& doc = *document;
    doc.GetCustomer().m_strProject = "Kept";
    // Origin 2 makes the next DeleteContents spare the customer. That call uses the exception up,
    // so the second one clears the project.
    doc.SetOpenOrigin(2);
    doc.DeleteContents();
    EXPECT_EQ(doc.GetCustomer().m_strProject, "Kept");
    doc.DeleteContents();
    EXPECT_EQ(doc.GetCustomer().m_strProject, "");
}

TEST_F(SolutionTest, ADeletionTheRulesRefuseLeavesTheComponentAsItWas) {
    BuildSample();
    CBriselDoc& doc = *document;
    IComponent* rack = doc.GetConfiguration()->GetSuite()->GetChildList().front();
    rack->SetExternalStatus(TSLY::Domain::Component::NEW | TSLY::Domain::Component::INSTALLED);
    // Building the sample may have marked the document as modified. With the flag lowered first, a
    // raised flag after the refusal can only come from DeleteComponent.
    doc.SetModifiedFlag(false);
    // No rule file is loaded for "Delete": the configuration refuses.
    EXPECT_EQ(doc.DeleteComponent(rack), CBriselDoc::DELETE_REFUSED);
    EXPECT_EQ(rack->GetExternalStatus(), TSLY::Domain::Component::NEW | TSLY::Domain::Component::INSTALLED);
    EXPECT_FALSE(doc.IsModified());
}

TEST(CustomerTest, TheEightTextsGoAndComeBackInOrder) {
    CCustomer customer;
    // Fields are numbered from 1, not 0. The third is left empty and the eighth is long and holds
    // a line break, so a format that ended a text at a line break or dropped an empty one would
    // shift the fields after it.
    for (int i = 1; i <= CCustomer::FIELD_COUNT; ++i)
        customer.Field(i) = i == 8   ? std::string(300, 'c') + "\r\nlast line"
                            : i == 3 ? ""
                                     : "text " + std::to_string(i);
    // Serialize appends to what the archive already holds. Reading therefore starts at offset 4,
    // behind "head", and a successful Deserialize moves the offset just past the customer, where a
    // next reader would go on.
    std::string archive = "head";
    customer.Serialize(archive);
    CCustomer back;
    std::size_t offset = 4;
    ASSERT_TRUE(back.Deserialize(archive, offset));
    EXPECT_EQ(offset, archive.size());
    for (int i = 1; i <= CCustomer::FIELD_COUNT; ++i)
        EXPECT_EQ(back.Field(i), customer.Field(i)) << i;
    EXPECT_EQ(back.m_strPreparedBy, "");

    CCustomer untouched;
    untouched.m_strProject = "p";
    std::size_t start = 4;
    // The archive is three bytes short, so the read has to fail as a whole: neither the project
    // nor the offset may change, although most of the texts could still be read.
    EXPECT_FALSE(untouched.Deserialize(archive.substr(0, archive.size() - 3), start));
    EXPECT_EQ(untouched.m_strProject, "p");
    EXPECT_EQ(start, 4u);
    untouched.Clear();
    EXPECT_EQ(untouched.m_strProject, "");
}

TEST_F(SolutionTest, ANewDocumentLoadsTheCatalogueRulesAndPriceColumnsOfTheCurrentSolution) {
    // Drops the catalogue in memory, so that the template found below must have been loaded by
    // OnNewDocument.
    TSLY::Services::Database::CDatabase::Destroy();
    ASSERT_TRUE(document->OnNewDocument());
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    EXPECT_NE(database->GetTemplate("G-VR42"), nullptr);
    EXPECT_NE(TSLY::Domain::Rules::CRuleManager::GetInstance()->Lookup("Validation.rul"), nullptr);
    EXPECT_EQ(document->GetPriceFormat(),
              TSLY::Services::Security::CSecurityCtr::GetInstance()->GetPriceFormat());
    EXPECT_EQ(document->GetSolution(), "General Purpose");
    EXPECT_FALSE(document->IsModified());
}

TEST_F(SolutionTest, ANewDocumentWithoutItsCatalogueSaysSoAndFails) {
    // No catalogue belongs to this solution name, so OnNewDocument has to return false and also
    // leave a message box.
    CIni::GetInstance()->SetValue("solution_ini", "CURRENT_SOLUTION", "Nowhere");
    EXPECT_FALSE(document->OnNewDocument());
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_NE(boxes.shown.back().text.find("Unable to open the catalogue"), std::string::npos);
}

} // namespace
