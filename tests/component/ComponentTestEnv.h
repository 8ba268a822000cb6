#pragma once
// Every component test starts and ends without components, queued garbage or services.
#include "document/CBriselDoc.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CModeFactory.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CShoppingArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TSLY::Test {

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        CBriselDoc::SetActiveDocument(nullptr);
        TSLY::Domain::Component::CGarbageCollector::DestroyInstance();
        TSLY::Domain::Component::CComponentPool::DestroyInstance();
        TSLY::Domain::Component::CModeFactory::DestroyInstance();
        TSLY::Domain::Component::CComponentFactory::DestroyInstance();
        TSLY::Domain::Configurator::CFinder::DestroyInstance();
    }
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
