#pragma once
// The main window as the solution document sees it: the document (and a solution file it loads)
// switches the mode, closes the workspace windows of the previous work and opens one window per
// further suite through it.
#include "document/IDocumentObserver.h"

class CBriselDoc;

namespace TSLY::Presentation::Shell {

class CMainFrame;

class DocumentFrame : public TSLY::Document::IDocumentFrame {
public:
    DocumentFrame(CMainFrame& frame, CBriselDoc& document) : m_frame(frame), m_document(document) {}

    int GetMode() const override;
    void ChangeAppMode(int mode) override;
    void DeleteWorkspaces() override;
    int CreateNewWorkspace() override;

private:
    CMainFrame& m_frame;
    CBriselDoc& m_document;
};

} // namespace TSLY::Presentation::Shell
