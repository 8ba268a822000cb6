#pragma once
// The suite: the racks of a configuration in one row, side by side, each named by letters from
// "A"; option-suite components are attached to it without a place.
#include "domain/component/CConfigArea.h"

#include <string>

namespace TSLY::Services::Database {
class CTComponent;
}

namespace TSLY::Domain::Component {

class CSuite : public CConfigArea {
public:
    CSuite();

    const char* GetRuntimeClass() const override { return "CSuite"; }
    // A rack joins the end of the row and an option suite is attached, both 0; anything else
    // is not taken (AREA_NOT_TAKEN) and stays as it is.
    int AddChild(IComponent* child, const KindList* kinds, int lowUnit, int highUnit, int restrict) override;
    // A rack goes to the head of the row (0); anything else is not taken.
    int AddChild(IComponent* child, const KindList* kinds) override;
    std::string GetGlobalId() const override { return "SUITE"; }
    std::string GetLabel(const ViewPoint* /*point*/) const override { return "Suite"; }
    double GetWidth() const override { return m_dWidth; }
    void Reset() override;
    // Each component, with a rack's simple contents and the contents of its built-in parts.
    void RegisterComponents(Configurator::CComponentRegistry& registry) override;
    CConfigArea* CreateEmpty() const override { return new CSuite; }

    int AddRack(IComponent* rack);
    int InsertRackFirst(IComponent* rack);
    // Every rack's place and name from its position in the row.
    void ArrangeRacks();
    // "A" for the first rack, "Z" for the 26th, then "AA", "AB", ...
    static std::string GetRackLetter(int position);
    // The current component's rack, or none.
    IComponent* GetRack() const;
    // Writes the rack template's layout options into the rack preferences; unless forced, not
    // when the preferences already name that rack type.
    void ApplyRackTemplate(const Services::Database::CTComponent* rackTemplate, bool force);
    void ApplyRackPreferences();
    // A length or weight with its unit: 'm' mm, 'i' in, 'k' Kg, 'p' lb; empty for another unit.
    static std::string FormatValue(float value, char unit);

private:
    void TakeRack(IComponent* rack, bool first);
};

} // namespace TSLY::Domain::Component
