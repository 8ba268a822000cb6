/*
 * Checks when components are really deleted: queued ones at idle time, and queued or forgotten
 * ones at exit, while the catalogue they point into still exists. Garbage only queues a component,
 * which stays in the pool until OnIdle or ExitInstance clears the queue. The pool itself is still
 * used after the exit, so each test destroys it last.
 */
#include "database/CDatabase.h"
#include "database/CTComponent.h"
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

    // No idle call follows, so the exit itself has to delete this one.
    CGarbageCollector::GetInstance()->Garbage(new CComponent);
    EXPECT_EQ(app.ExitInstance(), 0);
    // HasInstance is asked rather than GetInstance, so that the check does not depend on fetching
    // the collector.
    EXPECT_FALSE(CGarbageCollector::HasInstance());
    EXPECT_TRUE(pool->IsEmpty());
    CComponentPool::DestroyInstance();
    EXPECT_TRUE(user.shown.empty());
}

// A part whose destruction reads its catalogue template, as every deletion may.
class TemplateReadingPart : public CComponent {
public:
    explicit TemplateReadingPart(std::string& seen) : m_seen(seen) {}
    // The base part is still whole while this body runs, and the string belongs to the test, so
    // the value outlives the component.
    ~TemplateReadingPart() override { m_seen = GetGlobalId(); }

private:
    std::string& m_seen;
};

TEST(Exit, EveryComponentDiesBeforeTheCatalogue) {
    TSLY::Test::InstallationCopy copy;
    TSLY::Test::ScriptedUserMessages user;
    CBriselApp app;
    ASSERT_TRUE(app.InitInstance());
    auto* row = dynamic_cast<TSLY::Services::Database::CTComponent*>(
        TSLY::Services::Database::CDatabase::GetInstance()->GetTemplate("G-VX110"));
    ASSERT_NE(row, nullptr);

    std::string queuedSaw;
    std::string leftSaw;
    auto* queued = new TemplateReadingPart(queuedSaw);
    queued->SetTemplate(row);
    CGarbageCollector::GetInstance()->Garbage(queued);
    // Neither queued nor deleted by the test: the exit has to find it through the pool.
    auto* left = new TemplateReadingPart(leftSaw);
    left->SetTemplate(row);

    EXPECT_EQ(app.ExitInstance(), 0);
    // Both strings start empty, so a match also proves that each destructor ran.
    EXPECT_EQ(queuedSaw, "G-VX110");
    EXPECT_EQ(leftSaw, "G-VX110");
    EXPECT_TRUE(CComponentPool::GetInstance()->IsEmpty());
    CComponentPool::DestroyInstance();
    EXPECT_TRUE(user.shown.empty());
}

} // namespace
