// Reading BMP files: sound pictures as stored, and every damaged or hostile header gives an empty
// picture without reading past the bytes or allocating what the header claims.
#include "presentation/CDib.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Stores the low 16 bits with the low byte first, the byte order of BMP headers. The string must
// already reach past at + 1, as nothing is appended. 0x4142 at offset 0 puts 'B' then 'A', which
// is how the "not BM" case loses its signature.
void Put16(std::string& out, std::uint32_t at, std::uint32_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
// Low half first, so the four bytes are little-endian as a whole: 257 becomes 01 01 00 00. A
// negative int passed as value wraps to its two's complement pattern.
void Put32(std::string& out, std::uint32_t at, std::uint32_t value) {
    Put16(out, at, value & 0xFFFF);
    Put16(out, at + 2, value >> 16);
}

// An uncompressed BMP with the short header; colours-used as given (0: the depth's default).
std::string Bmp(int width, int height, int bitCount, std::uint32_t coloursUsed = 0) {
    // A depth up to 8 bits without a given count gets its full table, 1 << 8 = 256 entries for 8
    // bits; 24 bits gets none.
    const std::uint32_t colours = coloursUsed ? coloursUsed : (bitCount <= 8 ? 1U << bitCount : 0U);
    // Rows are padded to whole 32-bit units: 9 pixels of 1 bit give (9 + 31) / 32 * 4 = 4 bytes.
    const std::uint32_t rowBytes = (bitCount * width + 31) / 32 * 4;
    // 14 bytes of file header and 40 of info header come before the colour table, at 4 bytes a
    // colour. An 8-bit picture with its full table therefore has its rows at 54 + 1024 = 1078.
    const std::uint32_t bitsOffset = 54 + colours * 4;
    // The zero fill also sets the fields not written below, among them compression (30) and image
    // size (34), so the picture is uncompressed with its size left open.
    std::string out(bitsOffset + rowBytes * height, '\0');
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<std::uint32_t>(out.size()));
    Put32(out, 10, bitsOffset);
    Put32(out, 14, 40);
    Put32(out, 18, width);
    Put32(out, 22, height);
    Put16(out, 26, 1);
    Put16(out, 28, bitCount);
    // The argument goes in as given, not the count worked out above, so a 0 here makes the reader
    // derive the table's length from the depth.
    Put32(out, 46, coloursUsed);
    for (std::uint32_t i = 0; i < colours; ++i)
        Put32(out, 54 + i * 4, i * 0x010101);
    // Each byte holds the low byte of its own offset, row padding included, so rows copied from
    // the wrong place or with cleared padding would not compare equal.
    for (std::size_t i = bitsOffset; i < out.size(); ++i)
        out[i] = static_cast<char>(i);
    return out;
}

TEST(DibRead, SoundPicturesAsStored) {
    CDib dib;
    const std::string truecolour = Bmp(3, 2, 24);
    // Read returns the number of bytes it took, the whole file here, and 0 for a picture it
    // refuses.
    EXPECT_EQ(dib.Read(truecolour), truecolour.size());
    EXPECT_EQ(dib.GetWidth(), 3);
    EXPECT_EQ(dib.GetHeight(), 2);
    EXPECT_EQ(dib.RowBytes(), 12U) << "9 bytes padded to 12";
    EXPECT_TRUE(dib.GetColours().empty()) << "no palette for 24 bits";

    const std::string indexed = Bmp(5, 4, 8);
    EXPECT_EQ(dib.Read(indexed), indexed.size());
    EXPECT_EQ(dib.GetColours().size(), 256U) << "1024 bytes of colour table";
    EXPECT_EQ(dib.GetColours()[2], 0x020202U);

    EXPECT_GT(dib.Read(Bmp(9, 1, 1, 2)), 0U);
    EXPECT_EQ(dib.GetColours().size(), 2U);
}

TEST(DibRead, RackPicturesByCaseSensitiveName) {
    const std::string bytes = Bmp(1, 1, 24);
    const struct {
        const char* name;
        bool rack;
    } cases[] = {{"Bitmaps/Rack42.bmp", true}, {"Torv.bmp", true},    {"Bitmaps\\rack42.bmp", false},
                 {"torv.bmp", false},          {"Server.bmp", false}, {"Rack/Server.bmp", false}};
    // One set of bytes serves for all names, so the name alone decides. The last case shows that a
    // folder called Rack does not count, only the file's own name.
    for (const auto& c : cases) {
        CDib dib;
        dib.Read(bytes, c.name);
        EXPECT_EQ(dib.IsRackPicture(), c.rack) << c.name;
    }
}

TEST(DibRead, WriteGivesBackTheSamePicture) {
    // No colour table, a full one of 16 entries, and a shortened one of 17 where the depth would
    // allow 256.
    for (const std::string& bytes : {Bmp(3, 2, 24), Bmp(7, 3, 4), Bmp(5, 5, 8, 17)}) {
        CDib dib;
        ASSERT_GT(dib.Read(bytes), 0U);
        std::string written;
        const std::size_t count = dib.Write(written);
        EXPECT_EQ(count, written.size());
        EXPECT_EQ(written.size(), bytes.size());
        // Bytes 34 to 53 are left out of the comparison because Write fills in the image size that
        // Bmp leaves at 0.
        EXPECT_EQ(written.substr(0, 34), bytes.substr(0, 34));
        EXPECT_EQ(written.substr(54), bytes.substr(54)) << "colour table and rows";
        CDib again;
        EXPECT_EQ(again.Read(written), written.size());
        EXPECT_EQ(again.GetColours(), dib.GetColours());
        EXPECT_EQ(again.GetBits(), dib.GetBits());
    }
    CDib dib;
    dib.Read(Bmp(3, 2, 24));
    std::string written;
    dib.Write(written);
    // Two rows of 12 bytes make 24, which fits in the lowest byte of the field.
    EXPECT_EQ(written[34], 24) << "the image size goes into the header";
    std::string nothing;
    EXPECT_EQ(CDib().Write(nothing), 0U);
    EXPECT_TRUE(nothing.empty());
}

TEST(DibRead, DamagedOrHostileHeadersGiveAnEmptyPicture) {
    // The base for the cases is 54 + 1024 + 16 = 1094 bytes long with its rows at 1078; the
    // offsets and sizes below are chosen against these numbers.
    const std::string good = Bmp(4, 4, 8);
    auto with32 = [&](std::uint32_t at, std::uint32_t value) {
        std::string bytes = good;
        Put32(bytes, at, value);
        return bytes;
    };
    auto with16 = [&](std::uint32_t at, std::uint32_t value) {
        std::string bytes = good;
        Put16(bytes, at, value);
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"file header only", good.substr(0, 14)},
        {"not BM", with16(0, 0x4142)},
        {"bits offset past the end", with32(10, static_cast<std::uint32_t>(good.size()) + 1)},
        {"bits offset at the end", with32(10, static_cast<std::uint32_t>(good.size()))},
        {"bits offset huge", with32(10, 0xFFFFFFFFU)},
        {"bits offset inside the header", with32(10, 20)},
        {"bits offset inside the colour table", with32(10, 54 + 100)},
        {"header size 0", with32(14, 0)},
        {"header size huge", with32(14, 0x7FFFFFFFU)},
        {"header size past the bits", with32(14, 124 + 1024)},
        // Sizes between the defined ones: the masks of a bit-field picture would lie past the header.
        {"header size 41", with32(14, 41)},
        {"header size 51", with32(14, 51)},
        {"header size 64", with32(14, 64)},
        {"header size 41 with bit-field masks",
         [&] {
             // Height 2 keeps the picture at 4 pixels * 2 bytes * 2 rows = 16 bytes, just what the
             // file holds, so missing rows cannot be the reason for the refusal.
             std::string bytes = with32(14, 41);
             Put16(bytes, 28, 16);
             Put32(bytes, 30, 3);
             Put32(bytes, 22, 2);
             return bytes;
         }()},
        {"colours used huge", with32(46, 0xFFFFFFFFU)},
        {"colours used beyond the depth", with32(46, 257)},
        {"width huge", with32(18, 0x7FFFFFFFU)},
        {"width negative", with32(18, 0xFFFFFFF0U)},
        {"width zero", with32(18, 0)},
        {"height huge", with32(22, 0x40000000U)},
        {"height most negative", with32(22, 0x80000000U)},
        {"height zero", with32(22, 0)},
        {"rows missing", good.substr(0, good.size() - 1)},
        {"planes 0", with16(26, 0)},
        {"bit count 7", with16(28, 7)},
        {"bit count 0", with16(28, 0)},
        {"bit count huge", with16(28, 0xFFFF)},
        {"unknown compression", with32(30, 9)},
        {"run-length size beyond the data",
         [&] {
             // The claimed size is the whole file's 1094 bytes, while 16 follow the bits offset.
             std::string bytes = with32(30, 1);
             Put32(bytes, 34, static_cast<std::uint32_t>(bytes.size()));
             return bytes;
         }()},
        {"run-length size 0", with32(30, 1)},
        {"run-length depth mismatch",
         [&] {
             // Compression 2 is the 4-bit run-length form, but the picture has 8 bits. The size of
             // 4 lies within the data, which leaves the depth as the fault.
             std::string bytes = with32(30, 2);
             Put32(bytes, 34, 4);
             return bytes;
         }()},
        {"run-length picture of too many pixels",
         [&] {
             // Run-length data does not bound the picture's size: 4 bytes here stand for 32768 *
             // 32768 pixels, a gigabyte at 8 bits each.
             std::string bytes = with32(30, 1);
             Put32(bytes, 34, 4);
             Put32(bytes, 18, 32768);
             Put32(bytes, 22, 32768);
             return bytes;
         }()},
    };
    for (const auto& c : cases) {
        CDib dib;
        // A sound picture is loaded first, so the checks below also prove that a refused read
        // clears what the object held before.
        ASSERT_GT(dib.Read(good), 0U);
        EXPECT_EQ(dib.Read(c.bytes), 0U) << c.name;
        EXPECT_TRUE(dib.IsEmpty()) << c.name;
        EXPECT_EQ(dib.GetWidth(), 0) << c.name;
        EXPECT_TRUE(dib.GetBits().empty()) << c.name;
        std::string written;
        EXPECT_EQ(dib.Write(written), 0U) << c.name;
    }
}

// The loop stops one byte short of the full length, so every cut must give 0. For the 3-pixel,
// 24-bit rows the last cut loses a mere padding byte and is still refused.
TEST(DibRead, EveryCutOfASoundFileIsRefusedOrReadWhole) {
    for (const std::string& bytes : {Bmp(3, 3, 24), Bmp(2, 2, 1), Bmp(6, 2, 4, 3)})
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            CDib dib;
            EXPECT_EQ(dib.Read(std::string_view(bytes).substr(0, length)), 0U) << length;
        }
}

TEST(DibRead, FilesFromDiskWithinTheSizeLimit) {
    TSLY::Test::TempDir dir;
    const std::string path = dir.str() + "/Rack.bmp";
    const std::string bytes = Bmp(2, 2, 24);
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before ReadFile opens the file.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    CDib dib;
    EXPECT_EQ(dib.ReadFile(path), bytes.size());
    EXPECT_TRUE(dib.IsRackPicture());
    // A file that cannot be opened also empties the object, which still held the picture read
    // above.
    EXPECT_EQ(dib.ReadFile(dir.str() + "/missing.bmp"), 0U);
    EXPECT_TRUE(dib.IsEmpty());
}

} // namespace
