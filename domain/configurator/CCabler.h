#pragma once
// The cabling engine. Which cables, alone or extended by at most two more cables or adapters,
// can join which connectors is found by the catalogue's matching (database/CPlugMatcher) at
// load; at connect time the engine turns those matches into candidate connections between two
// placed components and lets the solution's rules ("Connect", "VirtualConnect", "AutoConnect",
// "VirtualAutoConnect", "ConnectionsPaste.rul") choose among them.
#include "database/CPlugMatcher.h"
#include "domain/configurator/CConnectionSnapshot.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class CVisualObject;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Domain::Rules {
class CRuleMemory;
}

namespace TSLY::Domain::Configurator {

class CConfiguration;

class CCabler {
public:
    using PlugList = std::vector<TSLY::Services::Database::CTPlugElement*>;
    using StringList = std::vector<std::string>;
    using SnapshotList = Connection::SnapshotList;
    // The index the catalogue's matching keeps of an output list.
    using MatchIndex = TSLY::Services::Database::CPlugMatcher::MatchIndex;

    static constexpr int NO_CANDIDATE = 0x10000004;

    static CCabler* GetInstance();
    static void Destroy();

    // The kind of connection between two connector types ("POWER_CONNECTION" ...).
    static std::string GetConnectionKindName(const std::string& type1, const std::string& type2);

    // Auto-connect of the configuration after the preferences are confirmed; the dialog's
    // result when they were not, else the rule's.
    int AutoConnect(CConfiguration* configuration);
    // Connects every component of the kind's scope with the chosen one (0 power, 1 FC,
    // 2 console, 3 network, 4 storage, 5 SMP then RIO); accepted candidates are appended.
    void ConnectByKind(CConfiguration* configuration, int kind, Component::IComponent* chosen,
                       SnapshotList& candidates);
    // The candidates between two components that the rule "Connect" accepts, appended after the
    // power and cable-length filters. Always 0.
    int Connect(CConfiguration* configuration, const StringList& arguments, Component::IComponent* first,
                const std::string& type1, Component::IComponent* second, const std::string& type2,
                SnapshotList& candidates, bool allowSameHost);
    // The same with the rule "VirtualConnect" and no filters.
    int VirtualConnect(CConfiguration* configuration, const StringList& arguments,
                       Component::IComponent* first, const std::string& type1, Component::IComponent* second,
                       const std::string& type2, SnapshotList& candidates, bool allowSame);
    // Joins the two with the best virtual candidate, in no configuration's list: 0, or
    // NO_CANDIDATE.
    int VirtualConnectNearest(const StringList& arguments, Component::IComponent* first,
                              const std::string& type1, Component::IComponent* second,
                              const std::string& type2, bool allowSame);
    // Runs "VirtualAutoConnect" for the component; the rule's result.
    int ConnectComponent(CConfiguration* configuration, const StringList& arguments,
                         Component::IComponent* component);
    // Runs "ConnectionsPaste.rul" for a pasted component (its tree among the memory's objects, "AUTO_ON"
    // when the configuration arranges automatically); true on 7.
    bool ConnectPastedComponents(Component::IComponent* pasted, CConfiguration* configuration,
                                 Component::CVisualObject* container);
    // Candidate connections between a connector type of one component and one of another.
    void FindConnectionMatches(Component::IComponent* first, const std::string& type1,
                               Component::IComponent* second, const std::string& type2, SnapshotList& out);
    // The component's descendants, then the component, into the memory.
    static void AddToRuleMemory(Rules::CRuleMemory& memory, Component::IComponent* component);

    // Appends to output every match that the record's plug element offers between the
    // record's end-1 and end-2 connectors, alone or extended by the given plug elements.
    void FindPlugMatches(const PlugList& plugElements,
                         const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& record,
                         TSLY::Domain::Connection::TMatchList& output);
    // The same, for an output list whose every match the index holds; adds the new ones to it.
    void FindPlugMatches(const PlugList& plugElements,
                         const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& record,
                         TSLY::Domain::Connection::TMatchList& output, MatchIndex& index);
    // Appends to output a copy of every match of the list that joins connector type A at
    // end 1 to type B at end 2, once per pair of connectors that accept them.
    bool AddConnectorTypeMatch(const std::string& typeA, const TSLY::Domain::Connection::TMatchList& matches,
                               const std::string& typeB, TSLY::Domain::Connection::TMatchList& output);
    void DeletePlugList(std::unique_ptr<TSLY::Domain::Connection::TMatchList>& list);

    virtual ~CCabler();

private:
    CCabler() = default;
    CCabler(const CCabler&) = delete;
    CCabler& operator=(const CCabler&) = delete;

    int RunCandidateRule(const char* rule, CConfiguration* configuration, const StringList& arguments,
                         Component::IComponent* from, Component::IComponent* to,
                         Component::CVisualObject* target, SnapshotList& found, SnapshotList& accepted);
    // The verdicts of one filtering pass by source and consumer: nothing changes within a pass,
    // and every candidate between the same two ends gets the same verdict.
    struct PowerVerdict {
        const Component::IComponent* source;
        const Component::IComponent* consumer;
        bool fails;
    };
    using PowerVerdicts = std::vector<PowerVerdict>;
    // Drops the candidates that fail the power test; verdicts known from the same state are used.
    void ApplyPowerFilter(CConfiguration* configuration, SnapshotList& candidates,
                          PowerVerdicts& verdicts) const;
    // True when the power filter drops the candidate: another voltage, or not enough current left.
    bool FailsPowerTest(CConfiguration* configuration, const Connection::CConnectionSnapshot& candidate,
                        PowerVerdicts& verdicts) const;

    static CCabler* m_pInstance;
};

} // namespace TSLY::Domain::Configurator
