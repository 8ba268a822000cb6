// What the report tests share: one application for the process, a command's output read
// back (pdftotext, pdfinfo, pdftoppm), and where a printed text's glyphs lie.
#pragma once

#include "document/CCustomer.h"
#include "presentation/DisplayList.h"
#include "ui/TestApplication.h"

#include <QApplication>
#include <QPageSize>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace TSLY::Test::Reports {

// Every paper of the print dialog's paper table, with the name its PDF and pictures take.
struct Paper {
    QPageSize::PageSizeId size;
    const char* name;
};
inline constexpr Paper PAPERS[] = {
    {QPageSize::Letter, "letter"},
    {QPageSize::A4, "a4"},
    {QPageSize::A4Small, "a4small"},
    {QPageSize::Legal, "legal"},
    {QPageSize::Executive, "executive"},
    {QPageSize::Tabloid, "tabloid"},
    {QPageSize::Ledger, "ledger"},
    {QPageSize::JisB4, "b4"},
    {QPageSize::B4, "iso-b4"},
    {QPageSize::EnvelopeB4, "envelope-b4"},
    {QPageSize::Folio, "folio"},
    {QPageSize::Imperial10x14, "10x14"},
    {QPageSize::FanFoldUS, "fanfold-us"},
    {QPageSize::FanFoldGerman, "fanfold-german"},
    {QPageSize::FanFoldGermanLegal, "fanfold-german-legal"},
};

inline QApplication& App() {
    return TSLY::Test::EnsureApplication();
}

inline std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        std::size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), n);
        pclose(pipe);
    }
    return out;
}

// Where a text's glyphs lie: its measured width placed by its alignment (cut at its box when it
// ends in an ellipsis), one line high placed by its vertical alignment.
inline TSLY::Presentation::Drawing::Rect InkOfText(const TSLY::Presentation::Drawing::ITextMeasure& measure,
                                                   const TSLY::Presentation::Drawing::Text& text) {
    using namespace TSLY::Presentation::Drawing;
    int width = measure.TextWidth(text.font, text.text);
    if ((text.flags & EndEllipsis) != 0U)
        width = std::min(width, text.rect.Width());
    const int height = static_cast<int>(std::ceil(text.font.Height()));
    int left = text.rect.left;
    if ((text.flags & AlignRight) != 0U)
        left = text.rect.right - width;
    else if ((text.flags & AlignCentre) != 0U)
        left = (text.rect.left + text.rect.right - width) / 2;
    int top = text.rect.top;
    if ((text.flags & AlignBottom) != 0U)
        top = text.rect.bottom - height;
    else if ((text.flags & AlignVCentre) != 0U)
        top = (text.rect.top + text.rect.bottom - height) / 2;
    return {left, top, left + width, top + height};
}

// Customer texts as long as a returning user's files hold (80 characters for the project, the
// customer and prepared by, the suite's name as long), that the page header prints whole.
inline void SetLongCustomerTexts(CCustomer& customer) {
    customer.Field(2) = "Refresh 2026 of the Harbour Data Hall, second floor, rows C to F, phase 2 works.";
    customer.Field(3) = "Prepared by Margarethe Oosterhuis-Vandenberghe, Solutions Architecture, Northern";
    customer.Field(4) = "Harbour Logistics International Holdings and Subsidiaries, Procurement Division.";
    customer.Field(5) = "Quay 14, Building 7";
    customer.Field(6) = "3011 AA Rotterdam";
    customer.Field(7) = "The Netherlands";
    customer.Field(1) = "Harbour Data Hall suite for the 2026 refresh, rows C to F, second floor, phase 2";
}

inline bool RectsMeet(const TSLY::Presentation::Drawing::Rect& a,
                      const TSLY::Presentation::Drawing::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace TSLY::Test::Reports
