#include "domain/component/CComponent.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CGarbageCollector.h"
#include "shell/CBriselApp.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace TSLY::Domain::Component;

namespace {

TEST(Idle, DeletesTheQueuedComponentsAndExitTakesTheQueueDown) {
    TSLY::Test::InstallationCopy copy;
    TSLY::Test::ScriptedUserMessages user;
    CBriselApp app;
    ASSERT_TRUE(app.InitInstance());
    CComponentPool* pool = CComponentPool::GetInstance();

    auto* part = new CComponent;
    const int id = part->GetRunTimeID();
    CGarbageCollector::GetInstance()->Garbage(part);
    EXPECT_EQ(pool->GetComponent(id), part);
    EXPECT_FALSE(app.OnIdle(0));
    EXPECT_EQ(pool->GetComponent(id), nullptr);

    CGarbageCollector::GetInstance()->Garbage(new CComponent);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_FALSE(CGarbageCollector::HasInstance());
    EXPECT_TRUE(pool->IsEmpty());
    CComponentPool::DestroyInstance();
    EXPECT_TRUE(user.shown.empty());
}

} // namespace
