/*
 * Small input dialogs for a quantity, a name, customer details and a country. They share one
 * pattern: widgets are filled on construction or by a setter, and the input is cut or checked with
 * the Limits helpers when it is taken over. The country dialog adds a chain of its own, in which
 * the chosen geography decides the country list, and the chosen row decides whether OK is enabled.
 * Its lists come from the ini settings and from CFinder.
 */
#include "views/CSmallDialogs.h"

#include "document/CCustomer.h"
#include "domain/configurator/CFinder.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace TSLY::Presentation::Views::Dialogs {

namespace Limits = TSLY::Presentation::Dialogs;
using TSLY::Domain::Configurator::CFinder;
using TSLY::Services::INIManager::CIni;

namespace {

QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // accept is virtual, so connecting QDialog::accept still reaches a dialog's own override with
    // its checks.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// ---- Add by quantity ----

CAddByQtyDlg::CAddByQtyDlg(QWidget* parent) : QDialog(parent), m_pEdit(new QLineEdit(this)) {
    setObjectName(QStringLiteral("addByQuantity"));
    setWindowTitle(QStringLiteral("Add by Quantity"));
    // Two digits at most; the field starts empty.
    m_pEdit->setMaxLength(Limits::QUANTITY_DIGITS);
    // The pattern also matches an empty field, so the validator keeps out other characters and the
    // final verdict falls to ParseQuantity in accept.
    m_pEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pEdit));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter Quantity (Up to 99):"), this));
    layout->addWidget(m_pEdit);
    layout->addWidget(OkCancel(this));
}

// On a wrong quantity the dialog stays open after the message and m_nQuantity keeps its earlier
// value.
void CAddByQtyDlg::accept() {
    const std::optional<int> quantity = Limits::ParseQuantity(m_pEdit->text().toStdString());
    if (!quantity) {
        CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_WRONG_QUANTITY");
        return;
    }
    m_nQuantity = *quantity;
    QDialog::accept();
}

// ---- Names ----

CNameDlg::CNameDlg(const QString& title, const QString& label, int maxLength, QWidget* parent)
    : QDialog(parent), m_pEdit(new QLineEdit(this)), m_nMaxLength(maxLength) {
    setWindowTitle(title);
    // A limit of 0 or less leaves the field at Qt's own maximum.
    if (maxLength > 0)
        m_pEdit->setMaxLength(maxLength);
    auto* layout = new QVBoxLayout(this);
    if (!label.isEmpty())
        layout->addWidget(new QLabel(label, this));
    layout->addWidget(m_pEdit);
    layout->addWidget(OkCancel(this));
    setMinimumWidth(320);
}

void CNameDlg::SetName(const std::string& name) {
    // Shortened before it is shown, so the stored name and the field agree even if the user
    // cancels.
    m_strName = Limits::TypedLine(name, m_nMaxLength);
    m_pEdit->setText(Q(m_strName));
}

// Refuses nothing: whatever TypedLine makes of the text becomes the name, and the dialog closes.
void CNameDlg::accept() {
    m_strName = Limits::TypedLine(m_pEdit->text().toStdString(), m_nMaxLength);
    QDialog::accept();
}

CGroupNameDlg::CGroupNameDlg(QWidget* parent)
    : CNameDlg(QStringLiteral("Group Name"), {}, Limits::GROUP_NAME_LENGTH, parent) {
    setObjectName(QStringLiteral("groupName"));
}

CWorkspaceNameDlg::CWorkspaceNameDlg(QWidget* parent)
    : CNameDlg(QStringLiteral("Workspace Name"), {}, Limits::WORKSPACE_NAME_LENGTH, parent) {
    setObjectName(QStringLiteral("workspaceName"));
}

CSetNameDlg::CSetNameDlg(QWidget* parent)
    : CNameDlg(QStringLiteral("Set Custom Name"), QStringLiteral("Custom Name"), Limits::CUSTOM_NAME_LENGTH,
               parent) {
    setObjectName(QStringLiteral("setName"));
}

// ---- Customer information ----

CCustomerInfoDlg::CCustomerInfoDlg(QWidget* parent) : QDialog(parent), m_pComments(new QPlainTextEdit(this)) {
    setWindowTitle(QString::fromUtf8(CCustomer::DIALOG));
    auto* form = new QFormLayout;
    // The widgets and lengths count from 0, the customer's labels and fields from 1: i = 0 takes
    // length 0 and Label(1), i = 6 takes length 6 and Label(7).
    for (int i = 0; i < 7; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setMaxLength(Limits::CUSTOMER_FIELD_LENGTHS[i]);
        m_fields[static_cast<std::size_t>(i)] = edit;
        form->addRow(QString::fromUtf8(CCustomer::Label(i + 1)), edit);
    }
    form->addRow(QString::fromUtf8(CCustomer::Label(CCustomer::FIELD_COUNT)), m_pComments);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
    // The fields in the order shown, the caret in the first; Tab leaves the comments for the next
    // control (Enter still breaks a line there).
    m_pComments->setTabChangesFocus(true);
    // Chains each field to the one before it, and the last then leads on to the comments.
    for (std::size_t i = 1; i < m_fields.size(); ++i)
        setTabOrder(m_fields[i - 1], m_fields[i]);
    setTabOrder(m_fields.back(), m_pComments);
    m_fields.front()->setFocus();
}

// Puts the customer's values into the widgets. Fields 1 to 7 are cut to their lengths first; the
// comments, field 8, go in whole and are limited in Store.
void CCustomerInfoDlg::Load(const CCustomer& customer) {
    for (int i = 1; i <= 7; ++i)
        Field(i)->setText(Q(Limits::Limit(customer.Field(i), Limits::CUSTOMER_FIELD_LENGTHS[i - 1])));
    m_pComments->setPlainText(Q(customer.Field(8)));
}

// Writes the widgets back in the same numbering as Load, so field 3 uses length 2. The comments
// get the last length, at index 7, and go through TypedText instead of TypedLine.
void CCustomerInfoDlg::Store(CCustomer& customer) const {
    for (int i = 1; i <= 7; ++i)
        customer.Field(i) =
            Limits::TypedLine(Field(i)->text().toStdString(), Limits::CUSTOMER_FIELD_LENGTHS[i - 1]);
    customer.Field(8) =
        Limits::TypedText(m_pComments->toPlainText().toStdString(), Limits::CUSTOMER_FIELD_LENGTHS[7]);
}

// ---- Country ----

CCountrySettingsDlg::CCountrySettingsDlg(QWidget* parent)
    : QDialog(parent), m_pGeographies(new QComboBox(this)), m_pCountries(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Country Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select Geography:"), this));
    layout->addWidget(m_pGeographies);
    layout->addWidget(new QLabel(QStringLiteral("Select Country"), this));
    layout->addWidget(m_pCountries);
    QDialogButtonBox* buttons = OkCancel(this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);

    CIni* ini = CIni::GetInstance();
    std::vector<std::string> geographies;
    ini->GetValueList("region_ini", geographies, "REGION", "V");
    for (const std::string& geography : geographies)
        m_pGeographies->addItem(Q(geography));
    m_strGeography = ini->GetValue("region_ini", "CURRENT_REGION", "V");
    // Compares without regard to case. A negative row means no match, and the combo box then keeps
    // its own choice.
    const int current = Limits::RowIgnoringCase(geographies, m_strGeography);
    if (current >= 0)
        m_pGeographies->setCurrentIndex(current);
    FillCountries(m_strGeography);

    // Connected after the first fill, so choosing the current geography above does not run this
    // handler and drop the country.
    connect(m_pGeographies, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // Another geography starts at its first country.
        m_strCountry.clear();
        FillCountries(text.toStdString());
        // Needed because FillCountries, finding no country, would keep the old row number: from
        // row 4 it would go to row 4 of the new list.
        if (m_pCountries->count() > 0)
            m_pCountries->setCurrentRow(0);
        // Set after the fill, which falls back on the geography held so far when the text is
        // empty.
        m_strGeography = text.toStdString();
        UpdateOk();
    });
    connect(m_pCountries, &QListWidget::currentRowChanged, this, [this] { UpdateOk(); });
    connect(m_pCountries, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

// Asks CFinder once per geography and keeps the answer, an empty one included. The returned
// reference points into m_cache and ends when accept clears it.
const std::vector<Limits::CountryRecord>& CCountrySettingsDlg::CountriesOf(const std::string& geography) {
    auto found = m_cache.find(geography);
    if (found != m_cache.end())
        return found->second;
    std::vector<CFinder::CountryRecord> records;
    CFinder::GetInstance()->GetCountriesOfRegion(geography, records);
    std::vector<Limits::CountryRecord> countries;
    countries.reserve(records.size());
    for (const auto& record : records)
        countries.push_back({record.strValue, record.strId});
    return m_cache.emplace(geography, std::move(countries)).first->second;
}

void CCountrySettingsDlg::FillCountries(const std::string& geography) {
    // Clearing and refilling would otherwise report row changes midway. As the signals are
    // blocked, UpdateOk has to be called by hand at the end.
    const QSignalBlocker quiet(m_pCountries);
    // Read before the list is cleared. No current row is -1 and becomes 0, so a first fill without
    // a known country picks the first row. A kept row 4 in a new list of three picks none, and OK
    // is disabled.
    const int kept = std::max(0, m_pCountries->currentRow());
    m_pCountries->clear();
    // An empty geography stands for the current one.
    const auto& countries = CountriesOf(geography.empty() ? m_strGeography : geography);
    for (const auto& country : countries)
        m_pCountries->addItem(Q(country.name));
    const int row = Limits::CountryRow(countries, m_strCountry);
    if (row >= 0)
        m_pCountries->setCurrentRow(row);
    else if (kept < m_pCountries->count())
        m_pCountries->setCurrentRow(kept);
    UpdateOk();
}

// Selects the country within the geography now shown. If it is not listed there, the row number is
// kept instead.
void CCountrySettingsDlg::SetCountry(const std::string& country) {
    m_strCountry = country;
    FillCountries(m_pGeographies->currentText().toStdString());
}

void CCountrySettingsDlg::UpdateOk() {
    if (m_pOk)
        m_pOk->setEnabled(m_pCountries->currentRow() >= 0);
}

void CCountrySettingsDlg::accept() {
    std::string geography = m_pGeographies->currentText().toStdString();
    // The same fallback as in FillCountries, so the row is looked up in the list that was shown.
    if (geography.empty())
        geography = m_strGeography;
    const std::optional<std::string> code =
        Limits::ChosenCountry(CountriesOf(geography), m_pCountries->currentRow());
    // Without a valid row the dialog stays open and its members are unchanged, which also covers a
    // double click.
    if (!code)
        return;
    m_strCountry = *code;
    m_strGeography = geography;
    // The code was copied out beforehand, so the lists can go. A later use asks CFinder again,
    // whereas cancelling keeps them.
    m_cache.clear();
    QDialog::accept();
}

} // namespace TSLY::Presentation::Views::Dialogs
