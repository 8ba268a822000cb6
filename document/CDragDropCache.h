#pragma once
// The drag in progress: the last drag-over question and its answer, so that the rule-driven
// test runs once per (dragged component, target) pair, and what the drag source and the drop
// target tell each other to finish a move.
#include "domain/configurator/CLocator.h"

#include <string>
#include <utility>

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Services::Persistent {

class CDragDropCache {
public:
    using IComponent = TSLY::Domain::Component::IComponent;
    using PlacementLanding = TSLY::Domain::Configurator::PlacementLanding;

    // What the last drop did with its component, for the drag's source.
    enum DropResult : int {
        DROP_NOTHING = 0,
        DROP_FILED = 1,  // a cart group filed it
        DROP_PLACED = 2, // a configuration placed it
    };

    static CDragDropCache* GetInstance();
    static void DestroyInstance();
    virtual ~CDragDropCache() = default;

    // True when the component (by run-time id and catalogue key), the target and the position
    // (the drop space, where the answer depends on it) are those of the last test; otherwise they
    // become the last ones and the answer is cleared.
    bool IsSameDrag(const IComponent* component, const void* target, const void* position = nullptr);
    // Forgets the last question, so that the next test runs the rules again.
    void Forget();

    void SetCanDrop(bool canDrop) { m_bCanDrop = canDrop; }
    bool GetCanDrop() const { return m_bCanDrop; }
    // Where the last allowed test put the component; no container when it does not say.
    void SetLanding(const PlacementLanding& landing) { m_landing = landing; }
    const PlacementLanding& GetLanding() const { return m_landing; }
    void SetSourceComponent(IComponent* component) { m_pSourceComponent = component; }
    IComponent* GetSourceComponent() const { return m_pSourceComponent; }
    // The component the last drop placed or filed, for the drag's source.
    void SetDroppedComponent(IComponent* component) { m_pDroppedComponent = component; }
    IComponent* GetDroppedComponent() const { return m_pDroppedComponent; }
    void SetDropResult(int result) { m_nDropResult = result; }
    int GetDropResult() const { return m_nDropResult; }
    void SetCatalogDrag(bool catalogDrag) { m_bCatalogDrag = catalogDrag; }
    bool IsCatalogDrag() const { return m_bCatalogDrag; }
    // The payload of the drag this process runs, from its start to its end; empty between drags.
    // Every payload carries the process token, so only this tells this process's drag from a
    // payload another program made from one it read.
    void SetOwnDrag(std::string payload) { m_strOwnDrag = std::move(payload); }
    bool IsOwnDrag(const std::string& payload) const {
        return !m_strOwnDrag.empty() && payload == m_strOwnDrag;
    }

private:
    CDragDropCache() = default;
    static CDragDropCache* m_pInstance;

    int m_nLastId = -1;
    std::string m_strLastGid;
    std::string m_strOwnDrag;
    IComponent* m_pSourceComponent = nullptr;
    IComponent* m_pDroppedComponent = nullptr;
    const void* m_pLastTarget = nullptr;
    const void* m_pLastPosition = nullptr;
    PlacementLanding m_landing;
    int m_nDropResult = DROP_NOTHING;
    bool m_bCatalogDrag = false;
    bool m_bCanDrop = false;
    bool m_bSameDrag = false;
};

} // namespace TSLY::Services::Persistent
