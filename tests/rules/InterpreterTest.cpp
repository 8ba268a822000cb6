// Tiny rule texts run over a working memory: result codes, strings, messages and boxes.
#include "RulesTestEnv.h"

#include "domain/component/CComponent.h"
#include "domain/component/CGroupComponent.h"
#include "domain/rules/CRuleInterpreter.h"
#include "domain/rules/RuleCodes.h"
#include "foundation/CMessages.h"

using namespace TSLY::Domain::Rules;
using TSLY::Domain::Component::CComponent;
using TSLY::Domain::Component::CGroupComponent;
using TSLY::Platform::MessageKind;

namespace {

// Runs small rule texts through a fresh CRuleInterpreter and compares what they leave behind. Most
// tests call Run and read the returned Outcome, then look at user.shown for the boxes. A few call
// the interpreter's comparison methods directly on a token stream. The boxes in user.shown add up
// over several runs in one test, so a test that counts them per run has to clear the list in
// between.
class InterpreterTest : public TSLY::Test::RulesTest {
protected:
    // What a run left in the working memory, gathered before Run returns because the interpreter
    // is a local there. The strings and messages are copies. The component is a plain pointer to
    // an object that the calling test keeps alive, so it can be compared by address afterwards.
    struct Outcome {
        int result = 0;
        std::vector<std::string> strings;
        std::vector<std::string> messages;                        // "style: text"
        TSLY::Domain::Component::IComponent* component = nullptr; // RESULT after the run
        bool waiting = false;                                     // a subtree never walked
    };
    // Tokenizes the text, prepares the working memory, runs the rules and collects the results. A
    // new interpreter is made per call, so modes, variables and switched-off rules do not carry
    // over from one Run to the next. Arguments go in before fill is called, so they stand ahead of
    // any strings added later: with "X" as argument, a run that adds A and C leaves X, A, C.
    Outcome Run(const std::string& text, const std::vector<std::string>& arguments = {},
                const std::function<void(CRuleMemory&)>& fill = {}) {
        // Holds the tokens for the rest of the function; the interpreter receives just the raw
        // pointer, so this must stay alive until the run is over.
        auto file = Tokens(text);
        CRuleInterpreter rules;
        CRuleMemory* memory = rules.GetThisMemory();
        memory->AddArguments(arguments);
        // An empty std::function tests false here; calling it would throw std::bad_function_call.
        if (fill)
            fill(*memory);
        Outcome out;
        out.result = rules.Run(file.get());
        out.strings = memory->GetStrings();
        out.component = memory->GetResult();
        out.waiting = memory->HasWaitingSubtree();
        // The message objects are released here, once their style and text have been joined into a
        // string. Nothing after this loop may use the pointers again.
        for (CMessages* message : memory->GetMessages()) {
            out.messages.push_back(message->GetStyle() + ": " + message->GetMessage());
            delete message;
        }
        return out;
    }
    // Reduces the shown boxes to their kinds, in the order of appearance. Comparing the whole list
    // catches a missing, surplus or misplaced box in one check.
    std::vector<MessageKind> Kinds() const {
        std::vector<MessageKind> kinds;
        for (const auto& shown : user.shown)
            kinds.push_back(shown.kind);
        return kinds;
    }
};

using S = std::vector<std::string>;
// Each statement with its arguments, its result, the working memory it leaves and its boxes.
const struct StatementCase {
    const char* name;
    // Rule text to run. Conditions have no precedence: "Mode ( A ) || Mode ( B ) && Mode ( C )"
    // reads as (A or B) and C, so A alone ends in HALT while A with C ends in EXIT. Codes can be
    // calculated with: EXIT is 7, and 7 % 3 is 1, which makes the modulo row true.
    const char* text;
    // Strings placed in the working memory before the run; Mode ( X ) then asks whether X is among
    // them.
    S arguments;
    // Code the run ends with: 7 for EXIT, 8 for HALT, 9 for CONTINUE. A return of 0 does not end
    // the run but starts the file again, which is why the rows with "return 0;" still expect 7.
    int result;
    // Strings left at the end, arguments included. In the first restart row pass one adds A, pass
    // two finds A, adds B and meets the AddMode of A again, and pass three finds B and exits. The
    // result is IN, A, B, so adding a mode twice leaves it once.
    S strings;
    // Number of boxes shown during the run. The table checks the count alone; texts and kinds are
    // checked by the tests further down.
    size_t boxes;
} kStatementCases[] = {
    {"exit", "return EXIT;", {}, 7, {}, 0},
    {"halt", "return HALT;", {}, 8, {}, 0},
    {"continue", "return CONTINUE;", {}, 9, {}, 0},
    {"empty gives its low 15 bits", "return EMPTY;", {}, 32767, {}, 0},
    {"a number", "return 5;", {}, 5, {}, 0},
    {"words that start nothing are ignored", "x 12 \"s\" ; EXIT return EXIT;", {}, 7, {}, 0},
    {"restart keeps the working memory",
     "if ( Mode ( B ) ) { return EXIT; } if ( Mode ( A ) ) { AddMode ( THIS , B ) ; } AddMode ( THIS , A "
     ") ; "
     "return 0;",
     {"IN"},
     7,
     {"IN", "A", "B"},
     0},
    {"variables are gone after a restart",
     "if ( Mode ( R ) ) { CreateVar ( RETURN_CODE , V ) ; CreateVar ( MEMORY_OBJECT , M ) ; return EXIT; "
     "} "
     "CreateVar ( RETURN_CODE , V ) ; CreateVar ( MEMORY_OBJECT , M ) ; AddMode ( THIS , R ) ; return 0;",
     {},
     7,
     {"R"},
     0},
    {"a new return-code variable is EMPTY",
     "CreateVar ( RETURN_CODE , V ) ; if ( ReturnCode ( V == EMPTY ) ) { return EXIT; } return HALT;",
     {},
     7,
     {},
     0},
    {"return names a variable",
     "CreateVar ( RETURN_CODE , V ) ; SetVar ( RETURN_CODE , V , CONTINUE ) ; return V ;",
     {},
     9,
     {},
     0},
    {"set from another variable",
     "CreateVar ( RETURN_CODE , V ) ; CreateVar ( RETURN_CODE , W ) ; SetVar ( RETURN_CODE , W , HALT ) "
     "; "
     "SetVar ( RETURN_CODE , V , W ) ; return V ;",
     {},
     8,
     {},
     0},
    {"THIS is no return-code variable", "CreateVar ( RETURN_CODE , THIS ) ; return EXIT;", {}, 7, {}, 1},
    {"a memory made twice",
     "CreateVar ( MEMORY_OBJECT , M ) ; CreateVar ( MEMORY_OBJECT , M ) ; return EXIT;",
     {},
     7,
     {},
     1},
    {"setting a missing variable", "SetVar ( RETURN_CODE , V , EXIT ) ; return EXIT;", {}, 7, {}, 1},
    {"modulo",
     "CreateVar ( RETURN_CODE , V ) ; SetVar ( RETURN_CODE , V , EXIT ) ; "
     "if ( ReturnCode ( V % 3 == 1 ) ) { return EXIT; } return HALT;",
     {},
     7,
     {},
     0},
    {"modulo by zero is false",
     "CreateVar ( RETURN_CODE , V ) ; SetVar ( RETURN_CODE , V , EXIT ) ; "
     "if ( ReturnCode ( V % 0 == 0 ) ) { return EXIT; } if ( ReturnCode ( V % 0 != 0 ) ) { return EXIT; "
     "} "
     "return HALT;",
     {},
     8,
     {},
     0},
    {"a bare value is true when not 0",
     "CreateVar ( RETURN_CODE , V ) ; if ( ReturnCode ( V ) ) { return EXIT; } "
     "return HALT;",
     {},
     7,
     {},
     0},
    {"or then and, left to right",
     "if ( Mode ( A ) || Mode ( B ) && Mode ( C ) ) { return EXIT; } return HALT;",
     {"A"},
     8,
     {"A"},
     0},
    {"or then and, all true",
     "if ( Mode ( A ) || Mode ( B ) && Mode ( C ) ) { return EXIT; } return HALT;",
     {"A", "C"},
     7,
     {"A", "C"},
     0},
    {"not of a parenthesis",
     "if ( ! ( Mode ( A ) && Mode ( B ) ) ) { return EXIT; } return HALT;",
     {"A"},
     7,
     {"A"},
     0},
    {"switched-off rules",
     "DeleteRule ( 12 ) ; if ( CanExecuteRule ( 12 ) ) { return HALT; } "
     "if ( CanExecuteRule ( 13 ) ) { return EXIT; } return CONTINUE;",
     {},
     7,
     {},
     0},
    {"rules stay off over a restart",
     "if ( Mode ( R ) ) { if ( CanExecuteRule ( 4 ) ) { return HALT; } return EXIT; } DeleteRule ( 4 ) ; "
     "AddMode ( THIS , R ) ; return 0;",
     {},
     7,
     {"R"},
     0},
    {"remove a mode",
     "RemoveMode ( THIS , A ) ; if ( Mode ( A ) ) { return HALT; } return EXIT;",
     {"A", "B"},
     7,
     {"B"},
     0},
    {"a mode of a missing memory", "AddMode ( NOPE , A ) ; return EXIT;", {}, 7, {}, 1},
    {"a function without a handler is false",
     "if ( SortByDensity ( ) ) { return HALT; } return EXIT;",
     {},
     7,
     {},
     0},
    {"a procedure without a handler does nothing", "AddBy ( ) ; return EXIT;", {}, 7, {}, 0},
    {"a false if needs a block", "if ( Mode ( Z ) ) return HALT; } return EXIT;", {}, 7, {}, 1},
    {"exit inside a block ends the run", "{ { return EXIT; } return HALT; } return CONTINUE;", {}, 7, {}, 0},
    {"include of an unknown file", "#include \"Nowhere.rul\" return EXIT;", {}, 7, {}, 1},
    {"run-rules without an include",
     "CreateVar ( RETURN_CODE , V ) ; RunRules ( \"Slave.rul\" , THIS , V ) ; "
     "return EXIT;",
     {},
     7,
     {},
     1},
    {"run-rules without its return-code variable",
     "RunRules ( \"Slave.rul\" , THIS , V ) ; return EXIT;",
     {},
     7,
     {},
     1},
    {"empty for each of sorted skips the body",
     "ForEach ( COMP_SORTED ) { return HALT; } return EXIT;",
     {},
     7,
     {},
     0},
    {"a syntax error shows a box and goes on",
     "if ( Mode ( A , B ) ) { return HALT; } return EXIT;",
     {},
     RESULT_EMPTY,
     {},
     3},
};

TEST_F(InterpreterTest, StatementsGiveTheirResults) {
    for (const auto& row : kStatementCases) {
        SCOPED_TRACE(row.name);
        user.shown.clear();
        const Outcome out = Run(row.text, row.arguments);
        EXPECT_EQ(out.result, row.result);
        EXPECT_EQ(out.strings, row.strings);
        EXPECT_EQ(user.shown.size(), row.boxes);
    }
}

TEST_F(InterpreterTest, NamedReportsFillTheirMessages) {
    // The two leading newlines put the statement on the third line of the text, which is the "3"
    // expected in the report below.
    Run("\n\nCreateVar ( RETURN_CODE , THIS ) ; return EXIT;");
    // An ASSERT, because the next check indexes the first box and must not run on an empty list.
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].text, Message("ERR_MSG_CAN_NOT_CREATE_VARIABLE",
                                          {"THIS", "Test.rul", "3", Message("ERR_MSG_REINSTALL")}));
    // Leaves the second report as the first entry again; this text has no newline before the
    // include, so its line number is 1.
    user.shown.clear();
    Run("#include \"Nowhere.rul\" return EXIT;");
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].text, Message("ERR_MSG_CAN_NOT_INCLUDE_FILE",
                                          {"Nowhere.rul", "Test.rul", "1", Message("ERR_MSG_REINSTALL")}));
}

TEST_F(InterpreterTest, AFileWithoutAReturnEndsNotDone) {
    // Work done before the text runs out is kept: the result says the file did not finish, yet the
    // mode A stays in the working memory.
    const Outcome out = Run("AddMode ( THIS , A ) ;");
    EXPECT_EQ(out.result, RESULT_EMPTY);
    EXPECT_EQ(out.strings, std::vector<std::string>{"A"});
    EXPECT_NE(Log().find("Test.rul ended without a return"), std::string::npos);
    // An empty text has no return either and ends the same way.
    EXPECT_EQ(Run("").result, RESULT_EMPTY);
    // This run starts with an empty memory, so Mode ( A ) is false and the body has to be skipped.
    // The closing brace is missing, and the skipping must stop at the end of the text instead of
    // looking on for it.
    EXPECT_EQ(Run("if ( Mode ( A ) ) {").result, RESULT_EMPTY);
    // The same unclosed body behind a loop: there are no sorted components, so the loop skips to
    // the end of the text.
    EXPECT_EQ(Run("ForEach ( COMP_SORTED ) {").result, RESULT_EMPTY);
}

TEST_F(InterpreterTest, ARestartThatChangesNothingIsStopped) {
    // Nothing in this text ever tests the mode, so each pass reaches "return 0;" again and the
    // restarts would go on for good. The interpreter gives up after 10000 and answers as for a
    // file that was not finished.
    EXPECT_EQ(Run("AddMode ( THIS , A ) ; return 0;").result, RESULT_EMPTY);
    EXPECT_NE(Log().find("Test.rul restarted or ran rule files too often"), std::string::npos);
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].text, Message("ERR_MSG_RULE_RUN_STOPPED_RESTARTS", {"Test.rul", "10000", "0"}));
    // Checks the wording itself. The comparison above takes its expected text from the same
    // message catalogue and would still hold if the entry there were worded differently.
    EXPECT_NE(user.shown[0].text.find("restarted and ran rule files 10000 times"), std::string::npos);
}

TEST_F(InterpreterTest, BothSidesOfOrAndAndAlwaysRun) {
    // The question will be answered with no. True or false is still true, so the result is EXIT
    // either way and cannot show whether the right side ran.
    user.answers = {false};
    const Outcome out =
        Run("if ( Mode ( A ) || AskUser ( QST_MSG_PLACE_ON_FLOOR , Server ) ) { return EXIT; } return HALT;",
            {"A"});
    EXPECT_EQ(out.result, 7);
    // This is the real check: Mode ( A ) already settles the "or", and the question was shown all
    // the same. Rules may therefore rely on the effects of a right-hand side.
    ASSERT_EQ(Kinds(), std::vector<MessageKind>{MessageKind::Question});
    EXPECT_EQ(user.shown[0].text, Message("QST_MSG_PLACE_ON_FLOOR", {"Server"}));
}

TEST_F(InterpreterTest, MessagesAndBoxesFromRules) {
    // The answer yes is what leads the first text into its block and to EXIT.
    user.answers = {true};
    Outcome out = Run("if ( AskUser ( QST_MSG_PLACE_ON_FLOOR , Server ) ) { return EXIT; } return HALT;");
    EXPECT_EQ(out.result, 7);

    // IGNORE_MESSAGE silences questions and message boxes, not traces.
    user.shown.clear();
    out = Run("if ( AskUser ( QST_MSG_PLACE_ON_FLOOR , Server ) ) { ShowMessage ( MESSAGE_ERROR , "
              "MSG_VALIDATION_RACKS "
              ") ; Trace ( SHOW , \"seen %s\" , here ) ; return EXIT; } return HALT;",
              {"IGNORE_MESSAGE"});
    // EXIT stands inside the block, so the silenced question counted as answered with yes.
    EXPECT_EQ(out.result, 7);
    // Neither the question nor the error message left a box; the one that did appear is the trace.
    ASSERT_EQ(Kinds(), std::vector<MessageKind>{MessageKind::Information});
    EXPECT_EQ(user.shown[0].text, Message("LOG_MSG_TRACE", {"Test.rul", "seen here"}));

    user.shown.clear();
    // PLUS joins the bracketed texts into one box and puts a blank after each, hence "Racks Rack
    // A1 " with a blank at its end. The third statement names the kind Other, which shows nothing,
    // so three statements give two boxes.
    Run("ShowMessage ( MESSAGE_EXCLAMATION , PLUS , [ MSG_VALIDATION_RACKS ] , [ MSG_VALIDATION_RACK , A1 ] "
        ") ; "
        "ShowMessage ( MESSAGE_INFORMATION , MSG_VALIDATION_RACK , B2 ) ; ShowMessage ( Other , "
        "MSG_VALIDATION_RACKS ) ; "
        "return EXIT;");
    ASSERT_EQ(Kinds(), (std::vector<MessageKind>{MessageKind::Warning, MessageKind::Information}));
    EXPECT_EQ(user.shown[0].text, "Racks Rack A1 ");
    EXPECT_EQ(user.shown[1].text, "Rack B2");

    // AddMessage stores one text as it is, while AddMessages joins its bracketed texts with a
    // blank after each. AUXILIAR builds a text to be used as an argument: the inner one gives
    // "Rack C3", and the outer one places that after its own "Rack ".
    out = Run("AddMessage ( CATEGORY , MSG_VALIDATION_RACKS ) ; "
              "AddMessages ( WARNING , [ MSG_VALIDATION_RACK , A1 ] , [ MSG_VALIDATION_RACKS ] ) ; "
              "AddMessage ( MESSAGE , MSG_VALIDATION_RACK , AUXILIAR ( MSG_VALIDATION_RACK , C3 ) ) ; return "
              "EXIT;");
    EXPECT_EQ(out.messages, (std::vector<std::string>{"CATEGORY: Racks", "WARNING: Rack A1 Racks ",
                                                      "MESSAGE: Rack Rack C3"}));
    // One bracketed text followed by "," alone: the token after it is read again by the statement.
    out = Run("AddMessages ( WARNING , [ MSG_VALIDATION_RACKS ] , ) ; return EXIT;");
    EXPECT_EQ(out.messages, std::vector<std::string>{"WARNING: Racks "});
}

TEST_F(InterpreterTest, TracesGoToTheLogOrABox) {
    // The first trace fills its placeholder and goes to the log. The second has two placeholders
    // but a single argument, so it cannot be filled.
    Outcome out =
        Run("Trace ( LOG , \"value %s\" , 42 ) ; Trace ( SHOW , \"%s and %s\" , one ) ; return EXIT;");
    EXPECT_EQ(out.result, 7);
    EXPECT_NE(Log().find(Message("LOG_MSG_TRACE", {"Test.rul", "value 42"})), std::string::npos);
    // One box from two traces: the LOG trace shows none, and the SHOW trace with the missing
    // argument shows an error in place of its text.
    ASSERT_EQ(Kinds(), std::vector<MessageKind>{MessageKind::Error});
    EXPECT_EQ(user.shown[0].text,
              Message("LOG_MSG_TRACE_ERROR", {Message("ERR_MSG_LITERAL_DEFINITION", {"Test.rul", "1"})}));
}

TEST_F(InterpreterTest, CataloguePercentSignsAreNeverAFormat) {
    // A rule text that looks like a printf format reaches the box as it is.
    Outcome out = Run("Trace ( SHOW , \"%n%x %s\" , \"%d\" ) ; return EXIT;");
    EXPECT_EQ(out.result, 7);
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].text, Message("LOG_MSG_TRACE", {"Test.rul", "%n%x %d"}));
}

TEST_F(InterpreterTest, CountryAndRegionCompareWithCase) {
    // Both names match the settings the fixture runs with, so the condition holds.
    EXPECT_EQ(
        Run("if ( CurrentCountry ( US ) && CurrentRegion ( AM ) ) { return EXIT; } return HALT;").result, 7);
    // The same country in lower case does not match, and the run falls through to HALT.
    EXPECT_EQ(Run("if ( CurrentCountry ( us ) ) { return EXIT; } return HALT;").result, 8);
}

TEST_F(InterpreterTest, ForEachWalksTheSelectionAndAReturnEndsIt) {
    auto rackA = std::make_unique<CGroupComponent>();
    rackA->AddKind("RACK");
    rackA->SetDescription("Rack A");
    auto rackB = std::make_unique<CGroupComponent>();
    rackB->AddKind("RACK");
    rackB->SetDescription("Rack B");
    auto server = std::make_unique<CComponent>();
    server->AddKind("SERVER");
    // Fills the memory in the order rack A, server, rack B, which is the order the loops below
    // follow. The memory gets plain pointers and the test keeps the objects, so several runs can
    // share them.
    const auto fill = [&](CRuleMemory& memory) {
        memory.AddComponent(rackA.get());
        memory.AddComponent(server.get());
        memory.AddComponent(rackB.get());
    };
    // RESULT is the object of the current turn, so the first loop names the two racks one after
    // the other. It keeps its value after the loop, and the second condition depends on that.
    Outcome out = Run(
        "ForEach ( RACK ) { AddMessage ( MESSAGE , MSG_VALIDATION_RACK , NAME ( SHORT_NAME , RESULT ) ) ; } "
        "ForEach ( SERVER || RACK && ! RESULT ) { AddMessage ( MESSAGE , MSG_VALIDATION_RACKS ) ; } "
        "return EXIT;",
        {}, fill);
    EXPECT_EQ(out.result, 7);
    // The second loop sees RESULT = rack B from the first: it keeps rack A and the server.
    EXPECT_EQ(out.messages, (std::vector<std::string>{"MESSAGE: Rack Rack A", "MESSAGE: Rack Rack B",
                                                      "MESSAGE: Racks", "MESSAGE: Racks"}));
    // The return sits inside an if, a loop and another if. It has to end the whole run from there;
    // if it left just the loop, the run would reach HALT.
    out = Run("if ( Mode ( GO ) ) { ForEach ( RACK ) { if ( Mode ( GO ) ) { return EXIT; } } } return HALT;",
              {"GO"}, fill);
    EXPECT_EQ(out.result, 7);
    // No object passes, so the body with its HALT is skipped and reading goes on behind it.
    out = Run("ForEach ( NOTHING ) { return HALT; } return EXIT;", {}, fill);
    EXPECT_EQ(out.result, 7);
    // A body that returns 0 ends the loop and restarts the file.
    out = Run(
        "if ( Mode ( AGAIN ) ) { return EXIT; } ForEach ( RACK ) { AddMode ( THIS , AGAIN ) ; return 0; } "
        "return HALT;",
        {}, fill);
    // The first pass adds AGAIN and returns 0 from the loop, and the second finds AGAIN and exits.
    // Had the 0 ended the loop alone, the result would have been HALT.
    EXPECT_EQ(out.result, 7);
    EXPECT_TRUE(user.shown.empty());
}

TEST_F(InterpreterTest, ForEachConditionsReadLeftToRightOverEveryObject) {
    auto rack = std::make_unique<CGroupComponent>();
    rack->AddKind("RACK");
    rack->SetDescription("A");
    auto server = std::make_unique<CComponent>();
    server->AddKind("SERVER");
    server->SetDescription("S");
    auto disk = std::make_unique<CComponent>();
    disk->AddKind("DISK");
    disk->SetDescription("D");
    // The objects enter as A, S, D, and the expected names keep that order. RESULT is not set, so
    // "! RESULT" holds for whatever is tested before the loop's first turn.
    const auto fill = [&](CRuleMemory& memory) {
        memory.AddComponent(rack.get());
        memory.AddComponent(server.get());
        memory.AddComponent(disk.get());
        memory.SetTargetContainer(rack.get());
    };
    const struct {
        const char* condition;
        // Descriptions of the objects that pass, in memory order. For "NOTHING || ! NOTHING &&
        // DISK" the first two terms together are true for all three objects, and the "and" then
        // leaves just the disk D.
        std::vector<std::string> names;
    } rows[] = {
        {"RACK || SERVER && ! RESULT", {"A", "S"}},
        // No precedence: (DISK || RACK) && SERVER holds for none.
        {"DISK || RACK && SERVER", {}},
        {"! RACK && ! DISK", {"S"}},
        {"TARGET_CONTAINER || DISK", {"A", "D"}},
        {"! TARGET_CONTAINER", {"S", "D"}},
        {"NOTHING || ! NOTHING && DISK", {"D"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.condition);
        // What follows the loop still runs: the condition leaves the reading where it ends.
        const Outcome out = Run(std::string("ForEach ( ") + row.condition +
                                    " ) { AddMessage ( MESSAGE , MSG_VALIDATION_RACK , NAME ( SHORT_NAME , "
                                    "RESULT ) ) ; } AddMode ( THIS , AFTER ) ; return EXIT;",
                                {}, fill);
        EXPECT_EQ(out.result, 7);
        std::vector<std::string> expected;
        for (const std::string& name : row.names)
            expected.push_back("MESSAGE: Rack " + name);
        EXPECT_EQ(out.messages, expected);
        // The mode is added behind the loop, so it is present only if the reading resumed at the
        // right token, including the row in which no object passes.
        EXPECT_EQ(out.strings, std::vector<std::string>{"AFTER"});
    }
    EXPECT_TRUE(user.shown.empty());
}

// A loop that ends in its first turn tests the objects only until one passes: a subtree still
// waiting in the memory is walked when the objects held so far hold none, or before a built-in
// that may change the model runs. Each answer is the one a memory filled at once gives.
TEST_F(InterpreterTest, AOneTurnLoopAnswersAsOverAFullMemory) {
    auto suite = std::make_unique<CGroupComponent>();
    suite->AddKind("SUITE");
    // Returns the component with its own type, so that a rack can go on to take children and a
    // server can be made right in the argument of AddChild.
    const auto make = [](auto* component, const char* kind, const char* name) {
        component->AddKind(kind);
        component->SetDescription(name);
        return component;
    };
    auto* rack1 = make(new CGroupComponent, "RACK", "R1");
    auto* rack2 = make(new CGroupComponent, "RACK", "R2");
    rack1->AddChild(make(new CComponent, "SERVER", "S1"), nullptr);
    rack2->AddChild(make(new CComponent, "SERVER", "S2"), nullptr);
    suite->AddChild(rack1, nullptr);
    suite->AddChild(rack2, nullptr);
    // Stands outside the suite and is added to the memory first, so a loop over SERVER finds N
    // before it needs anything from the subtree.
    auto added = std::make_unique<CComponent>();
    make(added.get(), "SERVER", "N");
    // The reference: N, then all descendants of the suite, then the suite itself, each added
    // singly so that nothing is left waiting.
    const auto atOnce = [&](CRuleMemory& memory) {
        memory.AddComponent(added.get());
        ComponentList descendants;
        suite->CollectDescendants(descendants, 0x7FFFFFFF, 0x7FFFFFFF);
        for (auto* descendant : descendants)
            memory.AddComponent(descendant);
        memory.AddComponent(suite.get());
    };
    // The same content, but with the suite left as a subtree to be walked on demand. Once walked
    // it has to yield the objects in the order used above, or the first match would differ.
    const auto waiting = [&](CRuleMemory& memory) {
        memory.AddComponent(added.get());
        memory.AddSubtree(suite.get());
    };
    const struct {
        const char* text;
        // An empty text stands for no RESULT at all, as in the loop over NOTHING.
        const char* result; // the description of RESULT after the run
        // Whether the run had to walk the subtree. N satisfies SERVER, so the first row leaves it
        // waiting; N is no RACK, so the second must walk it and finds R1. The loop whose return
        // stands inside an if needs all turns and ends on R2.
        bool walked;
    } rows[] = {
        {"ForEach ( SERVER ) { return EXIT; } return HALT;", "N", false},
        {"ForEach ( RACK ) { return EXIT; } return HALT;", "R1", true},
        {"ForEach ( NOTHING ) { return EXIT; } return HALT;", "", true},
        {"ForEach ( ! RACK && SERVER ) { if ( Mode ( X ) ) { return HALT; } return EXIT; } return 5;", "N",
         false},
        // No return of its own: every turn runs, over every object.
        {"ForEach ( RACK ) { if ( Mode ( X ) ) { return HALT; } } return EXIT;", "R2", true},
        {"ForEach ( SERVER ) { ForEach ( RACK && ! RESULT ) { return EXIT; } return HALT; } return 5;", "R1",
         true},
        {"ForEach ( IDENTITY ) { return EXIT; } return HALT;", "", true},
        {"ForEach ( SERVER ) { AddMode ( THIS , SEEN ) ; return EXIT; } return HALT;", "N", true},
        {"ForEach ( SERVER || RACK , EMPTY_SPACE ( BAY ) ) { return EXIT; } return HALT;", "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Both runs use the same components, so the results can be compared by address and not
        // just by name.
        const Outcome expected = Run(row.text, {}, atOnce);
        const Outcome lazy = Run(row.text, {}, waiting);
        EXPECT_EQ(lazy.result, expected.result);
        EXPECT_EQ(lazy.component, expected.component);
        EXPECT_EQ(lazy.strings, expected.strings);
        // Checks against a fixed name as well, because the comparison with the reference run would
        // also pass if both runs were wrong in the same way.
        EXPECT_EQ(lazy.component ? lazy.component->GetDescription() : std::string(), row.result);
        EXPECT_EQ(lazy.waiting, !row.walked);
    }
    EXPECT_TRUE(user.shown.empty());
}

// A count compared with a whole number may stop counting once the comparison is settled: every
// relation and number answers as the whole count does, and the text after it reads on.
TEST_F(InterpreterTest, ACountComparedWithANumberAnswersAsTheWholeCount) {
    std::vector<std::unique_ptr<CComponent>> parts;
    // The vector is still empty here. It is captured by reference and read when a run calls this,
    // by which time the loop below has filled it.
    const auto fill = [&parts](CRuleMemory& memory) {
        for (const auto& part : parts)
            memory.AddComponent(part.get());
    };
    for (int i = 0; i < 40; ++i) {
        parts.push_back(std::make_unique<CComponent>());
        // Gives servers at 3, 11, 19, 27 and 35, one rack at 20 and parts elsewhere: five servers,
        // and six objects that are no PART. The matches are spread out so that a count settled
        // early leaves objects untested: "SERVER >= 1" is decided at 3, while "SERVER == 4" fails
        // only at 35.
        parts.back()->AddKind(i % 8 == 3 ? "SERVER" : i == 20 ? "RACK" : "PART");
    }
    // Takes the two codes from the interpreter, so the rows state just whether a condition holds.
    // They must differ, or the checks below would prove nothing.
    const int yes = Run("return EXIT;").result;
    const int no = Run("return HALT;").result;
    ASSERT_NE(yes, no);
    const struct {
        // A Find without a comparison, as in the last row, is true when something was found. In
        // "Find ( SERVER || RACK == 6 )" the number applies to the whole selection, here 5 + 1
        // objects.
        const char* condition;
        bool holds;
    } rows[] = {
        {"Find ( SERVER >= 1 )", true},
        {"Find ( SERVER == 5 )", true},
        {"Find ( SERVER == 4 )", false},
        {"Find ( SERVER > 4 )", true},
        {"Find ( SERVER > 5 )", false},
        {"Find ( SERVER < 5 )", false},
        {"Find ( SERVER <= 5 )", true},
        {"Find ( SERVER != 5 )", false},
        {"Find ( SERVER != 0 )", true},
        {"Find ( RACK == 1 ) && Find ( RACK < 2 )", true},
        {"Find ( NOTHING == 0 )", true},
        {"Find ( NOTHING >= 1 ) || Find ( ! PART == 6 )", true},
        {"Find ( ! PART >= 7 )", false},
        {"Find ( SERVER || RACK == 6 ) && Find ( SERVER && ! RACK > 4 )", true},
        {"Find ( SERVER )", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.condition);
        // A condition that stopped counting early must still leave the reading behind its closing
        // parenthesis, otherwise neither return would be reached properly.
        const std::string text = std::string("if ( ") + row.condition + " ) { return EXIT; } return HALT;";
        EXPECT_EQ(Run(text, {}, fill).result, row.holds ? yes : no);
    }
    EXPECT_TRUE(user.shown.empty());
}

TEST_F(InterpreterTest, ForEachChildOfTheTargetContainer) {
    auto rack = std::make_unique<CGroupComponent>();
    rack->AddKind("RACK");
    auto* first = new CComponent;
    first->AddKind("SERVER");
    first->SetDescription("S1");
    auto* second = new CComponent;
    second->AddKind("DISK");
    rack->AddChild(first, nullptr);
    rack->AddChild(second, nullptr);
    // The rack is set as target container but not added as a component, so the loop can reach the
    // children only through the container.
    const auto fill = [&](CRuleMemory& memory) { memory.SetTargetContainer(rack.get()); };
    Outcome out = Run("ForEach ( CHILD_COMP [ SERVER ] IN TARGET_CONTAINER ) { AddMessage ( MESSAGE , "
                      "MSG_VALIDATION_RACK , NAME ( SHORT_NAME , RESULT ) ) ; } return EXIT;",
                      {}, fill);
    EXPECT_EQ(out.result, 7);
    // The disk is a child too, but the kind in brackets filters it out.
    EXPECT_EQ(out.messages, std::vector<std::string>{"MESSAGE: Rack S1"});
    EXPECT_TRUE(user.shown.empty());
    // With no children the condition is read once, the body skipped and the file goes on.
    auto empty = std::make_unique<CGroupComponent>();
    // A loop that wrongly took a turn here would end in HALT.
    out = Run("ForEach ( CHILD_COMP [ SERVER || DISK ] IN TARGET_CONTAINER ) { return HALT; } return EXIT;",
              {}, [&](CRuleMemory& memory) { memory.SetTargetContainer(empty.get()); });
    EXPECT_EQ(out.result, 7);
    EXPECT_TRUE(user.shown.empty());
}

TEST_F(InterpreterTest, RealValuesAreRead) {
    auto file = Tokens("== 2.5 > 2.45 == 3");
    CRuleInterpreter rules;
    // Starts reading without running a file, so the comparison can be called on its own. Each call
    // takes the next relation and number from the text, so the three calls have to stay in the
    // order of the text.
    rules.StartReading(file.get());
    EXPECT_TRUE(rules.CompareReal(2.5, 1, nullptr));
    EXPECT_TRUE(rules.CompareReal(2.5, 1, nullptr)); // 25 > 24
    EXPECT_TRUE(rules.CompareReal(3.0, 0, nullptr));
    EXPECT_TRUE(user.shown.empty());
}

TEST_F(InterpreterTest, NamesAndModesOfComponents) {
    auto rack = std::make_unique<CGroupComponent>();
    rack->AddKind("RACK");
    auto* disk = new CComponent;
    disk->AddKind("DISK");
    rack->AddChild(disk, nullptr);
    const auto fill = [&](CRuleMemory& memory) {
        memory.AddComponent(rack.get());
        memory.AddComponent(disk);
        memory.SetResult(rack.get());
    };
    // The kind DISK selects the component, and the one given text is stored both as name and as
    // description.
    Run("SetNames ( DISK , Spare ) ; return EXIT;", {}, fill);
    EXPECT_EQ(disk->GetName(), "Spare");
    EXPECT_EQ(disk->GetDescription(), "Spare");
    // Both questions must be answered with false, or the run would end in HALT.
    Outcome out = Run("if ( IsAssociatedComponent ( RESULT ) ) { return HALT; } "
                      "if ( IsAssociatedComponent ( SOMETHING ) ) { return HALT; } return EXIT;",
                      {}, fill);
    EXPECT_EQ(out.result, 7);
    // The boxes were not cleared since the start of the test, so this also shows that SetNames
    // raised none.
    EXPECT_EQ(user.shown.size(), 1u);
}

TEST_F(InterpreterTest, EiaLimitsReadInRackUnitsAndMillimetres) {
    auto server = std::make_unique<CComponent>();
    server->AddKind("SERVER");
    server->SetEiaLengthPos(3); // 133.35 mm
    server->SetEiaHeightPos(40);
    const auto fill = [&](CRuleMemory& memory) { memory.AddComponent(server.get()); };
    // The same limits are read in two units. As message texts they appear in rack units, 3 and 40;
    // in the POSITION comparison the lower limit counts in millimetres. Were it taken as 3 there,
    // 44 < 3 would be false and the run would end in HALT.
    const Outcome out =
        Run("AddMessages ( MESSAGE , [ MSG_VALIDATION_RACK , NAME ( EIA_LOWER_LIMIT , SERVER ) ] , "
            "[ MSG_VALIDATION_RACK , NAME ( EIA_HIGHER_LIMIT , SERVER ) ] ) ; "
            "if ( Find ( SERVER [ POSITION ( YPOSITION < EIA_LOWER_LIMIT ) ] >= 1 ) ) { return EXIT; } "
            "return HALT;",
            {}, fill);
    EXPECT_EQ(out.messages, std::vector<std::string>{"MESSAGE: Rack 3 Rack 40 "});
    EXPECT_EQ(out.result, 7); // 0 + 44.45 reads 44, below 133
    EXPECT_TRUE(user.shown.empty());
}

TEST_F(InterpreterTest, ModesOfAComponentAndItsDescendantsBecomeStrings) {
    using TSLY::Domain::Component::Mode::BOOL_MODE;
    using TSLY::Domain::Component::Mode::INT_MODE;
    auto server = std::make_unique<CGroupComponent>();
    server->AddKind("SERVER");
    server->AddMode("A", BOOL_MODE, 1);
    server->AddMode("B", BOOL_MODE, 0);
    server->AddMode("N", INT_MODE, 3);
    auto* card = new CComponent;
    card->AddMode("C", BOOL_MODE, 1);
    server->AddChild(card, nullptr);
    // Just the server is known to the memory; the mode C of its card is found by going down from
    // it.
    const auto fill = [&](CRuleMemory& memory) { memory.SetResult(server.get()); };
    using S = std::vector<std::string>;
    // A and C are boolean modes that are on. B is off and N is an integer mode, so neither
    // appears, and the argument X stays in front.
    EXPECT_EQ(
        Run("FlushComponentModes ( RESULT , ModeType ( BOOL_MODE ) ) ; return EXIT;", {"X"}, fill).strings,
        (S{"X", "A", "C"}));
    // Selection by name takes either type. An integer mode becomes its name followed by its value,
    // here N and 3.
    EXPECT_EQ(Run("FlushComponentModes ( RESULT , ModeName ( N , C ) ) ; return EXIT;", {}, fill).strings,
              (S{"N3", "C"}));
    // A is already present as an argument and is not added a second time; B is left out because it
    // is off.
    EXPECT_EQ(Run("FlushComponentModes ( RESULT , ALL ) ; return EXIT;", {"A"}, fill).strings,
              (S{"A", "N3", "C"}));
    EXPECT_TRUE(user.shown.empty());
    // Without a component the handler reads over its arguments.
    EXPECT_EQ(Run("FlushComponentModes ( COMP_ADDED , ALL ) ; return EXIT;", {}, fill).result, 7);
    EXPECT_TRUE(user.shown.empty());
}

TEST_F(InterpreterTest, MemoryVariablesCopyTheirSlots) {
    auto rack = std::make_unique<CGroupComponent>();
    rack->AddKind("RACK");
    const auto fill = [&](CRuleMemory& memory) { memory.SetTargetContainer(rack.get()); };
    // THIS is a keyword where an identifier is expected: a box each time, and still the working memory.
    const Outcome out =
        Run("CreateVar ( MEMORY_OBJECT , M ) ; SetVar ( MEMORY_OBJECT , M -> RESULT , THIS -> "
            "TARGET_CONTAINER ) ; SetVar ( MEMORY_OBJECT , THIS -> RESULT , M -> RESULT ) ; "
            "ResetVar ( MEMORY_OBJECT , M ) ; return EXIT;",
            {}, fill);
    EXPECT_EQ(out.result, 7);
    // The rack went from the target container to M's RESULT and from there to the RESULT of THIS.
    // It is still there after M was reset, so SetVar copies the slot and does not tie the two
    // memories together.
    EXPECT_EQ(out.component, rack.get());
    EXPECT_EQ(user.shown.size(), 2u);
    user.shown.clear();
    // Neither M nor N was created. The run goes on to EXIT after a single box, which names M, the
    // variable to be set.
    EXPECT_EQ(Run("SetVar ( MEMORY_OBJECT , M -> RESULT , N -> RESULT ) ; return EXIT;").result, 7);
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].text,
              Message("ERR_MSG_CAN_NOT_ASSIGN_VAR", {"M", "Test.rul", "1", Message("ERR_MSG_REINSTALL")}));
}

TEST_F(InterpreterTest, TypedValuesCompareByTheirType) {
    const struct {
        // Left value, relation and right value, ended by the closing parenthesis as in a rule.
        // Quoted texts can be compared with == and != and with regard to case; "<" between them
        // gives false and a box. "12 < 3" shows that numbers are compared by value, since as texts
        // "12" would come first. A real against an integer, as in "1.5 < 2", is refused with a
        // box.
        const char* text;
        bool result;
        size_t boxes;
    } rows[] = {
        {"\"abc\" == \"abc\" )", true, 0},
        {"\"abc\" == \"ABC\" )", false, 0},
        {"\"abc\" != \"ABC\" )", true, 0},
        {"\"abc\" < \"abd\" )", false, 1},
        {"\"abc\" % \"abd\" )", false, 0},
        {"12 < 3 )", false, 0},
        {"12 >= 12 )", true, 0},
        {"1.5 < 2.25 )", true, 0},
        {"1.5 < 2 )", false, 1},
        {"RESULT < 2 )", false, 1}, // a component without its property gives no value
        {"x == 2 )", false, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        user.shown.clear();
        auto file = Tokens(row.text);
        CRuleInterpreter rules;
        // Each row needs a new interpreter and token stream, because a refused comparison may
        // leave the reading anywhere in its text.
        rules.StartReading(file.get());
        EXPECT_EQ(rules.CompareTypedValues(nullptr), row.result);
        EXPECT_EQ(user.shown.size(), row.boxes);
    }
}

TEST_F(InterpreterTest, DeepTextIsRefusedWithOneBoxWithoutExhaustingTheStack) {
    // The texts nest in four different ways: parentheses, blocks, chained modulo and texts within
    // texts. Handling such depth by plain recursion would use up the stack, so the depth has to be
    // limited in each of these paths.
    std::string blocks;
    for (int i = 0; i < 100000; ++i)
        blocks += "{ ";
    std::string modulo = "CreateVar ( RETURN_CODE , V ) ; if ( ReturnCode ( V";
    for (int i = 0; i < 100000; ++i)
        modulo += " % 2";
    std::string nested = "AddMessage ( MESSAGE , MSG_VALIDATION_RACK ";
    for (int i = 0; i < 100000; ++i)
        nested += ", AUXILIAR ( MSG_VALIDATION_RACK ";
    // Whatever nests too deep, one box, and nothing after it is read: not even the final return.
    for (const std::string& text :
         {"if ( " + std::string(200000, '(') + " Mode ( A ) ) { return HALT; } return EXIT;",
          blocks + "return HALT; } return EXIT;", modulo + " == 1 ) ) { return HALT; } return EXIT;",
          nested + ") ; return EXIT;"}) {
        // Names the row by its first 60 characters; a failure would otherwise print several
        // hundred thousand.
        SCOPED_TRACE(text.substr(0, 60));
        user.shown.clear();
        const Outcome out = Run(text, {"A"});
        // Neither 7 nor 8, so the run stopped at the refusal and reached no return.
        EXPECT_EQ(out.result, RESULT_EMPTY);
        // One box for the whole text, not one for each level that is being left.
        EXPECT_EQ(user.shown.size(), 1u);
    }
}

} // namespace
