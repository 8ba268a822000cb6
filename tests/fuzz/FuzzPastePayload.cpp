// libFuzzer target: any bytes as the component payload on the clipboard and in a drop, read
// through the document's Paste command and through a drag over and a drop onto the current
// workspace. A payload must paste, drop, or be refused, never crash.
//
//   ./FuzzPastePayload corpus-dir tests/fuzz/corpus/FuzzPastePayload -max_total_time=600
#include "FuzzEnv.h"

#include "document/CDocumentCommands.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "platform/Clipboard.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace fs = std::filesystem;
using TSLY::Services::Persistent::CClipboardManager;

namespace {

// The clipboard holds the input; drags drop nothing.
class InputClipboard : public TSLY::Platform::IClipboard {
public:
    bool HasPayload() override { return content.has_value(); }
    std::optional<std::string> ReadPayload() override { return content; }
    bool WritePayload(const std::string& payload) override {
        content = payload;
        return true;
    }
    int StartDrag(const std::string&) override { return TSLY::Platform::DROP_NONE; }
    std::optional<std::string> content;
};

InputClipboard g_clipboard;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TSLY::Fuzz::StartInstallation("paste", [](const fs::path&) {});
    TSLY::Platform::SetClipboard(&g_clipboard);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string payload(reinterpret_cast<const char*>(data), size);
    TSLY::Fuzz::FreshDocument document;
    g_clipboard.content = payload;
    {
        TSLY::Document::CDocumentCommands commands(*document.get(), nullptr);
        commands.OnPaste();
    }
    auto* configuration = document->GetConfiguration();
    auto* target = configuration
                       ? static_cast<TSLY::Domain::Component::CVisualObject*>(configuration->GetSuite())
                       : nullptr;
    if (!target)
        return 0;
    CClipboardManager* manager = CClipboardManager::GetInstance();
    manager->DragEnter();
    if (manager->DragOver(&payload, target, nullptr, true, *configuration) == TSLY::Platform::DROP_COPY)
        (void)manager->Drop(&payload, target, nullptr, *configuration);
    else
        manager->DragLeave();
    return 0;
}
