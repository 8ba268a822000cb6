#pragma once
// What the fuzz targets that work on a whole solution share: a private copy of the bundled
// installation with its registry, the demo catalogue loaded, a quiet user and a quiet log, and
// a fresh document per input. Built into the libFuzzer binaries and into their corpus replays.
#include "document/CBriselDoc.h"
#include "document/CClipboardManager.h"
#include "document/CDragDropCache.h"
#include "document/CFileManager.h"
#include "domain/component/CGarbageCollector.h"
#include "foundation/CBriselLog.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "platform/InstallKey.h"
#include "platform/Registry.h"
#include "platform/UserMessages.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace TSLY::Fuzz {

namespace fs = std::filesystem;

// Every box is answered No, and nothing is shown.
class QuietUser : public TSLY::Platform::IUserMessages {
public:
    bool Show(TSLY::Platform::MessageKind, const std::string&, const std::string&) override { return false; }
    TSLY::Platform::Answer AskYesNoCancel(const std::string&, const std::string&) override {
        return TSLY::Platform::Answer::No;
    }
};

inline fs::path& Installation() {
    static fs::path path;
    return path;
}

inline void WriteBytes(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
}

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void RemoveWorkFolder() {
    std::error_code ec;
    fs::remove_all(Installation().parent_path(), ec);
}

// Copies the installation (the hook may change the copy before anything reads it), starts the
// services and loads the demo catalogue. Ends the process when the catalogue does not load.
template <typename Prepare> void StartInstallation(const char* name, Prepare prepare) {
    static QuietUser user;
    xercesc::XMLPlatformUtils::Initialize();
    const fs::path work =
        fs::temp_directory_path() / ("tessaly-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "registry");
    Installation() = work / "installation";
    fs::copy(fs::path(TESSALY_SOURCE_DIR) / "installation", Installation(), fs::copy_options::recursive);
    std::atexit(RemoveWorkFolder);
    prepare(Installation());
    setenv("TESSALY_REGISTRY_DIR", (work / "registry").c_str(), 1);
    const std::string path = Installation().string() + "/";
    TSLY::Platform::Registry::WriteString(TSLY::Platform::Hive::Machine, INSTALL_KEY, INSTALL_VALUE, path);
    TSLY::Platform::SetAppPath(path);
    TSLY::Platform::SetUserMessages(&user);
    CBriselLog::GetInstance()->Open("/dev/null", false);
    CBriselLog::GetInstance()->SetLevel(1); // every log line is formatted too
    if (!CMessageList::GetInstance()->LoadMessages("English"))
        std::abort();
    // The first document loads the catalogue and the rules of the current solution, as at
    // start-up; it keeps them (and lives) for the whole run.
    static CBriselDoc* services = new CBriselDoc;
    CBriselDoc::SetActiveDocument(services);
    if (!services->OnNewDocument())
        std::abort();
    CBriselDoc::SetActiveDocument(nullptr);
}

// A new empty document, active for the input; the catalogue stays loaded between inputs.
class FreshDocument {
public:
    FreshDocument() : m_document(std::make_unique<CBriselDoc>()) {
        CBriselDoc::SetActiveDocument(m_document.get());
    }
    ~FreshDocument() {
        m_document.reset();
        CBriselDoc::SetActiveDocument(nullptr);
        TSLY::Services::Persistent::CClipboardManager::DestroyInstance();
        TSLY::Services::Persistent::CDragDropCache::DestroyInstance();
        TSLY::Services::Persistent::CFileManager::DestroyInstance();
        TSLY::Domain::Component::CGarbageCollector::GetInstance()->CleanUp();
    }
    FreshDocument(const FreshDocument&) = delete;
    FreshDocument& operator=(const FreshDocument&) = delete;
    CBriselDoc* operator->() const { return m_document.get(); }
    CBriselDoc* get() const { return m_document.get(); }

private:
    std::unique_ptr<CBriselDoc> m_document;
};

} // namespace TSLY::Fuzz
