#pragma once
// Runs the file dialogs and one storage per operation: open, save, save as, export and the
// clipboard payloads. It also remembers whether the solution has a file, and keeps the texts
// the solution file carries from one save to the next ("CREATION_DATE").
#include "document/IPersistent.h"

#include <map>
#include <memory>
#include <string>

namespace TSLY::Domain::Configurator {
class CConfiguration;
}

namespace TSLY::Services::Persistent {

class CFileManager {
public:
    static constexpr const char* SOLUTION_FILTER = "VELT Files (*.tp3)|*.tp3||";
    static constexpr const char* EXPORT_FILTER =
        "Dorvent Files (*.csv)|*.csv|Quote Files (*.csv)|*.csv|Quote "
        "Files (*.txt)|*.txt|Quote Files (*.xlsx)|*.xlsx||";

    static CFileManager* GetInstance();
    static void DestroyInstance();

    bool GetPromptStatus() const { return m_bPrompt; }
    void SetPrompt(bool prompt) { m_bPrompt = prompt; }
    bool IsSaved() const { return m_bSaved; }
    void SetSaved(bool saved) { m_bSaved = saved; }

    std::string GetValue(const std::string& key) const;
    void SetValue(const std::string& key, const std::string& text);
    void ClearValues() { m_values.clear(); }

    // The text after the last "."; the whole path when it has none.
    static std::string GetFileExtension(const std::string& path);
    // The name after the last folder separator, without the part from its last ".".
    static std::string GetFileTitle(const std::string& path);

    // The extension of a filter's entry (from 1), from its pattern "*.ext"; empty when none.
    static std::string FilterExtension(const std::string& filter, int index);

    // Asks for a file; none when cancelled or when the kind has no storage. The path receives
    // the chosen file: ".tp3" appended by a solution save dialog when missing, the chosen
    // type's extension by the Export dialog when the name's own makes no export.
    std::unique_ptr<TSLY::Document::IPersistent> ShowFileDialog(std::string& path, const std::string& filter,
                                                                const std::string& defaultExtension,
                                                                const std::string& title, bool open);
    // Loads the solution file (asking for it when prompting): how the load ended, for the caller
    // to tell the user.
    TSLY::Document::LoadOutcome AskOpenPath(std::string& path);
    // Writes the solution; a write that fails leaves the old file whole and tells the user why.
    std::uint32_t AskSavePath(std::string& path);
    // 0x20000003 when cancelled; an export that cannot be made or written tells the user and
    // gives 0x10000013.
    std::uint32_t AskExportPath();
    // Writes the storage of the type to the path (the mail command's quote text).
    std::uint32_t SaveFile(const std::string& path, int type);

    void WriteClipboard(const TSLY::Document::IPersistent::Components& components, std::string& payload,
                        int type);
    // A payload read for the configuration it lands in: a drag payload keeps its components'
    // identities only in the configuration it came from, and a copy is validated by that
    // configuration's rules.
    TSLY::Document::IPersistent::Components ReadClipboard(const std::string& payload, int type, bool flag,
                                                          TSLY::Domain::Configurator::CConfiguration& into);
    // The copied connections, between the components a paste placed in the configuration.
    void PasteConnections(const std::string& payload, int type,
                          TSLY::Domain::Configurator::CConfiguration& into);

private:
    CFileManager() = default;
    // Why a write failed, and the message that tells it (empty: the general one).
    struct SaveFailure {
        std::string reason;
        std::string key;
    };
    // Asks before replacing an existing file; then writes through the storage.
    static std::uint32_t Write(TSLY::Document::IPersistent& storage, const std::string& path, bool ask,
                               SaveFailure& failure);
    static void ReportSaveFailure(const std::string& path, const SaveFailure& failure);

    static CFileManager* m_pInstance;
    bool m_bPrompt = true;
    bool m_bSaved = false;
    std::map<std::string, std::string> m_values;
};

} // namespace TSLY::Services::Persistent
