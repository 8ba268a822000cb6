#pragma once
// What every view of a workspace window reaches: the document, its queued hints, the main
// window, and the configuration the window shows (found anew each time, since workspace windows
// follow their configurations by name).
#include <functional>

class CBriselDoc;

namespace TSLY::Domain::Configurator {
class CConfiguration;
}

namespace TSLY::Presentation::Views::Windows {

class CViewHintBridge;
class IViewFrame;

struct WorkspaceContext {
    CBriselDoc* document = nullptr;
    CViewHintBridge* hints = nullptr;
    IViewFrame* frame = nullptr;
    // The window's configuration; none once it is gone.
    std::function<TSLY::Domain::Configurator::CConfiguration*()> configuration;

    TSLY::Domain::Configurator::CConfiguration* Configuration() const {
        return configuration ? configuration() : nullptr;
    }
};

} // namespace TSLY::Presentation::Views::Windows
