/*
 * Routes the end of the run through a replaceable hook, falling back to std::exit while none is
 * set.
 */
#include "platform/ProgramExit.h"

#include <cstdlib>

namespace TSLY::Platform {
namespace {
ProgramExitHook& Hook() {
    static ProgramExitHook hook;
    return hook;
}
} // namespace

void SetProgramExitHook(ProgramExitHook hook) {
    Hook() = std::move(hook);
}

void EndProgram(int code) {
    if (Hook()) {
        Hook()(code);
        return;
    }
    std::exit(code);
}

} // namespace TSLY::Platform
