#pragma once
// The main window's commands, one row each: text, prompt, keys, picture and
// check mark by id. Menus, toolbars and accelerators take them from here; each
// part of the frame adds its handlers.
#include <span>

namespace TSLY::Presentation::Commands {

// The picture of a command: the desktop's icon theme by freedesktop name where
// one fits, our own drawing from the installation's "Bitmaps/Toolbar" folder
// otherwise and as the fallback.
struct CommandPicture {
    // Freedesktop icon name; null for the program's own kinds of things (racks,
    // modes, statuses).
    const char* themeName = nullptr;
    // File of the bundled picture, without ".bmp"; null for a command without a
    // picture.
    const char* bundled = nullptr;
};

struct Command {
    int id;
    const char* text;
    // "status prompt\ntool tip"; either part may be missing.
    const char* prompt = "";
    // Accelerator, in the portable text form of QKeySequence.
    const char* keys = "";
    CommandPicture picture = {};
    bool checkable = false;
};

std::span<const Command> CommandTable();
// The row of the id; null for an id without one.
const Command* FindCommand(int id);

} // namespace TSLY::Presentation::Commands
