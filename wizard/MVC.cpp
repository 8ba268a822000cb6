/*
 * Carries the wizard's events between models, controllers and widgets by plain nested calls, so
 * FireEvent returns only when the listeners it reached are done. A controller's Forward flips the
 * direction held in the MVCArgs, and that direction picks which of its two listener lists is
 * served. The same argument object makes the whole trip and remembers who has handled it. MVC sets
 * up the links both ways; listeners and children are held as plain pointers and must outlive their
 * registration.
 */
#include "wizard/MVC.h"

#include <algorithm>

namespace TSLY::Wizard {

bool MVCArgs::GetConsumed(const IMVCComponent* component) const {
    return std::find(m_pConsumedList.begin(), m_pConsumedList.end(), component) != m_pConsumedList.end();
}

void HandlerManager::RegisterHandler(int id, EventProcessor handler) {
    m_HandlersList[id].push_back(std::move(handler));
}

bool HandlerManager::ProcessEvent(int id, IMVCComponent* sender, MVCArgs& args) {
    const auto found = m_HandlersList.find(id);
    if (found == m_HandlersList.end())
        return false;
    // A handler may register further handlers of the same id: walk a copy.
    const std::vector<EventProcessor> handlers = found->second;
    // Handlers run in the order they were registered; one added by a running handler first takes
    // part in the next event.
    for (const EventProcessor& handler : handlers)
        handler(sender, args);
    return true;
}

// Takes out the first entry only, so a component added twice still listens once afterwards.
void EventManager::RemoveListener(IMVCComponent* component) {
    const auto found = std::find(m_pListenerList.begin(), m_pListenerList.end(), component);
    if (found != m_pListenerList.end())
        m_pListenerList.erase(found);
}

void EventManager::FireEvent(int id, IMVCComponent* sender, MVCArgs& args) {
    // A handler may add or remove listeners while the event travels: walk a copy.
    const MVCComponentCollection listeners = m_pListenerList;
    // The consumed mark is set after ProcessEvent returns, so it does not yet cover events fired
    // with the same arguments from inside the handler. A listener entered twice gets the event
    // once if it handles it. One removed midway is still in the copy and must stay alive until the
    // loop ends.
    for (IMVCComponent* listener : listeners) {
        if (args.GetConsumed(listener))
            continue;
        if (listener->ProcessEvent(id, sender, args))
            args.SetConsumed(listener);
    }
}

void ModelImpl::FireEvent(int id, IMVCComponent* sender, MVCArgs& args) {
    if (args.GetEventType() == 1)
        EventManager::FireEvent(id, sender, args);
}

void WidgetImpl::FireEvent(int id, IMVCComponent* sender, MVCArgs& args) {
    if (args.GetEventType() == 2)
        EventManager::FireEvent(id, sender, args);
}

void ModelBase::Raise(int id, int dataType, std::any data) {
    MVCArgs args(1, dataType, std::move(data));
    FireEvent(id, this, args);
}

// The cast decides the list: whatever is not an IModel, another controller included, is served
// with the widgets. Null is ignored, which lets MVC pass on absent members.
void AbstractController::AddListener(IMVCComponent* component) {
    if (!component)
        return;
    if (dynamic_cast<IModel*>(component))
        m_pModelImpl.AddListener(component);
    else
        m_pWidgetImpl.AddListener(component);
}

void AbstractController::RemoveListener(IMVCComponent* component) {
    if (!component)
        return;
    if (dynamic_cast<IModel*>(component))
        m_pModelImpl.RemoveListener(component);
    else
        m_pWidgetImpl.RemoveListener(component);
}

// Any direction but 1 goes to the widget list, whose own test lets only 2 through, so arguments
// left at the default 0 reach nobody.
void AbstractController::FireEvent(int id, IMVCComponent* sender, MVCArgs& args) {
    if (args.GetEventType() == 1)
        m_pModelImpl.FireEvent(id, sender, args);
    else
        m_pWidgetImpl.FireEvent(id, sender, args);
}

bool AbstractController::ProcessEvent(int id, IMVCComponent* sender, MVCArgs& args) {
    // The call must be qualified, since the plain name would enter this override again without
    // end. One handler for the id is enough to stop the climb to the parent.
    if (HandlerManager::ProcessEvent(id, sender, args))
        return true;
    return DelegateToParent(id, sender, args);
}

// Works depth first and drops each entry after its child is done; the controllers themselves are
// not deleted.
void AbstractController::Destroy() {
    while (!m_childList.empty()) {
        IController* child = m_childList.front().m_controller;
        if (child)
            child->Destroy();
        m_childList.erase(m_childList.begin());
    }
}

void AbstractController::AddChild(const std::string& name, IController* controller) {
    m_childList.push_back({name, controller});
    if (controller)
        controller->SetParent(this);
}

// Serves each child of that name and ignores the results. A child built on this class that has no
// handler for the id sends the event back up here, so a handler that delegates its own id needs
// the child to handle it.
void AbstractController::DelegateToChild(const std::string& name, int id, IMVCComponent* sender,
                                         MVCArgs& args) {
    const std::vector<ChildController> children = m_childList;
    for (const ChildController& child : children)
        if (child.m_name == name && child.m_controller)
            child.m_controller->ProcessEvent(id, sender, args);
}

bool AbstractController::DelegateToParent(int id, IMVCComponent* sender, MVCArgs& args) {
    return m_pParentController ? m_pParentController->ProcessEvent(id, sender, args) : false;
}

void AbstractController::RemoveChild(const std::string& name) {
    std::erase_if(m_childList, [&](const ChildController& child) { return child.m_name == name; });
}

IController* AbstractController::FindChild(const std::string& name) const {
    for (const ChildController& child : m_childList)
        if (child.m_name == name)
            return child.m_controller;
    return nullptr;
}

// A widget's event arrives with 2, is set to 1 to reach the models, and gets its 2 back. Without
// the last step the next handler given the same object would relay it to the wrong side.
void AbstractController::Forward(int id, IMVCComponent* sender, MVCArgs& args) {
    if (args.GetEventType() == 1) {
        args.SetEventType(2);
        FireEvent(id, sender, args);
        args.SetEventType(1);
    } else {
        args.SetEventType(1);
        FireEvent(id, sender, args);
        args.SetEventType(2);
    }
}

void AbstractController::RegisterForward(int id) {
    // The handler captures this, so a copied controller would still forward through the original.
    RegisterHandler(id, [this, id](IMVCComponent* sender, MVCArgs& args) { Forward(id, sender, args); });
}

MVC::MVC(IModel* model, IWidget* widget, AbstractController* controller)
    : m_pController(controller), m_pModel(model), m_pWidget(widget) {
    if (model && controller)
        model->AddListener(controller);
    if (widget && controller)
        widget->AddListener(controller);
    if (controller) {
        controller->AddListener(model);
        controller->AddListener(widget);
    }
}

void MVC::AddChild(const std::string& name, const MVC& child) {
    // A child without a controller is stored as a null entry, which DelegateToChild and Destroy
    // skip.
    if (m_pController)
        m_pController->AddChild(name, child.GetController());
}

void MVC::AddWidget(IWidget* widget) {
    if (m_pController)
        m_pController->AddListener(widget);
}

} // namespace TSLY::Wizard
