#pragma once
// The work one run of a rule function may do: every restart of any file and every file started
// with RunRules while it lasts takes one unit of one allowance. The rule functions that
// built-ins run through the locator or the cabler belong to the same run (their restarts count,
// and they stop when it is spent) but cost nothing to start, so that a large auto-connect,
// which runs one per connection, is not cut short. Restarts alone do not bound the work: each
// component a run adds lengthens every later pass over its memory, so the components a run
// adds and the steps it takes are bounded as well. Sound rules end long before any limit; a
// rule that restarts forever, runs itself again and again or adds without end is stopped at
// the first limit it reaches, and the components the run made are deleted again as it ends
// not done.
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}
namespace TSLY::Domain::Configurator {
class CConfiguration;
}

namespace TSLY::Domain::Rules {

class CRuleRunBudget {
public:
    // Restarts and further runs, together, that one outermost run may make.
    static constexpr int ALLOWANCE = 10000;
    // Components the built-ins of one outermost run may add, whether they stay or not.
    static constexpr int MAX_MADE = 2000;
    // Steps one outermost run may take: each token its files read and each component a
    // condition read once is tested on.
    static constexpr long long MAX_STEPS = 50'000'000;

    // The limit that stopped a run.
    enum class Limit { None, Restarts, Added, Steps };

    // The work of one outermost run.
    struct Work {
        int used = 0;
        int made = 0;
        long long steps = 0;
    };

    // Opens the budget for the outermost run; a run that starts while one is open joins it.
    class Scope {
    public:
        // The configuration the outermost run works on, whose registry and selection forget
        // what is deleted.
        explicit Scope(Configurator::CConfiguration* configuration);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        bool IsOutermost() const { return m_pOwn != nullptr; }
        // For the outermost run that ends with the budget spent: deletes every component the
        // run made that still lives (forget takes each out of the caller's memories first),
        // logs it and tells the user once, naming the file.
        void EndNotDone(const std::string& file, const std::function<void(Component::IComponent*)>& forget);

    private:
        CRuleRunBudget* m_pOwn = nullptr;
    };

    // The budget of the run in progress, none between runs.
    static CRuleRunBudget* Active() { return m_pActive; }
    // True while a run is in progress whose budget is spent: every rule text stops reading.
    static bool Spent() { return m_pActive && m_pActive->m_bSpent; }
    // Takes one unit for a restart or a further run of the file; false once none is left (the
    // first refusal is logged).
    static bool Spend(const std::string& file);
    // One step of the run in progress; false once the run is stopped (the first step past the
    // limit is logged).
    static bool Step() {
        CRuleRunBudget* budget = m_pActive;
        if (!budget)
            return true;
        if (++budget->m_work.steps > MAX_STEPS && !budget->m_bSpent)
            budget->Stop(Limit::Steps);
        return !budget->m_bSpent;
    }
    // A component made by a built-in of the run (past the limit the run is stopped), and one
    // that the run deleted itself.
    static void Made(Component::IComponent* component);
    static void Forget(const Component::IComponent* component);
    // True the first time the run asks with the key (always between runs): a refusal that a
    // restarting file meets again and again is shown once.
    static bool FirstTime(const std::string& key);

    int GetUsed() const { return m_work.used; }
    // The most work any outermost run took since the last reset, each count on its own: the
    // margin of sound rules below the limits.
    static Work Largest() { return m_largest; }
    static void ResetLargest() { m_largest = {}; }

private:
    explicit CRuleRunBudget(Configurator::CConfiguration* configuration) : m_pConfiguration(configuration) {}
    // Stops the run, logging what it did past which limit.
    void Stop(Limit limit);
    // Deletes every component the run made that still lives, outermost first; the number of made
    // components that went, those that went inside another one too.
    int DeleteMade(const std::function<void(Component::IComponent*)>& forget);

    static CRuleRunBudget* m_pActive;
    static Work m_largest;

    Configurator::CConfiguration* m_pConfiguration = nullptr;
    Work m_work;
    bool m_bSpent = false;
    Limit m_stoppedBy = Limit::None;
    // Each made component with the run-time id it had, so that one deleted by a road that did
    // not tell is known to be gone.
    std::vector<std::pair<Component::IComponent*, int>> m_made;
    std::unordered_set<std::string> m_told;
};

} // namespace TSLY::Domain::Rules
