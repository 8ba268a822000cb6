/*
 * Supplies what the mode classes share: the mapping between kind codes and kind names, and the
 * table lookups behind their ParseValue and GetValueText methods.
 */
#include "domain/component/CMode.h"

#include "foundation/CBriselLog.h"

#include <array>

namespace TSLY::Domain::Component::Mode {

namespace {
// The position of a name is its kind code, from 0 for "RAID_MODE" to 5 for "INT_MODE", so the
// order must not change.
constexpr std::array<const char*, 6> KIND_NAMES{
    "RAID_MODE", "MEMORY_PERFORMANCE_MODE", "MEMORY_INTERLEAVING_MODE", "MEMORY_OPTION_MODE", "BOOL_MODE",
    "INT_MODE"};

// Folds ASCII letters only, independent of the locale. Both strings must end together, so "RAID_1"
// does not match "RAID_1E".
bool EqualsNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return i == a.size() && b[i] == '\0';
}
} // namespace

std::string GetModeKindName(int kind) {
    if (kind < 0 || kind >= static_cast<int>(KIND_NAMES.size()))
        return "";
    return KIND_NAMES[static_cast<size_t>(kind)];
}

// Unlike the value words, kind names must match in case; an unknown name gives -1, which
// GetModeKindName answers with an empty string.
int GetModeKindCode(const std::string& name) {
    for (size_t i = 0; i < KIND_NAMES.size(); ++i)
        if (name == KIND_NAMES[i])
            return static_cast<int>(i);
    return -1;
}

int CMode::ParseFromVocabulary(const std::string& text, Vocabulary vocabulary, const char* owner) {
    for (const auto& [word, code] : vocabulary)
        if (EqualsNoCase(text, word))
            return code;
    CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING, "%s::ParseValue. Unknown value [%s]", owner, text);
    return 0;
}

std::string CMode::TextFromVocabulary(int value, Vocabulary vocabulary) {
    for (const auto& [word, code] : vocabulary)
        if (code == value)
            return word;
    return "";
}

} // namespace TSLY::Domain::Component::Mode
