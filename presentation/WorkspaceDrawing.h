#pragma once
// What the workspace view and the floor view paint, as display lists in client pixels: the
// modeler's pictures and selection frames, the rack letters and names, the links of the
// selected component, the ruler with its mark and the texts of an empty workspace.
#include "presentation/DisplayList.h"
#include "presentation/WorkspaceLayout.h"

#include <string>

namespace TSLY::Domain::Component {
class CFloor;
class CVisualObject;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Presentation {

// The workspace's scrolled extent, pixels.
constexpr int WorkspaceScrollWidth = 1400;
constexpr int WorkspaceScrollHeight = 400;
// The ruler strip at the right edge of the workspace and floor views.
constexpr int RulerStripWidth = 39;
// A press arms a drag that starts once the mouse is farther than this from the press point.
constexpr int DragThreshold = 3;
// The floor scrolls only vertically, in steps of FloorLineStep over FloorTotalHeight pixels.
constexpr int FloorLineStep = 5;
constexpr int FloorTotalHeight = FloorLineStep * 2560;

struct WorkspaceViewState {
    int clientWidth = 0;
    int clientHeight = 0;
    int scrollX = 0;
    int scrollY = 0;
    // Client pixels of the space or component under the mouse; marked beside the ruler.
    PixelRect hover;
    // Workspace pixels the ruler stands on.
    int rulerBase = WorkspaceScrollHeight;
    bool dark = false; // the window colour is black
    // Shown instead of racks when neither the suite nor the floor holds anything.
    bool empty = false;
    std::string emptyText;
    std::string rulerPath;
};

// The picture of a component for its orientation, as a file under the installation's "Bitmaps"
// folder; empty when it has none or its name would leave the folder.
std::string ComponentPicturePath(const TSLY::Domain::Component::IComponent* component);

// The modeler's pictures and selection frames, moved by (dx, dy); a part without a picture shows
// as a grey box where it stands.
void AddModelerItems(Drawing::DisplayList& list, const ModelerDrawList& items, int dx, int dy);

// The paint of one frame: background, racks with letters and names, links, ruler, mark.
Drawing::DisplayList DrawWorkspace(const WorkspaceLayout& layout, const WorkspaceViewState& view);

// The ruler's base line: the scroll height, or the suite's height when its current rack holds
// an "EIA" space.
int WorkspaceRulerBase(const TSLY::Domain::Component::CVisualObject* suite, bool empty);

// The three paragraphs of an empty workspace for the current solution.
std::string EmptyWorkspaceText();

struct FloorViewState {
    int clientWidth = 0;
    int clientHeight = 0;
    int scrollY = 0;
    bool dark = false;
    bool empty = false;
    std::string emptyText;
};

// The floor's size for a window width (mm) and its components laid out again in list order.
// Called where the model or the window width changes, never while painting.
void ArrangeFloor(TSLY::Domain::Component::CFloor& floor, int clientWidth);
// The floor's children, each at ((int) x, (int) -y) mm, scrolled by the vertical position.
Drawing::DisplayList DrawFloor(const TSLY::Domain::Component::CVisualObject* floor,
                               const TSLY::Domain::Component::IComponent* selected,
                               const FloorViewState& view);

} // namespace TSLY::Presentation
