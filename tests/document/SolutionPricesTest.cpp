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
// Nor the cart's adjustment, which a file saved before it was kept does not hold.
std::string WithoutAdjustment(const std::string& text) {
    return std::regex_replace(
        WithoutNameAndDates(text),
        std::regex(
            "\\r?\\n *<PRICE_ADJUSTMENT[^>]*/>|\\r?\\n *<PRICE_ADJUSTMENT[^>]*>[^]*?</PRICE_ADJUSTMENT>"),
        "");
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
    EXPECT_EQ(WithoutAdjustment(ReadFile(first)), WithoutAdjustment(ReadFile(RoundTripFile())));
    NewDocument();
    ASSERT_EQ(Load(first), CTp3::LOAD_DONE);
    EXPECT_EQ(Prices(), prices);
    const std::string second = Path("second.tp3");
    ASSERT_EQ(Save(second), TSLY::Document::STORAGE_DONE);
    EXPECT_EQ(WithoutNameAndDates(ReadFile(second)), WithoutNameAndDates(ReadFile(first)));
}

// Files saved before the adjustment was kept with them, a typed price among them: loaded and saved
// again, every price stays, the adjusted ones included.
TEST_F(SolutionPricesTest, SavedFilesKeepEveryPriceThroughOpenAndSave) {
    std::vector<std::string> files = {TestDataDir() + "/solutions/typed-price-4000.tp3", RoundTripFile()};
    for (const auto& entry : std::filesystem::directory_iterator(env->copy.path() + "Samples"))
        if (entry.path().extension() == ".tp3")
            files.push_back(entry.path().string());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        NewDocument();
        ASSERT_EQ(Load(file), CTp3::LOAD_DONE);
        const std::string saved = Path("saved.tp3");
        ASSERT_EQ(Save(saved), TSLY::Document::STORAGE_DONE);
        EXPECT_EQ(SavedPrices(ReadFile(saved)), SavedPrices(ReadFile(file)));
        EXPECT_NE(SavedPrices(ReadFile(saved)), "");
    }
}

struct AdjustmentCase {
    const char* name;
    const char* element; // put first in the cart section of the file with a typed price
    bool taken;          // whether the cart takes it, else the adjustment the prices show (manual)
};

class SavedAdjustmentTest : public SolutionPricesTest,
                            public ::testing::WithParamInterface<AdjustmentCase> {};

// The adjustment a file names is the cart's once it is open, and never reworks the saved prices; one
// that cannot be read leaves the adjustment the prices show, and the file opens all the same.
TEST_P(SavedAdjustmentTest, TheFilesAdjustmentIsTakenWithoutTouchingItsPrices) {
    const AdjustmentCase& c = GetParam();
    std::string text = ReadFile(TestDataDir() + "/solutions/typed-price-4000.tp3");
    const std::size_t at = text.find("<SHOPPING_INFO>");
    ASSERT_NE(at, std::string::npos);
    text.insert(at + std::string("<SHOPPING_INFO>").size(), c.element);
    const std::string path = Path("case.tp3");
    WriteFile(path, text);
    ASSERT_EQ(Load(path), CTp3::LOAD_DONE);
    const auto& adjustment = document->GetAdjustment();
    if (c.taken) {
        EXPECT_EQ(adjustment.GetAutomatic(), 1);
        EXPECT_EQ(adjustment.GetBasePriceType(), TSLY::Domain::Shopping::PB);
        EXPECT_FLOAT_EQ(adjustment.GetPercentage(0), -12.5f);
    } else {
        EXPECT_EQ(adjustment.GetAutomatic(), 0);
        EXPECT_EQ(adjustment.GetBasePriceType(), TSLY::Domain::Shopping::PA);
        EXPECT_TRUE(adjustment.GetPercentages().empty());
    }
    ASSERT_NE(Component(2)->GetPriceObject(), nullptr);
    EXPECT_EQ(Component(2)->GetPriceObject()->GetStoredPrice(TSLY::Domain::Shopping::PADJ), 4000.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedAdjustmentTest,
    ::testing::Values(
        AdjustmentCase{
            "Readable",
            R"(<PRICE_ADJUSTMENT AUTOMATIC="1" BASE_TYPE="2"><CATEGORY_DATA TYPE="0" V="-12.5"/></PRICE_ADJUSTMENT>)",
            true},
        AdjustmentCase{"Absent", "", false},
        AdjustmentCase{"AutomaticNeitherZeroNorOne", R"(<PRICE_ADJUSTMENT AUTOMATIC="yes" BASE_TYPE="2"/>)",
                       false},
        AdjustmentCase{"BaseIsTheAdjustedPrice", R"(<PRICE_ADJUSTMENT AUTOMATIC="1" BASE_TYPE="16"/>)",
                       false},
        AdjustmentCase{
            "PercentageBeyondAHundred",
            R"(<PRICE_ADJUSTMENT AUTOMATIC="1" BASE_TYPE="2"><CATEGORY_DATA TYPE="0" V="-150"/></PRICE_ADJUSTMENT>)",
            false},
        AdjustmentCase{
            "PercentageNotANumber",
            R"(<PRICE_ADJUSTMENT AUTOMATIC="1" BASE_TYPE="2"><CATEGORY_DATA TYPE="0" V="nan"/></PRICE_ADJUSTMENT>)",
            false},
        AdjustmentCase{
            "UnknownCategory",
            R"(<PRICE_ADJUSTMENT AUTOMATIC="1" BASE_TYPE="2"><CATEGORY_DATA TYPE="7" V="5"/></PRICE_ADJUSTMENT>)",
            false}),
    [](const auto& info) { return std::string(info.param.name); });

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
