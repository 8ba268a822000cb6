// The document's operations on the catalogue's choice, the selection and the workspaces that
// the windows call: each reaches its model and tells the views.
#include "SolutionTestEnv.h"

#include "database/CDatabase.h"
#include "database/CTBase.h"
#include "document/IDocumentObserver.h"

using namespace TSLY::Test;

namespace {

struct RecordingView : TSLY::Document::IDocumentObserver {
    // The object is left out because these tests compare hints alone.
    void OnUpdate(long hint, void* /*object*/) override { hints.push_back(hint); }
    std::vector<long> hints;
};

TEST_F(SolutionTest, TheSelectionOperationsReachTheCatalogueAndTheWorkspace) {
    CBriselDoc& doc = *document;
    RecordingView view;
    doc.AddObserver(&view);
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    auto* rack = dynamic_cast<TSLY::Services::Database::CTBase*>(database->GetTemplate("G-VR42"));
    // A null template is a valid argument that clears the selection, so a failed lookup has to
    // stop the test here instead of passing into SelectTemplate unnoticed.
    ASSERT_NE(rack, nullptr);
    doc.SelectTemplate(rack);
    EXPECT_TRUE(doc.IsTemplateSelected());
    // Null takes the choice back, for a template as for a family. Clearing tells the views just as
    // choosing does, hence three hints for three calls.
    doc.SelectTemplate(nullptr);
    doc.SelectFamily(nullptr);
    EXPECT_FALSE(doc.IsTemplateSelected());
    EXPECT_EQ(database->GetSelectedFamilyTid(), nullptr);
    EXPECT_EQ(view.hints, (std::vector<long>{TSLY::Document::HINT_CATALOG_SELECTION,
                                             TSLY::Document::HINT_CATALOG_SELECTION,
                                             TSLY::Document::HINT_CATALOG_SELECTION}));

    // The label of a workspace is the solution it was made for.
    EXPECT_EQ(doc.GetConfigurationLabel(0), "General Purpose");
    // Position 3 is outside the list, which gives an empty label.
    EXPECT_EQ(doc.GetConfigurationLabel(3), "");

    // Nothing selected: no status, no installed parts, and a status change changes nothing.
    doc.GetConfiguration()->GetSuite()->SelectComponent(nullptr);
    // The highest bit alone marks "no status". The value does not fit a signed int as written, so
    // it is cast to compare with the int the document returns.
    EXPECT_EQ(doc.GetSelectedStatus(), static_cast<int>(0x80000000u));
    EXPECT_FALSE(doc.IsInstalledSupported());
    // Empties the record so that the next comparison shows the hint of SetSelectedStatus alone.
    // That call tells the views even with nothing selected, yet leaves both change flags down.
    view.hints.clear();
    doc.SetSelectedStatus(2);
    EXPECT_EQ(view.hints, std::vector<long>{TSLY::Document::HINT_STATUS});
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.GetStatusDocto());
    doc.RemoveObserver(&view);
}

TEST_F(SolutionTest, AConnectionIsAddedToTheCurrentWorkspace) {
    BuildSample();
    CBriselDoc& doc = *document;
    doc.SetConfigurationPosition(0);
    auto* configuration = doc.GetConfiguration();
    IComponent* server = nullptr;
    IComponent* other = nullptr;
    TSLY::Domain::Component::ComponentList placed;
    configuration->GetSuite()->CollectDescendants(placed, 0x7fffffff, 0x7fffffff);
    for (IComponent* component : placed) {
        if (component->GetGlobalId() == "G-VX220")
            server = component;
        else if (component->GetGlobalId() == "G-VX110")
            other = component;
    }
    // Both parts must be in the sample before their connectors are looked up, as the calls below
    // go through these pointers.
    ASSERT_TRUE(server && other);
    TSLY::Domain::Connection::CConnectionSnapshot snapshot;
    snapshot.SetName("NETWORK_CONNECTION");
    snapshot.SetEndComponent(1, server);
    // Ends are numbered 1 and 2, and each connector is looked up on the component of its own end.
    // Both lookups are checked before the snapshot is handed over.
    snapshot.SetEndConnector(1, server->FindConnector("CN-VX220-ETH2"));
    snapshot.SetEndComponent(2, other);
    snapshot.SetEndConnector(2, other->FindConnector("CN-VX110-ETH2"));
    ASSERT_TRUE(snapshot.GetEndConnector(1) && snapshot.GetEndConnector(2));
    // The sample may bring connections of its own, so growth by one is checked, not a fixed count.
    const size_t before = configuration->GetConnectionList().size();
    // Here 0 means that the connection was added, unlike CreateComponent, where 0 means that
    // nothing was created. The new connection goes to the end of the list.
    EXPECT_EQ(doc.AddConnection(&snapshot, false), 0);
    ASSERT_EQ(configuration->GetConnectionList().size(), before + 1);
    EXPECT_EQ(configuration->GetConnectionList().back()->GetName(), "NETWORK_CONNECTION");
}

} // namespace
