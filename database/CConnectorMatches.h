#pragma once
// The cable matches of one pair of connector types: the candidates found with the cable used
// from its "from" end to its "to" end, and those found with it used the other way round.
#include "database/_TMATCH_CONNECTION_INFO.h"
#include "foundation/CClassicMap.h"

#include <memory>

namespace TSLY::Services::Database {

class CConnectorMatches {
public:
    bool IsEmpty() const { return m_forward.empty() && m_backward.empty(); }
    TSLY::Domain::Connection::TMatchList& GetForward() { return m_forward; }
    TSLY::Domain::Connection::TMatchList& GetBackward() { return m_backward; }

private:
    TSLY::Domain::Connection::TMatchList m_forward;
    TSLY::Domain::Connection::TMatchList m_backward;
};

// Matches by the key "<first type>" "<->" "<second type>".
using CMatchesMap = TSLY::CClassicMap<std::unique_ptr<CConnectorMatches>>;

} // namespace TSLY::Services::Database
