#pragma once
// Rule tests run on a copy of the bundled installation (settings and message catalogue) with
// a scripted user, and end with every rule service destroyed.
#include "component/ComponentTestEnv.h"
#include "domain/rules/CRuleManager.h"
#include "domain/rules/CTokenizer.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TSLY::Test {

class RulesTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        TSLY::Platform::SetAppPath(copy.path());
        CBriselLog::GetInstance()->Open(LogFile(), false);
        CBriselLog::GetInstance()->SetLevel(1);
        ASSERT_TRUE(CMessageList::GetInstance()->LoadMessages("English"));
    }
    void TearDown() override {
        ResetServices();
        TSLY::Platform::SetAppPath("");
        ComponentTest::TearDown();
    }
    std::string LogFile() const { return copy.path() + "Settings/Qomdl.log"; }
    std::string Log() const { return ReadFile(LogFile()); }
    static std::unique_ptr<TSLY::Domain::Rules::CTokenizer> Tokens(const std::string& text,
                                                                   const std::string& name = "Test.rul") {
        auto file = std::make_unique<TSLY::Domain::Rules::CTokenizer>();
        file->LoadText(name, text);
        return file;
    }
    // The catalogue text of the key with the arguments filled in.
    static std::string Message(const std::string& key, std::vector<std::string> arguments = {}) {
        std::string text;
        if (arguments.empty())
            CMessageList::GetInstance()->GetMessage(key, text);
        else
            CMessageList::GetInstance()->GetMessage(key, arguments, text);
        return text;
    }

    TSLY::Platform::XercesScope xerces;
    InstallationCopy copy;
    ScriptedUserMessages user;
};

} // namespace TSLY::Test
