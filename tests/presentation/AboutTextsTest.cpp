// The About window's texts from the settings.
#include "presentation/AboutTexts.h"
#include "foundation/CIni.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"
#include "support/ServiceReset.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using TSLY::Presentation::CatalogDialogs::ReadAboutTexts;
using TSLY::Services::INIManager::CIni;

TEST(AboutTexts, ComeFromTheSettingsWithTheirLeadingWords) {
    TSLY::Test::InstallationCopy copy;
    TSLY::Test::ResetServices();
    // The path must be set before the texts are read, since the picture path is this path with the
    // Bitmaps name put straight behind it.
    TSLY::Platform::SetAppPath(copy.path());
    TSLY::Platform::XercesScope parser;
    auto texts = ReadAboutTexts();
    EXPECT_EQ(texts.applicationName, "Vornel Tessaly");
    EXPECT_EQ(texts.version, "version 3.0.0");
    EXPECT_EQ(texts.support, "Support: support@vornel.example.com");
    EXPECT_FALSE(texts.advisor.empty());
    EXPECT_EQ(texts.picturePath, copy.path() + "Bitmaps/QomdalSplash.bmp");

    for (const char* key : {"BRISEL_VERSION", "APPLICATION_NAME", "TRELMORA_EMAIL", "ADVISOR"})
        CIni::GetInstance()->SetValue("TSLY_ini", key, "");
    // With the settings emptied the leading words stay, blank included: the version reads "version
    // ", while the name, which has no leading word, comes back empty.
    texts = ReadAboutTexts();
    EXPECT_EQ(texts.version, "version ");
    EXPECT_EQ(texts.support, "Support: ");
    EXPECT_EQ(texts.applicationName, "");
    EXPECT_EQ(texts.advisor, "");
    // The emptied values live in the shared settings object, so it goes before another test can
    // read them.
    CIni::Destroy();
    TSLY::Platform::SetAppPath("");
}

} // namespace
