#pragma once
// A height space: holds the width spaces.
#include "database/CTSpace.h"

namespace TSLY::Services::Database {

class CTYSpace : public CTSpace {
public:
    CTYSpace() = default;
    int GetType() const override { return 12; }
};

} // namespace TSLY::Services::Database
