#pragma once
// The template of a group component (a kit).
#include "database/CTComponent.h"

namespace TSLY::Services::Database {

class CTGroup : public CTComponent {
public:
    CTGroup() = default;
    int GetType() const override { return 6; }
};

} // namespace TSLY::Services::Database
