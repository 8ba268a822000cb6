/*
 * Keeps one profile for the whole program, built on first use and handed out by reference, so
 * members assigned through it decide the next answer of either query.
 */
#include "shell/ISolutionProfile.h"

namespace TSLY::Presentation::Shell {

SolutionProfile& CurrentSolutionProfile() {
    static SolutionProfile profile;
    return profile;
}

bool IsValidUIElement(int element) {
    const auto& profile = CurrentSolutionProfile();
    return !profile.isValidUIElement || profile.isValidUIElement(element);
}

bool SolutionOffersMode(const std::string& solution, int mode) {
    const auto& profile = CurrentSolutionProfile();
    return !profile.offersMode || profile.offersMode(solution, mode);
}

} // namespace TSLY::Presentation::Shell
