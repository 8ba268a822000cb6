// The program's own English texts: every message key its sources use has one, and every one of
// them can be filled.
#include "foundation/BuiltInMessages.h"
#include "foundation/CMessageList.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

namespace {

// The message keys written in the program's sources; a key followed by " +" is a stem the code
// completes (a number, a solution's name).
struct UsedKeys {
    std::set<std::string> keys;
    std::set<std::string> stems;
};

UsedKeys KeysInSources() {
    namespace fs = std::filesystem;
    UsedKeys used;
    const std::regex literal("\"((?:ERR|QST|INF|EXC|AUX|LOG)_MSG_[A-Z0-9_]+)\"(\\s*\\+)?");
    const fs::path root = TSLY::Test::SourceDir();
    for (const auto& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || name == "tests" || name == "installation" || name.rfind("build", 0) == 0 ||
            name.front() == '.')
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            const std::string text = TSLY::Test::ReadFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
                ((*it)[2].matched ? used.stems : used.keys).insert((*it)[1].str());
        }
    }
    return used;
}

TEST(BuiltInMessages, EveryKeyTheProgramUsesHasItsOwnText) {
    const UsedKeys used = KeysInSources();
    ASSERT_GT(used.keys.size(), 100u); // the sources were found
    for (const std::string& key : used.keys)
        EXPECT_NE(TSLY::BuiltInMessage(key), nullptr) << key;
    const auto all = TSLY::BuiltInMessageKeys();
    for (const std::string& stem : used.stems)
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&stem](std::string_view key) {
            return key.size() > stem.size() && key.substr(0, stem.size()) == stem;
        })) << stem;
}

TEST(BuiltInMessages, EveryTextFillsItsPlacesAndNamesTheProduct) {
    const auto keys = TSLY::BuiltInMessageKeys();
    EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()).size(), keys.size()); // no key twice
    for (std::string_view key : keys) {
        std::vector<std::string> list{TSLY::BuiltInMessage(key)};
        for (size_t at = list[0].find("%s"); at != std::string::npos; at = list[0].find("%s", at + 1))
            list.push_back("x");
        std::string text;
        EXPECT_TRUE(CMessageList::FormatMessage(list, text)) << key;
        EXPECT_EQ(list[0].find("Vornel"), std::string::npos) << key;
    }
}

} // namespace
