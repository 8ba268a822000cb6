// Copies of placed components: in-memory clones and the clipboard's deep copy.
#include "database/CTComponent.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConnector.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CSpace.h"
#include "domain/component/CVirtualComponentList.h"
#include "domain/component/IComponent.h"
#include "domain/component/IMode.h"
#include "pricing/CPriceList.h"

#include <map>
#include <utility>
#include <vector>

namespace TSLY::Domain::Component {

namespace {
// The hook outlives every factory instance; the clipboard installs it while there is one.
CComponentFactory::DuplicateHook& DuplicateHookSlot() {
    // Constructed on the first call, so a hook can be installed at any point of start-up, whatever
    // the order of static initialisation.
    static CComponentFactory::DuplicateHook hook;
    return hook;
}
} // namespace

// The copies made by one CopyComponent: source run-time id to copy id, and the pairs made.
struct CComponentFactory::CopyMap {
    // Lets CopyComponent turn an id held by a source into the id of its copy, and shows which
    // components have been copied already.
    std::map<int, int> ids;
    // Doubles as the work list of CopyComponent: it grows while it is walked, and a refused copy
    // has to leave it because that copy is deleted.
    std::vector<std::pair<IComponent*, IComponent*>> made;
};

IComponent* CComponentFactory::DuplicateComponent(IComponent* component, int mode) {
    if (!component)
        return nullptr;
    if (mode == 0)
        return CloneComponent(component, nullptr);
    // An empty hook tests false, so withdrawing it brings back the in-memory copy.
    if (mode == 1)
        return DuplicateHookSlot() ? DuplicateHookSlot()(component) : GetInstance()->CopyComponent(component);
    return nullptr;
}

void CComponentFactory::SetDuplicateHook(DuplicateHook hook) {
    DuplicateHookSlot() = std::move(hook);
}

IComponent* CComponentFactory::CloneComponent(IComponent* source, IComponent* parent) {
    return Copy(source, parent, nullptr);
}

// Works in two passes. Copy first makes the tree and records each pair in the map; the loop then
// rebuilds the associated id lists and links, which can point across the tree and so need the ids
// of the finished copies. For example, source 10 has child 11 and associated ids 11 and 20. The
// first pass records 10 and 11; the loop maps 11 to its copy, finds 20 unknown, copies it and
// appends it, and a later turn handles the associated parts of 20.
IComponent* CComponentFactory::CopyComponent(IComponent* source) {
    CopyMap copies;
    IComponent* copy = Copy(source, nullptr, &copies);
    if (!copy)
        return nullptr;
    // The associated parts: those inside the copied tree are its copies; the others are copied
    // as they are met, and their own associated parts in turn.
    CComponentPool* pool = CComponentPool::GetInstance();
    // Goes by index and reads the size each time because Copy appends to the vector inside the
    // loop, which would invalidate iterators.
    for (std::size_t i = 0; i < copies.made.size(); ++i) {
        // The pair is taken by value, as a reference into the vector would dangle once an append
        // reallocates it.
        const auto [from, to] = copies.made[i];
        // A copy of the ids: copying a member may add to the lists.
        const std::vector<int> ids = from->GetVirtualList()->GetIds();
        for (int id : ids) {
            // An id already in the map is only linked, not copied again. This keeps a part shared
            // by two owners shared between their copies, and ends the walk when parts refer to
            // each other in a circle.
            auto known = copies.ids.find(id);
            if (known != copies.ids.end()) {
                to->AddVirtualComponentId(known->second);
                continue;
            }
            if (IComponent* member = pool->GetComponent(id))
                if (IComponent* memberCopy = Copy(member, nullptr, &copies))
                    to->AddVirtualComponentId(memberCopy->GetRunTimeID());
        }
        // -1 stands for no link. A link to a component outside the map keeps the id that Copy took
        // over from the source.
        if (auto linked = copies.ids.find(from->GetLinkedId());
            from->GetLinkedId() != -1 && linked != copies.ids.end())
            to->SetLinkedId(linked->second);
    }
    return copy;
}

// Recursive. The order matters: the bare component is made and given the source's state, then
// placed in the parent, and only then filled with attached components and children. A refused copy
// is therefore deleted before it has descendants recorded in the map. Returns none when the
// template yields no component or the parent refuses the copy.
IComponent* CComponentFactory::Copy(IComponent* source, IComponent* parent, CopyMap* copies) {
    if (!source)
        return nullptr;
    // Made without catalogue prices; ClonePrices brings over the source's own further down.
    IComponent* copy = CreateFromTemplate(source->GetTemplate(), 0);
    if (!copy)
        return nullptr;
    // Both lists are copied before the placement, so that a parent which is the source itself
    // cannot add the new copy to the list being walked.
    const ComponentList children = source->GetChildList();
    const ComponentList attached = source->GetAttachedList();

    // With a map the associated id list is left alone here, since the ids to enter are known only
    // after the tree is copied; CopyComponent fills it.
    if (copies) {
        copies->ids[source->GetRunTimeID()] = copy->GetRunTimeID();
        copies->made.emplace_back(source, copy);
    } else {
        copy->SetRunTimeID(source->GetRunTimeID(), false);
        copy->GetVirtualList()->Assign(*source->GetVirtualList());
    }
    const ObjectRect rect = source->GetRect();
    copy->SetRect(rect.left, rect.top, rect.right, rect.bottom);
    copy->SetExternalStatus(source->GetExternalStatus());
    copy->SetInternalStatus(source->GetInternalStatus());
    copy->SetBayCount(source->GetBayCount());
    copy->SetAddedBy(source->GetAddedBy());
    copy->SetHideView(source->GetHideView());
    copy->SetOrientation(source->GetOrientation());
    copy->SetAssociated(source->IsAssociated());
    copy->SetKitMember(source->IsKitMember());
    copy->SetLinkedId(source->GetLinkedId());
    if (source->HasCustomName())
        copy->SetCustomName(source->GetCustomName());
    CloneConnectors(copy, source);
    CloneModes(copy, source);
    CloneReservedSpaces(copy, source);
    ClonePrices(copy, source);

    if (parent) {
        // PlaceLikeSource sets copy to none on refusal, so the old address is kept to find the
        // pair in the map. It is only compared from then on, as the object is gone.
        IComponent* made = copy;
        const int result = PlaceLikeSource(source, copy, parent);
        if (!IsPlaced(result)) {
            if (copies) {
                copies->ids.erase(source->GetRunTimeID());
                std::erase(copies->made, std::pair{source, made});
            }
            return copy;
        }
    }
    // Attached components have no place in a parent's spaces, so they are copied without one and
    // attached afterwards.
    for (IComponent* component : attached)
        if (IComponent* clone = Copy(component, nullptr, copies))
            copy->AttachChild(clone);
    // The result is not needed: PlaceLikeSource has already added the child. A child that is
    // refused is left out together with its subtree, and the others go on.
    for (IComponent* child : children)
        Copy(child, copy, copies);
    return copy;
}

void CComponentFactory::CloneConnectors(IComponent* copy, IComponent* source) {
    const CBasicDevice* device = source ? source->GetDevice() : nullptr;
    if (!copy || !device)
        return;
    for (const CBasicDevice::ConnectorList* connectors :
         {&device->GetConnectorList(), &device->GetAddedConnectors()})
        for (CConnector* connector : *connectors)
            CloneConnectorState(connector, copy);
}

// Looks for a connector with the same global id on the copy, in the device's own list and then
// among the added ones, and passes on the connected state. When there is none, the connector was
// added to the source later, so one is built from the same catalogue row and added.
void CComponentFactory::CloneConnectorState(CConnector* source, IComponent* copy) {
    CBasicDevice* device = copy ? copy->GetDevice() : nullptr;
    if (!source || !device)
        return;
    const bool connected = source->IsConnected();
    const std::string gid = source->GetGlobalId();
    for (const CBasicDevice::ConnectorList* connectors :
         {&device->GetConnectorList(), &device->GetAddedConnectors()})
        for (CConnector* connector : *connectors)
            if (connector->GetGlobalId() == gid) {
                connector->SetConnected(connected);
                return;
            }
    // Without a catalogue row there is nothing to set a new connector up from, so it is left out.
    if (!source->GetTemplate())
        return;
    auto connector = std::make_unique<CConnector>();
    InitConnector(connector.get(), source->GetTemplate(), copy);
    connector->SetConnected(connected);
    device->AddAddedConnector(std::move(connector));
}

void CComponentFactory::CloneModes(IComponent* copy, IComponent* source) {
    if (!copy || !source)
        return;
    std::vector<Mode::IMode*> modes;
    source->GetModes(modes);
    // Modes are rebuilt from their texts, so the copy gets mode objects of its own.
    for (const Mode::IMode* mode : modes)
        copy->AddModeFromText(mode->GetName(), mode->GetTypeName(), mode->GetValueText());
}

void CComponentFactory::CloneReservedSpaces(IComponent* copy, IComponent* source) {
    CEmptySpace* from = source ? source->GetEmptySpace() : nullptr;
    CEmptySpace* to = copy ? copy->GetEmptySpace() : nullptr;
    if (!from || !to)
        return;
    const SpaceList reserved = from->GetReservedSpaces();
    // Spaces are matched by name because the reservation must refer to the copy's own space
    // objects, not the source's. A name the copy lacks is passed over.
    for (const CSpace* space : reserved)
        if (CSpace* same = to->FindSpaceByName(space->GetName()))
            to->AddReservedSpace(same);
}

void CComponentFactory::ClonePrices(IComponent* copy, IComponent* source) {
    const Shopping::CPriceList* prices = source ? source->GetPriceObject() : nullptr;
    if (!copy || !prices)
        return;
    // A copy made without prices may have no list yet. Without a price list on the source, the
    // copy is left as it was.
    if (!copy->GetPriceObject())
        copy->SetPriceObject(std::make_unique<Shopping::CPriceList>());
    for (const auto& entry : prices->GetEntries())
        copy->GetPriceObject()->SetPrice(entry->GetType(), entry->GetValue());
}

// With a missing argument the result is a refusal, but the copy is neither deleted nor reset; that
// happens only after both attempts have failed.
int CComponentFactory::PlaceLikeSource(IComponent* source, IComponent*& copy, IComponent* parent) {
    if (!source || !copy || !parent)
        return PLACE_REFUSED;
    SpaceList occupied;
    source->GetOccupiedSpaces(occupied);
    KindList names;
    for (const CSpace* space : occupied)
        names.push_back(space->GetName());
    int result = parent->AddChild(copy, &names);
    if (!IsPlaced(result)) {
        // The second attempt uses the same space names with orientation 2, which the copy keeps
        // when it then fits.
        copy->SetOrientation(2);
        result = parent->AddChild(copy, &names);
        if (!IsPlaced(result)) {
            DeleteRefusedClone(copy);
            copy = nullptr;
        }
    }
    return result;
}

void CComponentFactory::DeleteRefusedClone(IComponent* clone) {
    if (!clone)
        return;
    CComponentPool* pool = CComponentPool::GetInstance();
    ComponentList tree{clone};
    // The vector grows as children and attached components are appended, so the walk goes by index
    // and reaches every level before the delete.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        IComponent* component = tree[i];
        // Parts a clone shares with its source stay with the source.
        if (pool->CountComponents(component->GetRunTimeID(), true) > 1)
            component->GetVirtualList()->RemoveAll();
        tree.insert(tree.end(), component->GetChildList().begin(), component->GetChildList().end());
        tree.insert(tree.end(), component->GetAttachedList().begin(), component->GetAttachedList().end());
    }
    delete clone;
}

} // namespace TSLY::Domain::Component
