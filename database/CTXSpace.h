#pragma once
// A width space: holds the depth spaces.
#include "database/CTSpace.h"

namespace TSLY::Services::Database {

class CTXSpace : public CTSpace {
public:
    CTXSpace() { m_nType = 11; }
};

} // namespace TSLY::Services::Database
