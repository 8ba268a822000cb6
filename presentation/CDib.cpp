/*
 * Reads a bitmap from memory or from a file, keeps its parts in members and writes them out again.
 * ReadFile loads the bytes and hands them to Read, which checks headers, tables and pixel size
 * before it stores anything, so a refused picture leaves the object cleared. Reading and writing
 * return a byte count, with 0 for failure or an empty picture. Write puts out the 40-byte header
 * whatever header was read, with the masks and the colour table behind it.
 */
#include "presentation/CDib.h"

#include <cstdlib>
#include <fstream>

namespace {

constexpr std::size_t FileHeaderBytes = 14;
constexpr std::size_t InfoHeaderBytes = 40;
// The headers that carry the three channel masks themselves (versions 2 to 5) begin with these.
constexpr std::size_t MaskedHeaderBytes = 52;

// The info header sizes the format defines from the 40-byte header on: the plain one, the two
// with masks, and versions 4 and 5. Any other size is not a header this reader knows the layout of.
bool IsHeaderSize(std::uint32_t size) {
    return size == InfoHeaderBytes || size == MaskedHeaderBytes || size == 56 || size == 108 || size == 124;
}
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiRle8 = 1;
constexpr std::uint32_t BiRle4 = 2;
constexpr std::uint32_t BiBitFields = 3;
constexpr int MaxSide = 32768;

// Joins four bytes, lowest first: 34 12 00 00 gives 0x1234. The step through unsigned char keeps a
// byte of 0x80 or more from spreading its sign over the higher bits. The caller must know that all
// four bytes are there.
std::uint32_t U32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}
std::uint16_t U16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}
std::int32_t S32(std::string_view bytes, std::size_t at) {
    return static_cast<std::int32_t>(U32(bytes, at));
}

void Put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

bool DepthFits(int bitCount, std::uint32_t compression) {
    switch (compression) {
    case BiRgb:
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
               bitCount == 32;
    case BiRle8:
        return bitCount == 8;
    case BiRle4:
        return bitCount == 4;
    case BiBitFields:
        return bitCount == 16 || bitCount == 32;
    default:
        return false;
    }
}

// The full table of a palette depth, two to the power of its bits; deeper pictures need none and
// give 0.
std::size_t DefaultColours(int bitCount) {
    return bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
}

} // namespace

// Only the part after the last slash of either kind is looked at, and letter case counts:
// "pics/Rack1.bmp" matches, "Rack/a.bmp" and "rack1.bmp" do not.
bool CDib::IsRackFileName(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    return base.starts_with("Rack") || base.starts_with("Torv");
}

void CDib::Clear() {
    *this = CDib();
}

std::size_t CDib::Read(std::string_view bytes, std::string_view fileName) {
    Clear();
    const bool rack = IsRackFileName(fileName);
    // At least 54 bytes must be present, which covers every fixed header field read below, the
    // last of them at 50 to 53.
    if (bytes.size() < FileHeaderBytes + InfoHeaderBytes || bytes.size() > MaxFileBytes ||
        U16(bytes, 0) != 19778)
        return 0;
    const std::uint32_t bitsOffset = U32(bytes, 10);
    const std::uint32_t headerBytes = U32(bytes, 14);
    // The bits must start inside the data and behind the header, so a longer header is known to be
    // present as a whole too.
    if (!IsHeaderSize(headerBytes) || bitsOffset >= bytes.size() ||
        FileHeaderBytes + headerBytes > bitsOffset)
        return 0;

    const std::int32_t width = S32(bytes, 18);
    const std::int32_t height = S32(bytes, 22);
    const int bitCount = U16(bytes, 28);
    const std::uint32_t compression = U32(bytes, 30);
    const std::uint32_t imageSize = U32(bytes, 34);
    const std::uint32_t coloursUsed = U32(bytes, 46);
    // Top-down rows (a negative height) only uncompressed, as the format allows.
    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    // The row count is held in 64 bits, so a height of -2147483648 can be negated without overflow
    // and is then refused as larger than MaxSide.
    if (width <= 0 || width > MaxSide || rows == 0 || rows > MaxSide || U16(bytes, 26) != 1 ||
        !DepthFits(bitCount, compression) ||
        (height < 0 && compression != BiRgb && compression != BiBitFields) ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(rows) > MaxPixels)
        return 0;

    // The colour table (and the masks of a bit-field picture with the 40-byte header) lie between
    // the header and the bits; a longer header holds the masks itself.
    const std::size_t maxColours = bitCount <= 8 ? DefaultColours(bitCount) : 256;
    // A palette picture may not state more colours than its depth can index, 16 for 4 bits; a
    // deeper one may still carry up to 256.
    if (coloursUsed > maxColours)
        return 0;
    // A stated count of zero means the depth's full table: 256 entries for 8 bits, none for 24.
    const std::size_t colours = coloursUsed ? coloursUsed : DefaultColours(bitCount);
    std::size_t tableAt = FileHeaderBytes + headerBytes;
    const std::size_t maskBytes = compression == BiBitFields ? 12 : 0;
    // With the 40-byte header, a bit-field picture without colours needs its bits at 14 + 40 + 12
    // = 66 or later.
    if (tableAt + (headerBytes == InfoHeaderBytes ? maskBytes : 0) + colours * 4 > bitsOffset)
        return 0;

    // The pixels: every row present for an uncompressed picture, the stated size for a compressed one.
    const std::size_t pixelBytes = bytes.size() - bitsOffset;
    const std::uint64_t needed = compression == BiRle8 || compression == BiRle4
                                     ? imageSize
                                     : static_cast<std::uint64_t>(RowBytes(width, bitCount)) * rows;
    // A compressed picture's size cannot be worked out from its sides, so one that states zero is
    // refused here.
    if (needed == 0 || needed > pixelBytes)
        return 0;

    m_rackPicture = rack;
    m_width = width;
    // The sign is kept, because it tells the row order and Write puts it back.
    m_height = height;
    m_bitCount = bitCount;
    m_compression = compression;
    // For an uncompressed picture this is the computed size, whatever the header stated. It never
    // exceeds the bytes kept in m_bits, which Write relies on.
    m_imageSize = static_cast<std::uint32_t>(needed);
    m_xPerMetre = S32(bytes, 38);
    m_yPerMetre = S32(bytes, 42);
    m_importantColours = U32(bytes, 50);
    if (compression == BiBitFields) {
        // Both cases come to byte 54: the masks follow the 40-byte header or are the first fields
        // a longer one adds. Only in the first case do they push the colour table back by 12
        // bytes.
        const std::size_t maskAt =
            headerBytes == InfoHeaderBytes ? tableAt : FileHeaderBytes + InfoHeaderBytes;
        for (std::size_t i = 0; i < 3; ++i)
            m_masks.push_back(U32(bytes, maskAt + i * 4));
        if (headerBytes == InfoHeaderBytes)
            tableAt += maskBytes;
    }
    m_colours.reserve(colours);
    for (std::size_t i = 0; i < colours; ++i)
        m_colours.push_back(U32(bytes, tableAt + i * 4));
    // Keeps everything up to the end of the data, including bytes beyond the needed size; Write
    // leaves those out.
    m_bits.assign(bytes.substr(bitsOffset));
    return bitsOffset + pixelBytes;
}

std::size_t CDib::ReadFile(const std::string& path) {
    Clear();
    // Opened at its end, so that tellg gives the size and the limit is checked before any memory
    // is taken for it.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return 0;
    const std::streamoff size = file.tellg();
    if (size <= 0 || static_cast<std::uint64_t>(size) > MaxFileBytes)
        return 0;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.seekg(0);
    if (!file.read(bytes.data(), size))
        return 0;
    return Read(bytes, path);
}

std::size_t CDib::Write(std::string& out) const {
    if (IsEmpty())
        return 0;
    const std::size_t tableBytes = m_masks.size() * 4 + m_colours.size() * 4;
    // Where the pixels start: 14 + 40 + 256 * 4 = 1078 for an 8-bit picture with a full table.
    const std::size_t bitsOffset = FileHeaderBytes + InfoHeaderBytes + tableBytes;
    // The picture is appended to what the string already holds, so the start is remembered to
    // count only the bytes added here.
    const std::size_t start = out.size();
    Put16(out, 19778);
    Put32(out, static_cast<std::uint32_t>(bitsOffset + m_imageSize));
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(bitsOffset));
    Put32(out, InfoHeaderBytes);
    Put32(out, static_cast<std::uint32_t>(m_width));
    Put32(out, static_cast<std::uint32_t>(m_height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(m_bitCount));
    Put32(out, m_compression);
    Put32(out, m_imageSize);
    Put32(out, static_cast<std::uint32_t>(m_xPerMetre));
    Put32(out, static_cast<std::uint32_t>(m_yPerMetre));
    // The table's real length is written, so a picture read with a count of 0 and a full 8-bit
    // table now states 256.
    Put32(out, static_cast<std::uint32_t>(m_colours.size()));
    Put32(out, m_importantColours);
    for (const std::uint32_t mask : m_masks)
        Put32(out, mask);
    for (const std::uint32_t colour : m_colours)
        Put32(out, colour);
    out.append(m_bits, 0, m_imageSize);
    return out.size() - start;
}
