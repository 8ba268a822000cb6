#pragma once
// The printed reports laid out with fixed text measures over a copy of the bundled installation's
// demo: a report's pages as display lists, the same on every machine.
#include "presentation/FixedMeasure.h"
#include "presentation/PresentationTestEnv.h"
#include "presentation/reports/ReportLayout.h"
#include "presentation/reports/Reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace TSLY::Test::Reports {

using namespace TSLY::Presentation::Views::Print;
using namespace TSLY::Presentation::Drawing;
using TSLY::Domain::Component::IComponent;

inline const FixedMeasure measure;

// Every text and box of a page lies on the logical page, left of the paper's right edge of content
// (the header's and footer's bars reach one unit past it).
inline void ExpectInsidePage(const DisplayList& page, const std::string& what, int paper = PAPER_LETTER) {
    const Rect sheet{0, 0, Lg(LAYOUT_RIGHT + 1 - AdjustmentFor(paper).right), LOGICAL_HEIGHT};
    for (const Item& item : page.items) {
        if (const auto* text = std::get_if<Text>(&item)) {
            EXPECT_TRUE(sheet.Contains(text->rect)) << what << ": " << text->text << " at " << text->rect.top;
        } else if (const auto* box = std::get_if<Box>(&item)) {
            EXPECT_TRUE(sheet.Contains(box->rect)) << what << ": box at " << box->rect.top;
        }
    }
}

inline int Count(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

class ReportsTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        job = MakePrintJob(document.get());
        job.measure = &measure;
    }
    // Every page of the selection laid out on the paper, the sheet as tall as the logical page is
    // in fixed measures, so widths measure the same across and down.
    std::vector<DisplayList> Run(const std::vector<CNodeData>& selection, int paper = PAPER_LETTER) {
        laid = LayOutSelection(selection, document.get(), measure, {paper, 8.0, 11.0}, &job);
        run = laid.run.get();
        return laid.pages;
    }
    static std::vector<std::string> AllTexts(const std::vector<DisplayList>& pages) {
        std::vector<std::string> out;
        for (const DisplayList& page : pages)
            for (const std::string& text : page.Texts())
                out.push_back(text);
        return out;
    }
    CConfiguration* Configuration() { return document->GetConfiguration(); }
    IComponent* AddRack() {
        IComponent* rack = Make("G-VR42");
        EXPECT_EQ(static_cast<TSLY::Domain::Component::CVisualObject*>(Configuration()->GetSuite())
                      ->AddChild(rack, nullptr, 0, 0, 0),
                  TSLY::Domain::Component::PLACE_DONE);
        return rack;
    }

    PrintJob job;
    LaidOutReports laid;
    mk_BriselReport* run = nullptr;
};

} // namespace TSLY::Test::Reports
