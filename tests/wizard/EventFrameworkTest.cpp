// The event framework alone: dispatch, the consumed list, relaying between the two sides and
// the controller tree.
#include "wizard/MVC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TSLY::Test {
namespace {

using namespace TSLY::Wizard;

// A model or widget that logs the events it handles.
template <typename Base> class Logging : public Base {
public:
    explicit Logging(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void Handle(int id) {
        this->RegisterHandler(id, [this, id](IMVCComponent*, MVCArgs& args) {
            m_log.push_back(m_name + ":" + std::to_string(id) + "/" + std::to_string(args.GetEventType()));
        });
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

class Widget : public IWidget {
public:
    void AddListener(IMVCComponent* component) override { impl.AddListener(component); }
    void FireEvent(int id, IMVCComponent* sender, MVCArgs& args) override {
        impl.FireEvent(id, sender, args);
    }
    bool ProcessEvent(int id, IMVCComponent* sender, MVCArgs& args) override {
        return impl.ProcessEvent(id, sender, args);
    }
    void RegisterHandler(int id, EventProcessor handler) override {
        impl.RegisterHandler(id, std::move(handler));
    }
    void RemoveListener(IMVCComponent* component) override { impl.RemoveListener(component); }
    void LoadWidget() override {}
    void SetName(const std::string& name) override { impl.SetName(name); }
    std::string GetName() const override { return impl.GetName(); }
    WidgetImpl impl;
};

class Controller : public AbstractController {
public:
    using AbstractController::RegisterForward;
};

TEST(EventFramework, DispatchByHandlerListAndUpTheTree) {
    std::vector<std::string> log;
    Controller parent, child;
    parent.AddChild("child", &child);
    MVCArgs args;
    child.RegisterHandler(5, [](IMVCComponent*, MVCArgs&) {});
    child.RegisterHandler(6, [](IMVCComponent*, MVCArgs&) {});
    EXPECT_TRUE(child.ProcessEvent(5, nullptr, args));
    // Unknown to the child: the parent is asked; unknown to both: false.
    parent.RegisterHandler(7, [&](IMVCComponent*, MVCArgs&) { log.push_back("parent:7"); });
    EXPECT_TRUE(child.ProcessEvent(7, nullptr, args));
    EXPECT_FALSE(child.ProcessEvent(8, nullptr, args));
    EXPECT_EQ(log, std::vector<std::string>{"parent:7"});

    // Two children of one name both get a delegated event; an unknown name reaches none.
    Controller twin;
    int reached = 0;
    child.RegisterHandler(9, [&](IMVCComponent*, MVCArgs&) { ++reached; });
    twin.RegisterHandler(9, [&](IMVCComponent*, MVCArgs&) { ++reached; });
    parent.AddChild("child", &twin);
    parent.DelegateToChild("child", 9, nullptr, args);
    parent.DelegateToChild("nobody", 9, nullptr, args);
    EXPECT_EQ(reached, 2);
    parent.RemoveChild("child");
    EXPECT_TRUE(parent.GetChildren().empty());
}

TEST(EventFramework, ConsumedListenersAreSkippedWhenTheSameArgumentsTravelAgain) {
    std::vector<std::string> log;
    Logging<ModelBase> model(log, "model");
    model.Handle(3);
    model.Handle(4);
    EventManager manager;
    manager.AddListener(&model);
    manager.AddListener(&model);
    MVCArgs args(1, 0, std::any());
    manager.FireEvent(3, nullptr, args);
    // Listed twice, handled once; the same argument object for another id reaches nobody.
    manager.FireEvent(4, nullptr, args);
    EXPECT_EQ(log, std::vector<std::string>{"model:3/1"});
    manager.RemoveListener(&model);
    manager.RemoveListener(&model);
    manager.RemoveListener(&model);
    EXPECT_TRUE(manager.GetListeners().empty());
}

TEST(EventFramework, EachSideFiresOnlyItsDirectionAndForwardRelaysToTheOther) {
    std::vector<std::string> log;
    Logging<ModelBase> model(log, "model");
    model.Handle(11);
    model.Handle(42);
    Widget widget;
    widget.RegisterHandler(42, [&](IMVCComponent*, MVCArgs& args) {
        log.push_back("widget:42/" + std::to_string(args.GetEventType()));
    });
    widget.RegisterHandler(11, [&](IMVCComponent*, MVCArgs&) { log.push_back("widget:11"); });
    Controller controller;
    controller.RegisterForward(11);
    controller.RegisterForward(42);
    MVC triad(&model, &widget, &controller);

    MVCArgs fromWidget(2, 0, std::any());
    widget.FireEvent(11, &widget, fromWidget); // widget -> controller -> model
    EXPECT_EQ(fromWidget.GetEventType(), 2);
    MVCArgs fromModel(1, 0, std::any());
    model.FireEvent(42, &model, fromModel); // model -> controller -> widget
    EXPECT_EQ(fromModel.GetEventType(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"model:11/1", "widget:42/2"}));

    // Direction 0 is relayed to the model and comes back as 2; fired by a controller it goes
    // to the widgets, which drop it.
    log.clear();
    MVCArgs unset;
    controller.Forward(11, nullptr, unset);
    EXPECT_EQ(unset.GetEventType(), 2);
    MVCArgs none;
    controller.FireEvent(42, nullptr, none);
    EXPECT_EQ(log, std::vector<std::string>{"model:11/1"});
}

TEST(EventFramework, TriadWithoutModelWiresTheOtherTwo) {
    Widget widget;
    Controller controller;
    int handled = 0;
    controller.RegisterHandler(1, [&](IMVCComponent*, MVCArgs&) { ++handled; });
    MVC triad(nullptr, &widget, &controller);
    MVCArgs args(2, 0, std::any());
    widget.FireEvent(1, &widget, args);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(triad.GetModel(), nullptr);
}

} // namespace
} // namespace TSLY::Test
