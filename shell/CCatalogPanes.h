#pragma once
// The content of the main window's two docking bars for a document: the catalogue tree in
// "Components" and the information pane in "Component Information", with the commands that
// reach them (Expand/Collapse, the docking toggles of their context menu).
class CBriselDoc;

namespace TSLY::Presentation::Views::Windows {
class CComponentInformationView;
class CMainTreeView;
} // namespace TSLY::Presentation::Views::Windows

namespace TSLY::Presentation::Shell {

class CMainFrame;

struct CatalogPanes {
    Views::Windows::CMainTreeView* tree = nullptr;
    Views::Windows::CComponentInformationView* information = nullptr;
};

// Creates both views inside the frame's panels; they live as long as the frame.
CatalogPanes AttachCatalogPanes(CMainFrame& frame, CBriselDoc& document);
// The views the frame's panels host; none before AttachCatalogPanes.
CatalogPanes FindCatalogPanes(const CMainFrame& frame);

} // namespace TSLY::Presentation::Shell
