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

// The plan's own font: 10 points on paper, 6 on screen, at the target's scale.
Font PlanFont(const FloorPlanTarget& target) {
    return PointFont(target, (target.printing ? 10 : 6) * target.scale, 400);
}

std::string Inches(float mm) {
    return LeftTrimmed(CSuite::FormatValue(mm * InchesPerMm, 'i'));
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

std::string LeftTrimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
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
    // Kilograms to a tenth, the pounds of the resources table.
    const std::string kg = CSuite::FormatValue(static_cast<float>(rack->GetTotalWeight()), 'k');
    const std::string lb = CSuite::FormatValue(static_cast<float>(TotalWeightLb(rack)), 'p');
    const int line = measure.LineHeight(regular);
    list.Add(Text{CentredBox(measure, regular, kg, centre, y + v / 2 + line), kg, regular,
                  AlignCentre | AlignBottom, pen});
    list.Add(Text{CentredBox(measure, regular, lb, centre, y + v / 2 + 2 * line), lb, regular,
                  AlignCentre | AlignBottom, pen});
}

namespace {

// A vertical side of the area where the row is cut between two pages: a line with a break in
// its middle, reaching reach units either side.
void CutLine(DisplayList& list, int x, int top, int bottom, int reach, const Colour& colour) {
    const int middle = (top + bottom) / 2;
    const Point points[] = {{x, top},
                            {x, middle - 2 * reach},
                            {x + reach, middle - reach},
                            {x - reach, middle + reach},
                            {x, middle + 2 * reach},
                            {x, bottom}};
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

FloorPlanGeometry LayOutFloorPlan(const std::vector<double>& rackWidths, const FloorPlanRow& row,
                                  const FloorPlanSettings& settings, const ITextMeasure& measure,
                                  const FloorPlanTarget& target) {
    FloorPlanGeometry plan;
    const int count = static_cast<int>(rackWidths.size());
    plan.first = std::clamp(target.firstRack, 0, count);
    plan.last = target.rackCount < 0 ? count : std::min(count, plan.first + target.rackCount);
    // The suite's first rack stands at its right end and its last at the left one; a run that
    // stops short of an end is cut there, and the side clearance belongs to the end alone.
    plan.rightEnd = plan.first == 0;
    plan.leftEnd = plan.last == count;
    plan.line = measure.LineHeight(PlanFont(target));
    plan.divisor = FloorPlanDivisor(row.lastWidth, row.left, row.right, target.extent, target.printing);
    const double scale = 1.0 / plan.divisor;
    const float distance = settings.distanceRacksMm;
    const int gaps = count >= 2 && distance != 0.0f ? 12 * (count - 1) : 0;
    const int suiteWidth = static_cast<int>(scale * (row.left + row.right + row.width) + gaps);
    plan.top = target.printing ? target.originY : target.originY - 50;
    plan.depth = static_cast<int>(scale * (row.rear + row.front + row.depth));
    plan.leftClearance = static_cast<int>(scale * row.left);
    plan.rightClearance = static_cast<int>(scale * row.right);
    plan.rearClearance = static_cast<int>(scale * row.rear);
    plan.frontClearance = static_cast<int>(scale * row.front);
    const int lastWidth = static_cast<int>(scale * row.lastWidth);
    // The racks stand at one pitch, as if each were as wide as the last one.
    const int pitch =
        count >= 2 ? (suiteWidth - count * lastWidth - plan.rightClearance - plan.leftClearance) / (count - 1)
                   : 0;
    const int step = pitch + lastWidth;
    // A cut runs through the middle of the space between two racks, and always as far from the
    // racks drawn as its zig-zag reaches, so that it never crosses one.
    const int cut = std::max(0, pitch / 2);
    const int clear = plan.CutReach() + 2;
    plan.right = target.originX - measure.TextWidth(PlanFont(target), "0000.00MM") + target.extent + 51;
    const int suiteRight = plan.rightEnd
                               ? plan.right
                               : plan.right - std::max(cut, clear) + plan.rightClearance + plan.first * step;
    const auto rackRight = [&](int i) { return suiteRight - plan.rightClearance - i * step; };
    for (int i = plan.first; i < plan.last; ++i) {
        plan.rackRights.push_back(rackRight(i));
        plan.rackWidths.push_back(static_cast<int>(rackWidths[static_cast<std::size_t>(i)] / plan.divisor));
    }
    // The suite's left end on a page of its own: as far from its last rack as a whole suite's area
    // is wide, or, past a cut, the left clearance beside the last rack.
    if (!plan.leftEnd)
        plan.left =
            std::min(rackRight(plan.last) + cut,
                     plan.rackRights.empty() ? rackRight(plan.last) + cut
                                             : plan.rackRights.back() - plan.rackWidths.back() - clear);
    else
        plan.left =
            plan.rightEnd ? suiteRight - suiteWidth : rackRight(count - 1) - lastWidth - plan.leftClearance;
    // Each space between racks counted with the run of the rack at its right.
    for (int i = plan.first; i < plan.last; ++i)
        plan.widthMm += rackWidths[static_cast<std::size_t>(i)];
    plan.widthMm += distance * (plan.last - plan.first - 1) + (plan.rightEnd ? row.right : 0.0) +
                    (plan.leftEnd ? row.left : distance);
    plan.suiteWidthMm = distance * (count - 1) + row.right + row.left + row.width;
    return plan;
}

namespace {

// What the plan's drawing steps share: the list, the measure, the font, the pens, the geometry.
struct PlanPainter {
    DisplayList& list;
    const ITextMeasure& measure;
    const FloorPlanGeometry& plan;
    Font font;
    Pens pens;
    int Line() const { return plan.line; }
    int Quarter() const { return plan.line / 4; }
    int Half() const { return plan.line / 2; }
    int ThreeQuarters() const { return 3 * plan.line / 4; }
    int Bottom() const { return plan.top + plan.depth; }
    int Centre() const { return plan.right - plan.Width() / 2; }
    void AddText(const Rect& box, const std::string& text, unsigned flags) const {
        list.Add(Text{box, text, font, flags, pens.text});
    }
    int Width(const std::string& text) const { return measure.TextWidth(font, text); }
};

// The area's outline, rear at the top and front at the bottom; its dimension and extension lines.
void DrawOutline(const PlanPainter& paint) {
    const FloorPlanGeometry& plan = paint.plan;
    const int left = plan.left;
    const int right = plan.right;
    const int top = plan.top;
    const int bottom = paint.Bottom();
    const Pens& pens = paint.pens;
    DisplayList& list = paint.list;
    list.Add(Line{{right, top}, {left, top}, 1, pens.outline, PenStyle::Dash});
    if (plan.leftEnd)
        list.Add(Line{{left, top}, {left, bottom}, 1, pens.outline, PenStyle::Dash});
    else
        CutLine(list, left, top, bottom, plan.CutReach(), pens.outline);
    list.Add(Line{{left, bottom}, {right, bottom}, 1, pens.outline, PenStyle::Dash});
    if (plan.rightEnd)
        list.Add(Line{{right, bottom}, {right, top}, 1, pens.outline, PenStyle::Dash});
    else
        CutLine(list, right, top, bottom, plan.CutReach(), pens.outline);

    const int half = paint.Half();
    const int quarter = paint.Quarter();
    if (plan.leftEnd)
        Dimension(list, {left, top - half}, {left + plan.leftClearance, top - half}, quarter, pens.outline);
    if (plan.rightEnd)
        Dimension(list, {right - plan.rightClearance, top - half}, {right, top - half}, quarter,
                  pens.dimension);
    Dimension(list, {right + half, top}, {right + half, top + plan.rearClearance}, quarter, pens.dimension);
    Dimension(list, {right + half, bottom - plan.frontClearance}, {right + half, bottom}, quarter,
              pens.dimension);
    Dimension(list, {left, bottom + half}, {right, bottom + half}, quarter, pens.dimension);
    Dimension(list, {left - half, top}, {left - half, bottom}, quarter, pens.dimension);

    const int above = top - paint.ThreeQuarters();
    if (plan.leftEnd)
        list.Add(Line{{left + plan.leftClearance, above},
                      {left + plan.leftClearance, top + plan.rearClearance},
                      1,
                      pens.dimension,
                      PenStyle::DashDot});
    if (plan.rightEnd)
        list.Add(Line{{right - plan.rightClearance, above},
                      {right - plan.rightClearance, top + plan.rearClearance},
                      1,
                      pens.dimension,
                      PenStyle::DashDot});
    const int rightSide = plan.rightEnd ? plan.rightClearance : 0;
    for (const int y : {top + plan.rearClearance, bottom - plan.frontClearance})
        list.Add(
            Line{{right - rightSide, y}, {right + paint.Line(), y}, 1, pens.dimension, PenStyle::DashDot});
}

// A side clearance's millimetres over its inches, above the area; answers the texts' box.
Rect DrawSideClearance(const PlanPainter& paint, int centre, double mm) {
    const std::string inches = Inches(static_cast<float>(mm));
    const std::string millimetres = CSuite::FormatValue(static_cast<float>(mm), 'm');
    const int bottom = paint.plan.top - paint.ThreeQuarters();
    const Rect inchBox = CentredBox(paint.measure, paint.font, inches, centre, bottom);
    const Rect mmBox = CentredBox(paint.measure, paint.font, millimetres, centre, bottom - paint.Line());
    paint.AddText(inchBox, inches, AlignCentre | AlignBottom);
    paint.AddText(mmBox, millimetres, AlignCentre | AlignBottom);
    return {std::min(inchBox.left, mmBox.left), mmBox.top, std::max(inchBox.right, mmBox.right),
            inchBox.bottom};
}

// Where the row is cut, an arrow points on to its next rack and a note says on which page it
// stands: each note on one line, both at the side clearances' height, the left one leftwards and
// the right one rightwards of the middle (or of the clearance texts at the other end) when the
// area is narrower than they are.
void DrawContinuations(const PlanPainter& paint, const Rect& leftTexts, const Rect& rightTexts) {
    const FloorPlanGeometry& plan = paint.plan;
    const int gap = paint.Line();
    const int middle = (plan.left + plan.right) / 2;
    const int bottom = plan.top - paint.ThreeQuarters();
    const auto arrow = [&](int edge, int inward) {
        const int length = std::min(2 * paint.Line(), plan.Width() / 4);
        const int y = plan.top - paint.Half();
        paint.list.Add(Line{{edge + inward * length, y}, {edge, y}, 1, paint.pens.dimension});
        Arrow(paint.list, {edge, y}, inward, 0, paint.Quarter(), paint.pens.dimension);
    };
    if (!plan.leftEnd) {
        const std::string note =
            WithArgument("INF_MSG_ROW_CONTINUES_NEXT", CSuite::GetRackLetter(plan.last + 1));
        const int width = paint.Width(note) + 1;
        const int limit = (plan.rightEnd ? rightTexts.left : middle) - gap / 2;
        const int from = std::min(plan.left, limit - width);
        arrow(plan.left, 1);
        paint.AddText({from, bottom - paint.Line(), from + width, bottom}, note, AlignLeft | AlignBottom);
    }
    if (!plan.rightEnd) {
        const std::string note =
            WithArgument("INF_MSG_ROW_CONTINUES_PREVIOUS", CSuite::GetRackLetter(plan.first));
        const int width = paint.Width(note) + 1;
        const int limit = (plan.leftEnd ? leftTexts.right : middle) + gap / 2;
        const int to = std::max(plan.right, limit + width);
        arrow(plan.right, -1);
        paint.AddText({to - width, bottom - paint.Line(), to, bottom}, note, AlignRight | AlignBottom);
    }
}

// Rear and front clearances, right-aligned against the area's right edge; the rear ones stand
// left of the right clearance's extension line when they are wider than its room, and then
// above the first rack's open rear door.
void DrawDepthClearances(const PlanPainter& paint, const FloorPlanRow& row) {
    const FloorPlanGeometry& plan = paint.plan;
    const int half = paint.Half();
    const int line = paint.Line();
    const int rightSide = plan.rightEnd ? plan.rightClearance : 0;
    const int door = plan.rackWidths.empty() ? 0 : plan.rackWidths.front() / 2;
    const int rearBottom =
        std::max(plan.top + line, std::min(plan.top + plan.rearClearance / 2,
                                           plan.top + plan.rearClearance - door - line - 1));
    const struct {
        int bottom;
        double mm;
        bool rear;
    } depths[] = {{plan.top + plan.rearClearance / 2, row.rear, true},
                  {paint.Bottom() - plan.frontClearance / 2, row.front, false}};
    for (const auto& [at, mm, rear] : depths) {
        const std::string millimetres = CSuite::FormatValue(static_cast<float>(mm), 'm');
        const std::string inches = Inches(static_cast<float>(mm));
        const int ink = std::max(paint.Width(millimetres), paint.Width(inches));
        const int room = plan.right - half + 1 - (plan.right - rightSide);
        const bool aside = rear && ink >= room;
        const int right = aside ? plan.right - rightSide - paint.Quarter() : plan.right - half + 1;
        const int bottom = aside ? rearBottom : at;
        const int width = paint.Width(millimetres) + 1;
        paint.AddText({right - width, bottom - line, right, bottom}, millimetres, AlignRight | AlignBottom);
        paint.AddText({right - width, bottom, right, bottom + line}, inches, AlignRight | AlignBottom);
    }
}

// The distance between racks above "FRONT", the run's and the suite's widths under the area, the
// reminder that the drawing is not to scale, the whole depth and "FRONT".
void DrawWidthsAndDepth(const PlanPainter& paint, const FloorPlanRow& row, float distance, int racks) {
    const FloorPlanGeometry& plan = paint.plan;
    const int line = paint.Line();
    const int half = paint.Half();
    const int bottom = paint.Bottom();
    std::string front;
    CMessageList::GetInstance()->GetMessage("INF_MSG_FRONT", front);
    if (racks >= 2) {
        std::vector<std::string> arguments{TrimmedNumber(distance, 5),
                                           LeftTrimmed(TrimmedNumber(distance * InchesPerMm, 4))};
        std::string text;
        CMessageList::GetInstance()->GetMessage("INF_MSG_SPACE_BETWEEN_RACKS", arguments, text);
        // Above "FRONT", left of the front clearance's texts, in as many lines as that room needs.
        const float frontMm = static_cast<float>(row.front);
        const int frontWidth =
            std::max(paint.Width(CSuite::FormatValue(frontMm, 'm')), paint.Width(Inches(frontMm)));
        const int roomLeft = plan.left + 2;
        const int roomRight = std::max(roomLeft + 1, plan.right - half - frontWidth - 4);
        int lineBottom = std::min(bottom - plan.frontClearance / 6, bottom - line - 1);
        const std::vector<std::string> lines = TSLY::WrapWords(
            text, roomRight - roomLeft, [&](const std::string& piece) { return paint.Width(piece); },
            TSLY::WrapStyle::Label);
        for (auto at = lines.rbegin(); at != lines.rend(); ++at, lineBottom -= line)
            paint.AddText(CentredBox(paint.measure, paint.font, *at, (roomLeft + roomRight) / 2, lineBottom),
                          *at, AlignCentre | AlignBottom);
    }
    const auto widthText = [](double mm) {
        const float whole = static_cast<float>(mm);
        return CSuite::FormatValue(whole, 'm') + "/" + Inches(whole);
    };
    const std::string runWidth = widthText(plan.widthMm);
    const Rect wholeBox = CentredBox(paint.measure, paint.font, runWidth, paint.Centre(), bottom + 2 * line);
    paint.AddText(wholeBox, runWidth, AlignCentre | AlignBottom);
    if (!(plan.rightEnd && plan.leftEnd)) {
        const std::string suiteText =
            WithArgument("INF_MSG_SUITE_WIDTH", LeftTrimmed(widthText(plan.suiteWidthMm)));
        paint.AddText(
            CentredBox(paint.measure, paint.font, suiteText, paint.Centre(), wholeBox.bottom + line),
            suiteText, AlignCentre | AlignBottom);
    }
    std::string notToScale;
    CMessageList::GetInstance()->GetMessage("INF_MSG_DRAWING_NOT_TO_SCALE", notToScale);
    const int ownWidth = paint.Width(notToScale) + 1;
    const int left = wholeBox.left - 3 * ownWidth / 2;
    paint.AddText({left, wholeBox.top + 15, left + ownWidth, wholeBox.top + 15 + line + 10}, notToScale,
                  AlignCentre | AlignBottom);
    // The whole depth left of its dimension line, clear of the racks' labels inside the area.
    const float depth = static_cast<float>(row.rear + row.front + row.depth);
    const std::string depthMm = CSuite::FormatValue(depth, 'm');
    const std::string depthIn = Inches(depth);
    const int depthWidth = std::max(paint.Width(depthMm), paint.Width(depthIn)) + 1;
    const int depthRight = plan.left - half - paint.Quarter() - 2;
    const int middle = plan.top + plan.depth / 2;
    paint.AddText({depthRight - depthWidth, middle - line, depthRight, middle}, depthMm,
                  AlignRight | AlignBottom);
    paint.AddText({depthRight - depthWidth, middle, depthRight, middle + line}, depthIn,
                  AlignRight | AlignBottom);
    paint.AddText(CentredBox(paint.measure, paint.font, front, paint.Centre(), bottom), front, AlignCentre);
}

} // namespace

void DrawFloorPlan(DisplayList& list, const Domain::Component::CVisualObject* suite,
                   const FloorPlanSettings& settings, const ITextMeasure& measure,
                   const FloorPlanTarget& target) {
    if (!suite)
        return;
    const auto& racks = suite->GetChildList();
    std::vector<double> widths;
    widths.reserve(racks.size());
    for (const IComponent* rack : racks)
        widths.push_back(rack->GetWidth());
    // The whole suite sets the scale, the clearances, the depth and the racks' pitch, so that a run
    // of it printed on one page is drawn as that part of the whole plan.
    const FloorPlanRow row = target.row ? *target.row : MeasureFloorPlanRow(suite);
    const FloorPlanGeometry plan = LayOutFloorPlan(widths, row, settings, measure, target);
    if (plan.first >= plan.last)
        return;
    const PlanPainter paint{list, measure, plan, PlanFont(target),
                            target.printing ? Pens{Black, Black, Black}
                                            : Pens{Colour{0, 0, 255}, Colour{0x33, 0x33, 0xFF}, target.text}};
    DrawOutline(paint);
    const Rect leftTexts =
        plan.leftEnd ? DrawSideClearance(paint, plan.left + plan.leftClearance / 2, row.left) : Rect{};
    const Rect rightTexts =
        plan.rightEnd ? DrawSideClearance(paint, plan.right - plan.rightClearance / 2, row.right) : Rect{};
    DrawContinuations(paint, leftTexts, rightTexts);
    DrawDepthClearances(paint, row);
    DrawWidthsAndDepth(paint, row, settings.distanceRacksMm, static_cast<int>(racks.size()));
    for (int i = plan.first; i < plan.last; ++i) {
        const auto index = static_cast<std::size_t>(i - plan.first);
        DrawRackFootprint(list, racks[static_cast<std::size_t>(i)], measure, target, plan.divisor,
                          plan.rackRights[index], plan.top + plan.rearClearance,
                          CSuite::GetRackLetter(i + 1));
    }
}

} // namespace TSLY::Presentation
