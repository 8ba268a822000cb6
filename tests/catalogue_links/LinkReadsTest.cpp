// The reads the catalogue load repeats for every row after the tables are parsed: a foreign
// key's field by a path read from many rows, the device fields of a table's components and the
// index of connector matches. Each must give what the read by name gives.
#include "database/CDField.h"
#include "database/CPlugMatcher.h"
#include "database/CTComponent.h"
#include "database/CTConnector.h"
#include "database/CTConnectorType.h"
#include "database/CTPlugElement.h"
#include "database/CTXmlException.h"
#include "foundation/CBriselLog.h"
#include "support/InMemoryRows.h"
#include "support/ServiceReset.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace TSLY::Services::Database;
using TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO;
using TSLY::Domain::Connection::_TMATCH_PLUG_INFO;

namespace {

// Two row definitions share field names. Rows made with Add go into table, the list that
// InitDevices reads. Rows made directly with Make stay out of it and serve as parents, connectors
// and plugs.
class LinkReads : public ::testing::Test {
protected:
    void SetUp() override {
        TSLY::Test::ResetServices();
        CBriselLog::GetInstance()->Open((dir / "links.log").string(), false);
        // The two definitions give the same names other positions.
        for (const char* name : {"gid", "ref", "famk", "volttyp", "active", "mainadpt", "cnttyp", "matchcnt"})
            parts.Declare(name, "varchar");
        // gid is first in parts but third here, and famk the reverse. A position remembered from a
        // row of one definition would therefore read the wrong field in a row of the other.
        for (const char* name : {"famk", "ref", "gid"})
            others.Declare(name, "varchar");
        parts.Declare("pwr", "float");
        parts.Declare("n", "int");
        others.Declare("pwr", "varchar"); // a power that is no number
    }
    // Runs before the members are destroyed, so the services are reset while the directory and the
    // rows still exist.
    void TearDown() override { TSLY::Test::ResetServices(); }

    // The child's text differs from the field's own: for "DATA" it is "child of DATA". A read that
    // confuses the field with its child therefore shows up in the result.
    static std::unique_ptr<CDField> Data(const char* value) {
        auto data = std::make_unique<CDField>();
        data->SetValue(value);
        auto child = std::make_unique<CDField>();
        child->SetValue("child of " + std::string(value));
        data->AddChild("Key", std::move(child));
        return data;
    }

    // A row of a definition in the table the test reads.
    template <class Row>
    Row* Add(TSLY::Test::InMemoryRows& definition,
             std::initializer_list<std::pair<const char*, const char*>> values) {
        auto row = std::make_unique<Row>();
        row->SetDdl(&definition.ddl);
        for (const auto& [name, text] : values)
            row->SetValue(name, text);
        // Taken before the move, which leaves row null. The table owns the row, so the returned
        // pointer holds only until table is cleared or destroyed.
        Row* raw = row.get();
        table.push_back(std::move(row));
        return raw;
    }

    TSLY::Test::TempDir dir;
    TSLY::Test::InMemoryRows parts;
    TSLY::Test::InMemoryRows others;
    // Members are destroyed in reverse order of declaration. This one must stay below parts and
    // others, because its rows hold pointers to their ddl.
    CTOwnedRows table; // ends before the definitions
};

// One path object reads many rows in turn, and each result is checked against a fresh read by name
// on the same row. The test states no texts of its own: the read by name is the yardstick.
TEST_F(LinkReads, APathReadFromManyRowsGivesWhatTheReadByNameGives) {
    CTXmlBase* parent = parts.Make<CTXmlBase>({{"ref", "FROM-PARENT"}});
    CTXmlBase* own = parts.Make<CTXmlBase>({{"ref", "OWN"}});
    CTXmlBase* inherits = parts.Make<CTXmlBase>({{"gid", "I"}});
    // This row sets no ref of its own, so the parent's "FROM-PARENT" is the only one within its
    // reach.
    inherits->SetParent(parent);
    // A data field of the name comes before a text, the parent's too.
    CTXmlBase* data = parts.Make<CTXmlBase>({{"ref", "TEXT"}});
    data->SetField("ref", Data("DATA"));
    CTXmlBase* dataOnly = parts.Make<CTXmlBase>({{"gid", "D"}});
    dataOnly->SetField("ref", Data("ONLY"));
    CTXmlBase* none = parts.Make<CTXmlBase>({{"gid", "N"}});
    // Rows of another definition, and one whose parent has yet another.
    CTXmlBase* other = others.Make<CTXmlBase>({{"famk", "F"}, {"gid", "G"}, {"ref", "OTHER"}});
    CTXmlBase* crossParent = others.Make<CTXmlBase>({{"gid", "X"}});
    crossParent->SetParent(own);
    CTXmlBase* empty = parts.Make<CTXmlBase>({{"ref", ""}});

    // The order switches between the definitions and comes back to rows already read. Whatever the
    // path keeps from one row thus meets a row with other positions, and then the first definition
    // again. The row with neither ref nor parent follows rows that have a value, which would
    // expose a stale result.
    const std::vector<CTXmlBase*> rows{own,  inherits,    data, dataOnly, none, other,
                                       none, crossParent, own,  empty,    other};
    for (const char* name : {"ref", "ref.key", "gid", "missing", "missing.key"}) {
        SCOPED_TRACE(name);
        // Made once per name, outside the row loop. A new path for each row would never be read
        // against a second definition.
        CTXmlBase::ListPath path(name);
        // Starts with two texts and is not cleared between rows, while expected starts with a
        // different one. They can be equal after a read that finds nothing only if both reads
        // replace the old content.
        CTStringList values{"left", "over"};
        for (CTXmlBase* row : rows) {
            CTStringList expected{"other"};
            const bool found = row->GetListValues(name, expected, true);
            EXPECT_EQ(row->GetListValues(path, values), found);
            EXPECT_EQ(values, expected);
        }
    }
}

// Fills the devices of a whole table in one call. The table mixes rows with and without values, a
// child row, a row of another class and a row of another definition.
TEST_F(LinkReads, DevicesOfATableReadTheirFieldsAsEachRowDoes) {
    auto* server = Add<CTComponent>(parts, {{"pwr", " 350.5 "}, {"n", "2x"}, {"volttyp", "hv"}});
    auto* bare = Add<CTComponent>(parts, {{"gid", "B"}});
    auto* child = Add<CTComponent>(parts, {{"gid", "C"}});
    // Has no power or voltage type of its own, so its device must take 350.5 and 200 from server.
    child->SetParent(server);
    CTConnector* connector = parts.Make<CTConnector>({{"gid", "CN"}});
    server->AddForeignRows("connector", {connector});
    // A row of another class and one of another definition in the same list.
    Add<CTXmlBase>(parts, {{"pwr", "1"}});
    // Its definition declares pwr as text, but the row has no value there, so the device gets 0
    // and nothing is thrown. The next row goes back to parts, whose positions must hold again
    // after this one.
    auto* unpowered = Add<CTComponent>(others, {{"gid", "O"}});
    auto* last = Add<CTComponent>(parts, {{"pwr", "7"}});
    CTComponent::InitDevices(nullptr, nullptr, table);

    // The blanks around " 350.5 " do not count. In the same way "2x" gives 2 inputs below, from
    // its leading digit, and "hv" gives 200 volts.
    EXPECT_FLOAT_EQ(server->GetBasicDevice()->GetPower(), 350.5f);
    EXPECT_EQ(server->GetBasicDevice()->GetInputs(), 2);
    EXPECT_EQ(server->GetBasicDevice()->GetVoltage(), 200);
    EXPECT_EQ(server->GetBasicDevice()->GetConnectors(), CTBasicDevice::ConnectorList{connector});
    EXPECT_FLOAT_EQ(bare->GetBasicDevice()->GetPower(), 0.0f);
    EXPECT_EQ(bare->GetBasicDevice()->GetInputs(), 0);
    EXPECT_FLOAT_EQ(child->GetBasicDevice()->GetPower(), 350.5f); // the parent's
    EXPECT_EQ(child->GetBasicDevice()->GetVoltage(), 200);
    EXPECT_FLOAT_EQ(unpowered->GetBasicDevice()->GetPower(), 0.0f);
    EXPECT_FLOAT_EQ(last->GetBasicDevice()->GetPower(), 7.0f);

    // Numbers of every form read as the row's own typed read reads them.
    table.clear();
    // Clearing the table destroyed the earlier rows, so server, bare, child, unpowered and last
    // must not be used from here on.
    std::vector<CTComponent*> numbers;
    for (const char* text : {"0012", "", "0", "1e3", "2.5", " 4 ", "123456789012345", "12345678901234567",
                             "-3", "+3", "7x", "x7", "1.0000001"})
        numbers.push_back(Add<CTComponent>(parts, {{"pwr", text}}));
    CTComponent::InitDevices(nullptr, nullptr, table);
    // Compared exactly, not with a float tolerance. A text such as "123456789012345" has more
    // digits than a float can hold, so both reads must also round alike.
    for (CTComponent* row : numbers)
        EXPECT_EQ(row->GetBasicDevice()->GetPower(), static_cast<const CTXmlBase*>(row)->GetFloatValue("pwr"))
            << row->GetValue("pwr");

    // A field whose declared type the read does not take is refused, as by the row alone.
    table.clear();
    // The text "12" would read as a number, so the refusal can only come from the declared type,
    // which is varchar in this definition.
    auto* wrong = Add<CTComponent>(others, {{"pwr", "12"}});
    EXPECT_THROW(wrong->InitDevice(nullptr, nullptr), CTXmlException);
    EXPECT_THROW(CTComponent::InitDevices(nullptr, nullptr, table), CTXmlException);
}

// A match is known by its plug, its connector lists and its path, but not by the connector at
// which the path begins or the one at which it ends.
TEST_F(LinkReads, TheMatchIndexFindsAMatchWhateverItsOuterEnds) {
    std::vector<CTPlugElement*> plugs;
    std::vector<CTConnector*> connectors;
    plugs.reserve(4);
    connectors.reserve(6);
    // All plugs share one gid, and so do all connectors. Only the identity of the rows tells the
    // matches apart, not their texts.
    for (int i = 0; i < 4; ++i)
        plugs.push_back(parts.Make<CTPlugElement>({{"gid", "P"}}));
    for (int i = 0; i < 6; ++i)
        connectors.push_back(parts.Make<CTConnector>({{"gid", "C"}}));

    // Enough different matches that the index grows several times.
    std::vector<std::unique_ptr<_TMATCH_CONNECTION_INFO>> matches;
    // Gives 4 x 6 x 6 = 144 matches, each with a path of one step.
    for (CTPlugElement* plug : plugs)
        for (CTConnector* first : connectors)
            for (CTConnector* second : connectors) {
                auto match = std::make_unique<_TMATCH_CONNECTION_INFO>();
                match->m_pPlugElement = plug;
                match->m_firstConnectors = {first};
                match->m_secondConnectors = {second, first};
                match->m_path.push_back(_TMATCH_PLUG_INFO{plug, first, second});
                matches.push_back(std::move(match));
            }
    CPlugMatcher::MatchIndex index;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        // Asked before adding, so each of the 144 must be new to the index although many differ
        // from an earlier one in a single connector.
        EXPECT_FALSE(index.Contains(*matches[i])) << i;
        index.Add(*matches[i]);
        index.Add(*matches[i]); // held once
    }
    for (const auto& match : matches) {
        ASSERT_TRUE(index.Contains(*match));
        // The path has one step, so front and back are the same step and both its ends change. The
        // index must still find the match.
        _TMATCH_CONNECTION_INFO ends(*match);
        ends.m_path.front().m_pConnectorFrom = connectors[5];
        ends.m_path.back().m_pConnectorTo = nullptr;
        EXPECT_TRUE(index.Contains(ends));
        // A second step makes another match, even though the plug and the connector lists stay the
        // same.
        _TMATCH_CONNECTION_INFO longer(*match);
        longer.m_path.push_back(_TMATCH_PLUG_INFO{plugs[0], nullptr, nullptr});
        EXPECT_FALSE(index.Contains(longer));
        // Drops the second of the two connectors on that side. A shorter list is a different
        // match, even when it begins the same way.
        _TMATCH_CONNECTION_INFO fewer(*match);
        fewer.m_secondConnectors = {match->m_secondConnectors.front()};
        EXPECT_FALSE(index.Contains(fewer));
    }
}

TEST_F(LinkReads, AStoreKeepsItsMatchesInOrderAndInPlace) {
    CMatchStore store;
    std::vector<const _TMATCH_CONNECTION_INFO*> added;
    for (int i = 0; i < 300; ++i) { // over several chunks
        _TMATCH_CONNECTION_INFO match;
        match.m_nId = i;
        // The local match ends with each pass, so the address kept is that of the store's own
        // copy. It must stay valid while later matches are added, because the walk below compares
        // addresses.
        added.push_back(&store.Add(match));
    }
    EXPECT_EQ(store.size(), 300u);
    std::size_t at = 0;
    store.ForEach([&](const _TMATCH_CONNECTION_INFO& match) {
        // A failed assertion here leaves only the lambda, not the test. It keeps added[at] in
        // range if the store visits too many matches.
        ASSERT_LT(at, added.size());
        EXPECT_EQ(&match, added[at]);
        EXPECT_EQ(match.m_nId, static_cast<int>(at));
        ++at;
    });
    EXPECT_EQ(at, 300u);
}

// Runs the same search twice, once into a list and once into a store, and expects the same matches
// in the same order.
TEST_F(LinkReads, MatchesFoundIntoAStoreAreThoseFoundIntoAList) {
    auto type = [&](const char* name, const char* matches) {
        return parts.Make<CTConnectorType>({{"cnttyp", name}, {"matchcnt", matches}});
    };
    CTConnectorType* male = type("M", "F");
    CTConnectorType* female = type("F", "M");
    // Makes a new connector on each call, so the plugs below share connector types but never a
    // connector row.
    auto connector = [&](CTConnectorType* of) {
        CTConnector* row = parts.Make<CTConnector>({{"gid", "C"}});
        row->AddForeignRows("connectortypes", {of});
        return row;
    };
    auto plug = [&](const char* main, std::initializer_list<CTXmlBase*> from,
                    std::initializer_list<CTXmlBase*> to) {
        auto* row = parts.Make<CTPlugElement>({{"active", "true"}, {"mainadpt", main}});
        row->AddForeignRows("connectorfrom", from);
        row->AddForeignRows("connectorto", to);
        return row;
    };
    CTPlugElement* cable = plug("false", {connector(male)}, {connector(male), connector(female)});
    CTPlugElement* adapter = plug("false", {connector(female)}, {connector(male), connector(female)});
    CTPlugElement* splitter =
        plug("true", {connector(male), connector(female)}, {connector(male), connector(female)});
    // The splitter is left out, so it is only ever a starting point. The cable is both a starting
    // point and one of the plugs to be matched.
    const CPlugMatcher::PreparedPlugs prepared({adapter, cable});

    for (CTPlugElement* element : {cable, splitter}) {
        // The search starts from the element alone: a path of one step with no ends set, and the
        // element's own connectors on the two sides.
        _TMATCH_CONNECTION_INFO record;
        record.m_pPlugElement = element;
        record.m_path.push_back(_TMATCH_PLUG_INFO{element, nullptr, nullptr});
        const auto& from = element->GetConnectorFrom();
        const auto& to = element->GetConnectorTo();
        record.m_firstConnectors.assign(from.begin(), from.end());
        record.m_secondConnectors.assign(to.begin(), to.end());

        TSLY::Domain::Connection::TMatchList list;
        CPlugMatcher::MatchIndex listIndex;
        CPlugMatcher::FindPlugMatches(prepared, record, list, listIndex);
        CMatchStore store;
        // A separate index for the second search. With the first one, the matches would already be
        // known before the store had received any.
        CPlugMatcher::MatchIndex storeIndex;
        CPlugMatcher::FindPlugMatches(prepared, record, store, storeIndex);

        ASSERT_GT(list.size(), 1u);
        // Must hold before the walk, which advances the list's iterator once per stored match and
        // would otherwise run past the end.
        ASSERT_EQ(store.size(), list.size());
        auto next = list.begin();
        store.ForEach([&](const _TMATCH_CONNECTION_INFO& match) {
            const _TMATCH_CONNECTION_INFO& expected = **next++;
            EXPECT_TRUE(match.IsSameMatch(expected));
            // The index does not count the outer ends as part of a match, so they are compared on
            // their own.
            EXPECT_EQ(match.m_path.front().m_pConnectorFrom, expected.m_path.front().m_pConnectorFrom);
            EXPECT_EQ(match.m_path.back().m_pConnectorTo, expected.m_path.back().m_pConnectorTo);
        });
    }
}

// The catalogue load sorts each match into its pairs of types as it is found; what it gives
// must be what taking every pair of types over all the matches gives, in the same walk order.
TEST_F(LinkReads, MatchesSortedIntoPairsOfTypesAreThoseTakenPairByPair) {
    auto type = [&](const char* name) { return parts.Make<CTConnectorType>({{"cnttyp", name}}); };
    auto connector = [&](CTConnectorType* of, const char* extraTag) {
        CTConnector* row = parts.Make<CTConnector>({{"gid", "C"}});
        row->AddForeignRows("connectortypes", {of});
        if (extraTag)
            row->AddListValue(extraTag, false); // a connector that accepts two types
        return row;
    };
    CTConnectorType* male = type("M");
    CTConnectorType* female = type("F");
    // m accepts M, f accepts F, both accepts either, and other accepts Z.
    CTConnector* m = connector(male, nullptr);
    CTConnector* f = connector(female, nullptr);
    CTConnector* both = connector(male, "F");
    CTConnector* other = connector(type("Z"), nullptr);
    CTPlugElement* cable = parts.Make<CTPlugElement>({{"gid", "P"}});
    CTPlugElement* adapter = parts.Make<CTPlugElement>({{"gid", "A"}});

    using List = TSLY::Domain::Connection::TConnectorList;
    std::vector<std::unique_ptr<_TMATCH_CONNECTION_INFO>> found[2];
    // The first step of the path is the cable and later ones are the adapter. With no steps the
    // path stays empty.
    auto match = [&](int direction, List first, List second, std::size_t steps) {
        auto made = std::make_unique<_TMATCH_CONNECTION_INFO>();
        made->m_pPlugElement = cable;
        made->m_firstConnectors = first;
        made->m_secondConnectors = second;
        for (std::size_t i = 0; i < steps; ++i)
            made->m_path.push_back(_TMATCH_PLUG_INFO{i == 0 ? cable : adapter, nullptr, nullptr});
        found[direction].push_back(std::move(made));
    };
    // The first side accepts M and F and so does the second, so this match belongs to F<->F,
    // F<->M, M<->F and M<->M. The null connector adds no pair.
    match(0, {m, both}, {f, nullptr, both}, 1);
    match(0, {both}, {m}, 2);
    match(0, {f}, {m}, 0); // no path: in no pair
    match(0, {nullptr, other}, {f}, 1);
    // The only source of F<->Z and M<->Z, so those two pairs have backward matches and no forward
    // ones.
    match(1, {f, m}, {both, other}, 3);
    match(1, {m}, {m, f}, 1);
    // A repeated name and one no connector accepts.
    const std::vector<std::string> names{"F", "M", "Z", "F", "X"};

    CPlugMatcher::TypePairMatches pairs(names);
    for (int direction : {0, 1})
        for (const auto& each : found[direction])
            pairs.Add(*each, direction);
    const std::unique_ptr<CMatchesMap> sorted = pairs.TakeMap();

    CMatchesMap expected(10);
    TSLY::Domain::Connection::TMatchList all[2];
    // The lists own their entries, so they get copies, in the order in which pairs received the
    // originals.
    for (int direction : {0, 1})
        for (const auto& each : found[direction])
            all[direction].push_back(std::make_unique<_TMATCH_CONNECTION_INFO>(*each));
    for (const std::string& a : names)
        for (const std::string& b : names) {
            auto pair = std::make_unique<CConnectorMatches>();
            CPlugMatcher::AddConnectorTypeMatch(a, all[0], b, pair->GetForward());
            CPlugMatcher::AddConnectorTypeMatch(a, all[1], b, pair->GetBackward());
            // Pairs without a match get no key. This drops every pair with X, and also Z<->M and
            // Z<->Z.
            if (!pair->IsEmpty())
                expected.SetAt(a + "<->" + b, std::move(pair));
        }
    // Compared unsorted, because the walk order of the two maps must agree too. The keys are
    // sorted only for the check against the written list.
    ASSERT_EQ(sorted->Keys(), expected.Keys());
    std::vector<std::string> keys = expected.Keys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"F<->F", "F<->M", "F<->Z", "M<->F", "M<->M", "M<->Z", "Z<->F"}));
    for (const std::string& key : expected.Keys()) {
        // The lookup can be dereferenced unchecked because the key sets were asserted equal above.
        CConnectorMatches& got = **sorted->Lookup(key);
        CConnectorMatches& want = **expected.Lookup(key);
        for (auto lists : {std::make_pair(&got.GetForward(), &want.GetForward()),
                           std::make_pair(&got.GetBackward(), &want.GetBackward())}) {
            ASSERT_EQ(lists.first->size(), lists.second->size()) << key;
            for (std::size_t i = 0; i < lists.first->size(); ++i) {
                const _TMATCH_CONNECTION_INFO& a = *(*lists.first)[i];
                const _TMATCH_CONNECTION_INFO& b = *(*lists.second)[i];
                EXPECT_TRUE(a.IsSameMatch(b)) << key << " " << i;
                // Reading front and back needs a path with at least one step. That holds because
                // the match without a path is in no pair.
                EXPECT_EQ(a.m_path.front().m_pConnectorFrom, b.m_path.front().m_pConnectorFrom)
                    << key << " " << i;
                EXPECT_EQ(a.m_path.back().m_pConnectorTo, b.m_path.back().m_pConnectorTo) << key << " " << i;
            }
        }
    }
}

} // namespace
