#pragma once
// Every component test starts and ends without components, queued garbage or services. Unless
// the test has set up an installation of its own, the settings store that the factory reads
// finds an empty registry, so no installation.
#include "document/CBriselDoc.h"
#include "document/CClipboardManager.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CModeFactory.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CShoppingArea.h"
#include "foundation/CIni.h"
#include "platform/XercesScope.h"
#include "support/ServiceReset.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TSLY::Test {

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_bOwnRegistry = !getenv("TESSALY_REGISTRY_DIR");
        if (m_bOwnRegistry)
            setenv("TESSALY_REGISTRY_DIR", registry.str().c_str(), 1);
        Reset();
    }
    void TearDown() override {
        CBriselDoc::SetActiveDocument(nullptr);
        ResetServices();
        if (m_bOwnRegistry)
            unsetenv("TESSALY_REGISTRY_DIR");
    }
    static void Reset() {
        CBriselDoc::SetActiveDocument(nullptr);
        TSLY::Domain::Component::CGarbageCollector::DestroyInstance();
        TSLY::Domain::Component::CComponentPool::DestroyInstance();
        TSLY::Domain::Component::CModeFactory::DestroyInstance();
        TSLY::Domain::Component::CComponentFactory::DestroyInstance();
        TSLY::Domain::Configurator::CFinder::DestroyInstance();
        TSLY::Services::Persistent::CClipboardManager::Destroy();
    }

    TSLY::Platform::XercesScope parser;
    TSLY::Test::TempDir registry;
    bool m_bOwnRegistry = false;
};

// A cart that records what the pool tells it.
class RecordingCart : public TSLY::Domain::Shopping::CShoppingArea {
public:
    void AddComponent(int id) override {
        events.push_back("add " + std::to_string(id));
        CShoppingArea::AddComponent(id);
    }
    void RemoveComponent(int id) override {
        events.push_back("remove " + std::to_string(id));
        CShoppingArea::RemoveComponent(id);
    }
    void ReplaceComponent(int oldId, int newId) override {
        events.push_back("replace " + std::to_string(oldId) + " " + std::to_string(newId));
        CShoppingArea::ReplaceComponent(oldId, newId);
    }
    std::vector<std::string> events;
};

} // namespace TSLY::Test
