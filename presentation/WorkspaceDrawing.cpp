/*
 * Turns a view state, together with a built layout or the floor's component tree, into the list of
 * shapes, pictures and texts for one frame. Items are added from back to front: background,
 * components, labels, links, then the ruler and its mark. Layout coordinates are unscrolled, so
 * DrawWorkspace shifts them itself, whereas DrawFloor hands the scroll position to the modeler and
 * shifts nothing afterwards. ArrangeFloor changes the model and has to run before DrawFloor, which
 * only reads it.
 */
#include "presentation/WorkspaceDrawing.h"

#include "database/CTComponent.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"

#include <unordered_map>

namespace TSLY::Presentation {

using Domain::Component::IComponent;
using namespace Drawing;

namespace {

// The label font: 8 points bold, in screen pixels.
constexpr int LabelFontPixels = 11;
// The part of the ruler picture that is shown, and where it stands.
constexpr int RulerPictureHeight = 286;
// How far the ruler picture's bottom edge stands above the ruler's base line.
constexpr int RulerLift = 38;
// The mark beside the ruler, from the client's right edge.
constexpr int MarkLeft = 36;
constexpr int MarkRight = 24;
constexpr int MarkLift = 3;
constexpr int LinkSquare = 2;

Colour Background(bool dark) {
    return dark ? Black : White;
}
Colour Foreground(bool dark) {
    return dark ? White : Black;
}

// Each cast keeps the low eight bits of the shifted value, so 0xFFFF00 gives red 255, green 255
// and blue 0.
Colour FromRgb(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb)};
}

Rect ToRect(const PixelRect& rect, int dx, int dy) {
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// The resolved file of a picture name, looked up once per installation and name.
const std::string& PicturePath(const std::string& name) {
    // Entries are never dropped and empty results are kept too, so a name is resolved once for the
    // life of the process. The returned reference stays valid because a growing unordered_map does
    // not move its elements.
    static std::unordered_map<std::string, std::string> resolved;
    const std::string& base = TSLY::Platform::GetAppPath();
    // The line break keeps folder and name apart; without it "/ab" with "c" and "/a" with "bc"
    // would share a key.
    const std::string key = base + '\n' + name;
    auto found = resolved.find(key);
    if (found == resolved.end()) {
        std::string path;
        // A name with a separator or ".." anywhere in it, even "a..b", keeps the empty path, and
        // AddModelerItems then draws the grey box.
        if (!name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
            name.find("..") == std::string::npos)
            path = TSLY::Platform::ResolvePathIgnoringCase(base, "Bitmaps/" + name);
        found = resolved.emplace(key, path).first;
    }
    return found->second;
}

} // namespace

void AddModelerItems(DisplayList& list, const ModelerDrawList& items, int dx, int dy) {
    for (const ModelerDrawItem& item : items) {
        const Rect rect = ToRect(item.rect, dx, dy);
        if (item.kind == ModelerDrawItem::Outline) {
            list.Add(Box{rect, Colour{255, 0, 0}, std::nullopt, 1});
            continue;
        }
        const std::string path = ComponentPicturePath(item.component);
        if (!path.empty())
            list.Add(Picture{rect, path});
        else // a drawable part whose picture is missing still shows where it stands
            list.Add(Box{rect, Colour{96, 96, 96}, Colour{200, 200, 200}, 1});
    }
}

namespace {

void AddBackground(DisplayList& list, int width, int height, bool dark) {
    list.width = width;
    list.height = height;
    list.Add(Box{{0, 0, width, height}, std::nullopt, Background(dark), 1});
    list.Add(Box{{width - RulerStripWidth, 0, width, height}, std::nullopt, Background(dark), 1});
}

// right is an x coordinate, not a width: the workspace's 450 leaves 440 pixels after the left
// margin, the floor's 500 leaves 490.
void AddEmptyText(DisplayList& list, const std::string& text, int right, bool dark) {
    // Wrapped at 440 pixels from (10, 10).
    list.Add(Text{{10, 10, right, 10 + 400}, text, Font{"", 13, 400}, WordBreak, Foreground(dark)});
}

} // namespace

std::string ComponentPicturePath(const IComponent* component) {
    const auto* row = component ? component->GetTemplate() : nullptr;
    return row ? PicturePath(row->GetBitmapName(component->GetOrientation())) : std::string();
}

int WorkspaceRulerBase(const Domain::Component::CVisualObject* suite, bool empty) {
    // The cast yields null for a null suite as well, so suite can be dereferenced further down.
    const auto* area = dynamic_cast<const Domain::Component::CSuite*>(suite);
    if (empty || !area)
        return WorkspaceScrollHeight;
    if (const IComponent* rack = area->GetRack())
        for (const IComponent* child : rack->GetChildList())
            if (child->GetName() == "EIA")
                return CModeler::ToPixels(suite->GetY());
    return WorkspaceScrollHeight;
}

std::string EmptyWorkspaceText() {
    const std::string solution =
        TSLY::Services::INIManager::CIni::GetInstance()->GetValue("solution_ini", "SOLUTION", "DESC");
    std::string text;
    for (int i = 1; i <= 3; ++i) {
        const std::string key = "INF_MSG_WORKSPACE_PARAGRAPH" + std::to_string(i);
        // Declared inside the loop so that one paragraph's text cannot carry over into the next.
        std::string paragraph;
        // A solution without paragraphs of its own reads the program's.
        if (!CMessageList::GetInstance()->GetMessage(key + "_" + solution, paragraph))
            CMessageList::GetInstance()->GetMessage(key, paragraph);
        // Nothing is put between the paragraphs; line breaks have to come from the messages
        // themselves.
        text += paragraph;
    }
    return text;
}

DisplayList DrawWorkspace(const WorkspaceLayout& layout, const WorkspaceViewState& view) {
    DisplayList list;
    // An estimate that only saves reallocations; the list may grow past it.
    list.items.reserve(layout.items.size() + 3 * layout.racks.size() + 2 * layout.links.size() + 8);
    AddBackground(list, view.clientWidth, view.clientHeight, view.dark);
    // Scrolling moves the content the other way: with scrollX 100, workspace x 300 is drawn at
    // client x 200.
    const int dx = -view.scrollX;
    const int dy = -view.scrollY;
    if (view.empty) {
        AddEmptyText(list, view.emptyText, 450, view.dark);
    } else {
        AddModelerItems(list, layout.items, dx, dy);
        const Font label{"", LabelFontPixels, 700};
        for (const WorkspaceRack& rack : layout.racks) {
            list.Add(
                Text{ToRect(rack.letterBox, dx, dy), rack.letter, label, AlignCentre, Foreground(view.dark)});
            if (!rack.name.empty())
                list.Add(
                    Text{ToRect(rack.nameBox, dx, dy), rack.name, label, AlignCentre, Foreground(view.dark)});
        }
        for (const WorkspaceLink& link : layout.links)
            list.Add(Line{{link.from.x + dx, link.from.y + dy},
                          {link.to.x + dx, link.to.y + dy},
                          1,
                          FromRgb(WorkspaceLinkKinds[link.kind].rgb)});
        // A second pass, so that no line is painted over a square. A point at x 100 gives a box
        // from 98 to 103; the extra 1 makes up for the exclusive right and bottom edges and keeps
        // the point in the middle.
        for (const WorkspaceLink& link : layout.links)
            for (const PixelPoint& p : {link.from, link.to})
                list.Add(Box{{p.x - LinkSquare + dx, p.y - LinkSquare + dy, p.x + LinkSquare + dx + 1,
                              p.y + LinkSquare + dy + 1},
                             Black,
                             FromRgb(WorkspaceLinkKinds[link.kind].rgb)});
    }
    const int right = view.clientWidth;
    if (!view.rulerPath.empty()) {
        // Only the vertical scroll counts, as the strip is pinned to the right edge. With a base
        // of 400 and no scroll the picture runs from y 76 to 362.
        const int bottom = view.rulerBase - view.scrollY - RulerLift;
        list.Add(
            Picture{{right - RulerStripWidth, bottom - RulerPictureHeight, right, bottom}, view.rulerPath});
    }
    // A default hover is all zero and draws no mark. The rectangle is already in client pixels, so
    // no scroll is applied here.
    if (view.hover.bottom > view.hover.top)
        list.Add(Box{
            {right - MarkLeft, view.hover.top - MarkLift, right - MarkRight, view.hover.bottom - MarkLift},
            std::nullopt,
            std::nullopt,
            1,
            true});
    return list;
}

void ArrangeFloor(Domain::Component::CFloor& floor, int clientWidth) {
    // A client width of 600 gives (26670 - 0.5) / 6, about 4444.9, which the bounds below cut to
    // 4444. The size is set before ArrangeComponents so that the components are laid out on the
    // new floor.
    const double width = (clientWidth * 44.45 - 0.5) / 6;
    const double height = (FloorTotalHeight * 44.45 - 0.5) / 6;
    floor.SetWidth(width);
    floor.SetHeight(height);
    floor.SetBounds(0, 0, static_cast<int>(width), static_cast<int>(height));
    floor.ArrangeComponents();
}

DisplayList DrawFloor(const Domain::Component::CVisualObject* floor, const IComponent* selected,
                      const FloorViewState& view) {
    DisplayList list;
    AddBackground(list, view.clientWidth, view.clientHeight, view.dark);
    if (view.empty || !floor) {
        AddEmptyText(list, view.emptyText, 500, view.dark);
        return list;
    }
    ModelerDrawList items;
    const CModeler* modeler = CModeler::GetInstance();
    for (const IComponent* child : floor->GetChildList()) {
        // Casting -y cuts towards zero just as casting y does (12.7 gives -12 either way), so
        // BuildFloorLayout, which subtracts the cast y from 0, arrives at the same place for the
        // mouse.
        modeler->DrawComponent(child, selected, items, static_cast<int>(child->GetX()),
                               static_cast<int>(-child->GetY()), 0, view.scrollY, 10);
        modeler->DrawChildren(child, items, 0, 0, 0, view.scrollY, 10);
    }
    list.items.reserve(list.items.size() + items.size());
    // The modeler was given the scroll position above; a shift here would scroll the items twice.
    AddModelerItems(list, items, 0, 0);
    return list;
}

} // namespace TSLY::Presentation
