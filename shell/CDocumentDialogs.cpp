/*
 * Answers the document's requests for user input with modal dialogs. Each dialog method loads the
 * present values, runs the dialog through RunModal and writes results back only on acceptance, so
 * a cancel returns false and leaves the caller's data as it was. The right-click query opens
 * nothing and reads the point from the view clicked last.
 */
#include "shell/CDocumentDialogs.h"

#include "foundation/CIni.h"
#include "views/CBriselView.h"
#include "views/CSmallDialogs.h"
#include "views/DialogRunner.h"

#include <QPageSetupDialog>
#include <QPrinter>

namespace TSLY::Presentation::Shell {

using TSLY::Presentation::Views::Dialogs::RunModal;

bool CDocumentDialogs::ChooseCountry(const std::string& preset, std::string& country, std::string& region) {
    TSLY::Presentation::Views::Dialogs::CCountrySettingsDlg dialog(m_pParent);
    // The preset wins; an empty one falls back to the current country of the region settings.
    dialog.SetCountry(preset.empty() ? TSLY::Services::INIManager::CIni::GetInstance()->GetValue(
                                           "region_ini", "CURRENT_COUNTRY", "V")
                                     : preset);
    // Accepting without a country counts as a cancel, so callers that get true also get a
    // non-empty country.
    if (RunModal(dialog) != QDialog::Accepted || dialog.GetCountry().empty())
        return false;
    country = dialog.GetCountry();
    region = dialog.GetGeography();
    return true;
}

bool CDocumentDialogs::EditCustomer(CCustomer& customer) {
    TSLY::Presentation::Views::Dialogs::CCustomerInfoDlg dialog(m_pParent);
    dialog.Load(customer);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    dialog.Store(customer);
    return true;
}

bool CDocumentDialogs::GetLastRightClick(int& x, int& y) {
    const auto* view = TSLY::Presentation::Views::Windows::CBriselView::LastRightClicked();
    // False when no view has been right-clicked, or when the view has no point to give.
    return view && view->GetRightClickPoint(x, y);
}

bool CDocumentDialogs::SetupPrinter(TSLY::Document::PrinterSetup& setup) {
    using TSLY::Document::PrinterSetup;
    QPrinter printer(QPrinter::HighResolution);
    // Before the first accepted setup the printer keeps its defaults; afterwards the dialog opens
    // with the earlier choice.
    if (setup.chosen) {
        if (!setup.printer.empty())
            printer.setPrinterName(QString::fromStdString(setup.printer));
        printer.setPageOrientation(setup.orientation == PrinterSetup::LANDSCAPE ? QPageLayout::Landscape
                                                                                : QPageLayout::Portrait);
        printer.setCopyCount(setup.copies);
    }
    // The dialog writes into the printer object, which is why the results are read from the
    // printer and not from the dialog.
    QPageSetupDialog dialog(&printer, m_pParent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    // Marks the stored values as usable, so the next call loads them into the printer above.
    setup.chosen = true;
    setup.printer = printer.printerName().toStdString();
    setup.paper = printer.pageLayout().pageSize().name().toStdString();
    setup.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? PrinterSetup::LANDSCAPE
                                                                                     : PrinterSetup::PORTRAIT;
    setup.copies = printer.copyCount();
    return true;
}

} // namespace TSLY::Presentation::Shell
