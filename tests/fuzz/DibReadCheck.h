#pragma once
// What every input to the BMP reader must give: either an empty picture, or one whose rows are all
// there and that reads back the same from what it writes.
#include "presentation/CDib.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace TSLY::Test {

// False when the reader broke its promise; a crash or a read past the bytes shows under the
// sanitizers.
inline bool CheckDibRead(std::string_view bytes) {
    CDib dib;
    const std::size_t taken = dib.Read(bytes, "Rack.bmp");
    if (taken == 0)
        return dib.IsEmpty() && dib.GetBits().empty() && dib.GetColours().empty();
    if (taken != bytes.size() || dib.IsEmpty() || dib.GetBits().size() > bytes.size())
        return false;
    const std::size_t rows = static_cast<std::size_t>(
        dib.GetHeight() < 0 ? -static_cast<long long>(dib.GetHeight()) : dib.GetHeight());
    if (dib.GetCompression() != 1 && dib.GetCompression() != 2 &&
        dib.GetBits().size() < dib.RowBytes() * rows)
        return false;
    std::string written;
    if (dib.Write(written) != written.size())
        return false;
    CDib again;
    return again.Read(written) == written.size() && again.GetWidth() == dib.GetWidth() &&
           again.GetHeight() == dib.GetHeight() && again.GetColours() == dib.GetColours();
}

} // namespace TSLY::Test
