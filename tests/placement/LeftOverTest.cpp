// What a placing or deleting run leaves in "COMP_AUTO_DELETED" goes after the run, and only
// after one that was done.
#include "PlacementTestEnv.h"

#include "domain/component/ComponentConstants.h"
#include "domain/configurator/CLocator.h"
#include "domain/rules/CRuleFunctionCall.h"

using namespace TSLY::Domain::Component;
using TSLY::Domain::Configurator::CLocator;
using TSLY::Domain::Rules::CRuleFunctionCall;
using TSLY::Test::Make;

namespace {

// Puts a scripted runner in place of the rule functions and lets CLocator delete a server, to see
// what becomes of the parts the run marked. The runner refers to locals of the test, so it is
// removed in TearDown.
class LeftOverTest : public TSLY::Test::BuiltinTest {
protected:
    void TearDown() override {
        CRuleFunctionCall::SetRunner(nullptr);
        CLocator::Destroy();
        BuiltinTest::TearDown();
    }
};

TEST_F(LeftOverTest, MarkedComponentsAreDeletedAfterADoneRun) {
    for (int result : {7, 8}) {
        SCOPED_TRACE(result);
        auto* rack = Part("G-VR42");
        auto* server = Make<CContainer>("G-VX110");
        auto* pdu = Make<CContainer>("G-PDU-L8");
        auto* loose = Make<CContainer>("G-PDU-L8"); // already taken out by the rule
        ASSERT_EQ(rack->AddChild(server, nullptr, 0, 0, 0), PLACE_DONE);
        ASSERT_EQ(rack->AddChild(pdu, nullptr, 0, 0, 0), PLACE_DONE);
        CRuleFunctionCall::SetRunner([&](const std::string& name, CRuleMemory& memory) {
            // Other functions and other components just get the done result 7, so parts are marked
            // only in the server's own run.
            if (name != "Delete" || memory.GetComponentsToDelete().front() != server)
                return 7;
            memory.AddAutoDeleted(pdu);
            memory.AddAutoDeleted(loose);
            return result;
        });
        EXPECT_EQ(CLocator::GetInstance()->Delete(nullptr, server, nullptr), result);
        if (result == 7) {
            // Both marked parts are destroyed by now and must not be touched. The server stays
            // because the scripted rule never took it out.
            EXPECT_EQ(rack->GetChildList(), ComponentList{server});
        } else {
            EXPECT_EQ(rack->GetChildList(), (ComponentList{server, pdu}));
            // After result 8 nothing was destroyed, and without a container the loose PDU is still
            // the test's to delete.
            delete loose;
        }
    }
}

} // namespace
