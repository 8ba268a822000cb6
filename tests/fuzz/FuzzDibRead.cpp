// libFuzzer target: any bytes as a BMP picture. The reader must give an empty picture for what it
// cannot take, never read past the bytes or allocate what a header claims; a picture it takes must
// write and read back the same.
//
//   ./FuzzDibRead corpus-dir tests/fuzz/dib-seeds -max_total_time=60
//
// (the first folder receives the new inputs; the seeds are replayed by test_presentation).
#include "DibReadCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!TSLY::Test::CheckDibRead(std::string_view(reinterpret_cast<const char*>(data), size)))
        std::abort();
    return 0;
}
