#pragma once
// Text measures that are the same on every machine, for display lists laid out in tests.
#include "presentation/DisplayList.h"

#include <string_view>

namespace TSLY::Test::Reports {

// Every glyph half as wide as the font is high; a line two units taller than the font.
class FixedMeasure : public TSLY::Presentation::Drawing::ITextMeasure {
public:
    int LineHeight(const TSLY::Presentation::Drawing::Font& font) const override { return font.height + 2; }
    int TextWidth(const TSLY::Presentation::Drawing::Font& font, std::string_view text) const override {
        return static_cast<int>(text.size()) * font.height / 2;
    }
};

} // namespace TSLY::Test::Reports
