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

// The configuration a view shows, found anew each time; none once it is gone.
using ConfigurationSource = std::function<TSLY::Domain::Configurator::CConfiguration*()>;
// A view of a workspace window shows its window's configuration whichever one is current; a
// view made without a source shows the document's current configuration.
TSLY::Domain::Configurator::CConfiguration* ShownConfiguration(const ConfigurationSource& source,
                                                               const CBriselDoc& document);

struct WorkspaceContext;
// Before a command or a menu of a workspace window: makes the window's configuration the
// document's current one and asks the main window's command states anew for it. The window's
// activation does so only once the click that activated it has been handled, and a button or a
// menu of the window may come before that.
void PrepareWindowCommands(const WorkspaceContext& context);

struct WorkspaceContext {
    CBriselDoc* document = nullptr;
    CViewHintBridge* hints = nullptr;
    IViewFrame* frame = nullptr;
    // The window's configuration; none once it is gone.
    ConfigurationSource configuration;

    TSLY::Domain::Configurator::CConfiguration* Configuration() const {
        return configuration ? configuration() : nullptr;
    }
};

} // namespace TSLY::Presentation::Views::Windows
