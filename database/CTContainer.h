#pragma once
// The template of a component that holds others: its option names and its compartments.
#include "database/CTComponent.h"

#include <string>
#include <vector>

namespace TSLY::Services::Database {

class CTContainer : public CTComponent {
public:
    CTContainer() = default;
    int GetType() const override { return 4; }

    // A container writes no size and balance lines.
    void LogCenterOfGravity() override {}
    const CompartmentList* GetCompartments() override;

    const CTStringList& GetOptionNames();
    void AddOptionName(const std::string& name) { m_optionNames.push_back(name); }

private:
    CTStringList m_optionNames;
    CompartmentList m_compartments;
    bool m_bCompartmentsLoaded = false;
    bool m_bOptionNamesLoaded = false;
};

} // namespace TSLY::Services::Database
