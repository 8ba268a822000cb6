#pragma once
// The printer the document prints on, as the print-setup dialog chose it; empty until the user
// chose one. The report windows print with it; the dialog itself belongs to the window layer.
#include <string>

namespace TSLY::Document {

struct PrinterSetup {
    static constexpr int PORTRAIT = 1;
    static constexpr int LANDSCAPE = 2;

    bool chosen = false;
    std::string printer;
    std::string paper;
    int orientation = PORTRAIT;
    int copies = 1;
};

} // namespace TSLY::Document
