/*
 * Answers the events of the model-selection step by querying the catalogue database and raising
 * the resulting lists. The handlers for brand, family and price type only store what they are
 * given, and later requests read it, so brand and family must be set before the model list is
 * asked for. GetModelList also leaves the formatted starting price behind, and On_SetModel puts it
 * into the component information it raises. A failed query gives an empty list, not an error.
 */
#include "wizard/CatalogModel.h"

#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "database/_TFAMILY_INFO.h"
#include "wizard/ConfigModel.h"

#include <cstdlib>

namespace TSLY::Wizard {

using TSLY::Services::Database::CDatabase;
using TSLY::Services::Database::CTRowList;
namespace E = MVCEvent;

namespace {
// The payload may be a list entry or a bare id; for anything else the id is empty, and the SET
// handlers store that as it is.
std::string IdOf(const MVCArgs& args) {
    if (const CatalogData* data = args.Get<CatalogData>())
        return data->get_ID();
    if (const std::string* text = args.Get<std::string>())
        return *text;
    return std::string();
}
} // namespace

CatalogModel::CatalogModel() {
    RegisterHandler(E::GET_BRAND, [this](IMVCComponent*, MVCArgs&) {
        Raise(E::UPDATE_BRAND_LIST, DataType::DATA_COLLECTION, GetBrandList());
    });
    // The brand is taken from the event here, while the model list below ignores its arguments and
    // uses the stored family.
    RegisterHandler(E::GET_FAMILY_LIST_BY_BRAND, [this](IMVCComponent*, MVCArgs& args) {
        Raise(E::UPDATE_FAMILY_LIST, DataType::DATA_COLLECTION, GetFamilyList(IdOf(args)));
    });
    RegisterHandler(E::GET_MODEL_LIST_BY_FAMILY, [this](IMVCComponent*, MVCArgs&) {
        Raise(E::UPDATE_MODEL_LIST, DataType::DATA_COLLECTION, GetModelList(m_sCurrentFamily));
    });
    // Offerings are not part of this catalogue: neither event produces a list.
    RegisterHandler(E::GET_MODEL_LIST_BY_OFFERING, [](IMVCComponent*, MVCArgs&) {});
    RegisterHandler(E::GET_PRICE_TYPE, [this](IMVCComponent*, MVCArgs&) {
        Raise(E::UPDATE_PRICE_TYPE_LIST, DataType::PRICE_DATA, ConfigModel::PriceTypeList());
    });
    RegisterHandler(E::SET_BRAND, [this](IMVCComponent*, MVCArgs& args) { m_sCurrentBrand = IdOf(args); });
    RegisterHandler(E::SET_FAMILY, [this](IMVCComponent*, MVCArgs& args) { m_sCurrentFamily = IdOf(args); });
    RegisterHandler(E::SET_MODEL, [this](IMVCComponent*, MVCArgs& args) { On_SetModel(args); });
    // A payload of none of the three types keeps the current price type. Text goes through atoi,
    // so text that does not start with a number gives 0.
    RegisterHandler(E::SET_PRICE_TYPE, [this](IMVCComponent*, MVCArgs& args) {
        if (const int* type = args.Get<int>())
            m_PriceType = *type;
        else if (const PriceData* data = args.Get<PriceData>())
            m_PriceType = data->get_Type();
        else if (const std::string* text = args.Get<std::string>())
            m_PriceType = std::atoi(text->c_str());
    });
    RegisterHandler(E::SET_OFFERING, [](IMVCComponent*, MVCArgs&) {});
}

std::vector<CatalogData> CatalogModel::GetBrandList() const {
    std::vector<CatalogData> list;
    CTRowList rows;
    if (CDatabase::GetInstance()->GetBrands(rows) == 0)
        for (const auto* row : rows)
            list.emplace_back(row->GetValue("name"), row->GetValue("bid"));
    return list;
}

std::vector<CatalogData> CatalogModel::GetFamilyList(const std::string& brandId) const {
    std::vector<CatalogData> list;
    CTRowList rows;
    if (CDatabase::GetInstance()->GetActiveFamilies(brandId, "Servers", rows) == 0)
        for (const auto* row : rows)
            list.emplace_back(row->GetValue("name"), row->GetValue("fid"));
    return list;
}

std::vector<CatalogData> CatalogModel::GetModelList(const std::string& familyId) {
    std::vector<CatalogData> list;
    CDatabase* db = CDatabase::GetInstance();
    CTRowList rows;
    std::string error;
    std::vector<double> prices;
    // The query is a path of the stored brand and the given family: brand "3" and family "12" give
    // "/3/12".
    if (db->GetCompatibilities("/" + m_sCurrentBrand + "/" + familyId, std::string("Servers"), rows, error,
                               false, true, 0) == 0) {
        for (const auto* row : rows) {
            const auto* model = dynamic_cast<const TSLY::Services::Database::CTBase*>(row);
            if (!model)
                continue;
            std::string partNumber = model->GetPartNumber();
            const double price = db->GetPrice(model->GetGlobalId(), partNumber, m_PriceType, 1, false);
            // Negative results are collected too, because LowestPrice passes over them.
            prices.push_back(price);
            std::string priceText;
            db->FormatPrice(m_PriceType, price, priceText);
            // Pads short prices on the left to 20 characters, so a price of 6 characters gets 14
            // spaces. A longer one is appended directly after the name.
            if (priceText.size() < 20)
                priceText.insert(0, 20 - priceText.size(), ' ');
            list.emplace_back("[" + model->GetPartNumber() + "] " + model->GetName() + priceText,
                              model->GetGlobalId());
        }
    }
    // Runs after a failed query as well: the price list is then empty, LowestPrice returns 0, and
    // the starting price of the previous family does not linger.
    db->FormatPrice(m_PriceType, LowestPrice(prices), m_sStartingPrice);
    return list;
}

// For -1, 0, 500, 300 the minimum goes 0, 0, 500, 300. A zero after a positive price changes
// nothing, and an empty or all-negative list gives 0.
double CatalogModel::LowestPrice(const std::vector<double>& prices) {
    double minimum = 0.0;
    for (double price : prices) {
        // The first price that is not negative starts the search; then the lowest positive one.
        if ((minimum == 0.0 && price >= 0.0) || (price > 0.0 && price < minimum))
            minimum = price;
    }
    return minimum;
}

void CatalogModel::On_SetModel(MVCArgs& args) {
    m_sCurrentModel = IdOf(args);
    CDatabase* db = CDatabase::GetInstance();
    // A missing template, or a row that is not a CTComponent, leaves this null; the event below is
    // then raised with an empty info pointer.
    m_pTemplate = dynamic_cast<CTComponent*>(db->GetTemplate(m_sCurrentModel));
    std::shared_ptr<ComponentInfoData> info;
    if (m_pTemplate) {
        std::vector<LinkData> links;
        TSLY::Services::Database::TNoteTypeList brandLinks;
        // Brand links are added before family links, and that is their order in the raised
        // information.
        db->GetBrandLink(m_sCurrentBrand, brandLinks);
        for (const auto& link : brandLinks)
            links.emplace_back(link.m_strDescription, link.m_strAddress);
        TSLY::Services::Database::_TFAMILY_INFO family;
        db->GetFamilyInfo(m_sCurrentFamily, family);
        for (const auto& link : family.m_links)
            links.emplace_back(link.m_strDescription, link.m_strAddress);
        // Uses the price text left by the last GetModelList call, so the list must have been built
        // for this family first.
        info = std::make_shared<ComponentInfoData>(family.m_strStartingPrice + m_sStartingPrice,
                                                   family.m_strText, family.m_strImage, std::move(links));
    }
    Raise(E::UPDATE_COMPONENT_INFO, DataType::COMPONENT_INFO, info);
}

} // namespace TSLY::Wizard
