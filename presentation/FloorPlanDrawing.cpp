#include "presentation/FloorPlanDrawing.h"

#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "foundation/CMessageList.h"
#include "foundation/NumberText.h"
#include "foundation/WordWrap.h"
#include "presentation/ResourceAccounting.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace TSLY::Presentation {

using Domain::Component::CSuite;
using Domain::Component::IComponent;
using namespace Drawing;

namespace {

constexpr float InchesPerMm = 0.03937008f;

// The font of a size in tenths of a point.
Font PointFont(const FloorPlanTarget& target, int tenths, int weight, const char* face = "") {
    const int height = std::max(1, static_cast<int>(std::lround(tenths / 10.0 * target.unitsPerPoint)));
    return Font{face, height, weight};
}

std::string Inches(float mm) {
    std::string text = CSuite::FormatValue(mm * InchesPerMm, 'i');
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

struct Pens {
    Colour outline;
    Colour dimension;
    Colour text;
};

void Arrow(DisplayList& list, Point tip, int dx, int dy, int q, const Colour& colour) {
    // dx, dy: the unit direction from the tip back along the line.
    const Point back{tip.x + dx * q, tip.y + dy * q};
    list.Add(Line{{back.x + dy * q, back.y + dx * q}, tip, 1, colour});
    list.Add(Line{{back.x - dy * q, back.y - dx * q}, tip, 1, colour});
}

// A dimension line with an arrowhead at both ends; horizontal or vertical.
void Dimension(DisplayList& list, Point from, Point to, int q, const Colour& colour) {
    list.Add(Line{from, to, 1, colour});
    const int dx = to.x > from.x ? 1 : (to.x < from.x ? -1 : 0);
    const int dy = to.y > from.y ? 1 : (to.y < from.y ? -1 : 0);
    Arrow(list, from, dx, dy, q, colour);
    Arrow(list, to, -dx, -dy, q, colour);
}

// A single-line text centred on x in a box as wide as the text plus 1, its bottom given.
Rect CentredBox(const ITextMeasure& measure, const Font& font, const std::string& text, int centre,
                int bottom) {
    const int width = measure.TextWidth(font, text) + 1;
    return {centre - width / 2, bottom - measure.LineHeight(font), centre - width / 2 + width, bottom};
}

// A circle as a polygon inside the box.
Polygon Circle(const Rect& box, const Colour& pen) {
    std::vector<Point> points;
    const double cx = (box.left + box.right) / 2.0;
    const double cy = (box.top + box.bottom) / 2.0;
    const double rx = box.Width() / 2.0;
    const double ry = box.Height() / 2.0;
    constexpr int Steps = 16;
    for (int i = 0; i < Steps; ++i) {
        const double a = 2 * 3.14159265358979 * i / Steps;
        points.push_back({static_cast<int>(std::lround(cx + rx * std::cos(a))),
                          static_cast<int>(std::lround(cy + ry * std::sin(a)))});
    }
    return Polygon{std::move(points), pen, std::nullopt};
}

// Forward diagonals ("/") across the box, every step units.
void Hatch(DisplayList& list, const Rect& box, const Colour& colour, int step) {
    if (box.Width() <= 0 || box.Height() <= 0)
        return;
    for (int c = box.left + box.top + step; c < box.right + box.bottom; c += step) {
        const int x0 = std::max(box.left, c - box.bottom);
        const int x1 = std::min(box.right, c - box.top);
        if (x0 < x1)
            list.Add(Line{{x0, c - x0}, {x1, c - x1}, 1, colour});
    }
}

} // namespace

int FloorPlanDivisor(double lastWidth, double left, double right, int extent, bool printing) {
    const int k = static_cast<int>((8 * lastWidth + right + left) / extent) + (printing ? 4 : -3);
    return std::max(1, k);
}

std::string TrimmedNumber(double value, int width) {
    std::string text = TSLY::FormatFixed(value, 1, width);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

void DrawRackFootprint(DisplayList& list, const IComponent* rack, const ITextMeasure& measure,
                       const FloorPlanTarget& target, int divisor, int x, int y, const std::string& label) {
    const int s = target.scale;
    const Font bold = PointFont(target, (target.printing ? 10 : 8) * s, 700, "Arial");
    const Font regular = PointFont(target, target.printing ? 8 * s : 45 * s / 10, 400, "Arial");
    const Colour pen = target.printing ? Black : target.text;
    const int u = static_cast<int>(rack->GetWidth() / divisor);
    const int v = static_cast<int>(rack->GetDepth() / divisor);
    list.Add(Box{{x - u, y, x, y + v}, pen, std::nullopt, 2});
    const Rect strip{x - 8 * u / 10, y + 1, x - 3 * u / 13, y + 2 * v / 13};
    Hatch(list, strip, target.text, 6);
    list.Add(Line{{strip.left, strip.top}, {strip.left, strip.bottom}, 2, pen});
    list.Add(Line{{strip.left, strip.bottom}, {strip.right, strip.bottom}, 2, pen});
    list.Add(Line{{strip.right, strip.bottom}, {strip.right, strip.top}, 2, pen});
    // The doors, swung open: the rear one above the rack, the front one below.
    list.Add(Line{{x - 85 * u / 100, y - 50 * u / 100}, {x - 1, y}, 1, pen});
    list.Add(Line{{x - u + 1, y + v}, {x - u + 85 * u / 100, y + v + 50 * u / 100}, 1, pen});
    const int c = u / 8;
    const int e = v / 8;
    const int lefts[] = {x - c - 2, x - u + 2};
    for (const int left : lefts) {
        list.Add(Circle({left, y + v - c - 3, left + c, y + v - 3}, pen));
        list.Add(Circle({left, y + 2, left + c, y + 2 + c}, pen));
        list.Add(Box{{left, y + c + 2, left + c, y + c + e + 2}, pen, std::nullopt, 1});
        list.Add(Box{{left, y + v - e - c - 4, left + c, y + v - c - 3}, pen, std::nullopt, 1});
    }
    const int centre = x - u / 2;
    list.Add(Text{CentredBox(measure, bold, label, centre, y + v / 2), label, bold, AlignCentre | AlignBottom,
                  pen});
    const std::string kg = CSuite::FormatValue(static_cast<float>(TotalWeightKg(rack)), 'k');
    const std::string lb = CSuite::FormatValue(static_cast<float>(TotalWeightLb(rack)), 'p');
    const int line = measure.LineHeight(regular);
    list.Add(Text{CentredBox(measure, regular, kg, centre, y + v / 2 + line), kg, regular,
                  AlignCentre | AlignBottom, pen});
    list.Add(Text{CentredBox(measure, regular, lb, centre, y + v / 2 + 2 * line), lb, regular,
                  AlignCentre | AlignBottom, pen});
}

namespace {

// A vertical side of the area where the row is cut between two pages: a line with a break in
// its middle.
void CutLine(DisplayList& list, int x, int top, int bottom, int z, const Colour& colour) {
    const int middle = (top + bottom) / 2;
    const Point points[] = {
        {x, top},        {x, middle - z}, {x + z / 2, middle - z / 2}, {x - z / 2, middle + z / 2},
        {x, middle + z}, {x, bottom}};
    for (std::size_t i = 0; i + 1 < std::size(points); ++i)
        list.Add(Line{points[i], points[i + 1], 1, colour});
}

std::string WithArgument(const char* key, std::string argument) {
    std::vector<std::string> arguments{std::move(argument)};
    std::string text;
    CMessageList::GetInstance()->GetMessage(key, arguments, text);
    return text;
}

} // namespace

FloorPlanRow MeasureFloorPlanRow(const Domain::Component::CVisualObject* suite) {
    FloorPlanRow row;
    if (!suite)
        return row;
    for (const IComponent* rack : suite->GetChildList()) {
        ++row.racks;
        row.width += rack->GetWidth();
        row.depth = std::max(row.depth, static_cast<double>(rack->GetDepth()));
        row.left = std::max(row.left, static_cast<double>(rack->GetLeftClearance()));
        row.right = std::max(row.right, static_cast<double>(rack->GetRightClearance()));
        row.rear = std::max(row.rear, static_cast<double>(rack->GetRearClearance()));
        row.front = std::max(row.front, static_cast<double>(rack->GetFrontClearance()));
        row.lastWidth = rack->GetWidth();
    }
    return row;
}

void DrawFloorPlan(DisplayList& list, const Domain::Component::CVisualObject* suite,
                   const FloorPlanSettings& settings, const ITextMeasure& measure,
                   const FloorPlanTarget& target) {
    if (!suite)
        return;
    const auto& racks = suite->GetChildList();
    const int n = static_cast<int>(racks.size());
    const int first = std::clamp(target.firstRack, 0, n);
    const int last = target.rackCount < 0 ? n : std::min(n, first + target.rackCount);
    if (first >= last)
        return;
    // The whole suite sets the scale, the clearances, the depth and the racks' pitch, so that a run
    // of it printed on one page is drawn as that part of the whole plan.
    const FloorPlanRow row = target.row ? *target.row : MeasureFloorPlanRow(suite);
    const double S = row.width;
    const double D = row.depth;
    const double L = row.left;
    const double R = row.right;
    const double Rr = row.rear;
    const double F = row.front;
    // The suite's first rack stands at its right end and its last at the left one; a run that
    // stops short of an end is cut there, and the side clearance belongs to the end alone.
    const bool rightEnd = first == 0;
    const bool leftEnd = last == n;
    const double lastWidth = row.lastWidth;
    const int E = target.extent;
    const int Y = target.printing ? target.originY : target.originY - 50;
    const Font font = PointFont(target, (target.printing ? 10 : 6) * target.scale, 400);
    const int lh = measure.LineHeight(font);
    const int q = lh / 4;
    const int h2 = lh / 2;
    const int t3 = 3 * lh / 4;
    const int k = FloorPlanDivisor(lastWidth, L, R, E, target.printing);
    const double f = 1.0 / k;
    const float distance = settings.distanceRacksMm;
    const int g = n >= 2 && distance != 0.0f ? 12 * (n - 1) : 0;
    const int suiteWidth = static_cast<int>(f * (L + R + S) + g);
    const int H = static_cast<int>(f * (Rr + F + D));
    const int xR = target.originX - measure.TextWidth(font, "0000.00MM") + E + 51;
    const int l = static_cast<int>(f * L);
    const int r = static_cast<int>(f * R);
    const int rr = static_cast<int>(f * Rr);
    const int fr = static_cast<int>(f * F);
    const int w1 = static_cast<int>(f * lastWidth);
    const int pitch = n >= 2 ? (suiteWidth - n * w1 - r - l) / (n - 1) : 0;
    const int step = pitch + w1;
    // A cut runs through the middle of the space between two racks.
    const int cut = std::max(0, pitch / 2);
    const int suiteRight = rightEnd ? xR : xR - cut + r + first * step;
    const auto rackRight = [&](int i) { return suiteRight - r - i * step; };
    // The suite's left end on a page of its own: as far from its last rack as a whole suite's area
    // is wide, or, past a cut, the left clearance beside the last rack.
    const int xL = !leftEnd   ? rackRight(last) + cut
                   : rightEnd ? suiteRight - suiteWidth
                              : rackRight(n - 1) - w1 - l;
    const int W = xR - xL;
    const int rightSide = rightEnd ? r : 0;
    const Pens pens = target.printing ? Pens{Black, Black, Black}
                                      : Pens{Colour{0, 0, 255}, Colour{0x33, 0x33, 0xFF}, target.text};

    // The area's outline, rear at the top and front at the bottom.
    list.Add(Line{{xR, Y}, {xL, Y}, 1, pens.outline, PenStyle::Dash});
    if (leftEnd)
        list.Add(Line{{xL, Y}, {xL, Y + H}, 1, pens.outline, PenStyle::Dash});
    else
        CutLine(list, xL, Y, Y + H, lh, pens.outline);
    list.Add(Line{{xL, Y + H}, {xR, Y + H}, 1, pens.outline, PenStyle::Dash});
    if (rightEnd)
        list.Add(Line{{xR, Y + H}, {xR, Y}, 1, pens.outline, PenStyle::Dash});
    else
        CutLine(list, xR, Y, Y + H, lh, pens.outline);

    if (leftEnd)
        Dimension(list, {xL, Y - h2}, {xL + l, Y - h2}, q, pens.outline);
    if (rightEnd)
        Dimension(list, {xR - r, Y - h2}, {xR, Y - h2}, q, pens.dimension);
    Dimension(list, {xR + h2, Y}, {xR + h2, Y + rr}, q, pens.dimension);
    Dimension(list, {xR + h2, Y + H - fr}, {xR + h2, Y + H}, q, pens.dimension);
    Dimension(list, {xL, Y + H + h2}, {xR, Y + H + h2}, q, pens.dimension);
    Dimension(list, {xL - h2, Y}, {xL - h2, Y + H}, q, pens.dimension);

    if (leftEnd)
        list.Add(Line{{xL + l, Y - t3}, {xL + l, Y + rr}, 1, pens.dimension, PenStyle::DashDot});
    if (rightEnd)
        list.Add(Line{{xR - r, Y - t3}, {xR - r, Y + rr}, 1, pens.dimension, PenStyle::DashDot});
    for (const int y : {Y + rr, Y + H - fr})
        list.Add(Line{{xR - rightSide, y}, {xR + lh, y}, 1, pens.dimension, PenStyle::DashDot});

    const auto addText = [&](const Rect& box, const std::string& text, unsigned flags) {
        list.Add(Text{box, text, font, flags, pens.text});
    };
    // Left and right clearances: millimetres over inches, above the area, at the suite's ends.
    for (const auto& [end, centre, mm] : {std::tuple<bool, int, double>{leftEnd, xL + l / 2, L},
                                          std::tuple<bool, int, double>{rightEnd, xR - r / 2, R}}) {
        if (!end)
            continue;
        const std::string inches = Inches(static_cast<float>(mm));
        const std::string millimetres = CSuite::FormatValue(static_cast<float>(mm), 'm');
        addText(CentredBox(measure, font, inches, centre, Y - t3), inches, AlignCentre | AlignBottom);
        addText(CentredBox(measure, font, millimetres, centre, Y - t3 - lh), millimetres,
                AlignCentre | AlignBottom);
    }
    // Where the row is cut, an arrow points on to its next rack and says on which page it stands,
    // in the room the side clearance has at an end.
    const auto continuation = [&](bool left, const std::string& text) {
        const int edge = left ? xL : xR;
        const int inward = left ? 1 : -1;
        const int length = std::min(2 * lh, W / 4);
        list.Add(Line{{edge + inward * length, Y - h2}, {edge, Y - h2}, 1, pens.dimension});
        Arrow(list, {edge, Y - h2}, inward, 0, q, pens.dimension);
        const int room = std::max(lh, W / 2 - q);
        const std::vector<std::string> lines = TSLY::WrapWords(
            text, room, [&](const std::string& line) { return measure.TextWidth(font, line); },
            TSLY::WrapStyle::Label);
        int bottom = Y - t3 - (static_cast<int>(lines.size()) - 1) * lh;
        for (const std::string& line : lines) {
            const int width = measure.TextWidth(font, line) + 1;
            const int from = left ? edge : edge - width;
            addText({from, bottom - lh, from + width, bottom}, line,
                    (left ? AlignLeft : AlignRight) | AlignBottom);
            bottom += lh;
        }
    };
    if (!leftEnd)
        continuation(true, WithArgument("INF_MSG_ROW_CONTINUES_NEXT", CSuite::GetRackLetter(last + 1)));
    if (!rightEnd)
        continuation(false, WithArgument("INF_MSG_ROW_CONTINUES_PREVIOUS", CSuite::GetRackLetter(first)));
    // Rear and front clearances, right-aligned against the area's right edge; the rear ones stand
    // left of the right clearance's extension line when they are wider than its room, and then
    // above the first rack's open rear door.
    const int door = static_cast<int>(racks[static_cast<std::size_t>(first)]->GetWidth() / k) / 2;
    const int rearBottom = std::max(Y + lh, std::min(Y + rr / 2, Y + rr - door - lh - 1));
    const struct {
        int bottom;
        double mm;
        bool rear;
    } depths[] = {{Y + rr / 2, Rr, true}, {Y + H - fr / 2, F, false}};
    for (const auto& [at, mm, rear] : depths) {
        const std::string millimetres = CSuite::FormatValue(static_cast<float>(mm), 'm');
        const std::string inches = Inches(static_cast<float>(mm));
        const int ink = std::max(measure.TextWidth(font, millimetres), measure.TextWidth(font, inches));
        const int room = xR - h2 + 1 - (xR - rightSide);
        const bool aside = rear && ink >= room;
        const int right = aside ? xR - rightSide - q : xR - h2 + 1;
        const int bottom = aside ? rearBottom : at;
        const int width = measure.TextWidth(font, millimetres) + 1;
        addText({right - width, bottom - lh, right, bottom}, millimetres, AlignRight | AlignBottom);
        addText({right - width, bottom, right, bottom + lh}, inches, AlignRight | AlignBottom);
    }
    std::string text;
    std::string front;
    CMessageList::GetInstance()->GetMessage("INF_MSG_FRONT", front);
    if (n >= 2) {
        std::string inches = TrimmedNumber(distance * InchesPerMm, 4);
        inches.erase(0, inches.find_first_not_of(' '));
        std::vector<std::string> arguments{TrimmedNumber(distance, 5), inches};
        CMessageList::GetInstance()->GetMessage("INF_MSG_SPACE_BETWEEN_RACKS", arguments, text);
        // Above "FRONT", left of the front clearance's texts, in as many lines as that room needs.
        const float frontMm = static_cast<float>(F);
        const int frontWidth = std::max(measure.TextWidth(font, CSuite::FormatValue(frontMm, 'm')),
                                        measure.TextWidth(font, Inches(frontMm)));
        const int roomLeft = xL + 2;
        const int roomRight = std::max(roomLeft + 1, xR - h2 - frontWidth - 4);
        int bottom = std::min(Y + H - fr / 6, Y + H - lh - 1);
        const std::vector<std::string> lines = TSLY::WrapWords(
            text, roomRight - roomLeft,
            [&](const std::string& line) { return measure.TextWidth(font, line); }, TSLY::WrapStyle::Label);
        for (auto line = lines.rbegin(); line != lines.rend(); ++line, bottom -= lh)
            addText(CentredBox(measure, font, *line, (roomLeft + roomRight) / 2, bottom), *line,
                    AlignCentre | AlignBottom);
    }
    // The width under the area: the whole suite's, or the run's share of it, each space between
    // racks counted with the run of the rack at its right, so that the runs add up to the suite.
    double widthMm = 0;
    for (int i = first; i < last; ++i)
        widthMm += racks[static_cast<std::size_t>(i)]->GetWidth();
    widthMm += distance * (last - first - 1) + (rightEnd ? R : 0.0) + (leftEnd ? L : distance);
    const auto widthText = [](double mm) {
        const float whole = static_cast<float>(mm);
        return CSuite::FormatValue(whole, 'm') + "/" + Inches(whole);
    };
    text = widthText(widthMm);
    const Rect wholeBox = CentredBox(measure, font, text, xR - W / 2, Y + H + 2 * lh);
    addText(wholeBox, text, AlignCentre | AlignBottom);
    if (!(rightEnd && leftEnd)) {
        std::string suiteText = widthText(distance * (n - 1) + R + L + S);
        suiteText.erase(0, suiteText.find_first_not_of(' '));
        suiteText = WithArgument("INF_MSG_SUITE_WIDTH", suiteText);
        addText(CentredBox(measure, font, suiteText, xR - W / 2, wholeBox.bottom + lh), suiteText,
                AlignCentre | AlignBottom);
    }
    CMessageList::GetInstance()->GetMessage("INF_MSG_DRAWING_NOT_TO_SCALE", text);
    const int ownWidth = measure.TextWidth(font, text) + 1;
    const int left = wholeBox.left - 3 * ownWidth / 2;
    addText({left, wholeBox.top + 15, left + ownWidth, wholeBox.top + 15 + lh + 10}, text,
            AlignCentre | AlignBottom);
    // The whole depth left of its dimension line, clear of the racks' labels inside the area.
    const float depth = static_cast<float>(Rr + F + D);
    const std::string depthMm = CSuite::FormatValue(depth, 'm');
    const std::string depthIn = Inches(depth);
    const int depthWidth = std::max(measure.TextWidth(font, depthMm), measure.TextWidth(font, depthIn)) + 1;
    const int depthRight = xL - h2 - q - 2;
    addText({depthRight - depthWidth, Y + H / 2 - lh, depthRight, Y + H / 2}, depthMm,
            AlignRight | AlignBottom);
    addText({depthRight - depthWidth, Y + H / 2, depthRight, Y + H / 2 + lh}, depthIn,
            AlignRight | AlignBottom);
    addText(CentredBox(measure, font, front, xR - W / 2, Y + H), front, AlignCentre);

    for (int i = first; i < last; ++i)
        DrawRackFootprint(list, racks[static_cast<std::size_t>(i)], measure, target, k, rackRight(i), Y + rr,
                          CSuite::GetRackLetter(i + 1));
}

} // namespace TSLY::Presentation
