/*
 * Finds the cables that could join two components and starts the rules that choose among them.
 * FindConnectionMatches pairs the connector groups of both ends and turns matching records into
 * candidates; RunCandidateRule hands those to a rule and moves the kept ones on; Connect then
 * drops what fails on power or cable length, while VirtualConnect skips both filters. Candidates
 * are owned by the list they sit in and change hands by move. AutoConnect, ConnectComponent and
 * ConnectPastedComponents fill a rule memory and leave the connecting to the rule.
 */
#include "domain/configurator/CCabler.h"
#include "domain/configurator/ComponentWalk.h"

#include "database/CDatabase.h"
#include "database/CPlugMatcher.h"
#include "database/CTConnector.h"
#include "database/CTPlugElement.h"
#include "domain/component/CConnector.h"
#include "domain/component/CConnectorGroup.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CAutoConnectPreferencesDlg.h"
#include "domain/configurator/CCableLengthCalculator.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CFinder.h"
#include "domain/rules/CRuleFunctionCall.h"
#include "domain/rules/CValidator.h"
#include "domain/rules/RuleCodes.h"
#include "foundation/CMessageList.h"
#include "platform/BusyWindow.h"

#include <algorithm>

namespace TSLY::Domain::Configurator {

using Component::CConnector;
using Component::CConnectorGroup;
using Component::IComponent;
using Connection::CConnectionSnapshot;
using TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO;
using TSLY::Domain::Connection::TMatchList;
using TSLY::Services::Database::CPlugMatcher;
using TSLY::Services::Database::CTConnector;
using TSLY::Services::Database::CTPlugElement;

CCabler* CCabler::m_pInstance = nullptr;

namespace {

constexpr int RULE_DONE = 7;
// Children of a box whose connections count as the box's: simple, embedded, integrated and
// inserted ones.
constexpr int BOX_CHILD_RELATIONS = 61;

bool Contains(const std::string& type, const char* word) {
    return type.find(word) != std::string::npos;
}

// Owns the connector groups a search collects.
struct GroupList {
    std::vector<CConnectorGroup*> groups;
    GroupList() = default;
    GroupList(const GroupList&) = delete;
    GroupList& operator=(const GroupList&) = delete;
    ~GroupList() {
        for (CConnectorGroup* group : groups)
            delete group;
    }
};

std::string MatchTypeOf(const CConnectorGroup* group) {
    const CConnector* connector = group ? group->GetFirst() : nullptr;
    return connector ? connector->GetMatchCount() : std::string();
}

// Candidates from the records for the current pair, put at the head of out.
void MakeCandidates(const TMatchList& records, const _TMATCH_CONNECTION_INFO& pair, const std::string& name,
                    CCabler::SnapshotList& out) {
    const std::string type1 = MatchTypeOf(pair.m_pFirstGroup);
    const std::string type2 = MatchTypeOf(pair.m_pSecondGroup);
    for (const auto& record : records) {
        if (!record || record->m_path.empty())
            continue;
        // The ends are filled into a local copy, because the same record serves other group pairs
        // too.
        _TMATCH_CONNECTION_INFO copy(*record);
        copy.m_pFirstComponent = pair.m_pFirstComponent;
        copy.m_pSecondComponent = pair.m_pSecondComponent;
        copy.m_pFirstGroup = pair.m_pFirstGroup;
        copy.m_pSecondGroup = pair.m_pSecondGroup;
        for (CTConnector* a : copy.m_firstConnectors) {
            if (!a || !a->HasConnectorType(type1))
                continue;
            for (CTConnector* b : copy.m_secondConnectors) {
                if (!b || !b->HasConnectorType(type2))
                    continue;
                // On a path of one step, front and back are the same element and it takes both
                // ends.
                copy.m_path.front().m_pConnectorFrom = a;
                copy.m_path.back().m_pConnectorTo = b;
                // Inserting at the head reverses the order: (a1, b1) then (a1, b2) leaves (a1, b2)
                // in front, and later records stand before earlier ones.
                out.insert(out.begin(), std::make_unique<CConnectionSnapshot>(copy, name));
            }
        }
    }
}

// Needs a candidate that is not null. One whose cable template is missing or is no plug element
// counts as not a main adapter.
bool IsMainAdapterCandidate(const std::unique_ptr<CConnectionSnapshot>& candidate) {
    const auto* plug = dynamic_cast<const CTPlugElement*>(candidate->GetCableTemplate());
    return plug && plug->IsMainAdapter();
}

} // namespace

CCabler* CCabler::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CCabler();
    return m_pInstance;
}

void CCabler::Destroy() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

CCabler::~CCabler() = default;

void CCabler::DeletePlugList(std::unique_ptr<TMatchList>& list) {
    list.reset();
}

std::string CCabler::GetConnectionKindName(const std::string& type1, const std::string& type2) {
    static const std::pair<const char*, const char*> kinds[] = {
        {"POWER", "POWER_CONNECTION"},  {"CONSOLE", "CONSOLE_CONNECTION"}, {"NETWORK", "NETWORK_CONNECTION"},
        {"STORAGE", "SCSI_CONNECTION"}, {"FC", "FC_CONNECTION"},           {"RIO", "RIO_CONNECTION"},
        {"SMP", "SMP_CONNECTION"},      {"INTERNAL", "VIRTUAL_CONNECTION"}};
    // Both types must contain the same word, and the first row that fits wins: POWER_OUT with
    // POWER_IN gives POWER_CONNECTION, POWER_IN with a NETWORK type gives UNDEFINED_CONNECTION.
    for (const auto& [word, kind] : kinds)
        if (Contains(type1, word) && Contains(type2, word))
            return kind;
    return "UNDEFINED_CONNECTION";
}

namespace {
// The component's descendants, then the component, appended.
void AppendWithDescendants(IComponent* component, Component::VisualObjectList& out) {
    if (!component)
        return;
    Component::ComponentList descendants;
    CollectAllBelow(component, descendants);
    out.insert(out.end(), descendants.begin(), descendants.end());
    out.push_back(component);
}
} // namespace

void CCabler::AddToRuleMemory(Rules::CRuleMemory& memory, IComponent* component) {
    Component::VisualObjectList objects;
    AppendWithDescendants(component, objects);
    memory.AddComponents(objects);
}

// Returns IDCANCEL without a configuration, the dialog's answer when it is not IDOK, and otherwise
// the result of the rule.
int CCabler::AutoConnect(CConfiguration* configuration) {
    if (!configuration)
        return CAutoConnectPreferencesDlg::IDCANCEL;
    CAutoConnectPreferencesDlg* preferences = configuration->GetAutoConnectPreferencesDlg();
    const int shown = preferences->DoModal();
    if (shown != CAutoConnectPreferencesDlg::IDOK)
        return shown;

    Rules::CRuleFunctionCall call;
    Rules::CRuleMemory& memory = call.Memory();
    std::string text;
    CMessageList::GetInstance()->GetMessage("INF_MSG_CONNECTING_COMPONENTS", text);
    Platform::BusyWindowScope busy("Auto Connect", text);
    // Each part of the suite's, its descendants first: a part below another comes with it. The
    // memory takes them in one step, its room made once for the whole suite.
    if (configuration->GetSuite()) {
        Component::VisualObjectList objects;
        for (IComponent* component : configuration->GetSuite()->GetChildList())
            AppendWithDescendants(component, objects);
        memory.AddComponents(objects);
    }
    memory.AddArguments(preferences->GetOptionWords());
    memory.AddArgument("ASK_MIX_VOLTAGE_LEVEL");
    // Placing is on only while the rule runs; it is switched off before the validation and the
    // notices below, whatever the result.
    configuration->SetPlacing(true);
    memory.SetConfiguration(configuration);

    // A copy, not a reference: the rule changes the live list, and the comparison after a run that
    // stopped early needs the old state.
    const CConfiguration::ConnectionList before = configuration->GetConnectionList();
    const int result = call.RunFunction("AutoConnect");
    configuration->SetPlacing(false);
    if (result == RULE_DONE) {
        // The report goes to the window the validator shows it in.
        CValidator::GetInstance()->ValidateConfigArea(configuration);
        configuration->NotifyModified();
    } else if (configuration->GetConnectionList() != before) {
        // The connections the rule made before it stopped stay, and the document must know.
        configuration->NotifyModified();
    }
    return result;
}

// Tries chosen as the first end against the components of the rack or suite and gathers what fits
// in candidates. Kinds 0 to 4 index words; 5 has no word there and stands for SMP and RIO, tried
// one after the other.
void CCabler::ConnectByKind(CConfiguration* configuration, int kind, IComponent* chosen,
                            SnapshotList& candidates) {
    static const char* words[] = {"POWER", "FC", "CONSOLE", "NETWORK", "STORAGE"};
    if (!configuration || !chosen || kind < 0 || kind > 5)
        return;
    Component::ComponentList tried;
    // Power is sought only within the rack of chosen, or in chosen itself if it is a rack; without
    // a rack nothing is tried. The other kinds go through the whole suite.
    if (kind == 0) {
        auto* rack =
            dynamic_cast<IComponent*>(chosen->IsKind("RACK", false) ? chosen : chosen->GetContainer("RACK"));
        if (!rack)
            return;
        CollectAllBelow(rack, tried);
    } else if (configuration->GetSuite()) {
        CollectAllBelow(configuration->GetSuite(), tried);
    }
    for (IComponent* component : tried) {
        if (kind == 5) {
            Connect(configuration, {}, chosen, "SMP", component, "SMP", candidates, false);
            Connect(configuration, {}, chosen, "RIO", component, "RIO", candidates, false);
        } else {
            Connect(configuration, {}, chosen, words[kind], component, words[kind], candidates, false);
        }
    }
}

// Runs one rule over the found candidates and moves its choice to the end of accepted, which stays
// untouched unless the result is RULE_DONE. The rule memory gets plain pointers, so found must
// keep its entries until the run is over.
int CCabler::RunCandidateRule(const char* rule, CConfiguration* configuration, const StringList& arguments,
                              IComponent* from, IComponent* to, Component::CVisualObject* target,
                              SnapshotList& found, SnapshotList& accepted) {
    Rules::CRuleFunctionCall call;
    Rules::CRuleMemory& memory = call.Memory();
    for (const auto& candidate : found)
        memory.AddMatch(candidate.get());
    memory.SetConnectionEnd(1, from);
    memory.SetConnectionEnd(2, to);
    memory.SetTargetContainer(target);
    memory.AddArguments(arguments);
    if (configuration)
        memory.SetConfiguration(configuration);
    const int result = call.RunFunction(rule);
    if (result == RULE_DONE)
        // The rule's choice, in its order; the candidates it dropped go with the found list.
        for (CConnectionSnapshot* kept : memory.GetMatches()) {
            // Looks the kept pointer up in found to regain its owner. From found A, B, C and a
            // choice of C, A, accepted gains C, A and found keeps null, B, null.
            auto it =
                std::find_if(found.begin(), found.end(), [kept](const auto& c) { return c.get() == kept; });
            // A match named twice is no longer found after its move, and a null one could hit an
            // emptied slot, which the second test stops.
            if (it != found.end() && *it)
                accepted.push_back(std::move(*it));
        }
    return result;
}

// Returns 0 in every case; the outcome shows in candidates. The steps are a host test, the
// matching, a trial of both filters, the rule, and then the filters for good.
int CCabler::Connect(CConfiguration* configuration, const StringList& arguments, IComponent* first,
                     const std::string& type1, IComponent* second, const std::string& type2,
                     SnapshotList& candidates, bool allowSameHost) {
    if (!first || !second)
        return 0;
    CFinder* finder = CFinder::GetInstance();
    IComponent* firstHost = finder->GetBoardHost(first);
    IComponent* secondHost = finder->GetBoardHost(second);
    bool allow = allowSameHost;
    // Two different management modules on one host may be joined even without allowSameHost; other
    // ends on one host are refused below unless both are POWER_CHAIN_CAPABLE.
    if (first->IsKind("MANAGEMENT_MODULE", false) && second->IsKind("MANAGEMENT_MODULE", false) &&
        firstHost == secondHost && first != second)
        allow = true;
    if (firstHost == secondHost && !allow &&
        !(first->IsKind("POWER_CHAIN_CAPABLE", true) && second->IsKind("POWER_CHAIN_CAPABLE", true)))
        return 0;

    SnapshotList found;
    FindConnectionMatches(first, type1, second, type2, found);
    if (found.empty())
        return 0;
    // The rule only chooses among the candidates, and the filters after it judge each one on its
    // own: when they would drop every candidate, the rule has nothing to choose and is not run.
    CCableLengthCalculator* lengths = CCableLengthCalculator::GetInstance();
    // Filled by the trial below and reused by ApplyPowerFilter, so that a source and consumer pair
    // is not judged again for each candidate.
    PowerVerdicts verdicts;
    if (std::none_of(found.begin(), found.end(), [&](const std::unique_ptr<CConnectionSnapshot>& candidate) {
            // Both tests only ask; the length goes first, as it settles far partners quickly.
            return candidate && lengths->IsCableLongEnough(configuration, *candidate) &&
                   !FailsPowerTest(configuration, *candidate, verdicts);
        }))
        return 0;
    // The verdicts hold while the rule leaves the connections as they were.
    const unsigned long changesBefore = configuration ? configuration->GetConnectionChanges() : 0;
    SnapshotList accepted;
    if (RunCandidateRule("Connect", configuration, arguments, firstHost, secondHost,
                         first->GetContainer("RACK"), found, accepted) != RULE_DONE)
        return 0;
    for (auto& candidate : accepted)
        candidates.push_back(std::move(candidate));
    // A changed connection can change the loads and supply chains, so the kept verdicts no longer
    // hold.
    if (configuration && configuration->GetConnectionChanges() != changesBefore)
        verdicts.clear();
    // Both filters go over the whole list, so candidates left by earlier calls are judged again
    // too.
    ApplyPowerFilter(configuration, candidates, verdicts);
    CCableLengthCalculator::GetInstance()->RemoveShortCables(configuration, candidates);
    return 0;
}

// Differs from Connect in that it looks at no hosts, power or cable length; only joining a
// component to itself needs allowSame. The result is 0 even when nothing was found.
int CCabler::VirtualConnect(CConfiguration* configuration, const StringList& arguments, IComponent* first,
                            const std::string& type1, IComponent* second, const std::string& type2,
                            SnapshotList& candidates, bool allowSame) {
    if (!first || !second || (first == second && !allowSame))
        return 0;
    SnapshotList found;
    FindConnectionMatches(first, type1, second, type2, found);
    if (found.empty())
        return 0;
    StringList words = arguments;
    words.push_back(GetConnectionKindName(type1, type2));
    SnapshotList accepted;
    if (RunCandidateRule("VirtualConnect", configuration, words, first, second, first->GetContainer("RACK"),
                         found, accepted) != RULE_DONE)
        return 0;
    for (auto& candidate : accepted)
        candidates.push_back(std::move(candidate));
    return 0;
}

// Makes the connection at once instead of returning candidates, and does so without a
// configuration. NO_CANDIDATE tells the caller that nothing was made.
int CCabler::VirtualConnectNearest(const StringList& arguments, IComponent* first, const std::string& type1,
                                   IComponent* second, const std::string& type2, bool allowSame) {
    SnapshotList candidates;
    VirtualConnect(nullptr, arguments, first, type1, second, type2, candidates, allowSame);
    if (candidates.empty())
        return NO_CANDIDATE;
    CFinder::OrderCandidates(
        candidates, [](const auto& c) { return c->HasCableType(); },
        [](const auto& c) { return c->GetTotalCableLength(); });
    // Registered on its ends so that they count as used; no configuration lists it.
    auto* connection = new Connection::CConnection(nullptr);
    connection->FillFromMatch(*candidates.front());
    return 0;
}

// Unlike Connect it gives the rule no matches: the component and its descendants go into the
// memory and the rule does the rest. The rule's own result is returned, or RESULT_EMPTY for a null
// component.
int CCabler::ConnectComponent(CConfiguration* configuration, const StringList& arguments,
                              IComponent* component) {
    if (!component)
        return Rules::RESULT_EMPTY;
    Rules::CRuleFunctionCall call;
    Rules::CRuleMemory& memory = call.Memory();
    AddToRuleMemory(memory, component);
    memory.SetTargetContainer(component);
    memory.AddArguments(arguments);
    if (configuration)
        memory.SetConfiguration(configuration);
    return call.RunFunction("VirtualAutoConnect");
}

// True only when the rule file ends with RULE_DONE. With pasted null the rule still runs, but gets
// no components.
bool CCabler::ConnectPastedComponents(IComponent* pasted, CConfiguration* configuration,
                                      Component::CVisualObject* container) {
    Rules::CRuleFunctionCall call;
    Rules::CRuleMemory& memory = call.Memory();
    if (configuration && configuration->IsAutoArrange())
        memory.AddArgument("AUTO_ON");
    memory.SetTargetContainer(container);
    if (pasted) {
        AddToRuleMemory(memory, pasted);
        memory.AddComponentAdded(pasted);
    }
    if (configuration)
        memory.SetConfiguration(configuration);
    return call.RunFile("ConnectionsPaste.rul") == RULE_DONE;
}

// Tells whether the source end cannot feed the consumer end, by voltage or by current load. The
// verdict is kept for the two components, so candidates that differ only in their cables share it.
// Candidates with no POWER_OUT end, or without a component at either end, pass.
bool CCabler::FailsPowerTest(CConfiguration* configuration, const CConnectionSnapshot& candidate,
                             PowerVerdicts& verdicts) const {
    const CConnector* end1 = candidate.GetEndConnector(1);
    const CConnector* end2 = candidate.GetEndConnector(2);
    IComponent* source = nullptr;
    IComponent* consumer = nullptr;
    // The end that accepts POWER_OUT is the source. End 1 is asked first and wins if both do.
    if (end1 && end1->AcceptsType("POWER_OUT")) {
        source = candidate.GetEndComponent(1);
        consumer = candidate.GetEndComponent(2);
    } else if (end2 && end2->AcceptsType("POWER_OUT")) {
        source = candidate.GetEndComponent(2);
        consumer = candidate.GetEndComponent(1);
    } else {
        return false;
    }
    if (!source || !consumer)
        return false;
    for (const PowerVerdict& known : verdicts)
        if (known.source == source && known.consumer == consumer)
            return known.fails;
    bool fails = false;
    // A consumer that is not a power device itself is judged by the first device the chain search
    // returns; with none found the voltage passes.
    if (!consumer->IsKind("POWER_DEVICE", false)) {
        Component::ComponentList devices;
        CFinder::GetInstance()->FollowChain(consumer, "COMPONENT", "POWER_DEVICE", "POWER_IN", devices);
        fails = !devices.empty() && devices.front()->GetVoltageType() != source->GetVoltageType();
    }
    // The load is asked only if the voltage passed, and not at all without a configuration.
    if (!fails)
        fails = configuration &&
                !configuration->CanAddCurrentLoad(configuration->GetVoltageType(source), source, consumer);
    verdicts.push_back({source, consumer, fails});
    return fails;
}

// Needs a list without nulls, which holds for what RunCandidateRule accepts. The order of the
// candidates that stay is unchanged.
void CCabler::ApplyPowerFilter(CConfiguration* configuration, SnapshotList& candidates,
                               PowerVerdicts& verdicts) const {
    std::erase_if(candidates, [&](const std::unique_ptr<CConnectionSnapshot>& candidate) {
        return FailsPowerTest(configuration, *candidate, verdicts);
    });
}

// Builds candidates for the pairs of groups in two passes: first from the records of the
// components themselves, then from the catalogue. As MakeCandidates inserts at the head, the
// catalogue's candidates end up before the components' own. Nothing already in out is removed.
void CCabler::FindConnectionMatches(IComponent* first, const std::string& type1, IComponent* second,
                                    const std::string& type2, SnapshotList& out) {
    if (!first || !second)
        return;
    _TMATCH_CONNECTION_INFO pair;
    pair.m_pFirstComponent = first;
    pair.m_pSecondComponent = second;
    const std::string name = GetConnectionKindName(type1, type2);
    GroupList firstGroups;
    GroupList secondGroups;
    first->GetConnectorGroups(1, firstGroups.groups, {}, type1);
    // Has to follow the line above, as it passes the groups of the first end along.
    second->GetConnectorGroups(2, secondGroups.groups, firstGroups.groups, type2);
    if (firstGroups.groups.empty() || secondGroups.groups.empty())
        return;

    // The components whose own cables may serve: both ends and the children of a box.
    Component::ComponentList owners{first, second};
    for (IComponent* end : {first, second})
        if (end->IsKind("BOX", false))
            end->CollectChildren(owners, Component::ALL_EXT, BOX_CHILD_RELATIONS);

    for (CConnectorGroup* g1 : firstGroups.groups)
        for (CConnectorGroup* g2 : secondGroups.groups) {
            pair.m_pFirstGroup = g1;
            pair.m_pSecondGroup = g2;
            const std::string key = MatchTypeOf(g1) + "<->" + MatchTypeOf(g2);
            // Marks the size, so that the test below sees whether this pair added anything,
            // whatever out held before.
            const size_t before = out.size();
            TMatchList own;
            for (const IComponent* owner : owners)
                owner->GetConnectionMatches(key, 0, own);
            MakeCandidates(own, pair, name, out);
            // Looks at the whole of out, not only at this pair: reversed records are added too
            // while nothing but main adapters has been found.
            const bool allMainAdapters = std::all_of(out.begin(), out.end(), IsMainAdapterCandidate);
            if (out.size() == before || allMainAdapters) {
                TMatchList reverse;
                for (const IComponent* owner : owners)
                    owner->GetConnectionMatches(key, 1, reverse);
                MakeCandidates(reverse, pair, name, out);
            }
        }

    auto* database = Services::Database::CDatabase::GetInstance();
    for (CConnectorGroup* g1 : firstGroups.groups)
        for (CConnectorGroup* g2 : secondGroups.groups) {
            pair.m_pFirstGroup = g1;
            pair.m_pSecondGroup = g2;
            const std::string key = MatchTypeOf(g1) + "<->" + MatchTypeOf(g2);
            const size_t before = out.size();
            if (const TMatchList* forward = database->GetMatches(key, 0))
                MakeCandidates(*forward, pair, name, out);
            // A forward list may exist and still yield nothing, so the size decides, not the
            // pointer: with 4 before and 4 after, the reverse records are tried.
            if (out.size() == before)
                if (const TMatchList* backward = database->GetMatches(key, 1))
                    MakeCandidates(*backward, pair, name, out);
        }
}

// The matching itself belongs to the catalogue, which runs it at load.
void CCabler::FindPlugMatches(const PlugList& plugElements, const _TMATCH_CONNECTION_INFO& record,
                              TMatchList& output) {
    CPlugMatcher::FindPlugMatches(plugElements, record, output);
}

void CCabler::FindPlugMatches(const PlugList& plugElements, const _TMATCH_CONNECTION_INFO& record,
                              TMatchList& output, MatchIndex& index) {
    CPlugMatcher::FindPlugMatches(plugElements, record, output, index);
}

// Passes the matcher's answer on unchanged; changes to the matching belong in CPlugMatcher.
bool CCabler::AddConnectorTypeMatch(const std::string& typeA, const TMatchList& matches,
                                    const std::string& typeB, TMatchList& output) {
    return CPlugMatcher::AddConnectorTypeMatch(typeA, matches, typeB, output);
}

} // namespace TSLY::Domain::Configurator
