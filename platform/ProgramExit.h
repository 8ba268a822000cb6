#pragma once
// Ending the run from deep inside a command, when what it depends on is gone (a catalogue that
// could not be loaded again). Tests install a hook that records the code and returns, so the
// caller must still return normally after EndProgram.
#include <functional>

namespace TSLY::Platform {

using ProgramExitHook = std::function<void(int code)>;

// Null restores the real exit of the process.
void SetProgramExitHook(ProgramExitHook hook);
// Ends the process with the code, or hands the code to the installed hook.
void EndProgram(int code);

} // namespace TSLY::Platform
