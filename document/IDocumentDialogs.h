#pragma once
// The dialogs the document's commands open; the window layer installs its own, tests a
// scripted one.
#include "document/PrinterSetup.h"

#include <string>

class CCustomer;

namespace TSLY::Document {

class IDocumentDialogs {
public:
    virtual ~IDocumentDialogs() = default;
    // "Country Settings", preset with the current catalogue's country; false unless confirmed.
    virtual bool ChooseCountry(const std::string& preset, std::string& country, std::string& region) = 0;
    // "Customer Information" over a copy of the record; false unless confirmed.
    virtual bool EditCustomer(CCustomer& customer) = 0;
    // The point of the last right click in the active workspace view, in workspace
    // coordinates; false without such a view.
    virtual bool GetLastRightClick(int& x, int& y) = 0;
    // The system's print-setup dialog on the given printer; false unless confirmed, the
    // choice then in setup. Without a printer dialog nothing is chosen.
    virtual bool SetupPrinter(PrinterSetup& /*setup*/) { return false; }
    // Whether there is a print-setup dialog to show; Print Setup is offered only then.
    virtual bool CanSetupPrinter() const { return false; }
};

} // namespace TSLY::Document
