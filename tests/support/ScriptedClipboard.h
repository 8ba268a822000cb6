#pragma once
// A clipboard and drag road without a desktop: it keeps what was written, can refuse writes,
// and runs a scripted drop for every drag.
#include "platform/Clipboard.h"

#include <functional>
#include <optional>
#include <string>

namespace TSLY::Test {

class ScriptedClipboard : public TSLY::Platform::IClipboard {
public:
    ScriptedClipboard() { TSLY::Platform::SetClipboard(this); }
    ~ScriptedClipboard() override { TSLY::Platform::SetClipboard(nullptr); }
    ScriptedClipboard(const ScriptedClipboard&) = delete;
    ScriptedClipboard& operator=(const ScriptedClipboard&) = delete;

    bool HasPayload() override { return content.has_value(); }
    std::optional<std::string> ReadPayload() override { return content; }
    bool WritePayload(const std::string& payload) override {
        ++writes;
        if (refuse)
            return false;
        content = payload;
        return true;
    }
    int StartDrag(const std::string& payload) override {
        dragged = payload;
        dragging = true;
        const int effect = drop ? drop(payload) : TSLY::Platform::DROP_NONE;
        dragging = false;
        return effect;
    }
    bool IsDragging() const override { return dragging; }

    std::optional<std::string> content;
    bool refuse = false;
    int writes = 0;
    std::string dragged;
    bool dragging = false;
    // What happens between the start of a drag and its end; the effect the drop reports.
    std::function<int(const std::string& payload)> drop;
};

} // namespace TSLY::Test
