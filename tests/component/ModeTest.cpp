/*
 * Checks mode objects, which pair a kind and a name with a number that can be written as text.
 * Most factory tests push a number or a text through the factory and read back both forms, while
 * the list tests compare a list's whole content, order included, as plain strings. Kinds run from
 * 0 to 5, and the tables below depend on those codes. The factory is a singleton shared by the
 * tests, and one of them destroys it, so its pointer must be fetched again after that.
 */
#include "domain/component/CBoolMode.h"
#include "domain/component/CIntMode.h"
#include "domain/component/CModeFactory.h"
#include "domain/component/CModeList.h"
#include "domain/component/CRaidTypeMode.h"
#include "support/ServiceReset.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace TSLY::Domain::Component;
using Mode::IMode;

namespace {

class ModeTest : public TSLY::Test::ServiceTest {
protected:
    // Fetches the instance on each call instead of keeping it in a member, which would dangle
    // after DestroyInstance.
    CModeFactory* factory() { return CModeFactory::GetInstance(); }
};

// Shifts only A to Z, so digits, underscores and the minus sign pass through: "RAID_1E" becomes
// "raid_1e" and "-7" stays as it is.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Mixed case: first letter of each word upper, the rest lower ("Raid_1e").
std::string Mixed(std::string text) {
    text = Lower(text);
    // A letter is raised only at the start or right after an underscore. In "raid_1e" the 1
    // follows the underscore and is no letter, and the e follows the 1, so it stays lower.
    for (size_t i = 0; i < text.size(); ++i)
        if ((i == 0 || text[i - 1] == '_') && text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
    return text;
}

// One row ties a kind and its name to a number and the exact text written for it.
struct Vocab {
    int kind;
    const char* kindName;
    int value;
    const char* text;
};

// The kinds 0 to 3 number their values from 1, so 0 lies outside them. BOOL_MODE has 0 and 1, and
// INT_MODE has only samples, the last being the largest 32-bit int. A value added here may collide
// with the out-of-range cases of the next test, such as kind 0 with value 8.
const std::vector<Vocab> VOCABULARY = {
    {0, "RAID_MODE", 1, "NO_RAID"},
    {0, "RAID_MODE", 2, "RAID_0"},
    {0, "RAID_MODE", 3, "RAID_1"},
    {0, "RAID_MODE", 4, "RAID_1E"},
    {0, "RAID_MODE", 5, "RAID_5"},
    {0, "RAID_MODE", 6, "RAID_5E"},
    {0, "RAID_MODE", 7, "RAID_6"},
    {1, "MEMORY_PERFORMANCE_MODE", 1, "MEMORY_MIRRORING"},
    {1, "MEMORY_PERFORMANCE_MODE", 2, "MEMORY_COST"},
    {1, "MEMORY_PERFORMANCE_MODE", 3, "MEMORY_PERFORMANCE"},
    {2, "MEMORY_INTERLEAVING_MODE", 1, "NO_MEMORY_INTERLEAVING"},
    {2, "MEMORY_INTERLEAVING_MODE", 2, "TWO_WAY_INTERLEAVING"},
    {2, "MEMORY_INTERLEAVING_MODE", 3, "FOUR_WAY_INTERLEAVING"},
    {3, "MEMORY_OPTION_MODE", 1, "NO_MEMORY_OPTION"},
    {3, "MEMORY_OPTION_MODE", 2, "MEMORY_OPTION_MIRRORING"},
    {3, "MEMORY_OPTION_MODE", 3, "MEMORY_OPTION_HOT_SPARE"},
    {3, "MEMORY_OPTION_MODE", 4, "MEMORY_OPTION_TALVERIN"},
    {4, "BOOL_MODE", 1, "TRUE"},
    {4, "BOOL_MODE", 0, "FALSE"},
    {5, "INT_MODE", -7, "-7"},
    {5, "INT_MODE", 0, "0"},
    {5, "INT_MODE", 2147483647, "2147483647"},
};

TEST_F(ModeTest, EveryKindWritesAndParsesItsValueTexts) {
    for (const Vocab& v : VOCABULARY) {
        // All rows share the same assertions, so the trace tells which row failed.
        SCOPED_TRACE(v.text);
        auto mode = factory()->CreateMode(v.value, v.kind, "DEFAULT_MODE");
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->GetType(), v.kind);
        EXPECT_EQ(mode->GetTypeName(), v.kindName);
        EXPECT_EQ(mode->GetName(), "DEFAULT_MODE");
        EXPECT_EQ(mode->GetValue(), v.value);
        EXPECT_EQ(mode->GetValueText(), v.text);

        // Three spellings go in, such as "NO_RAID", "no_raid" and "No_Raid", but the text expected
        // back is the table's own: reading ignores case and writing uses one form.
        for (const std::string& text : {std::string(v.text), Lower(v.text), Mixed(v.text)}) {
            auto parsed = factory()->CreateModeFromText(text, v.kind, "N");
            ASSERT_NE(parsed, nullptr);
            EXPECT_EQ(parsed->GetType(), v.kind);
            EXPECT_EQ(parsed->GetValue(), v.value) << text;
            EXPECT_EQ(parsed->GetValueText(), v.text);
        }
    }
}

TEST_F(ModeTest, ValuesAndTextsOutsideTheVocabulary) {
    struct Case {
        int kind;
        int value;
        const char* written;
    };
    // The kinds 0 to 3 write an empty text for a number outside their range. For BOOL_MODE 2 and
    // -1 both give "FALSE", so being nonzero is not enough to count as true.
    for (const Case& c : std::vector<Case>{{0, 0, ""},
                                           {0, 8, ""},
                                           {1, 0, ""},
                                           {1, 4, ""},
                                           {2, -1, ""},
                                           {3, 5, ""},
                                           {4, 2, "FALSE"},
                                           {4, -1, "FALSE"}}) {
        auto mode = factory()->CreateMode(c.value, c.kind, "M");
        EXPECT_EQ(mode->GetValueText(), c.written) << c.kind << " " << c.value;
    }
    // An unknown text parses to a value that none of the kind's texts names, so it is written
    // back as the empty text (or "FALSE"); an empty text and near misses are unknown too.
    for (const char* text : {"", "RAID_7", "RAID_1 ", " TRUE", "yes", "1", "MEMORY"}) {
        // Kind 5 stays out because integers follow other rules: "1" would be a good value there.
        // "RAID_1 " and " TRUE" show that spaces are not trimmed for these kinds.
        for (int kind = 0; kind <= 4; ++kind) {
            auto mode = factory()->CreateModeFromText(text, kind, "M");
            ASSERT_NE(mode, nullptr);
            EXPECT_EQ(mode->GetValueText(), kind == 4 ? "FALSE" : "") << kind << " [" << text << "]";
            // Only the boolean kind has its fallback number fixed, at 0. For the others just the
            // empty text is required, whatever number stands behind it.
            if (kind == 4) {
                EXPECT_EQ(mode->GetValue(), 0) << text;
            }
        }
    }
}

TEST_F(ModeTest, IntegerTextsParseLikeAtoi) {
    struct Case {
        const char* text;
        int value;
        const char* written;
    };
    // Leading white space and one sign are accepted, then digits are read up to the first other
    // character: "12abc" gives 12, and "- 5" gives 0 because a space follows the sign. Numbers out
    // of range stop at INT_MIN or INT_MAX, a case the C standard leaves undefined for atoi. The
    // text written comes from the number, not from the input, so "007" returns as "7".
    for (const Case& c : std::vector<Case>{{"12abc", 12, "12"},
                                           {"abc", 0, "0"},
                                           {"-7", -7, "-7"},
                                           {"", 0, "0"},
                                           {" \t+42", 42, "42"},
                                           {"- 5", 0, "0"},
                                           {"007", 7, "7"},
                                           {"-2147483648", INT_MIN, "-2147483648"},
                                           {"99999999999999999999", INT_MAX, "2147483647"},
                                           {"-99999999999999999999", INT_MIN, "-2147483648"}}) {
        Mode::CIntMode mode(std::string(c.text), "I");
        EXPECT_EQ(mode.GetValue(), c.value) << c.text;
        EXPECT_EQ(mode.GetValueText(), c.written) << c.text;
    }
}

TEST_F(ModeTest, RaidFriendlyNames) {
    // The index is the enum value, with 0 and 8 as the empty neighbours of the valid range 1 to 7.
    // These names are separate from the value texts: value 6 is "RAID_5E" there and starts with
    // "RAID-5EE" here.
    const std::vector<std::string> names = {"",
                                            "Standard Arrangement",
                                            "RAID-0 Stripping without parity",
                                            "RAID-1 Mirroring",
                                            "RAID-1E Mirroring with stripping",
                                            "RAID-5 Stripping with parity",
                                            "RAID-5EE Stripping with parity and hotspare",
                                            "RAID-6 Stripping with double parity",
                                            ""};
    for (int v = 0; v < static_cast<int>(names.size()); ++v)
        EXPECT_EQ(CRaidTypeMode::GetRaidFriendlyName(static_cast<_RAID_TYPE>(v)),
                  names[static_cast<size_t>(v)]);
    // A negative value must be caught too, not only one past the end.
    EXPECT_EQ(CRaidTypeMode::GetRaidFriendlyName(static_cast<_RAID_TYPE>(-1)), "");
}

TEST_F(ModeTest, FactoryRefusesUnknownKindsAndResetsOnDestroy) {
    // -1 and 6 are the nearest codes outside 0 to 5. The factory answers them with null, so
    // callers have to check the result.
    for (int kind : {-1, 6, 100}) {
        EXPECT_EQ(factory()->CreateMode(1, kind, "M"), nullptr);
        EXPECT_EQ(factory()->CreateModeFromText("TRUE", kind, "M"), nullptr);
        EXPECT_EQ(Mode::GetModeKindName(kind), "");
    }
    // Going from code to name and back gives the same code only if the six names differ.
    for (int kind = 0; kind <= 5; ++kind)
        EXPECT_EQ(Mode::GetModeKindCode(Mode::GetModeKindName(kind)), kind);
    // Kind names must match in case, unlike value texts, where "raid_1e" is understood.
    EXPECT_EQ(Mode::GetModeKindCode("raid_mode"), -1);
    EXPECT_EQ(Mode::GetModeKindCode(""), -1);

    CModeFactory* first = CModeFactory::GetInstance();
    EXPECT_EQ(CModeFactory::GetInstance(), first);
    CModeFactory::DestroyInstance();
    CModeFactory::DestroyInstance(); // twice is harmless
    // Only non-null is required: a new instance may land at the old address, so comparing it with
    // first would prove nothing.
    EXPECT_NE(CModeFactory::GetInstance(), nullptr);
}

// Turns each mode into "KIND:name=text" in the order GetModes gives, so one comparison covers
// count, order, kind, name and value. The strings are copies and stay valid when the list changes
// later.
std::vector<std::string> Describe(const CModeList& list) {
    std::vector<IMode*> modes;
    list.GetModes(modes);
    std::vector<std::string> out;
    for (IMode* m : modes)
        out.push_back(m->GetTypeName() + ":" + m->GetName() + "=" + m->GetValueText());
    return out;
}

TEST_F(ModeTest, EmptyListReadsNothing) {
    CModeList list;
    std::vector<IMode*> modes;
    list.GetModes(modes);
    EXPECT_TRUE(modes.empty());
    // A missing mode has a text of its own, while the number getters return 0. As 0 is also a
    // stored FALSE, only the text tells the two apart.
    EXPECT_EQ(list.GetModeText("DEFAULT_MODE", Mode::RAID_MODE), "MODE_NOT_SUPPORTED");
    EXPECT_EQ(list.GetRaidMode("DEFAULT_MODE"), 0);
    EXPECT_EQ(list.GetBoolMode("ADD_INTERNAL_STORAGE_MODE"), 0);
}

TEST_F(ModeTest, NewestModeOfAKindAndNameWins) {
    CModeList list;
    list.AddMode("DEFAULT_MODE", Mode::MEMORY_INTERLEAVING_MODE, 1);
    // Adding does not look for an existing mode: both stay in the list, the newer one in front,
    // and the getter finds that one.
    list.AddMode("DEFAULT_MODE", Mode::MEMORY_INTERLEAVING_MODE, 3);
    EXPECT_EQ(Describe(list),
              (std::vector<std::string>{"MEMORY_INTERLEAVING_MODE:DEFAULT_MODE=FOUR_WAY_INTERLEAVING",
                                        "MEMORY_INTERLEAVING_MODE:DEFAULT_MODE=NO_MEMORY_INTERLEAVING"}));
    EXPECT_EQ(list.GetMemoryInterleavingMode("DEFAULT_MODE"), 3);

    // The setter changes just the mode in front, from 3 to 2; the older one behind it keeps its 1.
    list.SetMemoryInterleavingMode("DEFAULT_MODE", 2);
    EXPECT_EQ(Describe(list),
              (std::vector<std::string>{"MEMORY_INTERLEAVING_MODE:DEFAULT_MODE=TWO_WAY_INTERLEAVING",
                                        "MEMORY_INTERLEAVING_MODE:DEFAULT_MODE=NO_MEMORY_INTERLEAVING"}));
    EXPECT_EQ(list.GetModeText("DEFAULT_MODE", Mode::MEMORY_INTERLEAVING_MODE), "TWO_WAY_INTERLEAVING");
}

TEST_F(ModeTest, KindAndExactNameIdentifyAMode) {
    CModeList list;
    list.SetBoolMode("DEFAULT_MODE", 1);
    EXPECT_EQ(list.GetRaidMode("DEFAULT_MODE"), 0);
    EXPECT_EQ(list.GetModeText("DEFAULT_MODE", Mode::RAID_MODE), "MODE_NOT_SUPPORTED");
    // The stored value is 1, so a 0 here means that the name in other case was not found.
    EXPECT_EQ(list.GetBoolMode("default_mode"), 0);

    // Each kind keeps its own mode of the same name; setters add at the head.
    list.SetRaidMode("DEFAULT_MODE", RAID_5);
    list.SetMemoryPerformanceMode("DEFAULT_MODE", 2);
    list.SetMemoryOptionMode("DEFAULT_MODE", 4);
    list.SetIntMode("DEFAULT_MODE", -3);
    // The name differs in case from DEFAULT_MODE, so this adds a sixth mode and leaves the TRUE
    // one alone.
    list.SetBoolMode("Default_Mode", 0);
    EXPECT_EQ(Describe(list),
              (std::vector<std::string>{"BOOL_MODE:Default_Mode=FALSE", "INT_MODE:DEFAULT_MODE=-3",
                                        "MEMORY_OPTION_MODE:DEFAULT_MODE=MEMORY_OPTION_TALVERIN",
                                        "MEMORY_PERFORMANCE_MODE:DEFAULT_MODE=MEMORY_COST",
                                        "RAID_MODE:DEFAULT_MODE=RAID_5", "BOOL_MODE:DEFAULT_MODE=TRUE"}));
    EXPECT_EQ(list.GetRaidMode("DEFAULT_MODE"), RAID_5);
    EXPECT_EQ(list.GetMemoryPerformanceMode("DEFAULT_MODE"), 2);
    EXPECT_EQ(list.GetMemoryOptionMode("DEFAULT_MODE"), 4);
    EXPECT_EQ(list.GetIntMode("DEFAULT_MODE"), -3);
    EXPECT_EQ(list.GetBoolMode("DEFAULT_MODE"), 1);
    EXPECT_EQ(list.GetBoolMode("Default_Mode"), 0);

    // Setting an existing mode changes it in place.
    list.SetRaidMode("DEFAULT_MODE", RAID_1);
    // Still the six from before; had the setter added a mode, there would be seven.
    EXPECT_EQ(Describe(list).size(), 6u);
    EXPECT_EQ(list.GetModeText("DEFAULT_MODE", Mode::RAID_MODE), "RAID_1");
}

TEST_F(ModeTest, UnknownKindAddsNothing) {
    CModeList list;
    list.AddMode("M", 6, 1);
    // Both ways of adding must drop an unknown kind. A null entry kept in the list would be
    // dereferenced by Describe.
    list.AddModeFromText("M", -1, "TRUE");
    EXPECT_TRUE(Describe(list).empty());
}

TEST_F(ModeTest, CopyByTextReversesTheOrder) {
    CModeList source;
    source.AddModeFromText("A", Mode::RAID_MODE, "raid_1e");
    source.AddModeFromText("B", Mode::INT_MODE, "12abc");
    source.AddModeFromText("C", Mode::BOOL_MODE, "True");

    CModeList copy;
    std::vector<IMode*> modes;
    source.GetModes(modes);
    // The walk starts at the newest mode and each add goes to the front, so C, B, A are read and
    // the copy ends as A, B, C. Keeping the order would take a walk from the back.
    for (IMode* m : modes)
        copy.AddModeFromText(m->GetName(), m->GetType(), m->GetValueText());

    EXPECT_EQ(Describe(source),
              (std::vector<std::string>{"BOOL_MODE:C=TRUE", "INT_MODE:B=12", "RAID_MODE:A=RAID_1E"}));
    EXPECT_EQ(Describe(copy),
              (std::vector<std::string>{"RAID_MODE:A=RAID_1E", "INT_MODE:B=12", "BOOL_MODE:C=TRUE"}));
    EXPECT_EQ(copy.GetRaidMode("A"), RAID_1E);
    EXPECT_EQ(copy.GetIntMode("B"), 12);
    EXPECT_EQ(copy.GetBoolMode("C"), 1);
}

} // namespace
