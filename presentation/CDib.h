#pragma once
// A picture read from a BMP file: header, colour table and pixel rows as stored. The reader
// checks every size the file states against the bytes it has, so a damaged or hostile file gives
// an empty picture; the windows take every picture through it and decode only the sound file that
// Write gives back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CDib {
public:
    // Larger files are not pictures of ours; nothing is read from them.
    static constexpr std::size_t MaxFileBytes = 64U * 1024U * 1024U;
    // A decoded picture stays within this many pixels, whatever a compressed file claims.
    static constexpr std::uint64_t MaxPixels = 1ULL << 26;

    // The bytes taken (bits offset + pixel bytes), or 0 with an empty picture. The file name
    // (without folder) tells a rack picture.
    std::size_t Read(std::string_view bytes, std::string_view fileName = {});
    std::size_t ReadFile(const std::string& path);
    // A standard BMP of the picture; the bytes written (0 and nothing for an empty picture).
    std::size_t Write(std::string& out) const;
    void Clear();

    bool IsEmpty() const { return m_width == 0; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBitCount() const { return m_bitCount; }
    std::uint32_t GetCompression() const { return m_compression; }
    bool IsRackPicture() const { return m_rackPicture; }
    // The resolution the file states, in pixels per metre (0 when it states none).
    std::int32_t GetXPerMetre() const { return m_xPerMetre; }
    std::int32_t GetYPerMetre() const { return m_yPerMetre; }
    // A rack picture's file name (without folder) begins with "Rack" or "Torv".
    static bool IsRackFileName(std::string_view fileName);
    // Pictures are drawn inverted in high contrast, except rack pictures while the window colour is
    // not black.
    static bool DrawsInverted(bool rackPicture, bool highContrast, bool blackWindow) {
        return highContrast && !(rackPicture && !blackWindow);
    }
    // Colour table entries as stored: blue, green, red, reserved.
    const std::vector<std::uint32_t>& GetColours() const { return m_colours; }
    const std::string& GetBits() const { return m_bits; }
    std::size_t RowBytes() const { return RowBytes(m_width, m_bitCount); }
    static std::size_t RowBytes(std::int64_t width, int bitCount) {
        return static_cast<std::size_t>((bitCount * width + 31) / 32 * 4);
    }

private:
    int m_width = 0;
    int m_height = 0;
    int m_bitCount = 0;
    std::uint32_t m_compression = 0;
    std::uint32_t m_imageSize = 0;
    std::int32_t m_xPerMetre = 0;
    std::int32_t m_yPerMetre = 0;
    std::uint32_t m_importantColours = 0;
    std::vector<std::uint32_t> m_masks; // the three channel masks of a bit-field picture
    std::vector<std::uint32_t> m_colours;
    std::string m_bits;
    bool m_rackPicture = false;
};
