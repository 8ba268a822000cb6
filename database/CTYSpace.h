#pragma once
// A height space: holds the width spaces.
#include "database/CTSpace.h"

namespace TSLY::Services::Database {

class CTYSpace : public CTSpace {
public:
    CTYSpace() { m_nType = 12; }
};

} // namespace TSLY::Services::Database
