#pragma once
// A compartment inside a container: a container template with a name.
#include "database/CTContainer.h"

namespace TSLY::Services::Database {

class CTCompartment : public CTContainer {
public:
    CTCompartment() = default;
    int GetType() const override { return 5; }

    std::string GetCompartmentName() const override { return GetNameField(); }
};

} // namespace TSLY::Services::Database
