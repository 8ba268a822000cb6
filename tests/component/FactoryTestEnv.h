#pragma once
// Component tests on a whole catalogue: the bundled one (loaded by SetUp) or a small one that
// the test writes beside it. The settings store reads the copy's settings.
#include "ComponentTestEnv.h"

#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/IComponent.h"
#include "support/CatalogueTestEnv.h"

#include <memory>
#include <string>

namespace TSLY::Test {

class FactoryTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        if (LoadsDemo()) {
            ASSERT_TRUE(env.LoadDemo()) << env.LogText();
        }
    }

    // Fixtures that write a small catalogue load it themselves.
    virtual bool LoadsDemo() const { return true; }

    static TSLY::Domain::Component::CComponentFactory* Factory() {
        return TSLY::Domain::Component::CComponentFactory::GetInstance();
    }
    static TSLY::Services::Database::CTBase* Template(const std::string& gid) {
        return TSLY::Services::Database::CDatabase::GetInstance()->GetTemplate(gid);
    }
    // A part made on the main road, not handed to the cart.
    static std::unique_ptr<TSLY::Domain::Component::IComponent> Make(const std::string& gid) {
        return std::unique_ptr<TSLY::Domain::Component::IComponent>(
            Factory()->CreateBriselObject(gid, 1, nullptr, false));
    }

    CatalogueTestEnv env;
};

} // namespace TSLY::Test
