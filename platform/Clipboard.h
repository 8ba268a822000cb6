#pragma once
// The system clipboard and drag-and-drop as the core sees them: one payload text under the
// component format. The window layer installs the desktop's implementation at start-up; tests
// install a scripted one.
#include <optional>
#include <string>

namespace TSLY::Platform {

// The format that component payloads travel under.
inline constexpr const char* COMPONENT_MIME_TYPE = "application/x-tessaly-icomponent";

// Drop effects a drag can report.
enum DropEffect : int { DROP_NONE = 0, DROP_COPY = 1, DROP_MOVE = 2, DROP_LINK = 4 };

class IClipboard {
public:
    virtual ~IClipboard() = default;
    // Whether the clipboard currently offers the component format.
    virtual bool HasPayload() = 0;
    // The payload text of the component format; none when the clipboard has none.
    virtual std::optional<std::string> ReadPayload() = 0;
    // Puts the payload under the component format, leaving other formats as they are; false
    // when the clipboard did not take it.
    virtual bool WritePayload(const std::string& payload) = 0;
    // Runs a drag of the payload to its end (copy, move and link allowed) and gives the effect
    // the drop reported.
    virtual int StartDrag(const std::string& payload) = 0;
    // A drag runs: the window it started from is still on the stack and must outlive it.
    virtual bool IsDragging() const { return false; }
};

// Without a desktop: no clipboard at all; every write is refused and every drag drops nothing.
class NoClipboard : public IClipboard {
public:
    bool HasPayload() override { return false; }
    std::optional<std::string> ReadPayload() override { return std::nullopt; }
    bool WritePayload(const std::string&) override { return false; }
    int StartDrag(const std::string&) override { return DROP_NONE; }
};

// Not owned; null restores the one without a desktop.
void SetClipboard(IClipboard* clipboard);
IClipboard& Clipboard();

} // namespace TSLY::Platform
