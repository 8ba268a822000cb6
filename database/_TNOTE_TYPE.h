#pragma once
// One web link of a catalogue row: its caption and its address.
#include <list>
#include <string>

namespace TSLY::Services::Database {

struct _TNOTE_TYPE {
    std::string m_strDescription;
    std::string m_strAddress;
};

// Links travel as values in a list.
using TNoteTypeList = std::list<_TNOTE_TYPE>;

} // namespace TSLY::Services::Database
