// The access level over the bundled catalogue: which price columns each level sees, and how
// the document's price format follows a change of level.
#include "pricing/CSecurity.h"
#include "pricing/CSecurityCtr.h"
#include "pricing/IPriceFormatDocument.h"
#include "pricing/_PRICE_TYPE.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

using namespace TSLY::Domain::Shopping;
using TSLY::Services::Security::CSecurity;
using TSLY::Services::Security::CSecurityCtr;
using TSLY::Test::CatalogueTestEnv;

namespace {

class RecordingDocument : public TSLY::Services::Security::IPriceFormatDocument {
public:
    int GetPriceFormat() const override { return format; }
    void SetPriceFormat(int value) override { format = value; }
    void UpdateAllViews(long hint) override { hints.push_back(hint); }
    int format = 0;
    std::vector<long> hints;
};

class AccessLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // "pb" is enciphered at L2; with "acc" 0 it still needs a signed-in user.
        const std::string file = env.Demo() + "Database/US/PDesc.xml";
        std::string text = TSLY::Test::ReadFile(file);
        const size_t pb = text.find("<acc>1</acc>");
        ASSERT_NE(pb, std::string::npos);
        text.replace(pb, 12, "<acc>0</acc>");
        TSLY::Test::WriteFile(file, text);
        ASSERT_TRUE(env.LoadDemo("US")) << env.LogText();
        controller = CSecurityCtr::GetInstance();
        controller->LoadPriceColumns();
    }
    CatalogueTestEnv env;
    CSecurityCtr* controller = nullptr;
};

TEST_F(AccessLevelTest, ColumnsVisibleByLevelAndEncryption) {
    const struct {
        int level;
        int mask;
        int count;
    } cases[] = {
        {0, PA | PADJ, 2},      // pb: "acc" 0, but enciphered above L1
        {1, PA | PB | PADJ, 3}, // pc: "acc" 2, whatever its encryption
        {2, PA | PB | PC | PADJ, 4}, {3, PA | PB | PC | PD | PADJ, 5}, {0, PA | PADJ, 2},
    };
    for (const auto& c : cases) {
        controller->SetAccessLevel(c.level);
        EXPECT_EQ(controller->GetPriceFormat(), c.mask) << c.level;
        EXPECT_EQ(controller->GetNumPriceColumns(), c.count) << c.level;
    }
}

TEST_F(AccessLevelTest, PriceFormatFollowsTheLevelAndViewsAreTold) {
    RecordingDocument document;
    controller->SetBriselDoc(&document);
    const struct {
        int shownBefore;
        int level;
        int shownAfter;
    } cases[] = {
        {PA, 1, PA | PB}, // pb becomes visible and is shown; padj stays hidden
        {PB, 0, 0},       // pb goes; pa and padj were visible and hidden
        {PA | PADJ, 2, PA | PB | PC | PADJ},
        {PC | PADJ, 1, PADJ}, // pa was hidden by the user and stays hidden
    };
    for (const auto& c : cases) {
        document.format = c.shownBefore;
        document.hints.clear();
        controller->SetAccessLevel(c.level);
        EXPECT_EQ(document.format, c.shownAfter) << c.level;
        EXPECT_EQ(document.hints, std::vector<long>{0x400000}) << c.level;
    }

    // The level held already: nothing is refreshed.
    document.hints.clear();
    controller->SetAccessLevel(1);
    EXPECT_TRUE(document.hints.empty());

    // A password that grants another level refreshes as well.
    ASSERT_TRUE(CSecurity::GetInstance()->SetEncryptedPwd("kutf/uauL+w61xx3dTFXjw==", 0)); // "b"
    document.format = PA;
    EXPECT_TRUE(controller->ValidatePwd("b"));
    EXPECT_EQ(controller->GetUserLevel(), 0);
    EXPECT_EQ(document.format, PA);
    EXPECT_EQ(document.hints, std::vector<long>{0x400000});
    controller->SetBriselDoc(nullptr);
}

} // namespace
