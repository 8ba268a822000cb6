/*
 * Takes a snapshot of a component and everything below it, depth first, and writes it back on
 * request. Construction fills one flat list of states, with each component's connectors and its
 * height and width spaces; Restore goes through that list without walking the tree again. The
 * states hold plain pointers, so the components, connectors and spaces recorded must still exist
 * when Restore runs.
 */
#include "domain/component/TurnMemo.h"

#include "domain/component/CBasicDevice.h"
#include "domain/component/CConnector.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CSpace.h"
#include "domain/component/IComponent.h"

namespace TSLY::Domain::Component {

TurnMemo::TurnMemo(IComponent* component) {
    // With a null component the memo stays empty and Restore does nothing.
    if (component)
        Save(component);
}

void TurnMemo::Save(IComponent* component) {
    // The values are matched to the struct's fields by position, so a field added or moved there
    // must be added or moved here too.
    ComponentState state{component,
                         component->m_dX,
                         component->m_dY,
                         component->m_dHeight,
                         component->m_dWidth,
                         component->m_nSpanX,
                         component->m_nSpanY,
                         component->m_nOrientation,
                         0,
                         {},
                         {}};
    if (const CBasicDevice* device = component->GetDevice())
        for (const auto* list : {&device->GetConnectorList(), &device->GetAddedConnectors()})
            for (CConnector* connector : *list) {
                ConnectorState saved{
                    connector,          connector->m_dOffsetX, connector->m_dOffsetY,    connector->m_nPosH,
                    connector->m_nPosW, connector->m_nPosD,    connector->m_nOrientation};
                state.connectors.push_back(saved);
            }
    if (const CEmptySpace* spaces = component->GetEmptySpace()) {
        state.spaceOrientation = spaces->m_nOrientation;
        for (CSpace* height : spaces->m_spaces) {
            // Heights and widths only: the depth spaces below a width are not recorded, and
            // Restore leaves them alone.
            state.spaces.push_back(
                {height, height->GetOffset(), height->GetLength(), height->GetOrientation()});
            for (CSpace* width : height->GetSpaceList())
                state.spaces.push_back(
                    {width, width->GetOffset(), width->GetLength(), width->GetOrientation()});
        }
    }
    m_states.push_back(std::move(state));
    // The recursion keeps no record of where it has been; it ends because the children form a
    // tree.
    for (IComponent* child : component->GetChildList())
        Save(child);
}

// Does not use up the memo: it may run more than once, and each run writes the same values.
void TurnMemo::Restore() const {
    for (const ComponentState& state : m_states) {
        IComponent* component = state.component;
        component->m_dX = state.x;
        component->m_dY = state.y;
        component->m_dHeight = state.height;
        component->m_dWidth = state.width;
        component->m_nSpanX = state.spanX;
        component->m_nSpanY = state.spanY;
        component->m_nOrientation = state.orientation;
        for (const ConnectorState& saved : state.connectors) {
            CConnector* connector = saved.connector;
            connector->m_dOffsetX = saved.x;
            connector->m_dOffsetY = saved.y;
            connector->m_nPosH = saved.height;
            connector->m_nPosW = saved.width;
            connector->m_nPosD = saved.depth;
            connector->m_nOrientation = saved.orientation;
        }
        if (CEmptySpace* spaces = component->GetEmptySpace()) {
            spaces->m_nOrientation = state.spaceOrientation;
            for (const SpaceState& saved : state.spaces) {
                saved.space->SetOffset(saved.offset);
                saved.space->SetLength(saved.length);
                saved.space->SetOrientation(saved.orientation);
            }
        }
    }
}

} // namespace TSLY::Domain::Component
