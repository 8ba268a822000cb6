// Storages by extension and the file dialogs' roads through the file manager.
#include "SolutionTestEnv.h"

#include "document/CFileFactory.h"
#include "platform/FileChooser.h"

#include <filesystem>

using namespace TSLY::Test;
using TSLY::Services::Persistent::CFileFactory;

namespace {

TEST(FileFactoryTest, StorageTypesFollowTheExtensionWithoutRegardToCase) {
    // A type of -1 means that no storage serves the extension in that mode. The mode decides for
    // csv, where 1 and 2 give different types and 0 and 3 give none, while tp3 has the same type
    // in modes 0 and 2. "Configuration-1" is what GetFileExtension returns for an unsaved title.
    struct Case {
        const char* extension;
        int mode;
        int type;
    };
    for (const Case& c : {Case{"tp3", 0, 0}, Case{"TP3", 2, 0}, Case{"csv", 1, 1}, Case{"Csv", 2, 2},
                          Case{"csv", 0, -1}, Case{"csv", 3, -1}, Case{"txt", 0, 3}, Case{"XLS", 4, 4},
                          Case{"xlsx", 0, 4}, Case{"dragClipboard", 0, 5}, Case{"copyclipboard", 0, 6},
                          Case{"xml", 0, -1}, Case{"", 0, -1}, Case{"Configuration-1", 0, -1}})
        EXPECT_EQ(CFileFactory::GetStorageType(c.extension, c.mode), c.type) << c.extension << " " << c.mode;
    EXPECT_NE(CFileFactory::CreateStorage("tp3", 0), nullptr);
    for (const char* extension : {"txt", "xlsx"})
        EXPECT_NE(CFileFactory::CreateStorage(extension, 0), nullptr) << extension;
    for (int mode : {1, 2})
        EXPECT_NE(CFileFactory::CreateStorage("csv", mode), nullptr) << mode;
    EXPECT_EQ(CFileFactory::CreateStorage("xml", 0), nullptr);
    // This overload takes the storage type itself. 7 lies one above the highest type in the table,
    // and an unknown type gives null, not a default storage.
    EXPECT_EQ(CFileFactory::CreateStorage(7), nullptr);
}

TEST(FileFactoryTest, TheSolutionStorageKeepsEveryLoadResultTheBaseOnlyTwo) {
    TSLY::Services::Persistent::CTp3 tp3(nullptr);
    tp3.SetStatus(0x10000010);
    EXPECT_EQ(tp3.GetStatus(), 0x10000010u);
    // A status outside the accepted results is ignored, so the one set before stays. The caller
    // gets no sign of it from SetStatus.
    tp3.SetStatus(0x20000001);
    EXPECT_EQ(tp3.GetStatus(), 0x10000010u);
    // Fills in the two file methods so that an object can be made. SetStatus and GetStatus remain
    // those of IPersistent, which refuse the 0x10000010 that CTp3 accepts and leave the status at
    // 0.
    struct Base : TSLY::Document::IPersistent {
        Base() : IPersistent(nullptr) {}
        std::uint32_t LoadFile(const std::string&) override { return 0; }
        std::uint32_t SaveFile(const std::string&) override { return 0; }
    } base;
    base.SetStatus(0x10000010);
    EXPECT_EQ(base.GetStatus(), 0u);
    base.SetStatus(0x1000000F);
    EXPECT_EQ(base.GetStatus(), 0x1000000Fu);
}

// The last dot counts: "plan.v2.tp3" has the extension "tp3" and the title "plan.v2". A name
// without a dot comes back whole as its own extension, so a caller cannot take a non-empty result
// as proof of one. The title drops the folder with either kind of slash.
TEST(FileManagerNames, ExtensionAndTitleOfAPath) {
    EXPECT_EQ(CFileManager::GetFileExtension("/a/plan.v2.tp3"), "tp3");
    EXPECT_EQ(CFileManager::GetFileExtension("Configuration-1"), "Configuration-1");
    EXPECT_EQ(CFileManager::GetFileTitle("/a/b/plan.v2.tp3"), "plan.v2");
    EXPECT_EQ(CFileManager::GetFileTitle("C:\\x\\plan.tp3"), "plan");
}

// Answers every dialog with the set path and filter, or cancels without one.
class ScriptedChooser : public TSLY::Platform::IFileChooser {
public:
    // Registers itself for the whole process, and the destructor takes the registration back. At
    // most one should live at a time, because the end of one also unregisters the other.
    ScriptedChooser() { TSLY::Platform::SetFileChooser(this); }
    ~ScriptedChooser() override { TSLY::Platform::SetFileChooser(nullptr); }
    std::optional<TSLY::Platform::FileChoice>
    Choose(const TSLY::Platform::FileDialogRequest& request) override {
        // Recorded before the path is looked at, so a cancelled dialog counts as a request too.
        requests.push_back(request);
        if (path.empty())
            return std::nullopt;
        return TSLY::Platform::FileChoice{path, filter};
    }
    std::string path;
    // Filters are counted from 1, in the order of the dialog's list.
    int filter = 1;
    std::vector<TSLY::Platform::FileDialogRequest> requests;
};

TEST_F(SolutionTest, TheSaveDialogAppendsTheSolutionExtension) {
    BuildSample();
    ScriptedChooser chooser;
    CFileManager* files = CFileManager::GetInstance();
    // A name without the extension gets it, a foreign extension is kept and ".tp3" is put behind
    // it, and "TP3" in capitals is accepted as it stands, without a second extension.
    for (const auto& [chosen, written] : std::vector<std::pair<std::string, std::string>>{
             {"plan", "plan.tp3"}, {"plan.xml", "plan.xml.tp3"}, {"plan.TP3", "plan.TP3"}}) {
        chooser.path = (env->copy.dir / chosen).string();
        // The path is both input and result: it goes in as the title of an unsaved document and
        // comes back as the full path that was written.
        std::string path = "Configuration-1";
        EXPECT_EQ(files->AskSavePath(path), TSLY::Document::STORAGE_DONE);
        EXPECT_EQ(path, (env->copy.dir / written).string());
        EXPECT_TRUE(std::filesystem::exists(env->copy.dir / written)) << written;
    }
    EXPECT_EQ(chooser.requests.back().title, "Save");
    EXPECT_EQ(chooser.requests.back().filter, CFileManager::SOLUTION_FILTER);
    EXPECT_FALSE(chooser.requests.back().open);

    // Replacing asks first; No keeps the file.
    boxes.answers = {false};
    // Read before the refused save, since the result code alone would not show that the file was
    // left untouched.
    const std::string before = ReadFile(env->copy.dir / "plan.tp3");
    chooser.path = (env->copy.dir / "plan.tp3").string();
    std::string path;
    EXPECT_EQ(files->AskSavePath(path), TSLY::Document::STORAGE_CANCELLED);
    EXPECT_EQ(ReadFile(env->copy.dir / "plan.tp3"), before);

    // An empty path makes the chooser cancel. The caller gets the same code as for a No to the
    // replace question.
    chooser.path.clear();
    EXPECT_EQ(files->AskSavePath(path), TSLY::Document::STORAGE_CANCELLED);
}

TEST_F(SolutionTest, TheOpenRoadTellsTheWrongKindFromACancel) {
    ScriptedChooser chooser;
    CFileManager* files = CFileManager::GetInstance();
    // This file is not created by the test: the extension alone is enough for the refusal, which
    // has a code of its own. The name without an extension that follows ends as a cancel instead.
    chooser.path = (env->copy.dir / "prices.csv").string();
    std::string path;
    EXPECT_EQ(files->AskOpenPath(path).code, 0x1000000Eu);
    chooser.path = (env->copy.dir / "noextension").string();
    EXPECT_EQ(files->AskOpenPath(path).code, TSLY::Document::STORAGE_CANCELLED);
    chooser.path.clear();
    EXPECT_EQ(files->AskOpenPath(path).code, TSLY::Document::STORAGE_CANCELLED);

    // Without the prompt (a path from the command line) only a ".tp3" path is taken.
    files->SetPrompt(false);
    path = (env->copy.dir / "plan.etp").string();
    EXPECT_EQ(files->AskOpenPath(path).code, 0x1000000Eu);
    // With the prompt off, the path passed in is used as it is and no dialog opens. The result
    // code is then that of the load itself.
    path = TSLY::Test::SourceDir() + "/installation/Samples/TwoRacks.tp3";
    EXPECT_EQ(files->AskOpenPath(path).code, CTp3::LOAD_DONE);
    EXPECT_EQ(document->GetConfiguration()->GetSuite()->GetChildList().size(), 2u);
    // The three dialogs are those of the first three calls. The two calls without the prompt must
    // not have added one.
    EXPECT_EQ(chooser.requests.size(), 3u);
}

TEST_F(SolutionTest, ExportWritesTheChosenKindAndTellsTheUserWhenItCannot) {
    BuildSample();
    ScriptedChooser chooser;
    CFileManager* files = CFileManager::GetInstance();
    // The first two exports share the extension csv, so the chosen filter has to tell them apart,
    // as it does in the storage types by mode.
    for (const auto& [name, filter] : std::vector<std::pair<std::string, int>>{
             {"dorvent.csv", 1}, {"quote.csv", 2}, {"quote.txt", 3}, {"quote.xlsx", 4}}) {
        chooser.path = (env->copy.dir / name).string();
        chooser.filter = filter;
        EXPECT_EQ(files->AskExportPath(), TSLY::Document::STORAGE_DONE) << name;
        EXPECT_TRUE(std::filesystem::exists(env->copy.dir / name)) << name;
    }
    EXPECT_EQ(chooser.requests.back().filter, CFileManager::EXPORT_FILTER);
    EXPECT_TRUE(boxes.shown.empty());

    // A folder that does not exist: the export fails and says so.
    chooser.path = (env->copy.dir / "missing" / "quote.txt").string();
    chooser.filter = 3;
    EXPECT_EQ(files->AskExportPath(), TSLY::Document::STORAGE_FAILED);
    // Asserted rather than expected, because the next line reads the first box. The message must
    // name the path that could not be written.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(chooser.path), std::string::npos) << boxes.shown[0].text;

    // SaveFile takes the path and the filter number directly, here 3 for the text file, without a
    // dialog.
    EXPECT_EQ(files->SaveFile((env->copy.dir / "mail.txt").string(), 3), TSLY::Document::STORAGE_DONE);
}

TEST(FileManagerValues, StoredTextsByKey) {
    CFileManager* files = CFileManager::GetInstance();
    files->SetValue("CREATION_DATE", "May 01, 2026");
    // An empty key is not stored, and asking for it gives an empty text, the same answer as for a
    // key that was cleared.
    files->SetValue("", "ignored");
    EXPECT_EQ(files->GetValue("CREATION_DATE"), "May 01, 2026");
    EXPECT_EQ(files->GetValue(""), "");
    files->ClearValues();
    EXPECT_EQ(files->GetValue("CREATION_DATE"), "");
    // This test runs without the solution fixture, so it ends the file manager it brought to life
    // itself.
    CFileManager::DestroyInstance();
}

} // namespace
