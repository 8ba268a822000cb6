#pragma once
// The wizard's triads talk only through numbered events: a widget raises one (direction 2), its
// controller relays it to the model, and the model answers with events of direction 1 that the
// controllers relay back to the widgets. Controllers form a tree of named children; an event a
// controller does not handle climbs to its parent. Everything runs on the caller's thread.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace TSLY::Wizard {

class IMVCComponent;

// The consumed list and the lists of listeners: ordered, duplicates allowed, never owning.
using MVCComponentCollection = std::vector<IMVCComponent*>;

// The arguments of one event, passed by reference to every handler on the way. The payload is
// typed by its code (see WizardData.h): a handler checks the code before it reads the payload.
class MVCArgs {
public:
    MVCArgs() = default;
    MVCArgs(int direction, int dataType, std::any data)
        : m_dataType(dataType), m_eventType(direction), m_data(std::move(data)) {}

    int GetEventType() const { return m_eventType; }
    void SetEventType(int direction) { m_eventType = direction; }
    int GetDataType() const { return m_dataType; }
    void SetDataType(int code) { m_dataType = code; }
    const std::any& GetData() const { return m_data; }
    void SetData(std::any data) { m_data = std::move(data); }
    // The payload as T, or null when it holds something else.
    template <typename T> const T* Get() const { return std::any_cast<T>(&m_data); }

    bool GetConsumed(const IMVCComponent* component) const;
    void SetConsumed(IMVCComponent* component) { m_pConsumedList.push_back(component); }

private:
    int m_dataType = 0;
    int m_eventType = 0;
    std::any m_data;
    MVCComponentCollection m_pConsumedList;
};

// A handler: bound to one object and one of its operations. The key tells two bindings of the
// same object and operation apart from others (a debug check refuses registering one twice).
using EventProcessor = std::function<void(IMVCComponent* sender, MVCArgs& args)>;

class IMVCComponent {
public:
    virtual ~IMVCComponent() = default;
    virtual void AddListener(IMVCComponent* component) = 0;
    virtual void FireEvent(int id, IMVCComponent* sender, MVCArgs& args) = 0;
    virtual bool ProcessEvent(int id, IMVCComponent* sender, MVCArgs& args) = 0;
    virtual void RegisterHandler(int id, EventProcessor handler) = 0;
    virtual void RemoveListener(IMVCComponent* component) = 0;
};

class IController : public IMVCComponent {
public:
    virtual void Destroy() = 0;
    virtual void AddChild(const std::string& name, IController* controller) = 0;
    virtual void DelegateToChild(const std::string& name, int id, IMVCComponent* sender, MVCArgs& args) = 0;
    virtual bool DelegateToParent(int id, IMVCComponent* sender, MVCArgs& args) = 0;
    virtual void RemoveChild(const std::string& name) = 0;
    virtual void SetParent(IController* controller) = 0;
    virtual void Forward(int id, IMVCComponent* sender, MVCArgs& args) = 0;
};

// Marks the model side.
class IModel : public IMVCComponent {};

class IWidget : public IMVCComponent {
public:
    virtual void LoadWidget() = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual std::string GetName() const = 0;
};

// Everything that handles events: a list of handlers per event id.
class HandlerManager {
public:
    virtual ~HandlerManager() = default;
    void RegisterHandler(int id, EventProcessor handler);
    // False when no list was ever made for the id; true otherwise, also for an empty list.
    bool ProcessEvent(int id, IMVCComponent* sender, MVCArgs& args);

protected:
    std::unordered_map<int, std::vector<EventProcessor>> m_HandlersList;
};

class EventManager : public HandlerManager {
public:
    void AddListener(IMVCComponent* component) { m_pListenerList.push_back(component); }
    void RemoveListener(IMVCComponent* component);
    // Offers the event to every listener that has not yet handled this argument object.
    void FireEvent(int id, IMVCComponent* sender, MVCArgs& args);
    const MVCComponentCollection& GetListeners() const { return m_pListenerList; }

protected:
    MVCComponentCollection m_pListenerList;
};

// Fires only events of direction 1.
class ModelImpl : public EventManager {
public:
    void FireEvent(int id, IMVCComponent* sender, MVCArgs& args);
};

// Fires only events of direction 2.
class WidgetImpl : public EventManager {
public:
    void FireEvent(int id, IMVCComponent* sender, MVCArgs& args);
    void LoadWidget() {}
    void SetName(const std::string& name) { m_sName = name; }
    const std::string& GetName() const { return m_sName; }

private:
    std::string m_sName;
};

// A model whose listeners and handlers live in an owned ModelImpl.
class ModelBase : public IModel {
public:
    void AddListener(IMVCComponent* component) override { m_pModelImpl.AddListener(component); }
    void FireEvent(int id, IMVCComponent* sender, MVCArgs& args) override {
        m_pModelImpl.FireEvent(id, sender, args);
    }
    bool ProcessEvent(int id, IMVCComponent* sender, MVCArgs& args) override {
        return m_pModelImpl.ProcessEvent(id, sender, args);
    }
    void RegisterHandler(int id, EventProcessor handler) override {
        m_pModelImpl.RegisterHandler(id, std::move(handler));
    }
    void RemoveListener(IMVCComponent* component) override { m_pModelImpl.RemoveListener(component); }

protected:
    // Raises an event of the model side with a fresh argument object.
    void Raise(int id, int dataType, std::any data);
    ModelImpl m_pModelImpl;
};

struct ChildController {
    std::string m_name;
    IController* m_controller = nullptr;
};

// The base of every controller: its models and widgets as two listener lists, its named
// children in the order added, and its parent.
class AbstractController : public HandlerManager, public IController {
public:
    void AddListener(IMVCComponent* component) override;
    void RemoveListener(IMVCComponent* component) override;
    void FireEvent(int id, IMVCComponent* sender, MVCArgs& args) override;
    bool ProcessEvent(int id, IMVCComponent* sender, MVCArgs& args) override;
    void RegisterHandler(int id, EventProcessor handler) override {
        HandlerManager::RegisterHandler(id, std::move(handler));
    }
    void Destroy() override;
    void AddChild(const std::string& name, IController* controller) override;
    void DelegateToChild(const std::string& name, int id, IMVCComponent* sender, MVCArgs& args) override;
    bool DelegateToParent(int id, IMVCComponent* sender, MVCArgs& args) override;
    void RemoveChild(const std::string& name) override;
    void SetParent(IController* controller) override { m_pParentController = controller; }
    void Forward(int id, IMVCComponent* sender, MVCArgs& args) override;

    IController* GetParent() const { return m_pParentController; }
    const std::vector<ChildController>& GetChildren() const { return m_childList; }
    // The first child of the name, or null.
    IController* FindChild(const std::string& name) const;

protected:
    // A handler that relays the event to the other side unchanged.
    void RegisterForward(int id);

    ModelImpl m_pModelImpl;
    WidgetImpl m_pWidgetImpl;
    std::vector<ChildController> m_childList;
    IController* m_pParentController = nullptr;
};

// One triad, wired at construction; any member may be null.
class MVC {
public:
    MVC(IModel* model, IWidget* widget, AbstractController* controller);
    void AddChild(const std::string& name, const MVC& child);
    // The controller listens to one more widget; that widget is not wired back.
    void AddWidget(IWidget* widget);
    AbstractController* GetController() const { return m_pController; }
    IModel* GetModel() const { return m_pModel; }
    IWidget* GetWidget() const { return m_pWidget; }
    void SetController(AbstractController* controller) { m_pController = controller; }
    void SetModel(IModel* model) { m_pModel = model; }
    void SetWidget(IWidget* widget) { m_pWidget = widget; }

private:
    AbstractController* m_pController = nullptr;
    IModel* m_pModel = nullptr;
    IWidget* m_pWidget = nullptr;
};

} // namespace TSLY::Wizard
