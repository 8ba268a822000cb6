#pragma once
// The model of the model-selection step: the brand, family and model lists of the catalogue,
// the chosen model's family information with its starting price, and the price type.
#include "wizard/MVC.h"
#include "wizard/WizardData.h"

#include <string>
#include <vector>

namespace TSLY::Services::Database {
class CTComponent;
}

namespace TSLY::Wizard {

class CatalogModel : public ModelBase {
public:
    CatalogModel();
    std::vector<CatalogData> GetBrandList() const;
    std::vector<CatalogData> GetFamilyList(const std::string& brandId) const;
    // The models of the family with their prices; also sets the starting price (the lowest
    // price of the list that is not negative, a zero giving way to the next one).
    std::vector<CatalogData> GetModelList(const std::string& familyId);
    // The starting price of a list of prices: negative codes are passed over, and a zero gives
    // way to the next price that is not negative.
    static double LowestPrice(const std::vector<double>& prices);
    CTComponent* GetConfigTemplate() const { return m_pTemplate; }
    void SetConfigTemplate(CTComponent* row) { m_pTemplate = row; }
    int GetPriceType() const { return m_PriceType; }
    const std::string& GetStartingPrice() const { return m_sStartingPrice; }

private:
    void On_SetModel(MVCArgs& args);

    CTComponent* m_pTemplate = nullptr;
    std::string m_sCurrentBrand;
    std::string m_sCurrentFamily;
    std::string m_sCurrentModel;
    int m_PriceType = 0;
    std::string m_sStartingPrice;
};

} // namespace TSLY::Wizard
