#pragma once
// Carries components between the model and the clipboard, drags and drops.
// TODO: the clipboard payloads, paste, drag and drop come with the clipboard; this holds the
// deep copy that the component factory asks for.
namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Services::Persistent {

class CClipboardManager {
public:
    static CClipboardManager* GetInstance();
    static void Destroy();

    // A new component tree with new run-time ids: the component written as a copy payload and
    // read back; none when it cannot be read back.
    Domain::Component::IComponent* Duplicate(Domain::Component::IComponent* component);

private:
    CClipboardManager() = default;
    static CClipboardManager* m_pInstance;
};

} // namespace TSLY::Services::Persistent
