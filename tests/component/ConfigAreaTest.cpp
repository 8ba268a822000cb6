// The configuration areas: the floor's layout, the unconfigured area, the suite's row of racks
// with its names and rack preferences, registration, selection and the reading of results.
#include "PlacementTestEnv.h"

#include "database/CTComponent.h"
#include "database/CTDdl.h"
#include "database/CTField.h"
#include "domain/component/CComponent.h"
#include "domain/component/CContainer.h"
#include "domain/component/CFloor.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/configurator/CComponentRegistry.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CRackPreferencesDlg.h"

#include <tuple>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Configurator::CComponentRegistry;
using TSLY::Domain::Configurator::CConfiguration;
using TSLY::Domain::Configurator::CRackPreferencesDlg;
using TSLY::Test::Make;
using TSLY::Test::State;

namespace {

// Returns an unnamed component with nothing set but its size. The pointer is raw: an area that
// accepts the component takes it over, while a test whose component is refused or detached deletes
// it itself.
CComponent* Box(double width, double height) {
    auto* box = new CComponent;
    box->SetWidth(width);
    box->SetHeight(height);
    return box;
}

// Gives the rack the kind RACK, without which the suite refuses a child, and the width from which
// the suite works out its position.
CContainer* Rack(double width) {
    auto* rack = new CContainer;
    rack->AddKind("RACK");
    rack->SetWidth(width);
    return rack;
}

// A rack that holds its members without spaces.
CGroupComponent* Holder() {
    auto* rack = new CGroupComponent;
    rack->AddKind("RACK");
    return rack;
}

std::vector<std::string> Names(const ComponentList& list) {
    std::vector<std::string> names;
    for (const IComponent* component : list)
        names.push_back(component->GetName());
    return names;
}

// Positions come back in list order, not sorted, so a comparison checks the order of the children
// as well as where they stand.
std::vector<double> Xs(const ComponentList& list) {
    std::vector<double> xs;
    for (const IComponent* component : list)
        xs.push_back(component->GetX());
    return xs;
}

using AreaTest = TSLY::Test::ComponentTest;

// Components and areas report success with different codes, and IsPlaced has to accept both. The
// bare numbers 8 and -1 check that a value is not taken for success just because it is none of the
// named refusals.
TEST(PlacementResult, ComponentsAndAreasAreReadAlike) {
    for (int placed : {PLACE_DONE, AREA_PLACED})
        EXPECT_TRUE(IsPlaced(placed)) << placed;
    for (int refused : {AREA_NOT_TAKEN, PLACE_REFUSED, PLACE_FLOOR_FULL, PLACE_TOO_HEAVY, PLACE_NO_GRID_RUN,
                        PLACE_NOT_SUPPORTED, 8, -1})
        EXPECT_FALSE(IsPlaced(refused)) << refused;
}

// Rows fill from right to left, and a component that no longer fits on the left starts a new row.
// The gap between neighbours, and before the right edge, is 74.
TEST_F(AreaTest, TheFloorLaysComponentsOutInRowsFromTheRight) {
    CFloor floor;
    floor.SetBounds(0, 0, 1222, 574);
    // The usable extent is smaller than the bounds: 1222 leaves 1000 across and 574 leaves 500
    // down, so 222 and 74 are held back.
    EXPECT_EQ(std::make_pair(floor.GetExtentX(), floor.GetExtentY()), std::make_pair(1000, 500));
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(floor.AddChild(Box(300, 200), nullptr), AREA_PLACED);
    // AddChild has already given the components places. The positions checked below are those
    // after the same bounds are set again and the whole floor is arranged anew.
    floor.SetBounds(0, 0, 1222, 574);
    floor.ArrangeComponents();
    // The first box stands at 1000 - 300 - 74 = 626 and the second at 626 - 300 - 74 = 252. A
    // third would land at -122, so it goes back to 626 in the next row.
    EXPECT_EQ(Xs(floor.GetChildList()), (std::vector<double>{626, 252, 626}));
    std::vector<double> ys;
    for (const IComponent* child : floor.GetChildList())
        ys.push_back(child->GetY());
    // The first row starts at minus the vertical extent, -500. The next one follows after the box
    // height and the gap: -500 + 200 + 74 = -226.
    EXPECT_EQ(ys, (std::vector<double>{-500, -500, -226}));
    EXPECT_EQ(floor.GetChildList()[0]->GetContainer(), &floor);
}

// The refusal has to come before anything is changed: the 1026th component keeps its state, and
// the floor keeps its children and its next free position. The refused component still belongs to
// the test, which deletes it.
TEST_F(AreaTest, TheFloorIsFullAfter1025Components) {
    CFloor floor;
    for (int i = 0; i < 1025; ++i)
        ASSERT_EQ(floor.AddChild(Box(10, 10), nullptr), AREA_PLACED) << i;
    CComponent* last = Box(10, 10);
    const std::string before = State(last);
    const int freeX = floor.GetFreeX();
    EXPECT_EQ(floor.AddChild(last, nullptr), PLACE_FLOOR_FULL);
    EXPECT_EQ(State(last), before);
    EXPECT_EQ(floor.GetChildList().size(), 1025u);
    EXPECT_EQ(floor.GetFreeX(), freeX);
    delete last;
}

// Follows a named and an unnamed component into the area, which keeps a child list and, beside it,
// a map of ids. The two ways in report success differently: AddComponent with AREA_PLACED,
// AddChild with PLACE_DONE.
TEST_F(AreaTest, TheUnconfiguredAreaNamesWhatItTakesAndKeepsItsIds) {
    CBriselDoc document;
    CUnConfigured* general = document.GetUnConfigured();
    EXPECT_EQ(general->GetName(), "General");
    EXPECT_EQ(general->GetLabel(nullptr), "General");
    EXPECT_EQ(general->GetGlobalId(), "UNCONFIGURED");
    EXPECT_EQ(general->GetFlagByte(), 0);
    EXPECT_EQ(general->GetHideGuiLocation(), 0);
    EXPECT_TRUE(general->IsEmpty());

    CComponent* named = Box(1, 1);
    named->SetName("Mine");
    ASSERT_EQ(general->AddComponent(named), AREA_PLACED);
    EXPECT_EQ(named->GetName(), "Mine");
    CComponent* other = Box(1, 1);
    ASSERT_EQ(general->AddChild(other, nullptr), PLACE_DONE);
    // A component that arrives without a name takes the area's name, while "Mine" above was kept.
    EXPECT_EQ(other->GetName(), "General");
    EXPECT_EQ(other->GetContainer(), general);
    EXPECT_EQ(general->GetIdMap().size(), 2u);
    // Adding an id that is already held must not make a second entry, and removing one that is
    // gone must do no harm, so both calls are made twice for the same component.
    general->AddToIdMap(named);
    EXPECT_EQ(general->GetIdMap().size(), 2u);
    general->RemoveFromIdMap(named);
    general->RemoveFromIdMap(named);
    EXPECT_EQ(general->GetIdMap().size(), 1u);
    // Detaching takes the component out of the map and the child list together. The map is empty
    // afterwards only because the entry of the named component was removed by hand above; that
    // component is still a child. The detached one is the test's to delete.
    other->DetachFromContainer();
    EXPECT_TRUE(general->GetIdMap().empty());
    EXPECT_EQ(general->GetChildList(), (ComponentList{named}));
    delete other;
}

// Racks stand side by side to the left of 0, so their x values are negative, and their letters
// follow the order of the child list. Other components are refused, except one of kind
// OPTIONSUITE, which is attached instead of standing in the row.
TEST_F(AreaTest, TheSuiteRowsRacksUpFromAAndTakesNothingElse) {
    CSuite suite;
    for (double width : {600.4, 800.9, 600.0})
        ASSERT_EQ(suite.AddChild(Rack(width), nullptr, 0, 0, 0), PLACE_DONE);
    EXPECT_EQ(Names(suite.GetChildList()), (std::vector<std::string>{"A", "B", "C"}));
    // Each width loses its fraction before it is added: 600, then 600 + 800, then 1400 + 600.
    // Summing the unrounded widths would give 1401 for the second rack.
    EXPECT_EQ(Xs(suite.GetChildList()), (std::vector<double>{-600, -1400, -2000}));
    // Without the three position arguments the rack goes to the front of the row. It becomes A at
    // -700, and the earlier racks move left by 700 and are lettered again.
    ASSERT_EQ(suite.AddChild(Rack(700), nullptr), PLACE_DONE);
    EXPECT_EQ(Names(suite.GetChildList()), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(Xs(suite.GetChildList()), (std::vector<double>{-700, -1300, -2100, -2700}));
    EXPECT_EQ(suite.GetChildList()[0]->GetContainer(), &suite);

    CComponent* stray = Box(1, 1);
    // A refused component gets no container, so the test keeps it and deletes it at the end.
    EXPECT_EQ(suite.AddChild(stray, nullptr, 0, 0, 0), AREA_NOT_TAKEN);
    EXPECT_EQ(stray->GetContainer(), nullptr);
    CComponent* options = Box(1, 1);
    options->AddKind("OPTIONSUITE");
    options->SetName("Options");
    // The options component is accepted only by the call with a position. It then goes to the
    // attached list, not among the racks, and loses its name and takes position 0, 0, so it shifts
    // no rack and uses up no letter.
    EXPECT_EQ(suite.AddChild(options, nullptr), AREA_NOT_TAKEN);
    EXPECT_EQ(suite.AddChild(options, nullptr, 0, 0, 0), PLACE_DONE);
    EXPECT_EQ(suite.GetAttachedList(), (ComponentList{options}));
    EXPECT_EQ(options->GetName(), "");
    EXPECT_EQ(std::make_pair(options->GetX(), options->GetY()), std::make_pair(0.0, 0.0));

    EXPECT_TRUE(suite.IsKind("SUITE", false) && suite.IsKind("CONFIG_AREA", false));
    EXPECT_FALSE(suite.IsKind("RACK", false));
    // With true as the second argument the question also covers what the suite holds, so the
    // answer depends on its racks: the empty suite in the next check says no.
    EXPECT_TRUE(suite.IsKind("RACK", true));
    EXPECT_FALSE(CSuite().IsKind("RACK", true));
    delete stray;
}

// Numbers start at 1 and the letters have no zero, so a plain base 26 conversion would go wrong at
// multiples of 26. For example 52 is 1 * 26 + 26, "AZ", 53 is 2 * 26 + 1, "BA", and 703 is 676 +
// 26 + 1, "AAA".
TEST_F(AreaTest, RacksPast26GoOnWithTwoLetters) {
    EXPECT_EQ(CSuite::GetRackLetter(1), "A");
    EXPECT_EQ(CSuite::GetRackLetter(26), "Z");
    EXPECT_EQ(CSuite::GetRackLetter(27), "AA");
    EXPECT_EQ(CSuite::GetRackLetter(52), "AZ");
    EXPECT_EQ(CSuite::GetRackLetter(53), "BA");
    EXPECT_EQ(CSuite::GetRackLetter(702), "ZZ");
    EXPECT_EQ(CSuite::GetRackLetter(703), "AAA");
}

// The unit letter picks both the suffix and the layout, and an unknown letter gives an empty text.
// Leading blanks are part of the result: 7 inches is padded to two places and 0 millimetres to
// three, while 5 kilograms gets none. 7.25 is an exact tie, and the text expected is 7.2, not 7.3.
TEST(SuiteFormat, LengthsAndWeightsCarryTheirUnitWithAPointUnderAnyLocale) {
    const struct {
        float value;
        char unit;
        const char* text;
    } cases[] = {{600.0f, 'm', "600mm"}, {12.5f, 'i', "12.5in"}, {5.0f, 'k', "5Kg"},     {7.0f, 'i', " 7in"},
                 {7.25f, 'p', " 7.2lb"}, {0.0f, 'm', "  0mm"},   {100.0f, 'k', "100Kg"}, {3.0f, 'x', ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CSuite::FormatValue(c.value, c.unit), c.text) << c.value << c.unit;

    // Rules and reports read these texts: a user's decimal comma must not reach them.
    TSLY::Test::DecimalCommaLocale comma;
    // Comes after the first loop, so the checks without the comma have run even where this part is
    // skipped.
    SKIP_WITHOUT_DECIMAL_COMMA(comma);
    for (const auto& c : cases)
        EXPECT_EQ(CSuite::FormatValue(c.value, c.unit), c.text)
            << c.value << c.unit << " under " << comma.Name();
}

// Registration goes through the rack's children in order. The built-in shelf is left out but its
// two parts are taken in its place, and the inserted card is left out altogether. Attached
// components come after the racks.
TEST_F(AreaTest, RegisteringARackTakesItsSimplePartsAndThoseOfItsBuiltInParts) {
    CSuite suite;
    CGroupComponent* rack = Holder();
    auto* server = Box(1, 1);
    auto* shelf = new CGroupComponent;
    shelf->SetInternalStatus(BUILT_IN);
    auto* first = Box(1, 1);
    auto* second = Box(1, 1);
    shelf->AddMember(first, true);
    shelf->AddMember(second, true);
    auto* card = Box(1, 1);
    // The server keeps its default status, which counts as simple; this status makes the card
    // neither simple nor built in.
    card->SetInternalStatus(INSERTED_IN);
    for (IComponent* child : ComponentList{server, shelf, card})
        rack->AddMember(child, true);
    ASSERT_EQ(suite.AddChild(rack, nullptr, 0, 0, 0), PLACE_DONE);
    auto* options = Box(1, 1);
    options->AddKind("OPTIONSUITE");
    suite.AttachChild(options);

    CComponentRegistry registry;
    suite.RegisterComponents(registry);
    EXPECT_EQ(registry.GetComponents(), (ComponentList{rack, server, first, second, options}));
    // Registering only reads the tree: the parts of the shelf are listed in the registry but stay
    // in the shelf.
    EXPECT_EQ(rack->GetChildList(), (ComponentList{server, shelf, card}));

    // A registry of its own keeps the floor's components apart from those of the suite registered
    // above.
    CComponentRegistry floorRegistry;
    CFloor floor;
    auto* standing = Box(1, 1);
    floor.AddChild(standing, nullptr);
    auto* loose = Box(1, 1);
    // Attaching names an unnamed component after its area, and the floor registers it after its
    // children.
    floor.AttachChild(loose);
    EXPECT_EQ(loose->GetName(), "Floor");
    floor.RegisterComponents(floorRegistry);
    EXPECT_EQ(floorRegistry.GetComponents(), (ComponentList{standing, loose}));
}

// Builds suite, rack, server and board as one chain, selects at several levels of it, collects
// from it, and at last resets the configuration while a component still lies in the unconfigured
// area.
TEST_F(AreaTest, AreasSelectTheirComponentsAndResetToTheirLook) {
    CBriselDoc document;
    // The active document is shared state that outlives this test, while the document is a local.
    // It is therefore set back to null at the end.
    CBriselDoc::SetActiveDocument(&document);
    CConfiguration* configuration = document.GetConfiguration();
    CSuite* suite = configuration->GetSuite();
    EXPECT_EQ(std::make_tuple(suite->GetWidth(), suite->GetHeight(), suite->GetX(), suite->GetY()),
              std::make_tuple(10370.0, 2963.0, 10371.58, 2963.25));
    EXPECT_EQ(std::make_pair(configuration->GetFloor()->GetHeight(), configuration->GetFloor()->GetY()),
              std::make_pair(18965.25, 18965.25));
    EXPECT_EQ(suite->GetConfiguration(), configuration);

    CGroupComponent* rack = Holder();
    ASSERT_EQ(suite->AddChild(rack, nullptr, 0, 0, 0), PLACE_DONE);
    auto* server = new CGroupComponent;
    rack->AddMember(server, true);
    auto* board = Box(1, 1);
    board->SetInternalStatus(BUILT_IN);
    server->AddMember(board, true);

    // Selecting deep in the tree reaches up to the area: the suite becomes active, remembers the
    // board as current and finds the rack above it, two levels up.
    board->Select();
    EXPECT_EQ(configuration->GetActiveArea(), suite);
    EXPECT_EQ(suite->GetCurrentComponent(), board);
    EXPECT_EQ(suite->GetRack(), rack);
    // The board is built into a server that sits in the rack.
    EXPECT_TRUE(suite->IsInstalledSupported());
    // The rack is its own rack here, but it is not installed in one, so the second answer changes
    // to false.
    rack->Select();
    EXPECT_EQ(suite->GetRack(), rack);
    EXPECT_FALSE(suite->IsInstalledSupported());
    // Selecting the area itself drops both the current component and the rack that went with it.
    suite->Select();
    EXPECT_EQ(suite->GetCurrentComponent(), nullptr);
    EXPECT_EQ(suite->GetRack(), nullptr);

    ComponentList found;
    // The internal filter lets only simple components through, so the built-in board is missing.
    // The suite itself is not among its descendants.
    suite->CollectDescendants(found, ALL_EXT, SIMPLE);
    EXPECT_EQ(found, (ComponentList{rack, server}));
    found.clear();
    auto* options = Box(1, 1);
    options->AddKind("OPTIONSUITE");
    suite->AttachChild(options);
    // Without a filter the board appears, right after the server that holds it, and the attached
    // options component comes last.
    suite->Collect(found, ALL_EXT, ALL_INT);
    EXPECT_EQ(found, (ComponentList{rack, server, board, options}));

    CUnConfigured* general = document.GetUnConfigured();
    auto* loose = Box(1, 1);
    general->AddComponent(loose);
    loose->Select();
    EXPECT_EQ(configuration->GetActiveArea(), general);
    EXPECT_EQ(general->GetCurrentComponent(), loose);
    // The area stays the active one; only its current component is dropped.
    general->Select();
    EXPECT_EQ(general->GetCurrentComponent(), nullptr);
    EXPECT_EQ(configuration->GetActiveArea(), general);

    // The unconfigured area is active at this point, so the reset has to switch back to the suite.
    // The suite object itself survives and keeps its link to the configuration, which is why the
    // pointer taken at the start can still be used.
    configuration->Reset();
    EXPECT_TRUE(suite->IsEmpty());
    EXPECT_EQ(configuration->GetActiveArea(), suite);
    EXPECT_EQ(suite->GetConfiguration(), configuration);
    EXPECT_EQ(suite->GetImageIndex(), 23);
    ComponentList left;
    CComponentPool::GetInstance()->GetAllComponents(left);
    // The pool lists the components that are still alive. The rack, its contents and the attached
    // options are gone, and the one in the unconfigured area remains.
    EXPECT_EQ(left, (ComponentList{loose}));
    CBriselDoc::SetActiveDocument(nullptr);
}

// Rack templates with layout options, built in memory.
class RackPreferences : public AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        for (const char* name : {"pn", "mtyp"})
            Declare(name, "varchar");
        for (const char* name : {"rsm", "maxbays", "bays"})
            Declare(name, "int");
        for (const char* name : {"dstrck", "dstflr"})
            Declare(name, "float");
        // The suites in these tests are locals outside the document, yet the options of their
        // racks are expected in this document's dialog. It must therefore be active before the
        // first rack is added.
        CBriselDoc::SetActiveDocument(&document);
    }
    void TearDown() override {
        // Cleared before the fixture is destroyed, so that the active document never points to a
        // member that is gone.
        CBriselDoc::SetActiveDocument(nullptr);
        AreaTest::TearDown();
    }
    // The long name is made to differ from the short one; the rows below set their values by the
    // short name.
    void Declare(const std::string& name, const std::string& type) {
        auto field = std::make_unique<TSLY::Services::Database::CTField>();
        field->SetShortName(name);
        field->SetName("Long" + name);
        field->SetType(type);
        ddl.AddField(std::move(field));
    }
    // Builds a rack whose template row holds just the given values; fields left out stay unset.
    // The rack gets a bare pointer to its row, so the fixture keeps the row in its list for as
    // long as the test runs. The suite takes the rack itself.
    IComponent* RackOf(std::initializer_list<std::pair<const char*, const char*>> values) {
        auto row = std::make_unique<TSLY::Services::Database::CTComponent>();
        row->SetDdl(&ddl);
        for (const auto& [name, text] : values)
            row->SetValue(name, text);
        CContainer* rack = Rack(600);
        rack->SetTemplate(row.get());
        rows.push_back(std::move(row));
        return rack;
    }
    // Puts the dialog's eight values in one tuple so that a single comparison shows both what
    // changed and what stayed.
    std::tuple<std::string, bool, int, char, float, float, int, int> Preferences() const {
        const CRackPreferencesDlg* p = document.GetRackPreferencesDlg();
        return {p->GetRackType(),      p->IsRsmEnabled(),     p->GetRsmMode(), p->GetMeasureType(),
                p->GetDistanceRacks(), p->GetDistanceFloor(), p->GetBayMax(),  p->GetBayQty()};
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // document goes before the rows, and the rows go before the field definitions they point to.
    TSLY::Services::Database::CTDdl ddl;
    std::vector<std::unique_ptr<TSLY::Services::Database::CTComponent>> rows;
    CBriselDoc document;
};

TEST_F(RackPreferences, TheFirstRackOfAnEmptySuiteBringsItsLayoutOptions) {
    CSuite suite;
    // There is no rack to read from, so the rack type stays empty and the other values are the
    // ones the dialog has without a rack.
    suite.ApplyRackPreferences();
    EXPECT_EQ(Preferences(), std::make_tuple(std::string(), true, 1, 'm', 1.0f, 1.0f, 2, 2));

    suite.AddChild(RackOf({{"pn", "RK-1"},
                           {"rsm", "3"},
                           {"mtyp", "inch"},
                           {"dstrck", "25.5"},
                           {"dstflr", "300"},
                           {"maxbays", "4"},
                           {"bays", "3"}}),
                   nullptr, 0, 0, 0);
    // The values are given as text and arrive converted: "inch" becomes the letter i, and an rsm
    // of 3 means enabled with mode 3.
    EXPECT_EQ(Preferences(), std::make_tuple(std::string("RK-1"), true, 3, 'i', 25.5f, 300.0f, 4, 3));
    // Later racks bring nothing; neither does a first rack of the type already chosen.
    suite.AddChild(RackOf({{"pn", "RK-2"}, {"rsm", "0"}}), nullptr, 0, 0, 0);
    EXPECT_EQ(std::get<0>(Preferences()), "RK-1");

    CSuite other;
    // 4 matches neither the 3 of the first row nor the 2 of the next one. Finding it unchanged
    // shows that a rack of the same type, though first in its own suite, wrote nothing.
    document.GetRackPreferencesDlg()->SetBayQty(4);
    other.AddChild(RackOf({{"pn", "RK-1"}, {"rsm", "0"}, {"bays", "2"}}), nullptr, 0, 0, 0);
    EXPECT_EQ(Preferences(), std::make_tuple(std::string("RK-1"), true, 3, 'i', 25.5f, 300.0f, 4, 4));
    // The dialog's defaults write them all; an empty measure type leaves the one chosen.
    other.ApplyRackPreferences();
    // An rsm of 0 switches the option off and leaves the mode at 1. The distances and the bay
    // maximum are absent from the row and become 0, and the 2 bays of the row replace the 4 set by
    // hand.
    EXPECT_EQ(Preferences(), std::make_tuple(std::string("RK-1"), false, 1, 'i', 0.0f, 0.0f, 0, 2));
}

class DemoSuite : public TSLY::Test::DemoPlacementTest {};

TEST_F(DemoSuite, TwentyEightRacksAreNamedAToZThenAAAndAB) {
    CBriselDoc document;
    CBriselDoc::SetActiveDocument(&document);
    CSuite* suite = document.GetConfiguration()->GetSuite();
    for (int i = 0; i < 28; ++i)
        ASSERT_EQ(suite->AddChild(Make<CContainer>("G-VR42"), nullptr, 0, 0, 0), PLACE_DONE);
    const ComponentList& racks = suite->GetChildList();
    EXPECT_EQ(racks[0]->GetName(), "A");
    EXPECT_EQ(racks[25]->GetName(), "Z");
    EXPECT_EQ(racks[26]->GetName(), "AA");
    EXPECT_EQ(racks[27]->GetName(), "AB");
    // These racks are 600 wide, so the 28th stands 28 widths to the left of 0.
    EXPECT_EQ(racks[27]->GetX(), -28 * 600.0);
    // The suite was empty when the first rack came, so that rack brought its type to the dialog,
    // as in the tests with templates made in memory.
    EXPECT_EQ(document.GetRackPreferencesDlg()->GetRackType(), "VR42-B1");

    // A server in rack B is found there, and its location reads from the rack's units.
    auto* server = Make<CContainer>("G-VX220");
    const KindList rackKinds{"FF_RACK"};
    ASSERT_EQ(racks[1]->AddChild(server, &rackKinds), PLACE_DONE);
    server->Select();
    EXPECT_EQ(suite->GetRack(), racks[1]);
    EXPECT_TRUE(suite->IsInstalledSupported());
    // The server fills two units, and the name gives the first and the last of them.
    EXPECT_EQ(server->GetLocationName(), "U1-2");

    // A unit under a point of the workspace is reserved in the rack drawn there, and only it.
    const ViewPoint point = TSLY::Test::UnitPoint(racks[1], 7);
    // Unit 7 is free, since the server fills only units 1 and 2.
    racks[1]->ReserveLocation(point.x, point.y);
    SpaceList reserved;
    racks[1]->GetReservedSpaces(reserved);
    ASSERT_EQ(reserved.size(), 1u);
    EXPECT_EQ(reserved[0]->GetName(), "U_7");
    // The point is in workspace coordinates, not relative to a rack. Rack A starts at -600 and
    // rack B at -1200, so a point inside B lies outside A and reserves nothing there.
    racks[0]->ReserveLocation(point.x, point.y);
    reserved.clear();
    racks[0]->GetReservedSpaces(reserved);
    EXPECT_TRUE(reserved.empty());

    // Names worked out with one memo for a rack's servers read as each worked out alone.
    auto* second = Make<CContainer>("G-VX220");
    ASSERT_EQ(racks[1]->AddChild(second, &rackKinds), PLACE_DONE);
    DisplayNameMemo memo;
    for (const IComponent* each :
         {static_cast<IComponent*>(server), static_cast<IComponent*>(second), racks[1]})
        EXPECT_EQ(each->GetDisplayName(&memo), each->GetDisplayName());
    // Both servers are made from the same catalogue entry and share one memo, so the memo must not
    // hand the name of one to the other.
    EXPECT_NE(server->GetDisplayName(&memo), second->GetDisplayName(&memo));
    CBriselDoc::SetActiveDocument(nullptr);
}

// The copy has its own racks, with the same names and positions, and points to the same
// configuration. Attached components and the size of the suite are not carried over: the width is
// 0 in the copy.
TEST_F(DemoSuite, ACopyOfTheSuiteHoldsCopiesOfItsRacksOnly) {
    CBriselDoc document;
    CBriselDoc::SetActiveDocument(&document);
    CSuite* suite = document.GetConfiguration()->GetSuite();
    ASSERT_EQ(suite->AddChild(Make<CContainer>("G-VR42"), nullptr, 0, 0, 0), PLACE_DONE);
    ASSERT_EQ(suite->AddChild(Make<CContainer>("G-VR25"), nullptr, 0, 0, 0), PLACE_DONE);
    auto* options = Make<CComponent>("G-VR42");
    options->AddKind("OPTIONSUITE");
    suite->AttachChild(options);

    std::unique_ptr<CConfigArea> copy(suite->Clone(0));
    ASSERT_NE(dynamic_cast<CSuite*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetConfiguration(), document.GetConfiguration());
    ASSERT_EQ(copy->GetChildList().size(), 2u);
    EXPECT_NE(copy->GetChildList()[0], suite->GetChildList()[0]);
    EXPECT_EQ(copy->GetChildList()[1]->GetGlobalId(), "G-VR25");
    EXPECT_EQ(Names(copy->GetChildList()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Xs(copy->GetChildList()), (std::vector<double>{-600, -1200}));
    EXPECT_TRUE(copy->GetAttachedList().empty());
    EXPECT_EQ(copy->GetWidth(), 0.0);
    // Destroying the copy takes its racks with it and must leave those of the original suite
    // alone.
    copy.reset();
    EXPECT_EQ(suite->GetChildList().size(), 2u);
    CBriselDoc::SetActiveDocument(nullptr);
}

// The floor sets a turned rack back to orientation 0 when it takes it. Here the positions come
// straight from AddChild, without a separate arranging step.
TEST_F(DemoSuite, TheFloorLaysOutRacksTurnedBack) {
    CFloor floor;
    floor.SetBounds(0, 0, 2222, 3074);
    auto* turned = Make<CContainer>("G-VR42");
    turned->SetOrientation(1);
    const ComponentList racks{turned, Make<CContainer>("G-VR42"), Make<CContainer>("G-VR42")};
    for (IComponent* rack : racks)
        ASSERT_EQ(floor.AddChild(rack, nullptr), AREA_PLACED);
    EXPECT_EQ(turned->GetOrientation(), 0);
    // The extent across is 2222 - 222 = 2000. The racks stand at 2000 - 600 - 74 = 1326 and 1326 -
    // 674 = 652; a third would fall below 0 and so begins the second row at 1326.
    EXPECT_EQ(Xs(racks), (std::vector<double>{1326, 652, 1326}));
    EXPECT_EQ(racks[1]->GetY(), -3000.0);
    EXPECT_EQ(racks[2]->GetY(), -906.0);
}

} // namespace
