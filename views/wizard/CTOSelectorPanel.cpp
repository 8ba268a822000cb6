/*
 * Shows a single list of form factors and reports the one picked as an event. LoadWidget asks for
 * the list, and the handler registered in the constructor fills it when an update event brings the
 * parts.
 */
#include "views/wizard/CTOSelectorPanel.h"

#include "wizard/WizardData.h"

#include <QLabel>

namespace TSLY::Views::Wizard {

using namespace TSLY::Wizard;
namespace E = MVCEvent;
namespace D = DataType;

CTOSelectorPanel::CTOSelectorPanel(const WidgetSpec& spec) : QtWizardWidget(spec) {
    m_panel = new GridPanel(21, 15);
    m_panel->setObjectName("CTOSelectorW");
    m_formFactor = MakeChoice(
        m_panel, [this] { Raise(E::FORM_FACTOR_SELECTED, D::CTO_MOTHERBOARD_DATA, m_formFactor.Value()); });
    m_formFactor.box->setObjectName("FormFactor");
    m_panel->Place(CaptionLabel("Form Factor:", m_panel), 14, 1, 3, 2);
    m_panel->Place(m_formFactor.box, 14, 4, 15, 1);
    RegisterHandler(E::UPDATE_FORM_FACTOR_LIST, [this](IMVCComponent*, MVCArgs& args) {
        // A payload without the parts section leaves the list as it was.
        const auto data = SectionOf(args, D::SECTION_DATA_PARTS);
        if (!data)
            return;
        // Entries that aren't an IPart are left out. The ID is turned into text for CatalogData,
        // so 12 is passed on as "12".
        std::vector<CatalogData> rows;
        for (const auto& entry : data->GetParts())
            if (auto* part = dynamic_cast<IPart*>(entry.get()))
                rows.emplace_back(part->get_Description(), std::to_string(part->get_ID()));
        m_formFactor.Fill(
            rows, [](const CatalogData& row) { return row.get_Description(); },
            [](const CatalogData& row) { return row.get_ID(); });
    });
    SetWidget(m_panel);
}

void CTOSelectorPanel::LoadWidget() {
    Raise(E::GET_FORM_FACTOR);
}

} // namespace TSLY::Views::Wizard
