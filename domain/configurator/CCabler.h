#pragma once
// The cabling engine. At catalogue load it finds which cables, alone or extended by at most
// two more cables or adapters, can join which connectors, so that connecting needs no search
// of the catalogue later.
#include "domain/configurator/_TMATCH_CONNECTION_INFO.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Domain::Configurator {

class CCabler {
public:
    using PlugList = std::vector<TSLY::Services::Database::CTPlugElement*>;

    // The matches already in an output list, found by what makes two matches the same, so that
    // a list grown by many calls is not searched whole for every new match.
    class MatchIndex {
    public:
        bool Contains(const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& match) const;
        // The match must stay alive and unchanged (but for its outer ends) while indexed.
        void Add(const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& match);

    private:
        struct Hash {
            std::size_t operator()(const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO* match) const;
        };
        struct Same {
            bool operator()(const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO* a,
                            const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO* b) const;
        };
        std::unordered_set<const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO*, Hash, Same> m_matches;
    };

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

    void SplitMainAdapter(const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& record,
                          TSLY::Domain::Connection::TMatchList& output);
    void ExtendWith(const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& record,
                    TSLY::Services::Database::CTPlugElement* plug,
                    TSLY::Domain::Connection::TMatchList& work);
    bool TryExtension(const TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO& record,
                      TSLY::Services::Database::CTPlugElement* plug,
                      const TSLY::Domain::Connection::TConnectorList& a,
                      const TSLY::Domain::Connection::TConnectorList& b, int end,
                      TSLY::Domain::Connection::TMatchList& work);

    static CCabler* m_pInstance;
};

} // namespace TSLY::Domain::Configurator
