#pragma once
// What a drawing window or a printed page shows, as data: texts in their rectangles, lines,
// boxes and pictures, in paint order, in the logical units of the drawing. Tests read it; the
// window layer only replays it onto a screen, a printer or a PDF file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace TSLY::Presentation::Drawing {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// Left and top inside, right and bottom outside.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(const Rect& other) const {
        return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
    }
    bool operator==(const Rect&) const = default;
};

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Colour&) const = default;
};
inline constexpr Colour Black{0, 0, 0};
inline constexpr Colour White{255, 255, 255};

// A high-contrast colour scheme: a black window or caption colour, or window and window text the
// two extremes (white on black or black on white), as high-contrast schemes have and ordinary
// light and dark schemes, with their tinted greys, do not.
inline bool IsHighContrastScheme(Colour window, Colour windowText, Colour caption) {
    return window == Black || caption == Black || (window == White && windowText == Black) ||
           (window == Black && windowText == White);
}

// Height is the character height in the drawing's logical units; weight 400 normal, 700 bold.
// An empty face lets the painter choose the system's.
struct Font {
    std::string face;
    int height = 10;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    // What the character height has beyond height, a part of a logical unit (0 to 1): a size in
    // points prints exactly whatever the size of the logical unit on the paper.
    double fraction = 0;
    double Height() const { return height + fraction; }
    bool operator==(const Font&) const = default;
};

// Text placement flags; left, top and word wrapping off when none is given.
enum TextFlags : unsigned {
    AlignLeft = 0,
    AlignCentre = 1u << 0,
    AlignRight = 1u << 1,
    AlignVCentre = 1u << 2,
    AlignBottom = 1u << 3,
    WordBreak = 1u << 4,
    // Shortens a text that does not fit with "...".
    EndEllipsis = 1u << 5,
};

struct Text {
    Rect rect;
    std::string text;
    Font font;
    unsigned flags = AlignLeft;
    Colour colour = Black;
};

enum class PenStyle { Solid, Dash, Dot, DashDot };

struct Line {
    Point from;
    Point to;
    int width = 1;
    Colour colour = Black;
    PenStyle style = PenStyle::Solid;
};

// A rectangle: its outline when pen is set, filled when fill is set (a bar has only a fill).
// An inverting box has neither: every pixel under it takes its complementary colour, so that it
// shows on any background and picture.
struct Box {
    Rect rect;
    std::optional<Colour> pen = Black;
    std::optional<Colour> fill;
    int width = 1;
    bool invert = false;
};

// A closed outline through the points.
struct Polygon {
    std::vector<Point> points;
    std::optional<Colour> pen = Black;
    std::optional<Colour> fill;
};

// A picture file (BMP as the installation ships them) stretched into rect; inverted in a high
// contrast scheme.
struct Picture {
    Rect rect;
    std::string path;
    bool inverted = false;
};

using Item = std::variant<Text, Line, Box, Polygon, Picture>;

struct DisplayList {
    // The logical extent the items are placed in; the painter stretches it over its target.
    int width = 0;
    int height = 0;
    std::vector<Item> items;

    // Built in place: a temporary variant makes some compilers warn about its unused members.
    template <class T> void Add(T&& item) { items.emplace_back(std::forward<T>(item)); }
    // Every text in paint order, for the tests that read a drawing as a person would.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& item : items) {
            if (const auto* text = std::get_if<Text>(&item)) {
                out.push_back(text->text);
            }
        }
        return out;
    }
};

// Measures text as the device will draw it, so that layouts (lines per page, fitting labels)
// are computed in the core. The window layer measures with the real fonts; tests use fixed sizes.
class ITextMeasure {
public:
    virtual ~ITextMeasure() = default;
    // Height plus external leading of one line of the font, in logical units.
    virtual int LineHeight(const Font& font) const = 0;
    virtual int TextWidth(const Font& font, std::string_view text) const = 0;
};

} // namespace TSLY::Presentation::Drawing
