/*
 * Bounds the work of one outermost rule run and cleans up after a run that was stopped. The first
 * Scope opened creates the budget and publishes it in the static m_pActive, through which the
 * static calls Spend, Made, Forget and FirstTime reach it without being handed it; with no budget
 * open they let the work pass and record nothing. Reaching a limit only marks the budget spent and
 * notes which limit it was. The deletion happens when EndNotDone is called, which has to be before
 * the Scope is destroyed, because the destructor discards the list of made components.
 */
#include "domain/rules/CRuleRunBudget.h"

#include "domain/component/CComponentPool.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "foundation/CBriselLog.h"
#include "foundation/CMessageList.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

namespace TSLY::Domain::Rules {

using Component::CComponentPool;
using Component::ComponentList;
using Component::CVisualObject;
using Component::IComponent;

CRuleRunBudget* CRuleRunBudget::m_pActive = nullptr;
CRuleRunBudget::Work CRuleRunBudget::m_largest;

namespace {

template <class List, class Item> bool Holds(const List& list, const Item* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The pool still holds the component under the id it had when it was made.
bool Lives(IComponent* component, int id) {
    if (!CComponentPool::HasInstance())
        return false;
    ComponentList same;
    // Only the address is compared and the component is never dereferenced, so a pointer to an
    // already deleted object may be tested here. Asking by id as well tells it apart from a newer
    // component at the same address.
    CComponentPool::GetInstance()->GetComponentsById(id, same);
    return Holds(same, component);
}

} // namespace

CRuleRunBudget::Scope::Scope(Configurator::CConfiguration* configuration) {
    // A nested scope keeps m_pOwn null, which turns its destructor and its EndNotDone into no-ops;
    // only the outermost scope ends the budget.
    if (m_pActive)
        return;
    m_pOwn = new CRuleRunBudget(configuration);
    m_pActive = m_pOwn;
}

CRuleRunBudget::Scope::~Scope() {
    if (!m_pOwn)
        return;
    const Work& work = m_pOwn->m_work;
    // Each maximum is taken separately, so the three figures may come from different runs.
    m_largest.used = std::max(m_largest.used, work.used);
    m_largest.made = std::max(m_largest.made, work.made);
    m_largest.steps = std::max(m_largest.steps, work.steps);
    m_pActive = nullptr;
    delete m_pOwn;
}

void CRuleRunBudget::Scope::EndNotDone(const std::string& file,
                                       const std::function<void(IComponent*)>& forget) {
    if (!m_pOwn || !m_pOwn->m_bSpent)
        return;
    // Deletion comes first because both the log line and the user's message report its count.
    const int deleted = m_pOwn->DeleteMade(forget);
    CBriselLog::GetInstance()->LogPrintf(
        LEVEL_WARNING,
        "CRuleRunBudget. The run of the rule file %s ended not done; %d components it made were deleted.",
        file.c_str(), deleted);
    // The box names the limit that stopped the run.
    std::vector<std::string> arguments{std::filesystem::path(file).filename().string()};
    const char* key = "ERR_MSG_RULE_RUN_STOPPED_RESTARTS";
    switch (m_pOwn->m_stoppedBy) {
    case Limit::Added:
        key = "ERR_MSG_RULE_RUN_STOPPED_ADDED";
        arguments.push_back(std::to_string(MAX_MADE));
        break;
    case Limit::Steps:
        key = "ERR_MSG_RULE_RUN_STOPPED_STEPS";
        arguments.push_back(std::to_string(MAX_STEPS));
        break;
    case Limit::Restarts:
    // The key keeps its initial value here. None is listed for completeness: the spent flag is set
    // only together with a limit.
    case Limit::None:
        arguments.push_back(std::to_string(ALLOWANCE));
        break;
    }
    arguments.push_back(std::to_string(deleted));
    CMessageList* messages = CMessageList::GetInstance();
    std::string text;
    messages->GetMessage(key, arguments, text);
    messages->DisplayErrorMessage(text);
}

bool CRuleRunBudget::Spend(const std::string& file) {
    CRuleRunBudget* budget = m_pActive;
    if (!budget)
        return true;
    if (budget->m_bSpent)
        return false;
    // With an allowance of 10000, the 10000th call still succeeds and the next one marks the
    // budget spent; later calls return above, so the refusal is logged once.
    if (budget->m_work.used < ALLOWANCE) {
        ++budget->m_work.used;
        return true;
    }
    budget->m_bSpent = true;
    budget->m_stoppedBy = Limit::Restarts;
    CBriselLog::GetInstance()->LogPrintf(LEVEL_WARNING,
                                         "CRuleInterpreter::Run. The rule file %s restarted or ran rule "
                                         "files too often (%d times in one run); "
                                         "the run is stopped.",
                                         file.c_str(), ALLOWANCE);
    return false;
}

// Called for Added and Steps only, and only while the budget is not yet spent, so the first limit
// reached is the one reported.
void CRuleRunBudget::Stop(Limit limit) {
    m_bSpent = true;
    m_stoppedBy = limit;
    const bool added = limit == Limit::Added;
    CBriselLog::GetInstance()->Log(
        LEVEL_WARNING,
        std::string("CRuleInterpreter::Run. The run ") +
            (added ? "added more components than one run may" : "took more steps than one run may") + " (" +
            std::to_string(added ? MAX_MADE : MAX_STEPS) + ") without finishing; the run is stopped.");
}

void CRuleRunBudget::Made(IComponent* component) {
    if (!m_pActive || !component)
        return;
    // Recorded before the limit is tested, so the 2001st component, which stops the run, is
    // deleted with the others.
    m_pActive->m_made.emplace_back(component, component->GetRunTimeID());
    if (++m_pActive->m_work.made > MAX_MADE && !m_pActive->m_bSpent)
        m_pActive->Stop(Limit::Added);
}

void CRuleRunBudget::Forget(const IComponent* component) {
    if (!m_pActive || !component)
        return;
    // The count in m_work.made stays as it is: a run that adds and deletes in a loop still reaches
    // the limit.
    std::erase_if(m_pActive->m_made, [component](const auto& made) { return made.first == component; });
}

bool CRuleRunBudget::FirstTime(const std::string& key) {
    if (!m_pActive)
        return true;
    return m_pActive->m_told.insert(key).second;
}

int CRuleRunBudget::DeleteMade(const std::function<void(IComponent*)>& forget) {
    std::vector<std::pair<IComponent*, int>> live;
    std::unordered_set<const CVisualObject*> going;
    // The same address can be listed twice under different ids; only an entry whose id still
    // matches is kept, and once.
    for (const auto& made : m_made)
        if (!going.contains(made.first) && Lives(made.first, made.second)) {
            live.push_back(made);
            going.insert(made.first);
        }
    m_made.clear();
    // A component held by another one that goes goes with it.
    const auto insideAnother = [&going](const IComponent* component) {
        // The walk goes up through containers the run did not make. If A holds B and B holds C,
        // and the run made A and C, only A becomes a root.
        for (const CVisualObject* up = component->GetContainer(); up; up = up->GetContainer())
            if (going.contains(up))
                return true;
        return false;
    };
    std::vector<std::pair<IComponent*, int>> roots;
    for (const auto& made : live)
        if (!insideAnother(made.first))
            roots.push_back(made);
    for (const auto& [component, id] : roots) {
        // A kit takes its members with it: each is looked up again before it goes.
        if (!Lives(component, id))
            continue;
        // The subtree is collected while it is still intact, since the configuration has to drop
        // the data of each descendant as well as the root's.
        ComponentList tree;
        component->CollectDescendants(tree, Component::ALL_EXT, Component::ALL_INT);
        tree.push_back(component);
        // The callback receives the root alone, still attached and alive, so it can reach the
        // descendants itself.
        if (forget)
            forget(component);
        if (m_pConfiguration) {
            for (IComponent* each : tree)
                m_pConfiguration->RemoveComponentData(each);
            if (Holds(tree, m_pConfiguration->GetSelected()))
                m_pConfiguration->SetSelected(nullptr);
        }
        if (Component::CGarbageCollector::HasInstance())
            Component::CGarbageCollector::GetInstance()->Forget(component);
        component->DetachFromContainer();
        delete component;
    }
    // Counted as the user sees them: every made component that is gone, the ones that went with
    // a container or a kit too.
    return static_cast<int>(std::count_if(live.begin(), live.end(),
                                          [](const auto& made) { return !Lives(made.first, made.second); }));
}

} // namespace TSLY::Domain::Rules
