/*
 * Lets the user narrow the catalog down to a model through a chain of lists linked by events.
 * LoadWidget asks for the price types and brands; a chosen brand asks for its families, and a
 * chosen family for its models. Lists come back as update events, whose handlers fill the matching
 * box.
 */
#include "views/wizard/CatalogPanel.h"

#include "wizard/WizardData.h"

#include <QLabel>

namespace TSLY::Views::Wizard {

using namespace TSLY::Wizard;
namespace E = MVCEvent;
namespace D = DataType;

CatalogPanel::CatalogPanel(const WidgetSpec& spec) : QtWizardWidget(spec) {
    m_panel = new GridPanel(5, 11);
    m_panel->setObjectName("CatalogW");
    m_price = MakeChoice(
        m_panel, [this] { Raise(E::SET_PRICE_TYPE, D::PRICE_DATA, m_price.box->currentData().toInt()); });
    // The selection is raised before the next list is requested, so the brand is already announced
    // when the families are asked for.
    m_brand = MakeChoice(m_panel, [this] {
        Raise(E::SET_BRAND, 0, CatalogData(m_brand.Text(), m_brand.Value()));
        Raise(E::GET_FAMILY_LIST_BY_BRAND, D::PROPERTY_STRING, m_brand.Value());
    });
    // Models are requested by the family's text, whereas families are requested by the brand's
    // value.
    m_family = MakeChoice(m_panel, [this] {
        Raise(E::SET_FAMILY, 0, CatalogData(m_family.Text(), m_family.Value()));
        Raise(E::GET_MODEL_LIST_BY_FAMILY, D::PROPERTY_STRING, m_family.Text());
    });
    m_model = MakeChoice(m_panel, [this] {
        Raise(E::SET_MODEL, D::PROPERTY_INT, CatalogData(m_model.Text(), m_model.Value()));
    });
    m_price.box->setObjectName("PriceType");
    m_brand.box->setObjectName("Brand");
    m_family.box->setObjectName("Family");
    m_model.box->setObjectName("Model");
    m_panel->Place(CaptionLabel("PriceType:", m_panel), 1, 1);
    m_panel->Place(m_price.box, 2, 1);
    m_panel->Place(CaptionLabel("Brand:", m_panel), 3, 1);
    m_panel->Place(m_brand.box, 4, 1);
    m_panel->Place(CaptionLabel("Family:", m_panel), 5, 1);
    m_panel->Place(m_family.box, 6, 1);
    m_panel->Place(CaptionLabel("Model:", m_panel), 10, 2);
    auto* listPrice = CaptionLabel("List Price(All Prices Exclude Tax)", m_panel);
    listPrice->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    m_panel->Place(listPrice, 10, 4, 2, 1);
    m_panel->Place(m_model.box, 11, 2, 4, 1);
    auto catalog = [](const CatalogData& row) { return row.get_Description(); };
    auto id = [](const CatalogData& row) { return row.get_ID(); };
    // The three lists differ just in their event and box, so one handler body serves them. It
    // captures a pointer to a member, so the panel must live as long as its handlers.
    for (auto [event, choice] : {std::pair{E::UPDATE_BRAND_LIST, &m_brand},
                                 {E::UPDATE_FAMILY_LIST, &m_family},
                                 {E::UPDATE_MODEL_LIST, &m_model}})
        RegisterHandler(event, [choice = choice, catalog, id](IMVCComponent*, MVCArgs& args) {
            // The box is filled if both the payload's C++ type and its declared data type fit;
            // otherwise the old rows stay.
            if (const auto* list = args.Get<std::vector<CatalogData>>();
                list && args.GetDataType() == D::DATA_COLLECTION)
                choice->Fill(*list, catalog, id);
        });
    RegisterHandler(E::UPDATE_OFFERING_LIST, [](IMVCComponent*, MVCArgs&) {});
    // The numeric type is passed to Fill as text, and the price choice above reads it back with
    // toInt().
    RegisterHandler(E::UPDATE_PRICE_TYPE_LIST, [this](IMVCComponent*, MVCArgs& args) {
        if (const auto* list = args.Get<std::vector<PriceData>>();
            list && args.GetDataType() == D::PRICE_DATA)
            m_price.Fill(
                *list, [](const PriceData& row) { return row.get_Description(); },
                [](const PriceData& row) { return std::to_string(row.get_Type()); });
    });
    SetWidget(m_panel);
}

void CatalogPanel::LoadWidget() {
    Raise(E::GET_PRICE_TYPE);
    Raise(E::GET_BRAND);
}

} // namespace TSLY::Views::Wizard
