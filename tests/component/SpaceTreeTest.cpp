// Space trees of a small catalogue written by the tests: runs over several width and depth
// spaces, the height tolerance, placement from a location, location texts, quadrants and turns.
#include "PlacementTestEnv.h"

#include "domain/component/CComponent.h"
#include "domain/component/CContainer.h"

#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace TSLY::Domain::Component;
using TSLY::Test::CatalogueTestEnv;
using TSLY::Test::Dump;
using TSLY::Test::Make;
using TSLY::Test::SpacesOf;

namespace {

// Writes a small catalogue into the test environment, loads it and leaves the tests holders whose
// space trees they can fill and check. A test describes its spaces as XML, with Depth for the
// innermost level, and passes them to Load. It then makes a holder by the id "G-" plus the row id
// and places components from Part in it. Load has to come before the first Make, because the
// holder's row is in the tables that Load writes. Googletest builds a fresh fixture for each test,
// so each one writes its own catalogue.
class SpaceTree : public TSLY::Test::ComponentTest {
protected:
    // One holder part "G-<id>" per empty-space row, each row given by its "espc" content.
    void Load(const std::vector<std::pair<std::string, std::string>>& rows) {
        env.WriteMenu("US", "");
        // Only Parts names a global index field, gid, and that is the id by which the tests make
        // their holders.
        env.WriteIndex(
            "<Table name=\"SpaceFamily.xml\" type=\"family\" linkField=\"\" globalIndexField=\"\"/>\n"
            "<Table name=\"EmptySpaces.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
            "<Table name=\"Parts.xml\" type=\"\" linkField=\"\" globalIndexField=\"gid\"/>\n");
        // Depth spaces refer to these rows by sfk, while famk carries the kind. SF_LEFT and
        // SF_RIGHT exist as two kinds so that spaces of one description can still be told apart in
        // a location text.
        env.WriteMini("family/SpaceFamily.xml",
                      CatalogueTestEnv::Table("SpaceFamily", "CTXmlBase",
                                              Text("sfk") + Text("famk") +
                                                  "<KEY name=\"pKey\" keyField=\"sfk\" type=\"multi\" "
                                                  "priority=\"primary\"/>",
                                              "<ROW><sfk>SF_SLOT</sfk><famk>SLOT</famk></ROW>"
                                              "<ROW><sfk>SF_U</sfk><famk>ULOCATION</famk></ROW>"
                                              "<ROW><sfk>SF_LEFT</sfk><famk>SIDE_L</famk></ROW>"
                                              "<ROW><sfk>SF_RIGHT</sfk><famk>SIDE_R</famk></ROW>",
                                              "../Schemas/Table.xsd"));
        std::string spaces;
        std::string parts;
        // One pair feeds both tables: the id "ES-1" becomes the space row ES-1 and the part
        // G-ES-1, whose esid points back at that row.
        for (const auto& [id, espc] : rows) {
            spaces += "<ROW><esid>" + id + "</esid>" + espc + "</ROW>";
            parts += "<ROW><gid>G-" + id + "</gid><esid>" + id + "</esid></ROW>";
        }
        // The field nesting mirrors the tree: height spaces hold width spaces, which hold depth
        // spaces, each level with its own size attribute. A new attribute used in a test's XML has
        // to be declared here as well.
        env.WriteMini(
            "Database/common/EmptySpaces.xml",
            CatalogueTestEnv::Table(
                "EmptySpaces", "CTEmptySpace",
                Text("esid") +
                    "<FIELD name=\"Base\" shortName=\"base\" description=\"b\" type=\"int\" "
                    "optional=\"true\"/>\n"
                    "<FIELD name=\"Spaces\" shortName=\"espc\" description=\"s\" type=\"list\">\n"
                    "<FIELD name=\"H\" shortName=\"espch\" description=\"h\" type=\"list\">\n"
                    "<ATTRIBUTE name=\"HS\" shortName=\"hsize\" description=\"h\" type=\"float\"/>\n"
                    "<FIELD name=\"W\" shortName=\"espcw\" description=\"w\" type=\"list\">\n"
                    "<ATTRIBUTE name=\"WS\" shortName=\"wsize\" description=\"w\" type=\"float\"/>\n"
                    "<FIELD name=\"D\" shortName=\"espcd\" description=\"d\" type=\"list\">\n"
                    "<ATTRIBUTE name=\"DS\" shortName=\"dsize\" description=\"d\" type=\"float\"/>\n"
                    "<ATTRIBUTE name=\"N\" shortName=\"gid\" description=\"n\" type=\"varchar\"/>\n"
                    "<ATTRIBUTE name=\"T\" shortName=\"desc\" description=\"t\" type=\"varchar\" "
                    "optional=\"true\"/>\n"
                    "<ATTRIBUTE name=\"F\" shortName=\"famk\" description=\"f\" type=\"varchar\" "
                    "optional=\"true\"/>\n"
                    "<ATTRIBUTE name=\"G\" shortName=\"hdguiloc\" description=\"g\" type=\"int\" "
                    "default=\"0\"/>\n"
                    "</FIELD></FIELD></FIELD></FIELD>\n"
                    "<KEY name=\"pKey\" keyField=\"esid\" priority=\"primary\"/>",
                spaces));
        // The foreign key on esid ties a part to its space row, so a holder made from the part can
        // have a space tree.
        env.WriteMini(
            "Database/common/Parts.xml",
            CatalogueTestEnv::Table("Parts", "CTComponent",
                                    Text("gid") + Text("esid") +
                                        "<KEY name=\"pKey\" keyField=\"gid\" priority=\"primary\"/>\n"
                                        "<FOREIGNKEY keyField=\"esid\" foreignFile=\"EmptySpaces\" "
                                        "foreignKey=\"pKey\" name=\"EmptySpaces\"/>",
                                    parts));
        // A googletest ASSERT needs a function returning void, which is why Load reports a failed
        // load through the test result and returns nothing.
        ASSERT_TRUE(env.LoadMini()) << env.LogText();
    }

    // Rows use the short name as their tag, so the text given here must equal the element name in
    // the row, as sfk does in the family table.
    static std::string Text(const std::string& name) {
        return "<FIELD name=\"F" + name + "\" shortName=\"" + name + "\" description=\"" + name +
               "\" type=\"varchar\" optional=\"true\"/>\n";
    }

    // A depth space of the kind family.
    static std::string Depth(const std::string& name, const std::string& size,
                             const std::string& family = "SF_SLOT", const std::string& description = "") {
        // An empty description falls back to the name, so Depth("A1", "50") yields a space both
        // named and described A1. Tests that check location texts pass a description of their own.
        return "<espcd dsize=\"" + size + "\" gid=\"" + name + "\" desc=\"" +
               (description.empty() ? name : description) + "\" famk=\"" + family + "\"/>";
    }

    // Builds a component straight from its sizes, with no catalogue row behind it. The caller gets
    // a plain pointer and hands it to AddChild, ReplaceChild or PlaceFromSpace.
    static CComponent* Part(double width, double height, float depth) {
        auto* part = new CComponent;
        part->SetWidth(width);
        part->SetHeight(height);
        part->SetDepth(depth);
        return part;
    }

    CatalogueTestEnv env;
};

TEST_F(SpaceTree, ARestartInsideOneWidthSpaceKeepsThePicksOfTheOthers) {
    Load({{"ES-1", "<espc><espch hsize=\"100\">"
                   "<espcw wsize=\"100\">" +
                       Depth("A1", "50") + Depth("A2", "50") +
                       "</espcw>"
                       "<espcw wsize=\"100\">" +
                       Depth("B1", "50") + Depth("B2", "50") + Depth("B3", "50") +
                       "</espcw></espch></espc>"}});
    auto* holder = Make<CContainer>("G-ES-1");
    // The reservation comes before the placement so that B1 blocks the first 50 of the second
    // width space and forces the depth run there to start over.
    holder->ReserveSpaceByName("B1");

    // Across both width spaces; the depth run in the second starts again after B1.
    CComponent* part = Part(200, 100, 100);
    // The width of 200 needs both width spaces of 100, and the depth of 100 needs two spaces of 50
    // in each. The second one can still give B2 and B3, 50 + 50, after B1 is passed over.
    ASSERT_EQ(holder->AddChild(part, nullptr), PLACE_DONE);
    EXPECT_EQ(SpacesOf(part), (std::vector<std::string>{"A1", "A2", "B2", "B3"}));
    EXPECT_EQ(std::make_pair(part->GetSpanX(), part->GetSpanY()), std::make_pair(200, 100));
    // The position is that of the first pick, A1, although the run in the second width space
    // begins 50 further back, behind B1.
    EXPECT_EQ(std::make_tuple(part->GetX(), part->GetY(), part->GetPositionZ()),
              std::make_tuple(0.0, 0.0, 0.0));

    // Nothing is left that a part of one width space could take.
    CComponent* other = Part(100, 100, 50);
    // The dump is taken just before the attempt, so comparing it afterwards shows that a refused
    // placement leaves the holder as it was. B1 alone would be large enough, but it is still
    // reserved.
    const std::string before = Dump(holder);
    EXPECT_EQ(holder->AddChild(other, nullptr), PLACE_REFUSED);
    EXPECT_EQ(Dump(holder), before);
}

TEST_F(SpaceTree, ARunOfHeightSpacesEndsWithinToleranceAndAWidthRunIsCentred) {
    // The same width space goes into all three height spaces, so the count of spaces a part holds
    // equals the count of height spaces it covers.
    const std::string unit = "<espcw wsize=\"440\">" + Depth("D", "10") + "</espcw>";
    Load({{"ES-1", "<espc><espch hsize=\"10\">" + unit + "</espch><espch hsize=\"10\">" + unit +
                       "</espch><espch hsize=\"10\">" + unit + "</espch></espc>"}});
    // The pairs bracket the tolerance from both sides. An excess of 0.15 over one space or 0.1
    // over two is accepted, while 0.25 over one or 0.3 over two takes a further space.
    const struct {
        double height;
        size_t spaces;
    } cases[] = {{10.15, 1}, {10.25, 2}, {20.1, 2}, {20.3, 3}};
    for (const auto& c : cases) {
        // A new holder for each height keeps the spaces taken by the previous part out of the
        // count.
        auto* holder = Make<CContainer>("G-ES-1");
        CComponent* part = Part(200, c.height, 10);
        ASSERT_EQ(holder->AddChild(part, nullptr), PLACE_DONE) << c.height;
        EXPECT_EQ(SpacesOf(part).size(), c.spaces) << c.height;
        // The part is 200 wide in a space of 440, so centring leaves (440 - 200) / 2 = 120 on its
        // left.
        EXPECT_EQ(part->GetX(), 120.0);
        delete holder;
    }
}

TEST_F(SpaceTree, AReplacementOnALocationStartsAtTheOldChildsSpace) {
    std::string espc = "<espc>";
    // Each height space has a single width and depth space of 10, so a part's height alone decides
    // how many of U1, U2 and U3 it needs.
    for (const char* n : {"1", "2", "3"})
        espc += std::string("<espch hsize=\"10\"><espcw wsize=\"10\">") +
                Depth(std::string("U") + n, "10", "SF_U") + "</espcw></espch>";
    Load({{"ES-1", espc + "</espc>"}});
    auto* holder = Make<CContainer>("G-ES-1");
    // This first part takes U1, which pushes the next one to U2 and leaves the replacement a start
    // that is not the bottom of the tree.
    ASSERT_EQ(holder->AddChild(Part(10, 10, 10), nullptr), PLACE_DONE);
    CComponent* old = Part(10, 10, 10);
    ASSERT_EQ(holder->AddChild(old, nullptr), PLACE_DONE);
    ASSERT_EQ(SpacesOf(old), (std::vector<std::string>{"U2"}));

    // From U2 up there is room for 20, not for 30.
    const std::string before = Dump(holder);
    CComponent* tall = Part(10, 30, 10);
    EXPECT_EQ(holder->ReplaceChild(old, tall), PLACE_REFUSED);
    // A refused replacement must put the old child back exactly where it was, so the whole dump is
    // compared and not just the result code.
    EXPECT_EQ(Dump(holder), before);
    EXPECT_EQ(SpacesOf(old), (std::vector<std::string>{"U2"}));

    CComponent* taller = Part(10, 20, 10);
    // U2 counts as free here because the old child gives it up in the same call. With U3 that
    // makes 10 + 10 = 20, the height asked for.
    EXPECT_EQ(holder->ReplaceChild(old, taller), PLACE_DONE);
    EXPECT_EQ(SpacesOf(taller), (std::vector<std::string>{"U2", "U3"}));
    EXPECT_EQ(old->GetContainer(), nullptr);

    // A start space outside the tree places nothing.
    auto* elsewhere = Make<CContainer>("G-ES-1");
    EXPECT_EQ(holder->GetEmptySpace()->PlaceFromSpace(Part(10, 10, 10),
                                                      elsewhere->GetEmptySpace()->FindSpaceByName("U1")),
              PLACE_REFUSED);
}

// One walk for all the components of a tree lists the same spaces as a walk for each.
void ExpectAllHoldingAsEach(const CEmptySpace& spaces, std::initializer_list<const IComponent*> components) {
    HoldingMap all;
    spaces.CollectAllHolding(all);
    for (const IComponent* component : components) {
        SpaceList each;
        spaces.CollectSpacesHolding(component, each);
        // A component that holds no space may have no entry in the map, so a null result is
        // compared as an empty list. The call with the detached left part relies on this.
        const SpaceList* found = all.find(component);
        EXPECT_EQ(found ? *found : SpaceList{}, each);
    }
}

TEST_F(SpaceTree, LocationTextsAndQuadrants) {
    std::string quadrant;
    // The eight spaces are 10 deep each, so a part 80 deep covers the full set and one 70 deep
    // misses the last. The number serves as the description, which the location text shows.
    for (const char* n : {"4", "5", "12", "13", "20", "21", "28", "29"})
        quadrant += Depth(std::string("Q") + n, "10", "SF_SLOT", n);
    // L and R share the description Bay and differ only in family, so the side in the location
    // text can come from nothing but the family.
    Load({{"ES-1", "<espc><espch hsize=\"10\"><espcw wsize=\"10\">" + Depth("L", "10", "SF_LEFT", "Bay") +
                       Depth("R", "10", "SF_RIGHT", "Bay") + "</espcw></espch></espc>"},
          {"ES-2", "<espc><espch hsize=\"10\"><espcw wsize=\"10\">" + quadrant + "</espcw></espch></espc>"}});
    auto* sides = Make<CContainer>("G-ES-1");
    CComponent* left = Part(10, 10, 10);
    CComponent* right = Part(10, 10, 10);
    // Both parts are 10 deep, so the order of the calls decides the sides: the first gets L and
    // the second R.
    ASSERT_EQ(sides->AddChild(left, nullptr), PLACE_DONE);
    ASSERT_EQ(sides->AddChild(right, nullptr), PLACE_DONE);
    CEmptySpace* spaces = sides->GetEmptySpace();
    EXPECT_EQ(spaces->GetLocationText(left), "Bay\\Side L");
    EXPECT_EQ(spaces->GetLocationText(right), "Bay\\Side R");
    EXPECT_EQ(spaces->GetSpaceDescription(right), "Bay");
    ExpectAllHoldingAsEach(*spaces, {left, right});
    // Over two spaces of one description the description alone.
    right->DetachFromContainer();
    left->DetachFromContainer();
    // A depth of 20 needs both spaces of 10, which is why the two parts had to be detached first.
    CComponent* both = Part(10, 10, 20);
    ASSERT_EQ(sides->AddChild(both, nullptr), PLACE_DONE);
    EXPECT_EQ(spaces->GetLocationText(both), "Bay");
    // The left part was detached above and holds no space, so its text is empty.
    EXPECT_EQ(spaces->GetLocationText(left), "");
    ExpectAllHoldingAsEach(*spaces, {both, left});

    auto* grid = Make<CContainer>("G-ES-2");
    CComponent* block = Part(10, 10, 80);
    ASSERT_EQ(grid->AddChild(block, nullptr), PLACE_DONE);
    EXPECT_EQ(grid->GetEmptySpace()->GetQuadrantLabel(block), "1");
    // The text for several differently described spaces joins the first and the last description,
    // here 4 and 29.
    EXPECT_EQ(grid->GetEmptySpace()->GetLocationText(block), "4-29");
    ExpectAllHoldingAsEach(*grid->GetEmptySpace(), {block});
    // The block fills the grid, so it has to leave before another part can be placed.
    block->DetachFromContainer();
    CComponent* part = Part(10, 10, 70);
    ASSERT_EQ(grid->AddChild(part, nullptr), PLACE_DONE);
    // Seven of the eight spaces, 4 to 28, do not make up the quadrant, so there is no label.
    EXPECT_EQ(grid->GetEmptySpace()->GetQuadrantLabel(part), "");
}

TEST_F(SpaceTree, DepthGroupsAreTheRowsWithRoomBesideAFreeSpace) {
    Load({{"ES-1", "<espc><espch hsize=\"10\"><espcw wsize=\"10\">" + Depth("Z1", "10") + Depth("Z2", "10") +
                       Depth("Z3", "10") + "</espcw></espch><espch hsize=\"10\"><espcw wsize=\"10\">" +
                       Depth("Z4", "10") + "</espcw></espch></espc>"}});
    auto* holder = Make<CContainer>("G-ES-1");
    // The part takes Z1. Z2 and Z3 stay free next to each other, while Z4 is free but has no
    // neighbour in its row.
    ASSERT_EQ(holder->AddChild(Part(10, 10, 10), nullptr), PLACE_DONE);
    SpaceList groups;
    holder->GetSpaceGroups(groups);
    // The group is the first height space itself, compared by pointer with the one in the holder's
    // own tree.
    EXPECT_EQ(groups, (SpaceList{holder->GetEmptySpace()->GetSpaceList()[0]}));
}

TEST_F(SpaceTree, OnlyATurnFromOrToZeroExchangesHeightAndWidthSpaces) {
    Load({{"ES-1", "<espc><espch hsize=\"44.45\"><espcw wsize=\"480\">" + Depth("D1", "900") +
                       "</espcw></espch><espch hsize=\"44.45\"><espcw wsize=\"480\">" + Depth("D2", "900") +
                       "</espcw></espch></espc>"}});
    auto* holder = Make<CContainer>("G-ES-1");
    CEmptySpace* spaces = holder->GetEmptySpace();
    const std::string upright = Dump(holder);
    // Upright, the second height space has length 44.45 and offset 2 * 44.45 = 88.9, and its width
    // space has 480 for both. The checks below find these two pairs exchanged.
    spaces->SetOrientation(1);
    const CSpace* second = spaces->GetSpaceList()[1];
    EXPECT_FLOAT_EQ(second->GetLength(), 480.0f);
    EXPECT_FLOAT_EQ(second->GetOffset(), 480.0f);
    EXPECT_FLOAT_EQ(second->GetSpaceList()[0]->GetLength(), 44.45f);
    EXPECT_FLOAT_EQ(second->GetSpaceList()[0]->GetOffset(), 88.9f);
    const std::string turned = Dump(holder);
    // Going from 1 to 2 does not involve zero, so the sizes stay as the first turn left them. A
    // second exchange here would bring back the upright values.
    spaces->SetOrientation(2);
    EXPECT_EQ(Dump(holder), turned);
    // Returning to zero exchanges the values once more, and with one width space in each height
    // space that restores the first dump.
    spaces->SetOrientation(0);
    EXPECT_EQ(Dump(holder), upright);
}

TEST_F(SpaceTree, ATurnGivesEveryWidthSpaceTheLengthAndOffsetOfItsHeightSpace) {
    Load({{"ES-1", "<espc><espch hsize=\"44.45\"><espcw wsize=\"100\">" + Depth("D1", "900") +
                       "</espcw><espcw wsize=\"150\">" + Depth("D2", "900") +
                       "</espcw><espcw wsize=\"200\">" + Depth("D3", "900") + "</espcw></espch></espc>"}});
    auto* holder = Make<CContainer>("G-ES-1");
    // The height space has three width spaces of different lengths, so the exchange cannot be a
    // simple swap of one pair.
    holder->GetEmptySpace()->SetOrientation(1);
    const CSpace* height = holder->GetEmptySpace()->GetSpaceList()[0];
    for (const CSpace* width : height->GetSpaceList()) {
        EXPECT_FLOAT_EQ(width->GetLength(), 44.45f);
        EXPECT_FLOAT_EQ(width->GetOffset(), 44.45f);
    }
    // The height space ends with the values of its last width space.
    EXPECT_FLOAT_EQ(height->GetLength(), 200.0f);
    // Offsets add up the lengths through the space itself, so the last width space had 100 + 150 +
    // 200 = 450.
    EXPECT_FLOAT_EQ(height->GetOffset(), 450.0f);
}

} // namespace
