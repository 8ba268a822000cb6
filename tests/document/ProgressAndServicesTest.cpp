// What a load shows while it runs, what the document hands the views from the installation, and
// what its end takes with it.
#include "SolutionTestEnv.h"

#include "database/CDatabase.h"
#include "document/CClipboardManager.h"
#include "platform/AppInfo.h"
#include "platform/ProgressWindow.h"
#include "support/ScriptedClipboard.h"

#include <filesystem>

using namespace TSLY::Test;

namespace {

// Stands in for the progress window from construction to destruction, so it has to exist before
// the load it records. Opening and closing are counted rather than flagged, which lets a test
// notice a window closed twice.
struct RecordingProgress : TSLY::Platform::IProgressWindow {
    RecordingProgress() { TSLY::Platform::SetProgressWindow(this); }
    ~RecordingProgress() override { TSLY::Platform::SetProgressWindow(nullptr); }
    void Open(const std::string& text) override {
        caption = text;
        ++opened;
    }
    void SetRange(int low, int high, int count) override {
        lower = low;
        upper = high;
        steps = count;
    }
    void Step() override { ++stepped; }
    void Close() override { ++closed; }
    std::string caption;
    int opened = 0;
    int closed = 0;
    // These three start at -1, a value no load sets, so a test can tell a SetRange that was not
    // called from one called with zeros.
    int lower = -1;
    int upper = -1;
    int steps = -1;
    int stepped = 0;
};

// The search goes on one character after each hit, so overlapping hits count: "aa" is found twice
// in "aaa". The blank at the end of the tags passed in matters, as "<COMPONENT" alone would also
// match "<COMPONENT_DATA".
std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST_F(SolutionTest, ALoadShowsItsProgressOneStepPerElementRead) {
    const std::string sample = SourceDir() + "/installation/Samples/TwoRacks.tp3";
    const std::string text = ReadFile(sample);
    // Skips the six characters of SIZE=" and lets stoi stop at the closing quote. The range is
    // derived from this number: a size of 40 gives an upper end of 40 * 100 / 5 = 800, passed in
    // 40 steps.
    const int size = std::stoi(text.substr(text.find("SIZE=\"") + 6));
    RecordingProgress progress;
    ASSERT_EQ(Load(sample), CTp3::LOAD_DONE);
    EXPECT_EQ(progress.caption, "Loading File...");
    EXPECT_EQ(progress.opened, 1);
    EXPECT_EQ(progress.closed, 1);
    EXPECT_EQ(progress.lower, 0);
    EXPECT_EQ(progress.upper, size * 100 / 5);
    EXPECT_EQ(progress.steps, size);
    // Components, options, cart entries, the areas of the configurations, connections and
    // their cables.
    const std::size_t elements = Occurrences(text, "<COMPONENT ") + Occurrences(text, "<OPTION ") +
                                 Occurrences(text, "<COMPONENT_DATA ") + Occurrences(text, "<CONFIG_AREA ") -
                                 1 + Occurrences(text, "<CONNECTION ") + Occurrences(text, "<CABLE ");
    EXPECT_EQ(static_cast<std::size_t>(progress.stepped), elements);
}

TEST_F(SolutionTest, TheProgressWindowClosesWhenALoadFailsAndNeverMovesWithoutASize) {
    std::string text = ReadFile(SourceDir() + "/installation/Samples/TwoRacks.tp3");
    const std::string path = (env->copy.dir / "broken.tp3").string();
    {
        // Each block has its own recorder, so the counts of the second load start at zero and the
        // first window is unregistered before the next one registers.
        RecordingProgress progress;
        WriteFile(path, text.substr(0, text.size() / 2));
        EXPECT_EQ(Load(path), CTp3::LOAD_NOT_A_SOLUTION) << "a file cut short is damaged";
        EXPECT_EQ(progress.opened, 1);
        EXPECT_EQ(progress.closed, 1);
        // No step at all, although the first half of the file holds elements: the damage ends the
        // load before any of them is counted as read.
        EXPECT_EQ(progress.stepped, 0);
    }
    {
        RecordingProgress progress;
        NewDocument();
        const std::size_t at = text.find("SIZE=\"");
        // The length runs from the S to the closing quote inclusive. For SIZE="12" that quote is
        // at at + 8, so 9 characters are replaced, whatever the number of digits.
        text.replace(at, text.find('"', at + 6) + 1 - at, "SIZE=\"0\"");
        WriteFile(path, text);
        Load(path);
        // With a size of 0 the range is not set, so the recorder still holds its -1. The window is
        // opened and closed all the same, but does not move although elements are read.
        EXPECT_EQ(progress.steps, -1) << "no range without steps";
        EXPECT_EQ(progress.stepped, 0);
        EXPECT_EQ(progress.closed, 1);
    }
}

TEST_F(SolutionTest, PicturesAreReadOnceFromTheBitmapFolderAndNeverFromOutsideIt) {
    const std::string base = TSLY::Platform::GetAppPath();
    std::filesystem::create_directories(base + "Bitmaps");
    WriteFile(base + "Bitmaps/Rack.bmp", "BM picture");
    WriteFile(base + "Bitmaps/notes.txt", "no picture");
    // This file really exists, so the null results for the relative and the absolute path below
    // come from its place outside the folder and not from a missing file.
    WriteFile(base + "Settings/Secret.bmp", "BM secret");
    const std::string* picture = document->GetBitmap("rack.BMP"); // the data ignore case
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(*picture, "BM picture");
    // With the file gone, the second request can be answered from memory alone. It returns the
    // same address, so the text belongs to the document and the caller must not delete it.
    std::filesystem::remove(base + "Bitmaps/Rack.bmp");
    EXPECT_EQ(document->GetBitmap("rack.BMP"), picture) << "kept once read";
    EXPECT_EQ(document->GetBitmap("Gone.bmp"), nullptr);
    // The file is there and inside the folder, but its extension is not that of a picture.
    EXPECT_EQ(document->GetBitmap("notes.txt"), nullptr);
    EXPECT_EQ(document->GetBitmap("../Settings/Secret.bmp"), nullptr);
    EXPECT_EQ(document->GetBitmap(base + "Settings/Secret.bmp"), nullptr);
}

TEST_F(SolutionTest, TheHelpPageIsTheLanguagesOwnWhenItHasOne) {
    const std::string base = TSLY::Platform::GetAppPath();
    document->SetLanguage("English");
    // English has no folder of its own yet, so the common page is the answer. Once the folder has
    // a page, the next call finds it, which shows that the choice is made anew on each call.
    EXPECT_EQ(document->GetHelpPath(), base + "help/index.html");
    std::filesystem::create_directories(base + "help/English");
    WriteFile(base + "help/English/index.html", "<html/>");
    EXPECT_EQ(document->GetHelpPath(), base + "help/English/index.html");
    // A language that would lead out of the help folder is not followed; the common page is given
    // as for a language without a page.
    document->SetLanguage("../../Settings");
    EXPECT_EQ(document->GetHelpPath(), base + "help/index.html");
}

TEST_F(SolutionTest, TheEndOfARunDocumentTakesItsModelAndTheServicesOfTheRun) {
    // Gives up the present catalogue, so that the one checked at the end is the one this document
    // loaded itself.
    TSLY::Services::Database::CDatabase::Destroy();
    ASSERT_TRUE(document->OnNewDocument());
    BuildSample();
    // A component read for a drop that nobody took goes too.
    IComponent* dragged = nullptr;
    ScriptedClipboard desktop;
    auto* clipboard = TSLY::Services::Persistent::CClipboardManager::GetInstance();
    ASSERT_EQ(clipboard->CopyToClipboard(document->GetConfiguration()->GetSuite()->GetChildList()[0]), 1);
    // Reads the copied rack into a new component that is placed nowhere. The test does not delete
    // it, so the empty pool below also proves that the end of the document frees it.
    clipboard->GetDropData(dragged, nullptr, false, false, *document->GetConfiguration());
    CFileManager::GetInstance()->SetValue("CREATION_DATE", "March 05, 2026");
    // Ends the document inside the test, while the singletons can still be asked what is left.
    // Nothing after this line may use document, and dragged points at a freed component.
    document.reset();
    EXPECT_TRUE(TSLY::Domain::Component::CComponentPool::GetInstance()->IsEmpty());
    // GetInstance still returns a catalogue after the end, but one without templates. A null here
    // is therefore about the rows and not about the object.
    EXPECT_EQ(TSLY::Services::Database::CDatabase::GetInstance()->GetTemplate("G-VR42"), nullptr);
    EXPECT_EQ(CFileManager::GetInstance()->GetValue("CREATION_DATE"), "");
}

} // namespace
