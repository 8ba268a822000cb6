// The wizard's summary rows: repeated part numbers are counted, not listed twice.
#include "presentation/WizardSummary.h"

#include <gtest/gtest.h>

namespace TSLY::Presentation {
namespace {

using namespace TSLY::Wizard;

class PricedPart : public IPart {
public:
    PricedPart(std::string number, double price) : m_number(std::move(number)), m_price(price) {}
    TSLY::Domain::Component::IComponent* GetComponent(unsigned) override { return nullptr; }
    std::string get_Description() const override { return "Part " + m_number; }
    std::string get_DescriptionUsingReference(const std::string&) const override { return get_Description(); }
    std::string get_PartNumber(int) const override { return m_number; }
    std::string get_PriceStr(int, int) const override { return "$" + std::to_string(m_price); }
    std::string get_PriceStr(int priceType) const override { return get_PriceStr(priceType, 0); }
    // Price type 2 doubles the price, so the summary must use the type it is given.
    double get_PriceValue(int priceType, int) const override {
        return priceType == 2 ? 2 * m_price : m_price;
    }
    double get_PriceValue(int priceType) const override { return get_PriceValue(priceType, 0); }
    std::string get_Key() const override { return m_number; }
    int GetObjectType() const override { return 0; }
    int IsStandard() const override { return 0; }

private:
    std::string m_number;
    double m_price;
};

TEST(WizardSummary, RepeatedPartNumbersAddUpInOrderOfFirstAppearance) {
    // The second A comes after B and a category, so equal numbers must be matched across the whole
    // list and not just between neighbours; the category adds neither a row nor to the quantity.
    PartCollection parts{std::make_shared<PricedPart>("A", 10.5), std::make_shared<PricedPart>("B", 100),
                         std::make_shared<CCategory>("not a part"), std::make_shared<PricedPart>("A", 10.5)};
    const SummaryTable table = BuildSummary(parts, 2);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].partNumber, "A");
    EXPECT_EQ(table.rows[0].quantity, 2);
    // 2 x 10.5, doubled by price type 2; B adds 2 x 100, which makes the 242 below.
    EXPECT_DOUBLE_EQ(table.rows[0].total, 42.0);
    EXPECT_EQ(table.rows[1].partNumber, "B");
    EXPECT_EQ(table.rows[1].quantity, 1);
    EXPECT_EQ(table.quantity, 3);
    EXPECT_DOUBLE_EQ(table.total, 242.0);
    EXPECT_EQ(BuildSummary({}, 1).rows.size(), 0u);
}

} // namespace
} // namespace TSLY::Presentation
