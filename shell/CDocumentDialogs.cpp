#include "shell/CDocumentDialogs.h"

#include "document/CCustomer.h"
#include "domain/configurator/CFinder.h"
#include "foundation/CIni.h"
#include "shell/DialogRunner.h"
#include "views/CBriselView.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace TSLY::Presentation::Shell {

namespace {
using TSLY::Domain::Configurator::CFinder;
using TSLY::Services::INIManager::CIni;

QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

std::vector<CFinder::CountryRecord> CountriesOf(const std::string& region) {
    std::vector<CFinder::CountryRecord> list;
    CFinder::GetInstance()->GetCountriesOfRegion(region, list);
    return list;
}

const char* const CUSTOMER_LABELS[] = {"Suite name:", "Project:", "Prepared by:", "Address:", "", "", ""};
} // namespace

CCountryDlg::CCountryDlg(const std::string& preset, QWidget* parent)
    : QDialog(parent), m_pRegions(new QComboBox(this)), m_pCountries(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Country Settings"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Region:"), m_pRegions);
    form->addRow(QStringLiteral("Country:"), m_pCountries);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    QDialogButtonBox* buttons = OkCancel(this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);

    CIni* ini = CIni::GetInstance();
    std::vector<std::string> regions;
    ini->GetValueList("region_ini", regions, "REGION", "V");
    for (const auto& region : regions)
        m_pRegions->addItem(QString::fromStdString(region));
    const std::string current = ini->GetValue("region_ini", "CURRENT_REGION", "V");
    m_pRegions->setCurrentText(QString::fromStdString(current));
    FillCountries(preset.empty() ? ini->GetValue("region_ini", "CURRENT_COUNTRY", "V") : preset);
    connect(m_pRegions, &QComboBox::currentIndexChanged, this, [this] { FillCountries({}); });
    connect(m_pCountries, &QComboBox::currentIndexChanged, this, [this](int row) {
        m_pOk->setEnabled(TSLY::Presentation::Dialogs::ChosenCountry(m_countries, row).has_value());
    });
    m_pOk->setEnabled(
        TSLY::Presentation::Dialogs::ChosenCountry(m_countries, m_pCountries->currentIndex()).has_value());
}

void CCountryDlg::FillCountries(const std::string& select) {
    m_pCountries->clear();
    m_countries.clear();
    for (const auto& country : CountriesOf(GetRegion()))
        m_countries.push_back({country.strValue, country.strId});
    for (const auto& country : m_countries)
        m_pCountries->addItem(QString::fromStdString(country.name), QString::fromStdString(country.code));
    const int row = TSLY::Presentation::Dialogs::CountryRow(m_countries, select);
    if (row >= 0)
        m_pCountries->setCurrentIndex(row);
    if (m_pOk)
        m_pOk->setEnabled(
            TSLY::Presentation::Dialogs::ChosenCountry(m_countries, m_pCountries->currentIndex())
                .has_value());
}

void CCountryDlg::accept() {
    if (!TSLY::Presentation::Dialogs::ChosenCountry(m_countries, m_pCountries->currentIndex()))
        return;
    QDialog::accept();
}

std::string CCountryDlg::GetRegion() const {
    return m_pRegions->currentText().toStdString();
}

std::string CCountryDlg::GetCountry() const {
    return m_pCountries->currentData().toString().toStdString();
}

CCustomerDlg::CCustomerDlg(const CCustomer& customer, QWidget* parent)
    : QDialog(parent), m_pComments(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Customer Information"));
    auto* form = new QFormLayout;
    for (int i = 0; i < 7; ++i) {
        auto* edit = new QLineEdit(QString::fromStdString(customer.Field(i + 1)), this);
        edit->setMaxLength(TSLY::Presentation::Dialogs::CUSTOMER_FIELD_LENGTHS[i]);
        m_fields[static_cast<std::size_t>(i)] = edit;
        form->addRow(QString::fromUtf8(CUSTOMER_LABELS[i]), edit);
    }
    m_pComments->setPlainText(QString::fromStdString(customer.Field(8)));
    form->addRow(QStringLiteral("Comments:"), m_pComments);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
}

void CCustomerDlg::Store(CCustomer& customer) const {
    for (int i = 1; i <= 7; ++i)
        customer.Field(i) = Field(i)->text().toStdString();
    customer.Field(8) = m_pComments->toPlainText().toStdString();
}

bool CDocumentDialogs::ChooseCountry(const std::string& preset, std::string& country, std::string& region) {
    CCountryDlg dialog(preset, m_pParent);
    if (RunModal(dialog) != QDialog::Accepted || dialog.GetCountry().empty())
        return false;
    country = dialog.GetCountry();
    region = dialog.GetRegion();
    return true;
}

bool CDocumentDialogs::EditCustomer(CCustomer& customer) {
    CCustomerDlg dialog(customer, m_pParent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    dialog.Store(customer);
    return true;
}

bool CDocumentDialogs::GetLastRightClick(int& x, int& y) {
    const auto* view = TSLY::Presentation::Views::Windows::CBriselView::LastRightClicked();
    return view && view->GetRightClickPoint(x, y);
}

bool CDocumentDialogs::SetupPrinter(TSLY::Document::PrinterSetup& setup) {
    using TSLY::Document::PrinterSetup;
    QPrinter printer(QPrinter::HighResolution);
    if (setup.chosen) {
        if (!setup.printer.empty())
            printer.setPrinterName(QString::fromStdString(setup.printer));
        printer.setPageOrientation(setup.orientation == PrinterSetup::LANDSCAPE ? QPageLayout::Landscape
                                                                                : QPageLayout::Portrait);
        printer.setCopyCount(setup.copies);
    }
    QPageSetupDialog dialog(&printer, m_pParent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    setup.chosen = true;
    setup.printer = printer.printerName().toStdString();
    setup.paper = printer.pageLayout().pageSize().name().toStdString();
    setup.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? PrinterSetup::LANDSCAPE
                                                                                     : PrinterSetup::PORTRAIT;
    setup.copies = printer.copyCount();
    return true;
}

} // namespace TSLY::Presentation::Shell
