#pragma once
// The cabling engine. Which cables, alone or extended by at most two more cables or adapters,
// can join which connectors is found by the catalogue's matching (database/CPlugMatcher) at
// load; the engine offers that matching to the model under its own names.
#include "database/CPlugMatcher.h"

#include <memory>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Domain::Configurator {

class CCabler {
public:
    using PlugList = std::vector<TSLY::Services::Database::CTPlugElement*>;

    // The index the catalogue's matching keeps of an output list.
    using MatchIndex = TSLY::Services::Database::CPlugMatcher::MatchIndex;

    static CCabler* GetInstance();
    static void Destroy();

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
    // Connects the component virtually by the rule "VirtualAutoConnect", with the texts as the
    // rule's arguments and the extra component, when given, in its memory; the rule's result.
    int ConnectComponent(Component::IComponent* extra, const std::vector<std::string>& arguments,
                         Component::IComponent* component);

    virtual ~CCabler();

private:
    CCabler() = default;
    CCabler(const CCabler&) = delete;
    CCabler& operator=(const CCabler&) = delete;

    static CCabler* m_pInstance;
};

} // namespace TSLY::Domain::Configurator
