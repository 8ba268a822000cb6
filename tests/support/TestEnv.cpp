/*
 * Implements the shared test scaffolding: scope objects that change process-wide state (message
 * handler, environment, numeric locale, temporary folders) in the constructor and undo it in the
 * destructor, plus helpers for files and text. As that state is shared by the whole process, these
 * objects should be nested, not overlapped.
 */
#include "support/TestEnv.h"

#include "foundation/Globals.h"
#include "platform/Registry.h"

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iconv.h>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace TSLY::Test {

TempDir::TempDir() {
    // The process id separates parallel test programs and the counter separates folders within
    // one.
    static std::atomic<int> counter{0};
    m_path = fs::temp_directory_path() /
             ("tessaly-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left a folder of this name.
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

TempDir::~TempDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

ScriptedUserMessages::ScriptedUserMessages() {
    TSLY::Platform::SetUserMessages(this);
}
ScriptedUserMessages::~ScriptedUserMessages() {
    TSLY::Platform::SetUserMessages(nullptr);
}

bool ScriptedUserMessages::Show(TSLY::Platform::MessageKind kind, const std::string& caption,
                                const std::string& text) {
    shown.push_back({kind, caption, text});
    // Only questions use up answers. With answers {true}, an error box returns false, the next
    // question true and the one after that false.
    if (kind != TSLY::Platform::MessageKind::Question || answers.empty())
        return false;
    bool answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

InstallationCopy::InstallationCopy() {
    fs::copy(fs::path(SourceDir()) / "installation", dir.path() / "installation",
             fs::copy_options::recursive);
    fs::create_directories(dir.path() / "registry");
    // Set before the write below, so that the value lands in the private registry.
    setenv("TESSALY_REGISTRY_DIR", (dir.path() / "registry").c_str(), 1);
    TSLY::Platform::Registry::WriteString(TSLY::Platform::Hive::Machine, INSTALL_KEY, INSTALL_VALUE, path());
}

DecimalCommaLocale::DecimalCommaLocale() {
    // A null locale only queries. The result is copied because later setlocale calls may overwrite
    // it.
    if (const char* current = std::setlocale(LC_NUMERIC, nullptr))
        m_previous = current;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8",
                             "es_ES.UTF-8", "it_IT.UTF-8", "pt_BR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) && std::string(std::localeconv()->decimal_point) == ",") {
            m_name = name;
            return;
        }
    }
    // Undoes any candidate that was set but had no decimal comma; m_name stays empty, so Active()
    // is false.
    std::setlocale(LC_NUMERIC, m_previous.c_str());
}

DecimalCommaLocale::~DecimalCommaLocale() {
    std::setlocale(LC_NUMERIC, m_previous.c_str());
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name))
        m_old = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    // An empty earlier value is restored as empty; only a variable that was not set is removed.
    if (m_old)
        setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

InstallationCopy::~InstallationCopy() {
    // Runs before the dir member is destroyed, so the variable never names a deleted folder.
    unsetenv("TESSALY_REGISTRY_DIR");
}

std::string InstallationCopy::path() const {
    return (dir.path() / "installation").string() + "/";
}

void WriteFile(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << content;
}

std::string ReadFile(const fs::path& file) {
    // Binary mode keeps "\r\n" intact for the callers that compare it. A file that cannot be
    // opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string SavedPrices(const std::string& solution) {
    std::string values;
    const std::regex price("<PRICE_DATA TYPE=\"[0-9]+\" V=\"[^\"]*\"/>");
    for (auto it = std::sregex_iterator(solution.begin(), solution.end(), price);
         it != std::sregex_iterator(); ++it)
        values += it->str() + "\n";
    return values;
}

std::string Recode(const std::string& text, const char* from, const char* to) {
    iconv_t convert = iconv_open(to, from);
    if (convert == reinterpret_cast<iconv_t>(-1))
        return {};
    // Room for four output bytes per input byte, plus 16 for a byte order mark or similar extra.
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(convert, &in, &inLeft, &at, &outLeft);
    iconv_close(convert);
    if (done == static_cast<std::size_t>(-1))
        return {};
    // Cuts the unused tail: a two-byte UTF-8 "é" going to ISO-8859-1 gets 24 bytes, leaves 23 and
    // returns 1.
    out.resize(out.size() - outLeft);
    return out;
}

std::string SourceDir() {
    return TESSALY_SOURCE_DIR;
}
std::string TestDataDir() {
    return TESSALY_TEST_DATA_DIR;
}

} // namespace TSLY::Test
