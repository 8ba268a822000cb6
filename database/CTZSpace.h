#pragma once
// A depth space: its tags are the kinds of components it takes.
#include "database/CTSpace.h"

namespace TSLY::Services::Database {

class CTZSpace : public CTSpace {
public:
    CTZSpace() = default;
    int GetType() const override { return 13; }
};

} // namespace TSLY::Services::Database
