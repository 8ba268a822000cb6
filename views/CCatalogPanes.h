#pragma once
// The content of the main window's two docking bars for a document: the catalogue tree in
// "Components" and the information pane in "Component Information", with the commands that
// reach them (Expand/Collapse, the docking toggles of their context menu).
class CBriselDoc;

namespace TSLY::Presentation::Shell {
class CMainFrame;
}

namespace TSLY::Presentation::Views::Windows {

class CComponentInformationView;
class CMainTreeView;

struct CatalogPanes {
    CMainTreeView* tree = nullptr;
    CComponentInformationView* information = nullptr;
};

// Creates both views inside the frame's panels; they live as long as the frame.
CatalogPanes AttachCatalogPanes(TSLY::Presentation::Shell::CMainFrame& frame, CBriselDoc& document);
// The views the frame's panels host; none before AttachCatalogPanes.
CatalogPanes FindCatalogPanes(const TSLY::Presentation::Shell::CMainFrame& frame);

} // namespace TSLY::Presentation::Views::Windows
