// The BMP fuzzer's seeds replayed as an ordinary test, with every cut and every byte of their
// headers changed, so that what the fuzzer checks is checked on every build.
#include "fuzz/DibReadCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(DibCorpus, SeedsAndTheirDamagedFormsKeepTheReadersPromise) {
    const fs::path seeds = fs::path(TESSALY_SOURCE_DIR) / "tests/fuzz/dib-seeds";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(seeds)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const std::string name = entry.path().filename().string();
        ++files;
        EXPECT_TRUE(TSLY::Test::CheckDibRead(bytes)) << name;
        CDib dib;
        EXPECT_EQ(dib.Read(bytes) > 0, !name.starts_with("hostile-")) << name;
        for (std::size_t length = 0; length < bytes.size(); ++length)
            ASSERT_TRUE(TSLY::Test::CheckDibRead(std::string_view(bytes).substr(0, length)))
                << name << " cut at " << length;
        for (std::size_t at = 0; at < std::min<std::size_t>(bytes.size(), 58); ++at)
            for (const unsigned char value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
                std::string changed = bytes;
                changed[at] = static_cast<char>(value);
                ASSERT_TRUE(TSLY::Test::CheckDibRead(changed))
                    << name << " byte " << at << " = " << int(value);
            }
    }
    EXPECT_GE(files, 8);
}

} // namespace
