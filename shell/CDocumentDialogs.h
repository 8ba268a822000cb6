#pragma once
// The window layer's dialogs for the document's commands ("Country Settings", "Customer
// Information", page setup), run through the dialog runner so that tests can answer them.
#include "document/IDocumentDialogs.h"

class QWidget;

namespace TSLY::Presentation::Shell {

class CDocumentDialogs : public TSLY::Document::IDocumentDialogs {
public:
    explicit CDocumentDialogs(QWidget* parent) : m_pParent(parent) {}
    bool ChooseCountry(const std::string& preset, std::string& country, std::string& region) override;
    bool EditCustomer(CCustomer& customer) override;
    // The right click of the workspace view clicked last.
    bool GetLastRightClick(int& x, int& y) override;
    // The page setup of the printer the document prints on.
    bool SetupPrinter(TSLY::Document::PrinterSetup& setup) override;
    bool CanSetupPrinter() const override { return true; }

private:
    QWidget* m_pParent;
};

} // namespace TSLY::Presentation::Shell
