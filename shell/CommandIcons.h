#pragma once
// The pictures of the commands (their rows in the command table say which) and of the program.
#include "shell/CommandTable.h"

#include <QIcon>

class QAction;

namespace TSLY::Presentation::Commands {

// The picture of a command; a plate with the initials of its tool tip for a command without one.
QIcon CommandIcon(int id, const QAction& action);
// The command's picture; null when it has none.
const CommandPicture* FindCommandPicture(int id);
// The program's own icon (the desktop's under its name, else the installation's drawing).
QIcon ProgramIcon();
// The name of the program's icon and desktop entry.
inline constexpr const char* PROGRAM_ICON_NAME = "vornel-tessaly";

} // namespace TSLY::Presentation::Commands
