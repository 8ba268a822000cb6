// Rule files of the current solution: loading, lookup, the failure path, include and RunRules
// through the caller's road.
#include "RulesTestEnv.h"

#include "domain/component/CGroupComponent.h"
#include "domain/rules/CRuleFunctionCall.h"
#include "domain/rules/CRuleInterpreter.h"
#include "domain/rules/RuleCodes.h"
#include "foundation/CMessages.h"

#include <algorithm>
#include <filesystem>

using namespace TSLY::Domain::Rules;
using TSLY::Domain::Component::CGroupComponent;
using TSLY::Services::INIManager::CIni;
using TSLY::Test::WriteFile;

namespace fs = std::filesystem;

namespace {

// Fixture for tests that write small rule files and settings into a private copy of the
// installation, load them through the one rule manager and judge the run by its result code, the
// strings left in memory and the message boxes collected in user.shown. The usual order is
// WriteFile, WriteRulesIni, Load, RunFunction.
class ManagerTest : public TSLY::Test::RulesTest {
protected:
    std::string Rules() const { return copy.path() + "Solutions/GeneralPurpose/Rules/"; }
    // Replaces "rules_ini" and starts the settings store again so that it reads the new one.
    void WriteRulesIni(const std::string& solutions) {
        // The argument holds only the SOLUTION elements; the root element and the INI_INFO header
        // are put around it here. The whole file is replaced, so the solutions of the demo
        // settings are gone for that test.
        WriteFile(copy.path() + "Settings/Ini/rules_ini.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RULES_INI>\n"
                  "  <INI_INFO FILE_NAME=\"rules_ini\" RO=\"false\"/>\n" +
                      solutions + "</RULES_INI>\n");
        // Only the settings store is dropped. Rule files that are already loaded stay in the rule
        // manager, so a test calls Load after this to bring the new settings into force.
        CIni::Destroy();
    }
    static bool Load(const std::string& installation) {
        return CRuleManager::GetInstance()->LoadRuleFiles(installation);
    }
    // Each call builds a fresh CRuleFunctionCall, so no strings carry over from one run to the
    // next. The arguments and whatever the rules add come back in the same list, arguments first;
    // the assignment replaces the old content, so one vector can serve several runs.
    static int RunFunction(const std::string& function, const std::vector<std::string>& arguments = {},
                           std::vector<std::string>* strings = nullptr) {
        CRuleFunctionCall call;
        call.Memory().AddArguments(arguments);
        const int result = call.RunFunction(function);
        if (strings)
            *strings = call.Memory().GetStrings();
        return result;
    }
};

TEST_F(ManagerTest, TheDemoSolutionLoadsAndValidates) {
    ASSERT_TRUE(Load(copy.path()));
    EXPECT_TRUE(user.shown.empty());
    CRuleManager* manager = CRuleManager::GetInstance();
    EXPECT_NE(manager->FindFunction("VALIDATION"), nullptr); // function names ignore case
    EXPECT_NE(manager->Lookup("Validation.rul"), nullptr);
    EXPECT_EQ(manager->Lookup("validation.rul"), nullptr); // file names do not
    EXPECT_EQ(manager->FindFunction("Nothing"), nullptr);

    // The racks are declared before the call that is given their addresses, so they are destroyed
    // after it.
    CGroupComponent rackA, rackB;
    rackA.AddKind("RACK");
    rackA.SetName("A");
    rackB.AddKind("RACK");
    rackB.SetName("B");
    CRuleFunctionCall call;
    call.Memory().AddComponents({&rackA, &rackB});
    call.Memory().AddArgument("VALIDATE_SUITE");
    EXPECT_EQ(call.RunFunction("Validation"), RESULT_EXIT);
    std::vector<std::string> messages;
    // The messages come as raw pointers and are freed here, after their text has been copied.
    // Nothing may read them through the call's memory after this loop.
    for (CMessages* message : call.Memory().GetMessages()) {
        messages.push_back(message->GetStyle() + ": " + message->GetMessage());
        delete message;
    }
    // Two empty racks have nothing to report: no heading, no rack named.
    EXPECT_EQ(messages, std::vector<std::string>{});
    EXPECT_EQ(call.Memory().GetStrings(), std::vector<std::string>{"VALIDATE_SUITE"});
    EXPECT_TRUE(user.shown.empty());
}

TEST_F(ManagerTest, AMissingFileShowsOneBoxAndStopsTheLoad) {
    WriteFile(Rules() + "First.rul", "return EXIT;");
    WriteFile(Rules() + "Last.rul", "return EXIT;");
    // The solution name is in lower case on purpose: it still has to match the current solution,
    // or First.rul would not be loaded. The missing file stands between two existing ones to show
    // where the load stops.
    WriteRulesIni("<SOLUTION V=\"general purpose\">\n"
                  "  <RULE_FILE NAME=\"First.rul\" PATH=\"Rules\\\"/>\n"
                  "  <RULE_FILE NAME=\"Missing.rul\" PATH=\"Rules\\\"/>\n"
                  "  <RULE_FILE NAME=\"Last.rul\" PATH=\"Rules\\\"/>\n"
                  "</SOLUTION>\n");
    EXPECT_FALSE(Load(copy.path()));
    // The settings give the folder with a backslash, yet the box is expected to show the path with
    // forward slashes.
    const std::string path = copy.path() + "Solutions/GeneralPurpose/Rules/Missing.rul";
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].text, Message("ERR_MSG_CAN_NOT_LOAD_FILE", {path, Message("ERR_MSG_REINSTALL")}));
    // A failed load is not rolled back: the file before the missing one stays available, while the
    // one after it is never reached.
    EXPECT_NE(CRuleManager::GetInstance()->Lookup("First.rul"), nullptr);
    EXPECT_EQ(CRuleManager::GetInstance()->Lookup("Last.rul"), nullptr);
}

TEST_F(ManagerTest, NamesFromTheSettingsStayInsideTheSolution) {
    WriteFile(copy.path() + "Outside.rul", "return EXIT;");
    // From Solutions/GeneralPurpose/ the two steps up lead to the root of the copy, where
    // Outside.rul really exists. The load therefore fails because the path leaves the solution,
    // not because the file is absent.
    WriteRulesIni("<SOLUTION V=\"General Purpose\">\n"
                  "  <RULE_FILE NAME=\"Outside.rul\" PATH=\"..\\..\\\"/>\n"
                  "</SOLUTION>\n");
    EXPECT_FALSE(Load(copy.path()));
    EXPECT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(CRuleManager::GetInstance()->GetCount(), 0u);
}

TEST_F(ManagerTest, EachSolutionRunsItsOwnFileOfAName) {
    fs::create_directories(copy.path() + "Solutions/Other/Rules");
    WriteFile(Rules() + "Place.rul", "return EXIT;");
    WriteFile(copy.path() + "Solutions/Other/Rules/Place.rul", "return HALT;");
    // This must be written before WriteRulesIni, which drops the settings store; both files are
    // then read anew.
    WriteFile(
        copy.path() + "Settings/Ini/solution_ini.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOLUTION_INI>\n"
        "  <INI_INFO FILE_NAME=\"solution_ini\" RO=\"false\"/>\n"
        "  <CURRENT_SOLUTION V=\"General Purpose\"/>\n"
        "  <SOLUTION V=\"General Purpose\"><SOLUTION_PATH V=\"Solutions\\GeneralPurpose\\\"/></SOLUTION>\n"
        "  <SOLUTION V=\"Other\"><SOLUTION_PATH V=\"Solutions\\Other\\\"/></SOLUTION>\n"
        "</SOLUTION_INI>\n");
    // File name and function name are the same in both solutions. Only the result tells which file
    // ran: EXIT for General Purpose, HALT for Other.
    WriteRulesIni("<SOLUTION V=\"General Purpose\"><RULE_FILE NAME=\"Place.rul\" PATH=\"Rules\\\"/>"
                  "<FUNCTION V=\"Place\" MASTER_FILE=\"Place.rul\"/></SOLUTION>\n"
                  "<SOLUTION V=\"Other\"><RULE_FILE NAME=\"Place.rul\" PATH=\"Rules\\\"/>"
                  "<FUNCTION V=\"Place\" MASTER_FILE=\"Place.rul\"/></SOLUTION>\n");
    ASSERT_TRUE(Load(copy.path()));
    EXPECT_EQ(RunFunction("Place"), RESULT_EXIT);

    CIni::GetInstance()->SetValue("solution_ini", "CURRENT_SOLUTION", "Other");
    ASSERT_TRUE(Load(copy.path()));
    EXPECT_EQ(RunFunction("Place"), RESULT_HALT);
    // Two files under one name count as two entries: the second load neither replaced the first
    // solution's file nor added it again.
    EXPECT_EQ(CRuleManager::GetInstance()->GetCount(), 2u);

    // There is no Load after this switch, so the current solution has to be looked up when the
    // function is run.
    CIni::GetInstance()->SetValue("solution_ini", "CURRENT_SOLUTION", "General Purpose");
    EXPECT_EQ(RunFunction("Place"), RESULT_EXIT);
    CIni::GetInstance()->SetValue("solution_ini", "CURRENT_SOLUTION", "");
    EXPECT_EQ(RunFunction("Place"), RESULT_EMPTY);
}

TEST_F(ManagerTest, AFunctionFollowsTheSettingsOfTheLastLoad) {
    WriteFile(Rules() + "A.rul", "return EXIT;");
    WriteFile(Rules() + "B.rul", "return HALT;");
    // Both settings list the same two files, so between the loads only the mapping from function
    // to file changes.
    const std::string files =
        "<RULE_FILE NAME=\"A.rul\" PATH=\"Rules\\\"/><RULE_FILE NAME=\"B.rul\" PATH=\"Rules\\\"/>";
    WriteRulesIni("<SOLUTION V=\"General Purpose\">" + files +
                  "<FUNCTION V=\"Run\" MASTER_FILE=\"A.rul\"/></SOLUTION>\n");
    ASSERT_TRUE(Load(copy.path()));
    // These runs before the second load matter: a remembered hit for Run or a remembered miss for
    // Later would show up as a wrong result afterwards.
    EXPECT_EQ(RunFunction("Run"), RESULT_EXIT);
    EXPECT_EQ(RunFunction("RUN"), RESULT_EXIT);
    EXPECT_EQ(RunFunction("Later"), RESULT_EMPTY);

    // Both the function found and the one missing before follow the new settings.
    WriteRulesIni("<SOLUTION V=\"General Purpose\">" + files +
                  "<FUNCTION V=\"Run\" MASTER_FILE=\"B.rul\"/>"
                  "<FUNCTION V=\"Later\" MASTER_FILE=\"A.rul\"/></SOLUTION>\n");
    ASSERT_TRUE(Load(copy.path()));
    EXPECT_EQ(RunFunction("Run"), RESULT_HALT);
    EXPECT_EQ(RunFunction("Later"), RESULT_EXIT);
}

TEST_F(ManagerTest, SolutionsThatDifferInCaseCountAndNamesLoadOnce) {
    WriteFile(Rules() + "A.rul", "return EXIT;");
    fs::create_directories(Rules() + "Second");
    WriteFile(Rules() + "Second/A.rul", "return HALT;");
    WriteFile(Rules() + "B.rul", "return CONTINUE;");
    // Two entries that differ only in case are taken as one solution. Of the three files listed,
    // the second A.rul is a repeated name and is skipped, which leaves A.rul and B.rul, a count of
    // 2. Run gives EXIT and not HALT, so the first A.rul wins.
    WriteRulesIni("<SOLUTION V=\"GENERAL PURPOSE\"><RULE_FILE NAME=\"A.rul\" PATH=\"Rules\\\"/>"
                  "<FUNCTION V=\"Run\" MASTER_FILE=\"A.rul\"/></SOLUTION>\n"
                  "<SOLUTION V=\"general purpose\"><RULE_FILE NAME=\"A.rul\" PATH=\"Rules\\Second\\\"/>"
                  "<RULE_FILE NAME=\"B.rul\" PATH=\"Rules\\\"/></SOLUTION>\n");
    ASSERT_TRUE(Load(copy.path()));
    EXPECT_EQ(CRuleManager::GetInstance()->GetCount(), 2u);
    EXPECT_EQ(RunFunction("run"), RESULT_EXIT);
    EXPECT_NE(CRuleManager::GetInstance()->Lookup("B.rul"), nullptr);
}

TEST_F(ManagerTest, AFileThatCannotBeReadRunsAsAnEmptyOne) {
    // A folder with the name of a rule file exists but cannot be read as a file. Unlike a missing
    // file, this does not fail the load or show a box; it leaves an entry without tokens and a
    // line in the log.
    fs::create_directories(Rules() + "Folder.rul");
    WriteRulesIni("<SOLUTION V=\"General Purpose\"><RULE_FILE NAME=\"Folder.rul\" PATH=\"Rules\\\"/>"
                  "<FUNCTION V=\"Run\" MASTER_FILE=\"Folder.rul\"/></SOLUTION>\n");
    ASSERT_TRUE(Load(copy.path()));
    CTokenizer* file = CRuleManager::GetInstance()->Lookup("Folder.rul");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->GetTokens().empty());
    EXPECT_NE(
        Log().find("Error: CTokenizer::LoadFile. Couldn't read the rule file " + Rules() + "Folder.rul"),
        std::string::npos);
    EXPECT_EQ(RunFunction("Run"), RESULT_EMPTY);
    EXPECT_TRUE(user.shown.empty());
}

TEST_F(ManagerTest, IncludeAndRunRulesWorkInASecondInterpreter) {
    // The second include of the same file has to be harmless. EXIT is reached only if the slave's
    // HALT arrived in R and SLAVE_FILE is no longer set once the slave has ended; otherwise the
    // master returns CONTINUE.
    WriteFile(Rules() + "Master.rul",
              "#include \"Slave.rul\"\n"
              "#include \"Slave.rul\"\n"
              "CreateVar ( RETURN_CODE , R ) ;\n"
              "RunRules ( \"Slave.rul\" , THIS , R ) ;\n"
              "if ( ReturnCode ( R == HALT ) && ! Mode ( SLAVE_FILE ) ) { return EXIT; }\n"
              "return CONTINUE;\n");
    // HALT needs both the caller's string, seen through the shared memory THIS, and SLAVE_FILE,
    // which is set while the file runs as a slave.
    WriteFile(Rules() + "Slave.rul", "if ( Mode ( FROM_CALLER ) && Mode ( SLAVE_FILE ) ) { AddMode ( THIS , "
                                     "FROM_SLAVE ) ; return HALT; }\n"
                                     "return EXIT;\n");
    // R is never created here, which is the one thing this file lacks compared with Master.rul.
    WriteFile(Rules() + "NoCode.rul",
              "#include \"Slave.rul\" RunRules ( \"Slave.rul\" , THIS , R ) ; return EXIT;");
    WriteRulesIni(
        "<SOLUTION V=\"General Purpose\">"
        "<RULE_FILE NAME=\"Master.rul\" PATH=\"Rules\\\"/><RULE_FILE NAME=\"Slave.rul\" PATH=\"Rules\\\"/>"
        "<RULE_FILE NAME=\"NoCode.rul\" PATH=\"Rules\\\"/>"
        "<FUNCTION V=\"Master\" MASTER_FILE=\"Master.rul\"/><FUNCTION V=\"NoCode\" "
        "MASTER_FILE=\"NoCode.rul\"/>"
        "</SOLUTION>\n");
    ASSERT_TRUE(Load(copy.path()));
    std::vector<std::string> strings;
    EXPECT_EQ(RunFunction("Master", {"FROM_CALLER"}, &strings), RESULT_EXIT);
    // FROM_SLAVE shows that the slave wrote into the caller's memory, and the absence of
    // SLAVE_FILE that the mode was removed again. The extra parentheses keep the macro from
    // splitting its arguments at the comma inside the braces.
    EXPECT_EQ(strings, (std::vector<std::string>{"FROM_CALLER", "FROM_SLAVE"}));
    EXPECT_TRUE(user.shown.empty());

    // The file is there but the return-code variable is not: two boxes and nothing runs.
    EXPECT_EQ(RunFunction("NoCode", {"FROM_CALLER"}, &strings), RESULT_EXIT);
    // No FROM_SLAVE means the slave did not run, though the file itself went on to its own return
    // EXIT.
    EXPECT_EQ(strings, std::vector<std::string>{"FROM_CALLER"});
    ASSERT_EQ(user.shown.size(), 2u);
    EXPECT_EQ(user.shown[1].text, Message("ERR_MSG_CAN_NOT_RUN_FILE", {"Slave.rul", Rules() + "NoCode.rul",
                                                                       Message("ERR_MSG_REINSTALL")}));
}

TEST_F(ManagerTest, TestsReplaceARunOnlyThroughTheCallersRoad) {
    ASSERT_TRUE(Load(copy.path()));
    // The runner is shared by all calls, not held by one object, so it has to be reset before the
    // test ends. The checks in between are EXPECT and not ASSERT, so a failure cannot skip the
    // reset.
    CRuleFunctionCall::SetRunner([](const std::string& name, CRuleMemory& memory) {
        memory.AddArgument("REPLACED_" + name);
        return RESULT_HALT;
    });
    std::vector<std::string> strings;
    EXPECT_EQ(RunFunction("Validation", {}, &strings), RESULT_HALT);
    EXPECT_EQ(strings, std::vector<std::string>{"REPLACED_Validation"});
    // An empty runner brings the interpreter back; the next run returns EXIT where the replacement
    // gave HALT.
    CRuleFunctionCall::SetRunner({});
    EXPECT_EQ(RunFunction("Validation", {"VALIDATE_COMPONENT_PASTE"}), RESULT_EXIT);
}

TEST_F(ManagerTest, AFileThatRunsItselfStopsAtTheNestingLimit) {
    // Each level starts the next one before it reaches its return. At the limit the innermost
    // RunRules is refused with one box, and then every level carries on to return EXIT, so the
    // outer result looks normal.
    WriteFile(Rules() + "Self.rul", "#include \"Self.rul\"\nCreateVar ( RETURN_CODE , R ) ;\n"
                                    "RunRules ( \"Self.rul\" , THIS , R ) ;\nreturn EXIT;\n");
    WriteRulesIni("<SOLUTION V=\"General Purpose\"><RULE_FILE NAME=\"Self.rul\" PATH=\"Rules\\\"/>"
                  "<FUNCTION V=\"Self\" MASTER_FILE=\"Self.rul\"/></SOLUTION>\n");
    ASSERT_TRUE(Load(copy.path()));
    EXPECT_EQ(RunFunction("Self"), RESULT_EXIT);
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].text, Message("ERR_MSG_CAN_NOT_RUN_FILE",
                                          {"Self.rul", Rules() + "Self.rul", Message("ERR_MSG_REINSTALL")}));
}

// A RunRules call that fails shows its box once in a run however often restarts meet it again,
// and each call that fails shows its own box, though the texts are alike.
TEST_F(ManagerTest, EachFailingRunRulesCallShowsItsOwnBoxOnceARun) {
    WriteFile(Rules() + "Slave.rul", "return EXIT;\n");
    const std::string head = "#include \"Slave.rul\"\nCreateVar ( RETURN_CODE , R ) ;\n";
    // NOMEMORY names no known memory, so this call fails with the can-not-run box alone.
    const std::string noMemory = "RunRules ( \"Slave.rul\" , NOMEMORY , R ) ;\n";
    // NOCODE is never created, so this call fails with two boxes: one of another text and the
    // can-not-run box.
    const std::string noCode = "RunRules ( \"Slave.rul\" , THIS , NOCODE ) ;\n";
    // Restarts three times, then ends.
    const std::string restarts = "if ( Mode ( C ) ) { return EXIT; }\n"
                                 "if ( Mode ( B ) ) { AddMode ( THIS , C ) ; return 0; }\n"
                                 "if ( Mode ( A ) ) { AddMode ( THIS , B ) ; return 0; }\n"
                                 "AddMode ( THIS , A ) ;\nreturn 0;\n";
    // In the restarting rows the first pass adds A, the second B, the third C, and the fourth ends
    // with EXIT. The failing calls stand ahead of that code and are met four times, yet the
    // expected numbers equal those of a single pass. The modes are tested from C down to A, since
    // testing A first would add B again and never end.
    const struct {
        const char* file;
        std::string text;
        // Boxes expected with the can-not-run text, one for each failing call in the file.
        size_t cannotRun;
        // Boxes expected with any other text, one for each call that uses NOCODE.
        size_t compilation;
    } files[] = {
        {"TwoCalls.rul", head + noMemory + noCode + "return EXIT;\n", 2, 1},
        {"SameCallTwice.rul", head + noMemory + noMemory + "return EXIT;\n", 2, 0},
        {"Restarting.rul", head + noMemory + restarts, 1, 0},
        {"RestartingTwoCalls.rul", head + noMemory + noCode + restarts, 2, 1},
    };
    std::string settings = "<SOLUTION V=\"General Purpose\"><RULE_FILE NAME=\"Slave.rul\" PATH=\"Rules\\\"/>";
    for (const auto& f : files) {
        WriteFile(Rules() + f.file, f.text);
        // The function gets the name of its file, so the loop below can run each row by its file
        // name.
        settings += std::string("<RULE_FILE NAME=\"") + f.file + "\" PATH=\"Rules\\\"/><FUNCTION V=\"" +
                    f.file + "\" MASTER_FILE=\"" + f.file + "\"/>";
    }
    WriteRulesIni(settings + "</SOLUTION>\n");
    ASSERT_TRUE(Load(copy.path()));
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        // Boxes pile up over the runs, so each row starts from an empty list.
        user.shown.clear();
        EXPECT_EQ(RunFunction(f.file), RESULT_EXIT);
        // Both kinds of failing call give this same text within one file, so the boxes can only be
        // told apart by number.
        const std::string cannotRun = Message("ERR_MSG_CAN_NOT_RUN_FILE",
                                              {"Slave.rul", Rules() + f.file, Message("ERR_MSG_REINSTALL")});
        const auto count = [this](const std::string& text) {
            return static_cast<size_t>(std::count_if(user.shown.begin(), user.shown.end(),
                                                     [&text](const auto& box) { return box.text == text; }));
        };
        EXPECT_EQ(count(cannotRun), f.cannotRun);
        // What is left after the can-not-run boxes are taken away. RestartingTwoCalls.rul shows
        // three boxes, two of them can-not-run, which leaves 1.
        EXPECT_EQ(user.shown.size() - count(cannotRun), f.compilation);
    }
}

} // namespace
