#pragma once
// The template of a group component (a kit).
#include "database/CTComponent.h"

namespace TSLY::Services::Database {

class CTGroup : public CTComponent {
public:
    CTGroup() { m_nType = 6; }
};

} // namespace TSLY::Services::Database
