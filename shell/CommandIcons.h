#pragma once
// The pictures of the commands: the desktop's icon theme by freedesktop name where one fits, our
// own drawings from the installation's "Bitmaps/Toolbar" folder otherwise and as the fallback.
#include <QIcon>

class QAction;

namespace TSLY::Presentation::Commands {

struct CommandPicture {
    int id;
    // Freedesktop icon name; null for the program's own kinds of things (racks, modes, statuses).
    const char* themeName;
    // File of the bundled picture, without ".png".
    const char* bundled;
};

// The picture of a command; a plate with the initials of its tool tip for a command without one.
QIcon CommandIcon(int id, const QAction& action);
// The entry of the command's picture; null when it has none.
const CommandPicture* FindCommandPicture(int id);
// The program's own icon (the desktop's under its name, else the installation's drawing).
QIcon ProgramIcon();
// The name of the program's icon and desktop entry.
inline constexpr const char* PROGRAM_ICON_NAME = "vornel-tessaly";

} // namespace TSLY::Presentation::Commands
