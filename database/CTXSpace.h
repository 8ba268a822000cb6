#pragma once
// A width space: holds the depth spaces.
#include "database/CTSpace.h"

namespace TSLY::Services::Database {

class CTXSpace : public CTSpace {
public:
    CTXSpace() = default;
    int GetType() const override { return 11; }
};

} // namespace TSLY::Services::Database
