// Rule files that go wrong, run through the document's and the validator's own roads: a loop
// over an empty container, text nested past the limit, files that restart or run themselves
// without end, and the component words the rules read (EIA limits, long name).
#include "DemoRulesEnv.h"

#include "domain/component/CComponentPool.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/rules/CRuleRunBudget.h"

#include <filesystem>

using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Component::ComponentList;
using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Rules::CRuleRunBudget;

namespace {

class RuleRunRoadsTest : public TSLY::Test::DemoRulesTest {
protected:
    // The log of this run (the catalogue's copy opened it first).
    std::string RunLog() const { return TSLY::Test::ReadFile(catalogue.copy.dir / "test.log"); }
    static std::string Repro(const std::string& name) {
        return TSLY::Test::ReadFile(std::filesystem::path(TSLY::Test::TestDataDir()) / "rules" / name);
    }
    // The workspace validated as the Validate command does it: the suite, then the floor.
    CValidator::Report Validate() const {
        return CValidator::GetInstance()->ValidateConfigArea(configuration);
    }
    static CValidator::ReportLine Line(const std::string& style, const std::string& key,
                                       std::vector<std::string> arguments = {}) {
        return {style, Message(key, std::move(arguments))};
    }
    // The box of a run that its restarts stopped.
    std::string Stopped(const std::string& file, int removed) const {
        return Message("ERR_MSG_RULE_RUN_STOPPED_RESTARTS",
                       {file, std::to_string(CRuleRunBudget::ALLOWANCE), std::to_string(removed)});
    }
    // The box of a run that the components it added stopped.
    std::string StoppedAdding(const std::string& file, int removed) const {
        return Message("ERR_MSG_RULE_RUN_STOPPED_ADDED",
                       {file, std::to_string(CRuleRunBudget::MAX_MADE), std::to_string(removed)});
    }
    static size_t Count(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
    // Every live component of the kind in the pool.
    static size_t PoolCount(const std::string& kind) {
        ComponentList all;
        CComponentPool::GetInstance()->GetComponentsOfKind(all, kind);
        return all.size();
    }
};

TEST_F(RuleRunRoadsTest, ALoopOverTheChildrenOfAnEmptyContainerGoesOnWithTheFile) {
    IComponent* server = Add("G-VX110");
    ASSERT_NE(server, nullptr) << RunLog();
    UseRule("Validation",
            "ForEach ( CHILD_COMP [ SERVER ] IN TARGET_CONTAINER ) {\n"
            "    AddMessage ( MESSAGE , MSG_VALIDATION_RACK , NAME ( SHORT_NAME , RESULT ) ) ;\n"
            "}\n"
            "AddMessage ( CATEGORY , MSG_VALIDATION_POWER ) ;\n"
            "return EXIT;\n");
    user.shown.clear();
    // The suite holds the server; the floor holds nothing, and its loop reads no child at all.
    const CValidator::Report expected{Line("MESSAGE", "MSG_VALIDATION_RACK", {server->GetDescription()}),
                                      Line("CATEGORY", "MSG_VALIDATION_POWER"),
                                      Line("CATEGORY", "MSG_VALIDATION_POWER")};
    EXPECT_EQ(Validate(), expected);
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
}

TEST_F(RuleRunRoadsTest, TextNestedPastTheLimitShowsOneBoxAndIsReadNoFurther) {
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "{ ";
    UseRule("Validation", text + "AddMessage ( CATEGORY , MSG_VALIDATION_POWER ) ; return EXIT;\n");
    user.shown.clear();
    EXPECT_TRUE(Validate().empty());
    // One box for each of the two runs (suite and floor), each at the first brace too deep.
    ASSERT_EQ(user.shown.size(), 2u);
    const std::string box = Message("ERR_MSG_COMPILATION_ERROR",
                                    {copy.path() + "Solutions/GeneralPurpose/Rules/TestValidation.rul", "1",
                                     "{", Message("ERR_MSG_REINSTALL")});
    EXPECT_EQ(user.shown[0].text, box);
    EXPECT_EQ(user.shown[1].text, box);
    EXPECT_EQ(Count(RunLog(), "nests too deep at line 1; it is read no further"), 2u);
}

TEST_F(RuleRunRoadsTest, RulesReadTheEiaLimitsAndTheLongNameOfACatalogueComponent) {
    IComponent* server = Add("G-VX440");
    ASSERT_NE(server, nullptr) << RunLog();
    // The catalogue lets it take units 1 to 20.
    EXPECT_FLOAT_EQ(server->GetEiaLowerLimit(), 44.45f);
    EXPECT_FLOAT_EQ(server->GetEiaUpperLimit(), 20 * 44.45f);
    UseRule("Validation",
            "ForEach ( SERVER ) {\n"
            "    AddMessages ( MESSAGE , [ MSG_VALIDATION_RACK , NAME ( EIA_LOWER_LIMIT , RESULT ) ] ,\n"
            "        [ MSG_VALIDATION_RACK , NAME ( EIA_HIGHER_LIMIT , RESULT ) ] ,\n"
            "        [ MSG_VALIDATION_RACK , NAME ( LONG_NAME , SERVER ) ] ) ;\n"
            "}\n"
            "if ( Find ( SERVER [ POSITION ( YPOSITION <= EIA_HIGHER_LIMIT ) ] >= 1 ) ) {\n"
            "    AddMessage ( WARNING , MSG_VALIDATION_RACKS ) ;\n"
            "}\n"
            "if ( Find ( SERVER [ POSITION ( YPOSITION > EIA_HIGHER_LIMIT ) ] >= 1 ) ) {\n"
            "    AddMessage ( WARNING , MSG_VALIDATION_POWER ) ;\n"
            "}\n"
            "return EXIT;\n");
    user.shown.clear();
    CValidator::Report report = Validate();
    const std::string longName =
        "VX440 four-unit rack server with four sockets, for the lower half of a rack";
    const CValidator::Report expected{{"MESSAGE", Message("MSG_VALIDATION_RACK", {"1"}) + " " +
                                                      Message("MSG_VALIDATION_RACK", {"20"}) + " " +
                                                      Message("MSG_VALIDATION_RACK", {longName}) + " "},
                                      Line("WARNING", "MSG_VALIDATION_RACKS")};
    EXPECT_EQ(report, expected);
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
}

TEST_F(RuleRunRoadsTest, APartWithoutLimitsOrLongNameReadsZeroAndItsDescription) {
    IComponent* pdu = Add("G-PDU-L8");
    ASSERT_NE(pdu, nullptr) << RunLog();
    EXPECT_EQ(pdu->GetEiaUpperLimit(), 0.0f);
    EXPECT_EQ(pdu->GetLongName(), pdu->GetDescription());
}

TEST_F(RuleRunRoadsTest, TheValidationReportHasARackHeadingOnlyOverItsMessages) {
    IComponent* server = Add("G-VX110");
    ASSERT_NE(server, nullptr) << RunLog();
    user.shown.clear();
    // The new server's power inputs have no cords yet: something to report under the heading.
    const CValidator::Report report = Validate();
    const CValidator::ReportLine heading = Line("CATEGORY", "MSG_VALIDATION_STABILITY");
    ASSERT_EQ(std::count(report.begin(), report.end(), heading), 1) << report.size();
    const auto at = std::find(report.begin(), report.end(), heading);
    ASSERT_NE(at + 1, report.end());
    EXPECT_NE((at + 1)->style, "CATEGORY");
    EXPECT_NE((at + 1)->text.find(rack->GetName()), std::string::npos) << (at + 1)->text;
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;

    // A rack with nothing to report, and an empty workspace, report nothing at all.
    Delete(server);
    user.shown.clear();
    EXPECT_TRUE(Validate().empty());
    Delete(rack);
    user.shown.clear();
    EXPECT_TRUE(Validate().empty());
}

TEST_F(RuleRunRoadsTest, AFileThatRunsItselfWithRestartsStopsAtOneBudgetForTheWholeRun) {
    UseRule("Validation", Repro("Self.rul"), "Self.rul");
    user.shown.clear();
    EXPECT_TRUE(Validate().empty());
    // Each of the two runs (suite, floor) meets the nesting limit, shown once, and spends its one
    // budget once, shown once.
    const std::string path = copy.path() + "Solutions/GeneralPurpose/Rules/Self.rul";
    const std::string tooDeep =
        Message("ERR_MSG_CAN_NOT_RUN_FILE", {"Self.rul", path, Message("ERR_MSG_REINSTALL")});
    std::vector<std::string> texts;
    for (const auto& box : user.shown)
        texts.push_back(box.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{tooDeep, Stopped("Self.rul", 0), tooDeep, Stopped("Self.rul", 0)}));
    EXPECT_EQ(Count(RunLog(), "restarted or ran rule files too often (10000 times in one run)"), 2u);
    EXPECT_EQ(Count(RunLog(), "ended not done; 0 components it made were deleted"), 2u);
}

TEST_F(RuleRunRoadsTest, APlaceRuleThatAddsForeverIsStoppedAndWhatItAddedIsDeleted) {
    const std::vector<int> cartBefore = document->GetShoppingArea()->GetComponentIds();
    const size_t pdusBefore = PoolCount("PDU");
    UseRule("Place", Repro("AddsForever.rul"), "AddsForever.rul");
    user.shown.clear();
    EXPECT_EQ(Add("G-VX110"), nullptr);
    // Nothing the run made is left in the pool or the cart, and the user was told once.
    EXPECT_EQ(PoolCount("PDU"), pdusBefore);
    EXPECT_EQ(document->GetShoppingArea()->GetComponentIds(), cartBefore);
    ASSERT_EQ(Told().size(), 1u);
    const std::string log = RunLog();
    const std::string made = "ended not done; ";
    const size_t at = log.find(made);
    ASSERT_NE(at, std::string::npos) << log;
    const int removed = std::stoi(log.substr(at + made.size()));
    // One component in each pass, up to the first one past what a run may add.
    EXPECT_EQ(removed, CRuleRunBudget::MAX_MADE + 1);
    EXPECT_EQ(Count(log, "added more components than one run may"), 1u);
    EXPECT_EQ(Told()[0], StoppedAdding("AddsForever.rul", removed));
    EXPECT_NE(Told()[0].find("added more components than the 2000 one run allows"), std::string::npos)
        << Told()[0];
    EXPECT_NE(Told()[0].find("removed again: 2001."), std::string::npos) << Told()[0];
}

// A mangled validation that adds a component at each restart, so that each later pass over its
// memory takes longer: the components it adds stop it long before its restarts would, with the
// same box, and each of its faults is shown once however often a restart meets it again.
TEST_F(RuleRunRoadsTest, AValidationThatAddsAtEveryRestartIsStoppedByItsWork) {
    IComponent* server = Add("G-VX110");
    ASSERT_NE(server, nullptr) << RunLog();
    const size_t pdusBefore = PoolCount("PDU");
    UseRule("Validation", Repro("slow-validation.rul"), "slow-validation.rul");
    user.shown.clear();
    Validate();
    EXPECT_EQ(PoolCount("PDU"), pdusBefore);
    const std::string log = RunLog();
    EXPECT_EQ(Count(log, "added more components than one run may"), 1u) << log;
    EXPECT_EQ(Count(log, "restarted or ran rule files too often"), 0u);
    const std::vector<std::string> told = Told();
    const std::string stopped = StoppedAdding("slow-validation.rul", CRuleRunBudget::MAX_MADE + 1);
    EXPECT_EQ(std::count(told.begin(), told.end(), stopped), 1) << told.size();
    std::vector<std::string> distinct = told;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // Shown again only by the second run, the floor's.
    EXPECT_LE(told.size(), 2 * distinct.size());
    EXPECT_LT(told.size(), 100u);
}

} // namespace
