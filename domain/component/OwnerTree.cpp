#include "domain/component/OwnerTree.h"

#include "domain/component/CComponentPool.h"
#include "domain/component/CVirtualComponentList.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace TSLY::Domain::Component {

namespace {

using Link = std::pair<IComponent*, IComponent*>; // owner, part

struct LinkHash {
    std::size_t operator()(const Link& link) const {
        return std::hash<const void*>()(link.first) * 31U ^ std::hash<const void*>()(link.second);
    }
};

class Repair {
public:
    // The components and the parts they list, each once.
    explicit Repair(const ComponentList& components) {
        std::unordered_set<const IComponent*> taken;
        for (IComponent* component : components)
            if (component && taken.insert(component).second)
                m_components.push_back(component);
        for (std::size_t i = 0; i < m_components.size(); ++i)
            for (IComponent* part : m_components[i]->GetAssociatedComponents(true))
                if (taken.insert(part).second)
                    m_components.push_back(part);
    }

    ComponentList Run() {
        CleanLists();
        while (CutCircles()) {
        }
        CleanOwnerLinks();
        return m_blamed;
    }

private:
    void Blame(IComponent* part) {
        if (m_blamedSet.insert(part).second)
            m_blamed.push_back(part);
    }

    // Takes every entry of the part out of the owner's list.
    void Cut(IComponent* owner, IComponent* part) {
        CVirtualComponentList* list = owner->GetVirtualList();
        const std::vector<int> ids = list->GetIds();
        for (std::size_t i = ids.size(); i-- > 0;)
            if (CComponentPool::GetInstance()->GetComponent(ids[i]) == part)
                list->RemoveAt(list->GetHeadPosition() + static_cast<std::ptrdiff_t>(i));
        m_cuts.insert({owner, part});
        Blame(part);
    }

    // Whether the owner stands inside the part. A kit may stand inside one of its own members (the
    // box its other members go into), and is not an owner that is a part of its part.
    static bool HeldBy(const IComponent* owner, const IComponent* part) {
        return !owner->IsKind("KIT", false) && owner->IsInside(part);
    }

    // The plain cases, in one pass: a part listed by itself, twice, by an owner that stands inside
    // it, or by an owner other than the one that keeps it.
    void CleanLists() {
        CComponentPool* pool = CComponentPool::GetInstance();
        std::unordered_map<const IComponent*, IComponent*> keeper;
        for (IComponent* owner : m_components)
            for (int id : owner->GetVirtualList()->GetIds()) {
                IComponent* part = pool->GetComponent(id);
                if (!part || part == owner)
                    continue;
                auto [entry, added] = keeper.try_emplace(part, owner);
                if (!added && part->GetLinkedComponent() == owner)
                    entry->second = owner;
            }
        for (IComponent* owner : m_components) {
            CVirtualComponentList* list = owner->GetVirtualList();
            const std::vector<int> ids = list->GetIds();
            std::unordered_set<const IComponent*> seen;
            std::vector<std::size_t> dropped;
            for (std::size_t i = 0; i < ids.size(); ++i) {
                IComponent* part = pool->GetComponent(ids[i]);
                if (!part)
                    continue;
                const auto kept = keeper.find(part);
                if (part == owner || !seen.insert(part).second ||
                    (kept != keeper.end() && kept->second != owner) || HeldBy(owner, part)) {
                    dropped.push_back(i);
                    m_cuts.insert({owner, part});
                    Blame(part);
                }
            }
            for (auto i = dropped.rbegin(); i != dropped.rend(); ++i)
                list->RemoveAt(list->GetHeadPosition() + static_cast<std::ptrdiff_t>(*i));
        }
    }

    struct Edge {
        IComponent* to;
        bool associated;
    };
    struct Frame {
        IComponent* node;
        std::vector<Edge> edges;
        std::size_t next = 0;
    };

    static Frame Enter(IComponent* node) {
        Frame frame{node, {}, 0};
        // A kit inside one of its members closes no circle of ownership.
        for (IComponent* child : node->GetChildList())
            if (child && !child->IsKind("KIT", false))
                frame.edges.push_back({child, false});
        for (IComponent* attached : node->GetAttachedList())
            if (attached && !attached->IsKind("KIT", false))
                frame.edges.push_back({attached, false});
        for (IComponent* part : node->GetAssociatedComponents(true))
            frame.edges.push_back({part, true});
        return frame;
    }

    // Cuts circles through containers and owners. Taking out every owner link that closes a circle
    // in one depth-first walk leaves none; only a circle closed by a container (whose owner link
    // lies further back on the path) has the walk start again once that link is cut. True then.
    bool CutCircles() {
        enum : char { OPEN = 1, DONE = 2 };
        std::unordered_map<const IComponent*, char> state;
        std::vector<Frame> stack;
        for (IComponent* root : m_components) {
            if (state.contains(root))
                continue;
            state[root] = OPEN;
            stack.push_back(Enter(root));
            while (!stack.empty()) {
                if (stack.back().next == stack.back().edges.size()) {
                    state[stack.back().node] = DONE;
                    stack.pop_back();
                    continue;
                }
                IComponent* from = stack.back().node;
                const Edge edge = stack.back().edges[stack.back().next++];
                const auto found = state.find(edge.to);
                if (found == state.end()) {
                    state[edge.to] = OPEN;
                    stack.push_back(Enter(edge.to));
                } else if (found->second == OPEN && edge.associated) {
                    Cut(from, edge.to);
                } else if (found->second == OPEN) {
                    for (std::size_t k = stack.size() - 1; k-- > 0;) {
                        const Edge& step = stack[k].edges[stack[k].next - 1];
                        if (step.associated) {
                            Cut(stack[k].node, step.to);
                            return true;
                        }
                        if (stack[k].node == edge.to)
                            break;
                    }
                }
            }
        }
        return false;
    }

    static bool Lists(const IComponent* owner, const IComponent* part) {
        const ComponentList parts = owner->GetAssociatedComponents(true);
        return std::find(parts.begin(), parts.end(), part) != parts.end();
    }

    // Owner links: none to the component itself, to an owner inside it, to an owner that no longer
    // lists it, or round a circle of links.
    void CleanOwnerLinks() {
        for (IComponent* part : m_components) {
            IComponent* owner = part->GetLinkedComponent();
            if (owner && (owner == part || HeldBy(owner, part) ||
                          (m_cuts.contains({owner, part}) && !Lists(owner, part)))) {
                part->SetLinkedId(-1);
                Blame(part);
            }
        }
        enum : char { OPEN = 1, DONE = 2 };
        std::unordered_map<const IComponent*, char> state;
        for (IComponent* start : m_components) {
            std::vector<IComponent*> chain;
            for (IComponent* at = start; at && !state.contains(at); at = at->GetLinkedComponent()) {
                state[at] = OPEN;
                chain.push_back(at);
                IComponent* next = at->GetLinkedComponent();
                if (next && state.contains(next) && state[next] == OPEN) {
                    at->SetLinkedId(-1);
                    Blame(at);
                    break;
                }
            }
            for (IComponent* each : chain)
                state[each] = DONE;
        }
    }

    ComponentList m_components;
    std::unordered_set<Link, LinkHash> m_cuts;
    ComponentList m_blamed;
    std::unordered_set<const IComponent*> m_blamedSet;
};

} // namespace

ComponentList RepairOwnerTree(const ComponentList& components) {
    return Repair(components).Run();
}

} // namespace TSLY::Domain::Component
