/*
 * Turns a path or clipboard payload into one storage from CFileFactory, runs a single operation on
 * it and lets it go when the call returns. Open, save and export get their storage from
 * ShowFileDialog while prompting is on; with it off, open and save go by the extension of the
 * given path and export does nothing. Each file write goes through Write, which can ask before
 * replacing and turns an exception into a result code. The prompt and saved flags and the
 * remembered texts outlive a call, held in the single instance.
 */
#include "document/CFileManager.h"

#include "document/CFileFactory.h"
#include "document/QuoteExport.h"
#include "foundation/CBriselLog.h"
#include "foundation/CMessageList.h"
#include "platform/FileChooser.h"

#include <filesystem>
#include <strings.h>
#include <vector>

namespace TSLY::Services::Persistent {

using TSLY::Document::IPersistent;
using namespace TSLY::Document;

CFileManager* CFileManager::m_pInstance = nullptr;

namespace {
bool IsTp3(const std::string& extension) {
    return strcasecmp(extension.c_str(), "tp3") == 0;
}

// A storage the Export dialog may make: the four exports and, for a ".tp3" name, the solution.
bool IsExportType(int type) {
    return type == CFileFactory::TP3 || type == CFileFactory::DORVENT || type == CFileFactory::QUOTE_CSV ||
           type == CFileFactory::QUOTE_TXT || type == CFileFactory::QUOTE_XLS;
}
} // namespace

// Splits the whole filter at its bars, then picks the pair for the entry: index 3 of EXPORT_FILTER
// reads parts[4] as the name and parts[5], "*.txt", as the pattern, giving "txt".
std::string CFileManager::FilterExtension(const std::string& filter, int index) {
    // "Name (*.a)|*.a|Other (*.b)|*.b||": names and patterns alternate up to an empty name.
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    if (index < 1 || 2 * static_cast<std::size_t>(index) > parts.size())
        return {};
    const auto entry = static_cast<std::size_t>(index);
    // The closing "||" leaves empty parts at the end, and an empty name ends the list, so an entry
    // past one must not be returned.
    for (std::size_t earlier = 1; earlier < entry; ++earlier)
        if (parts[2 * earlier - 2].empty())
            return {};
    const std::string& name = parts[2 * entry - 2];
    const std::string& pattern = parts[2 * entry - 1];
    if (name.empty() || pattern.rfind("*.", 0) != 0)
        return {};
    // Only the first of several patterns counts: in "*.a;*.b" the ";" is at 3, so one character is
    // taken. Without a ";" the count is huge and substr stops at the end of the pattern.
    const std::string extension = pattern.substr(2, pattern.find(';') - 2);
    return extension.find_first_of("*?") == std::string::npos ? extension : std::string();
}

CFileManager* CFileManager::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CFileManager();
    return m_pInstance;
}

// Afterwards the next GetInstance makes a fresh manager, prompting again and without the kept
// texts; pointers obtained earlier are invalid.
void CFileManager::DestroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

std::string CFileManager::GetValue(const std::string& key) const {
    const auto found = m_values.find(key);
    return found == m_values.end() ? std::string() : found->second;
}

void CFileManager::SetValue(const std::string& key, const std::string& text) {
    if (!key.empty())
        m_values[key] = text;
}

std::string CFileManager::GetFileExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

// Cuts at either kind of slash, then at the last dot only: "C:\jobs\plan.v2.tp3" gives "plan.v2".
std::string CFileManager::GetFileTitle(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::unique_ptr<IPersistent> CFileManager::ShowFileDialog(std::string& path, const std::string& filter,
                                                          const std::string& defaultExtension,
                                                          const std::string& title, bool open) {
    TSLY::Platform::FileDialogRequest request;
    request.open = open;
    request.title = title;
    request.defaultExtension = defaultExtension;
    request.filter = filter;
    request.initialName = GetFileTitle(path);
    request.mustExist = true;
    const std::optional<TSLY::Platform::FileChoice> choice = TSLY::Platform::FileChooser().Choose(request);
    if (!choice)
        return nullptr;
    path = choice->path;
    // The folders are cut off first so that a dot in one is not taken for an extension:
    // "/v1.2/plan" has none here, while GetFileExtension would give "2/plan".
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // The Export dialog is left out because its extension depends on the chosen type. For a
    // solution, "plan.v2" becomes "plan.v2.tp3", while "plan.TP3" stays as it is.
    if (!open && filter != EXPORT_FILTER && strcasecmp(extension.c_str(), defaultExtension.c_str()) != 0) {
        path += "." + defaultExtension;
        extension = defaultExtension;
    }
    // An export name whose own extension makes no export (none, "csv" under the text type, a
    // dotted name) takes the extension of the type the user chose.
    if (!open && filter == EXPORT_FILTER &&
        !IsExportType(CFileFactory::GetStorageType(extension, choice->filterIndex))) {
        // "plan.csv" chosen under the third type makes no export, so it becomes "plan.csv.txt" and
        // the storage is made from the new extension.
        const std::string chosen = FilterExtension(filter, choice->filterIndex);
        if (!chosen.empty()) {
            path += "." + chosen;
            extension = chosen;
        }
    }
    if (IsTp3(extension))
        return open ? CFileFactory::CreateStorage(CFileFactory::GetStorageType(extension))
                    : CFileFactory::CreateStorage(extension, choice->filterIndex);
    if (open)
        return nullptr;
    return CFileFactory::CreateStorage(extension, choice->filterIndex);
}

LoadOutcome CFileManager::AskOpenPath(std::string& path) {
    std::unique_ptr<IPersistent> storage;
    bool wrongKind = false;
    if (m_bPrompt) {
        storage = ShowFileDialog(path, SOLUTION_FILTER, "tp3", "Load", true);
        const std::size_t slash = path.find_last_of('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        const std::size_t dot = name.rfind('.');
        const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
        wrongKind = !extension.empty() && !IsTp3(extension);
    } else if (IsTp3(GetFileExtension(path))) {
        storage = CFileFactory::CreateStorage(CFileFactory::GetStorageType(GetFileExtension(path)));
    } else {
        wrongKind = true;
    }
    // No storage was made, so nothing was read; a name with an extension other than tp3 is
    // reported as refused rather than cancelled.
    if (!storage)
        return {wrongKind ? STORAGE_LOAD_VERSION_REFUSED : STORAGE_CANCELLED, {}, 0};
    const std::uint32_t result = storage->LoadFile(path);
    return {result, storage->GetFailureReason(), storage->GetSuitesLeftOut()};
}

// Gives STORAGE_CANCELLED when the user declines, before the storage is touched. The failure
// argument is filled only along with STORAGE_FAILED, so callers read it only then.
std::uint32_t CFileManager::Write(IPersistent& storage, const std::string& path, bool ask,
                                  SaveFailure& failure) {
    std::error_code error;
    // This overload of exists reports through the error code instead of throwing: a path that
    // cannot be examined counts as absent, and the write goes ahead without a question.
    if (ask && std::filesystem::exists(path, error)) {
        CMessageList* messages = CMessageList::GetInstance();
        std::vector<std::string> arguments{path};
        std::string text;
        messages->GetMessage("EXC_MSG_FILE_REPLACE", arguments, text);
        if (!messages->DisplayQuestionMessage(text))
            return STORAGE_CANCELLED;
    }
    try {
        const std::uint32_t result = storage.SaveFile(path);
        if (result == STORAGE_FAILED)
            failure = {storage.GetFailureReason(), storage.GetFailureMessageKey()};
        return result;
    } catch (...) {
        // An exception from the storage ends here as an ordinary failure with a reason, so callers
        // need handle only the result code.
        CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, "CFileManager::SaveFile. Couldn't write %s", path);
        failure = {"an unexpected error stopped the writing", {}};
        return STORAGE_FAILED;
    }
}

// The path is the message's first argument and the reason its second; an empty key picks the
// general message and an empty reason a stock phrase.
void CFileManager::ReportSaveFailure(const std::string& path, const SaveFailure& failure) {
    std::vector<std::string> arguments{path, failure.reason.empty() ? std::string("the reason is not known")
                                                                    : failure.reason};
    std::string text;
    CMessageList::GetInstance()->GetMessage(failure.key.empty() ? "ERR_MSG_CAN_NOT_SAVE_FILE" : failure.key,
                                            arguments, text);
    CMessageList::GetInstance()->DisplayErrorMessage(text);
}

std::uint32_t CFileManager::AskSavePath(std::string& path) {
    const std::string given = GetFileExtension(path);
    std::unique_ptr<IPersistent> storage;
    if (m_bPrompt)
        storage = ShowFileDialog(path, SOLUTION_FILTER, "tp3", "Save", false);
    else
        storage = CFileFactory::CreateStorage(CFileFactory::GetStorageType(given));
    if (!storage) {
        if (IsTp3(given))
            return STORAGE_CANCELLED;
        // Without a dialog there was no choice to cancel: the name itself is wrong.
        if (!m_bPrompt)
            ReportSaveFailure(path, {"a solution is saved only to a file whose name ends in .tp3", {}});
        return STORAGE_FAILED;
    }
    SaveFailure failure;
    // The prompt flag doubles as the ask argument, so a save without a dialog replaces the old
    // file without a question.
    const std::uint32_t result = Write(*storage, path, m_bPrompt, failure);
    // The file on disk is as it was; the user learns why the work is not in it.
    if (result == STORAGE_FAILED)
        ReportSaveFailure(path, failure);
    return result;
}

std::uint32_t CFileManager::AskExportPath() {
    if (!m_bPrompt)
        return STORAGE_CANCELLED;
    // Starts empty so that, when no storage comes back, a still empty path means the dialog was
    // cancelled and a filled one means the chosen name makes no export.
    std::string path;
    std::unique_ptr<IPersistent> storage = ShowFileDialog(path, EXPORT_FILTER, "csv", "Export", false);
    if (!storage && path.empty())
        return STORAGE_CANCELLED;
    if (!storage) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR,
                                       "CFileManager::AskExportPath. No export for [" + path + "]");
        TSLY::Document::ReportExportNotMade(path);
        return STORAGE_FAILED;
    }
    SaveFailure failure;
    const std::uint32_t result = Write(*storage, path, true, failure);
    if (result != STORAGE_DONE && result != STORAGE_CANCELLED)
        TSLY::Document::ReportExportFailure(path);
    return result;
}

// For callers that have settled the path: it neither asks before replacing nor shows a message,
// and the failure details are dropped, so the returned code is all the caller gets.
std::uint32_t CFileManager::SaveFile(const std::string& path, int type) {
    std::unique_ptr<IPersistent> storage = CFileFactory::CreateStorage(type);
    if (!storage)
        return STORAGE_FAILED;
    SaveFailure failure;
    return Write(*storage, path, false, failure);
}

void CFileManager::WriteClipboard(const IPersistent::Components& components, std::string& payload, int type) {
    std::unique_ptr<IPersistent> storage = CFileFactory::CreateStorage(type);
    if (!storage)
        return;
    if (type == CFileFactory::DRAG_CLIPBOARD)
        storage->WriteDragData(components, payload);
    else if (type == CFileFactory::COPY_CLIPBOARD)
        storage->WriteCopyData(components, payload);
}

IPersistent::Components CFileManager::ReadClipboard(const std::string& payload, int type, bool flag,
                                                    TSLY::Domain::Configurator::CConfiguration& into) {
    std::unique_ptr<IPersistent> storage = CFileFactory::CreateStorage(type);
    return storage ? storage->ReadData(payload, flag, into) : IPersistent::Components{};
}

// Makes its own storage, as nothing is kept from ReadClipboard, so the payload and type must be
// passed again once the components are placed.
void CFileManager::PasteConnections(const std::string& payload, int type,
                                    TSLY::Domain::Configurator::CConfiguration& into) {
    if (std::unique_ptr<IPersistent> storage = CFileFactory::CreateStorage(type))
        storage->ReadConnections(payload, into);
}

} // namespace TSLY::Services::Persistent
