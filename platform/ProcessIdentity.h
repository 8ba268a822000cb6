#pragma once
// Who wrote a payload: a token drawn at random once per process, and serial numbers for the
// objects of this process that a payload names. Unlike addresses, neither repeats within a run
// nor can another process or a crafted payload predict them.
#include <cstdint>
#include <string>

namespace TSLY::Platform {

// 32 hexadecimal digits from the system's random source, the same for the whole run.
const std::string& ProcessToken();
// 1, 2, 3, ... within the run; never 0.
std::uint64_t NextSerial();

} // namespace TSLY::Platform
