#pragma once
// The wizard's picture of a server: its outline, the compartments on the drawn face with their
// bays and slots as cells, and the installed components as boxes, all from the model's positions
// and space trees divided by a scale (model length units per pixel). Also the component under a
// point, for the picture that stands in for the installed list.
#include "presentation/WizardGeometry.h"

#include <functional>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Presentation {

using PictureComponent = TSLY::Domain::Component::IComponent;

enum class PictureSide { Front = 0, Rear = 1 };

// What a paint starts from: the server, the face, the scale kept so far and the panel's size.
struct PictureFrame {
    PictureComponent* server = nullptr;
    PictureSide side = PictureSide::Front;
    float scale = kDefaultPictureScale;
    int width = 0, height = 0;
};

struct PictureItem {
    enum class Kind { Cell, Box };
    Kind kind = Kind::Cell;
    GridRect rect;
    // The compartment of a cell, the installed component of a box.
    PictureComponent* component = nullptr;
    // A box's fill: the paint colour of its part, empty for the default yellow.
    std::string colour;
    bool highlighted = false;
};

struct PictureDrawing {
    bool drawn = false; // nothing is drawn without a server
    float scale = kDefaultPictureScale;
    GridRect outline;
    std::vector<PictureItem> items; // in painting order
};

// The paint colour of the part whose component it is; empty when there is none.
using PictureColour = std::function<std::string(const PictureComponent*)>;

// The drawing of the frame; its scale is the one the server's kind imposes, which the picture
// keeps for later paints.
PictureDrawing DrawPicture(const PictureFrame& frame, const PictureComponent* highlighted,
                           const PictureColour& colour);

// Where an installed component is drawn from the start point (the outline's corner, or a
// group's corner for the group's members); an empty rectangle when its spaces are not found.
GridRect PictureRect(const PictureFrame& frame, PictureComponent* component, int startX, int startY);

struct PictureHit {
    PictureComponent* component = nullptr;
    bool found = false;
};

// The component under the point: the server's compartments and the components installed in
// them, on the drawn face.
PictureHit PictureHitTest(const PictureFrame& frame, int x, int y);

// Whether a hit selects its component: anything found but the server itself, its bays and slots.
bool PictureSelects(const PictureFrame& frame, const PictureHit& hit);

} // namespace TSLY::Presentation
