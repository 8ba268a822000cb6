/*
 * Sorts the command line into the preferences switch and the file names, skipping the program's
 * name, empty arguments and any other that begins with a dash.
 */
#include "shell/StartArguments.h"

#include <string_view>

namespace TSLY::Presentation::Shell {

StartArguments ReadStartArguments(int argc, const char* const* argv) {
    StartArguments arguments;
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--preferences")
            arguments.preferences = true;
        else if (!argument.empty() && argument.front() != '-')
            arguments.files.emplace_back(argument);
    }
    return arguments;
}

} // namespace TSLY::Presentation::Shell
