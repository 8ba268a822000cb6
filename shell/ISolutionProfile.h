#pragma once
// The current solution's profile as the window layer asks it: which interface elements, modes and
// configuration areas it offers. The configurator's solution controller answers; without one
// every element and mode is offered.
#include <functional>
#include <string>

namespace TSLY::Presentation::Shell {

struct SolutionProfile {
    // Interface element n (1 Modes toolbar, 2 wizard, 3 Find a Part, 4 Database Window, 5 access).
    std::function<bool(int element)> isValidUIElement;
    // Whether the named solution offers the application mode (1 Configuration, 2 Solution).
    std::function<bool(const std::string& solution, int mode)> offersMode;
};

// The installed profile; its empty members answer true.
SolutionProfile& CurrentSolutionProfile();
bool IsValidUIElement(int element);
bool SolutionOffersMode(const std::string& solution, int mode);

} // namespace TSLY::Presentation::Shell
