#pragma once
// Shared test scaffolding: temporary folders, a private registry, a scripted user.
#include "platform/UserMessages.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace TSLY::Test {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }
    std::filesystem::path operator/(const std::string& rel) const { return m_path / rel; }

private:
    std::filesystem::path m_path;
};

// Records every box the core shows and answers questions from a script (No when it runs out).
class ScriptedUserMessages : public TSLY::Platform::IUserMessages {
public:
    struct Shown {
        TSLY::Platform::MessageKind kind;
        std::string caption;
        std::string text;
    };
    ScriptedUserMessages();  // installs itself
    ~ScriptedUserMessages(); // restores the default
    bool Show(TSLY::Platform::MessageKind kind, const std::string& caption, const std::string& text) override;
    std::vector<Shown> shown;
    std::vector<bool> answers;
};

// A copy of the bundled installation in a temporary folder, with a private registry whose
// machine hive names it; the copy and the registry go with the object.
class InstallationCopy {
public:
    InstallationCopy();
    ~InstallationCopy();
    std::string path() const; // ends in "/"
    TempDir dir;
};

// Sets an environment variable for the scope; the earlier value (or none) comes back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Switches LC_NUMERIC to an installed locale whose decimal separator is a comma (de_DE.UTF-8
// first) for the scope, as a user's regional settings would. Active() is false when the
// machine has none; the test then skips.
class DecimalCommaLocale {
public:
    DecimalCommaLocale();
    ~DecimalCommaLocale();
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
    bool Active() const { return !m_name.empty(); }
    const std::string& Name() const { return m_name; }

private:
    std::string m_previous;
    std::string m_name;
};

#define SKIP_WITHOUT_DECIMAL_COMMA(locale)                                                                   \
    if (!(locale).Active())                                                                                  \
    GTEST_SKIP() << "No locale with a decimal comma is installed (localedef -i de_DE -f UTF-8 de_DE.UTF-8)"

void WriteFile(const std::filesystem::path& file, const std::string& content);
std::string ReadFile(const std::filesystem::path& file);
// Every price a solution file's text holds, adjusted ones included, a line each in file order.
std::string SavedPrices(const std::string& solution);
// The text in another encoding (iconv names); empty when it has no such form.
std::string Recode(const std::string& text, const char* from, const char* to);
std::string SourceDir();
std::string TestDataDir();

} // namespace TSLY::Test
