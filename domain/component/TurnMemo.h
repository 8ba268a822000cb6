#pragma once
// What turning a component changes in it and below it (places, sizes, spans, connector
// offsets, space lengths), kept so that a placement that turned a component and was then
// refused can leave it exactly as it was.
#include <vector>

namespace TSLY::Domain::Component {

class CConnector;
class CSpace;
class IComponent;

class TurnMemo {
public:
    explicit TurnMemo(IComponent* component);
    void Restore() const;

private:
    struct ConnectorState {
        CConnector* connector;
        double x, y;
        int height, width, depth;
        int orientation;
    };
    struct SpaceState {
        CSpace* space;
        float offset, length;
        int orientation;
    };
    struct ComponentState {
        IComponent* component;
        double x, y, height, width;
        int spanX, spanY;
        int orientation;
        int spaceOrientation;
        std::vector<ConnectorState> connectors;
        std::vector<SpaceState> spaces;
    };
    void Save(IComponent* component);

    std::vector<ComponentState> m_states;
};

} // namespace TSLY::Domain::Component
