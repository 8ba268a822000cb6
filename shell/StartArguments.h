#pragma once
// What a start was given on its command line. A file name on Linux is bytes, in whatever
// encoding the name was made: it is kept as given, so that the file that was named is opened.
#include <string>
#include <vector>

namespace TSLY::Presentation::Shell {

struct StartArguments {
    std::vector<std::string> files;
    // "--preferences": show the Preferences again.
    bool preferences = false;
};

// The arguments after the program's name, as the system handed them over (after Qt took its own).
StartArguments ReadStartArguments(int argc, const char* const* argv);

} // namespace TSLY::Presentation::Shell
