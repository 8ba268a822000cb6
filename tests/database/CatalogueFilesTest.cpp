// The bundled catalogue's files are read with validation on, so each must name its grammar
// and conform to it; a file that does not would make the whole catalogue fail to load.
#include "foundation/CBriselLog.h"
#include "foundation/CXmlDOM.h"
#include "platform/XercesScope.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <memory>

namespace fs = std::filesystem;
using TSLY::Services::XMLManager::CXmlDOM;
using TSLY::Services::XMLManager::IXmlDOM;

namespace {

TEST(CatalogueFiles, EveryFileNamesItsGrammarAndConformsToIt) {
    // Declared first and so destroyed last, which keeps the XML library running for as long as the
    // documents in the loop below exist.
    TSLY::Platform::XercesScope xerces;
    TSLY::Test::TempDir dir;
    // An earlier log object is dropped first, so that the new one writes to this test's own folder
    // and holds only what these loads report.
    CBriselLog::Destroy();
    CBriselLog::GetInstance()->Open((dir / "test.log").string(), false);

    const fs::path installation = fs::path(TSLY::Test::SourceDir()) / "installation";
    const fs::path solution = installation / "Solutions" / "GeneralPurpose";
    std::vector<fs::path> files{solution / "TableList.xml"};
    for (const char* folder : {"Database", "family"})
        for (const auto& entry : fs::recursive_directory_iterator(solution / folder))
            if (entry.is_regular_file() && entry.path().extension() == ".xml")
                files.push_back(entry.path());
    for (const auto& entry : fs::directory_iterator(installation / "Notes"))
        if (entry.path().extension() == ".xml")
            files.push_back(entry.path());
    // Without a lower bound a wrong path or an emptied folder would leave little or nothing to
    // check, and the loop would pass.
    ASSERT_GT(files.size(), 40u);

    for (const auto& file : files) {
        std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
        dom->SetInstallationFolder(installation.string() + "/");
        dom->Load(file.string(), "ROOT", true);
        EXPECT_FALSE(dom->HasError()) << file;
        // A file that names no grammar has to fail on its own account, apart from the errors found
        // while loading.
        EXPECT_TRUE(dom->HasAttribute(dom->GetRoot(), "xsi:noNamespaceSchemaLocation")) << file;
    }
    const std::string log = TSLY::Test::ReadFile(dir / "test.log");
    EXPECT_EQ(log.find("CXmlDOM refused"), std::string::npos) << log;
    // The log is given up before the temporary folder that holds its file is removed at the end of
    // the scope.
    CBriselLog::Destroy();
}

} // namespace
