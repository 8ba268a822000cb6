#include "domain/configurator/CCabler.h"

#include "database/CPlugMatcher.h"

namespace TSLY::Domain::Configurator {

using TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO;
using TSLY::Domain::Connection::TMatchList;
using TSLY::Services::Database::CPlugMatcher;

CCabler* CCabler::m_pInstance = nullptr;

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

int CCabler::ConnectComponent(Component::IComponent*, const std::vector<std::string>&,
                              Component::IComponent*) {
    // TODO: "VirtualAutoConnect" runs once the rules engine is in; until then nothing is
    // connected and the rule's empty result is answered.
    return -1;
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

bool CCabler::AddConnectorTypeMatch(const std::string& typeA, const TMatchList& matches,
                                    const std::string& typeB, TMatchList& output) {
    return CPlugMatcher::AddConnectorTypeMatch(typeA, matches, typeB, output);
}

} // namespace TSLY::Domain::Configurator
