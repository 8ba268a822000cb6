#pragma once
// A connector type of the table "ConnectorTypes" ("cnttyp", "matchcnt", "cntn", "shortnm").
#include "database/CTBase.h"

namespace TSLY::Services::Database {

class CTConnectorType : public CTBase {
public:
    CTConnectorType() = default;
    int GetType() const override { return 8; }
};

} // namespace TSLY::Services::Database
