/*
 * Holds CheckedPicture to the result of a second route: CDib reads the same bytes and writes them
 * out again, and Qt's BMP decoder reads what was written. ExpectSamePicture compares the two
 * images in format, size, pixels and resolution. It is fed with the .bmp files below the
 * installation directory and with small 24-bit files that TrueColourBmp builds in memory, whose
 * pixel values can be worked out by hand.
 */
#include "views/CheckedPicture.h"
#include "presentation/CDib.h"

#include "ui/TestApplication.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using TSLY::Presentation::Views::Windows::CheckedPicture;

namespace {

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Appends the low bytes of the value, least significant first, as BMP headers store them: 54 in
// four bytes becomes 36 00 00 00 in hex. The count may be four at most, since a larger one would
// shift past the width of the value.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// An uncompressed 24-bit BMP of the given side whose every pixel differs from its neighbours.
std::string TrueColourBmp(int width, int height, std::int32_t perMetre = 0) {
    const int rows = height < 0 ? -height : height;
    // BMP rows fill up to a multiple of four bytes: three pixels are 9 bytes of colour stored in
    // 12.
    const std::size_t stride = CDib::RowBytes(width, 24);
    std::string out = "BM";
    Put(out, static_cast<std::uint32_t>(54 + stride * static_cast<std::size_t>(rows)), 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    Put(out, 40, 4);
    Put(out, static_cast<std::uint32_t>(width), 4);
    // A negative height means rows stored top down. The cast keeps the sign bits, so -3 is written
    // as FFFFFFFD in hex.
    Put(out, static_cast<std::uint32_t>(height), 4);
    Put(out, 1, 2);
    Put(out, 24, 2);
    Put(out, 0, 4); // uncompressed
    Put(out, 0, 4);
    Put(out, static_cast<std::uint32_t>(perMetre), 4);
    // Twice the horizontal value, so swapped axes would show: 2835 gives 5670.
    Put(out, static_cast<std::uint32_t>(perMetre * 2), 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    for (int y = 0; y < rows; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                row.push_back(static_cast<char>(x * 37 + y * 11 + c * 85));
        row.resize(stride, '\x7f'); // padding the picture must not show
        out += row;
    }
    return out;
}

// The picture as Qt's own reader decodes the reader's sound file.
QImage ByQtsReader(const std::string& bytes, const std::string& name) {
    CDib dib;
    std::string sound;
    if (dib.Read(bytes, name) == 0 || dib.Write(sound) == 0)
        return {};
    return QImage::fromData(reinterpret_cast<const uchar*>(sound.data()), static_cast<int>(sound.size()),
                            "BMP");
}

void ExpectSamePicture(const std::string& bytes, const std::string& name) {
    const QImage expected = ByQtsReader(bytes, name);
    const QImage picture = CheckedPicture(bytes, name);
    // Two null images would compare as equal, so a missing expectation has to stop the comparison
    // here.
    ASSERT_FALSE(expected.isNull()) << name;
    EXPECT_EQ(picture.format(), expected.format()) << name;
    EXPECT_EQ(picture.size(), expected.size()) << name;
    EXPECT_TRUE(picture == expected) << name;
    // Image equality does not cover the resolution.
    EXPECT_EQ(picture.dotsPerMeterX(), expected.dotsPerMeterX()) << name;
    EXPECT_EQ(picture.dotsPerMeterY(), expected.dotsPerMeterY()) << name;
}

TEST(CheckedPicture, EveryBundledPictureDecodesAsQtsReaderDecodesIt) {
    TSLY::Test::EnsureApplication();
    int trueColour = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(TESSALY_SOURCE_DIR) / "installation")) {
        if (entry.path().extension() != ".bmp")
            continue;
        const std::string bytes = ReadBytes(entry.path());
        CDib dib;
        if (dib.Read(bytes, entry.path().filename().string()) && dib.GetBitCount() == 24)
            ++trueColour;
        ExpectSamePicture(bytes, entry.path().filename().string());
    }
    EXPECT_GT(trueColour, 0); // the splash screen's picture among them
}

TEST(CheckedPicture, TrueColourRowsKeepTheirOrderAndLeaveTheirPaddingOut) {
    TSLY::Test::EnsureApplication();
    const struct {
        int width, height;
        std::int32_t perMetre;
    } sides[] = {{1, 1, 0}, {3, 2, 2835}, {5, 4, 0}, {4, 3, 3780}, {7, -3, 0}, {2, -1, 1000}};
    for (const auto& side : sides)
        ExpectSamePicture(TrueColourBmp(side.width, side.height, side.perMetre),
                          std::to_string(side.width) + "x" + std::to_string(side.height) + ".bmp");
    // Bottom-up rows: the first stored row is the picture's last.
    const QImage picture = CheckedPicture(TrueColourBmp(3, 2), "p.bmp");
    // Colours are stored blue, green, red, so pixel 1 of stored row 0 has blue 37, green 122 and
    // red 207.
    EXPECT_EQ(picture.pixel(1, 1), qRgb(37 + 2 * 85, 37 + 85, 37));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(11 + 2 * 85, 11 + 85, 11));
    // A damaged file is still no picture: rows shorter than the header says.
    std::string cut = TrueColourBmp(5, 4);
    // A row of five pixels has 15 bytes of colour and one of padding, so 118 bytes become 117 and
    // only padding is lost.
    cut.resize(cut.size() - 1);
    EXPECT_TRUE(CheckedPicture(cut, "cut.bmp").isNull());
}

} // namespace
