// Prices through a save and a load: parts included in their server's price (saved with an empty
// price list) and compartments come back without prices of their own, the rest with the prices
// they were saved with, and saving again writes the same file.
#include "SolutionTestEnv.h"

#include <filesystem>
#include <regex>
#include <set>

using namespace TSLY::Test;

namespace {

// A solution the wizard configured: three servers whose processor, memory, power supply and
// warranty are included in the server's price.
std::string RoundTripFile() {
    return TestDataDir() + "/solutions/roundtrip-standard-prices.tp3";
}
const std::set<int> kIncludedParts = {38, 39, 40, 41, 42, 56, 57, 58, 59, 60, 67, 68, 69, 70, 71};

// The file without what saving it under another name or on another day changes.
std::string WithoutNameAndDates(const std::string& text) {
    return std::regex_replace(text, std::regex("<(FILE_NAME|CREATION_DATE|MODIFICATION_DATE) V=\"[^\"]*\"/>"),
                              "<$1/>");
}
// Nor the adjusted prices, which the cart works out anew for every part it takes while its
// adjustment is automatic.
std::string WithoutAdjustedPrices(const std::string& text) {
    return std::regex_replace(WithoutNameAndDates(text), std::regex("<PRICE_DATA TYPE=\"16\" V=\"[^\"]*\"/>"),
                              "<PRICE_DATA TYPE=\"16\"/>");
}

class SolutionPricesTest : public SolutionTest {
protected:
    static IComponent* Component(int id) {
        return TSLY::Domain::Component::CComponentPool::GetInstance()->FindFirstComponent(id);
    }
    std::string Path(const std::string& name) const { return (env->copy.dir / name).string(); }
};

TEST_F(SolutionPricesTest, PartsIncludedInTheirServersPriceStayIncludedThroughSaveAndOpen) {
    ASSERT_EQ(Load(RoundTripFile()), CTp3::LOAD_DONE);
    TSLY::Domain::Component::ComponentList all;
    TSLY::Domain::Component::CComponentPool::GetInstance()->GetAllComponents(all);
    int compartments = 0;
    for (const IComponent* component : all) {
        const bool compartment = component->GetGlobalId().rfind("G-CMP-", 0) == 0;
        compartments += compartment ? 1 : 0;
        const bool included = compartment || kIncludedParts.contains(component->GetRunTimeID());
        EXPECT_EQ(component->GetPriceObject() == nullptr, included)
            << "#" << component->GetRunTimeID() << " " << component->GetGlobalId();
        if (included) {
            EXPECT_EQ(component->GetPriceStr(TSLY::Domain::Shopping::PA), "standard");
        }
    }
    EXPECT_EQ(compartments, 32);
    const std::string prices = Prices();

    // Saved again, the file is the one it was opened from; opened and saved once more, the same.
    const std::string first = Path("first.tp3");
    ASSERT_EQ(Save(first), TSLY::Document::STORAGE_DONE);
    EXPECT_EQ(WithoutAdjustedPrices(ReadFile(first)), WithoutAdjustedPrices(ReadFile(RoundTripFile())));
    NewDocument();
    ASSERT_EQ(Load(first), CTp3::LOAD_DONE);
    EXPECT_EQ(Prices(), prices);
    const std::string second = Path("second.tp3");
    ASSERT_EQ(Save(second), TSLY::Document::STORAGE_DONE);
    EXPECT_EQ(WithoutNameAndDates(ReadFile(second)), WithoutNameAndDates(ReadFile(first)));
}

struct PriceListCase {
    const char* name;
    const char* priceList; // the price list of processor #38, which the file saves empty
    bool catalogue;        // whether the part then has the catalogue's prices, else none
};

class SolutionPriceListTest : public SolutionPricesTest,
                              public ::testing::WithParamInterface<PriceListCase> {};

TEST_P(SolutionPriceListTest, OnlyAnEmptyPriceListLeavesAPartWithoutPrices) {
    const PriceListCase& c = GetParam();
    std::string text = ReadFile(RoundTripFile());
    const std::size_t at = text.find("<PRICE_LIST/>", text.find("RID=\"38\""));
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("<PRICE_LIST/>").size(), c.priceList);
    const std::string path = Path("case.tp3");
    WriteFile(path, text);
    ASSERT_EQ(Load(path), CTp3::LOAD_DONE);
    const IComponent* part = Component(38);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->GetGlobalId(), "G-CPU-12C24");
    if (!c.catalogue) {
        EXPECT_EQ(part->GetPriceObject(), nullptr);
        return;
    }
    std::unique_ptr<IComponent> fromCatalogue(Make("G-CPU-12C24"));
    ASSERT_NE(part->GetPriceObject(), nullptr);
    for (int type : {1, 2, 4, 8, 16})
        EXPECT_EQ(part->GetPriceObject()->GetPrice(type), fromCatalogue->GetPriceObject()->GetPrice(type))
            << type;
    EXPECT_EQ(part->GetPriceObject()->GetEntries().size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolutionPriceListTest,
    ::testing::Values(PriceListCase{"Empty", "<PRICE_LIST/>", false},
                      PriceListCase{"EmptyWithOtherContent", "<PRICE_LIST><NOTE/></PRICE_LIST>", false},
                      // Files older than the price list keep the catalogue's prices.
                      PriceListCase{"Missing", "", true},
                      // A price of a type the file gives no encryption level leaves the catalogue's.
                      PriceListCase{"TypeWithoutLevel",
                                    "<PRICE_LIST><PRICE_DATA TYPE=\"32\" V=\"x\"/></PRICE_LIST>", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
