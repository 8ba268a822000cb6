/*
 * Edits a CPriceAdjustment that the caller owns: automatic or manual mode, the base price type and
 * one signed percentage per category. SetPriceAdjustment loads the widgets from it, and accept
 * writes them back only after all checks have passed, so a cancelled dialog leaves it untouched.
 * The sign of a percentage lives in the discount and uplift buttons, while the edit shows its
 * size. Typing is checked in two stages: each keystroke must leave a readable number, and the
 * range is tested when the edit is left and again on OK.
 */
#include "pricing/ui/CPriceAdjustDlg.h"

#include "database/CDatabase.h"
#include "database/CTXmlBase.h"
#include "foundation/CMessageList.h"
#include "pricing/CSecurityCtr.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>

#include <cmath>
#include <optional>

using TSLY::Domain::Shopping::CPriceAdjustment;
using TSLY::Services::Database::CDatabase;

namespace TSLY::Presentation::Views::Dialogs {
namespace {
const char* const kLabels[CPriceAdjustDlg::CATEGORIES] = {
    "Blanket Discount", "Systems", "Monitors", "Options", "Software", "Keyboard  Mice", "Services"};

// The number a category edit holds: blank is 0; nullopt when the text is no number of the user's locale.
std::optional<double> ReadNumber(const QString& text) {
    // Three outcomes matter to the callers: a value, 0 for blank or a lone sign, and nullopt,
    // which makes ValidateText undo the keystroke.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    bool ok = false;
    // The finite test turns away words such as "inf" or "nan", which can parse as numbers.
    const double value = QLocale().toDouble(trimmed, &ok);
    if (ok && std::isfinite(value))
        return value;
    // A number still being typed: "12." or "-".
    if (trimmed == "-" || trimmed == "+")
        return 0.0;
    // With a point as the decimal sign, "12." loses its last character and "12" is read, giving
    // 12. A lone "." leaves nothing to read and ends as nullopt.
    if (trimmed.endsWith(QLocale().decimalPoint())) {
        const double head = QLocale().toDouble(trimmed.chopped(1), &ok);
        if (ok)
            return head;
    }
    return std::nullopt;
}
} // namespace

CPriceAdjustDlg::CPriceAdjustDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("discountUplift"));
    setWindowTitle(QStringLiteral("Discount/Uplift"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Base Price"), this), 0, 0);
    m_pBase = new QComboBox(this);
    m_pBase->setEditable(true);
    // Text typed into the editable box does not become an entry, so accept can tell free text from
    // a real price type.
    m_pBase->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(m_pBase, 0, 1, 1, 3);
    m_pAutomatic = new QRadioButton(QStringLiteral("Auto Apply Adjusted Price"), this);
    m_pManual = new QRadioButton(QStringLiteral("Allow Manually Input Price"), this);
    // Radio buttons with the same parent exclude one another by default. The mode pair and each
    // category's pair therefore get a group of their own; without them, checking one button would
    // clear those of other rows.
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_pAutomatic);
    modes->addButton(m_pManual);
    grid->addWidget(m_pAutomatic, 1, 0, 1, 2);
    grid->addWidget(m_pManual, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Discount"), this), 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Uplift"), this), 3, 3);
    for (int category = 0; category < CATEGORIES; ++category) {
        Row& row = m_rows[static_cast<size_t>(category)];
        row.edit = new QLineEdit(this);
        row.edit->setObjectName(QStringLiteral("category%1").arg(category));
        row.discount = new QRadioButton(this);
        row.uplift = new QRadioButton(this);
        auto* sign = new QButtonGroup(this);
        sign->addButton(row.discount);
        sign->addButton(row.uplift);
        grid->addWidget(new QLabel(QString::fromUtf8(kLabels[category]), this), 4 + category, 0);
        grid->addWidget(row.edit, 4 + category, 1);
        grid->addWidget(row.discount, 4 + category, 2);
        grid->addWidget(row.uplift, 4 + category, 3);
        row.edit->installEventFilter(this);
        // textEdited reports only the user's typing. The setText calls in SetEditBox and
        // ValidateText do not come back here.
        connect(row.edit, &QLineEdit::textEdited, this,
                [this, category](const QString& text) { ValidateText(category, text); });
        connect(row.edit, &QLineEdit::editingFinished, this, [this, category] { ValidateEditBox(category); });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(buttons, 4 + CATEGORIES, 0, 1, 4);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPriceAdjustDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // clicked is not emitted by setChecked, so loading the dialog or putting a button back does
    // not raise the question in OnAutomatic.
    connect(m_pAutomatic, &QRadioButton::clicked, this, [this] { OnAutomatic(); });
    connect(m_pManual, &QRadioButton::clicked, this, [this] { OnManual(); });
}

// The adjustment is not owned and must stay alive until the dialog is finished. With null the
// widgets keep their state, and accept closes without storing anything.
void CPriceAdjustDlg::SetPriceAdjustment(CPriceAdjustment* adjustment) {
    m_pAdjustment = adjustment;
    OnInitDialog();
}

void CPriceAdjustDlg::OnInitDialog() {
    if (!m_pAdjustment)
        return;
    m_bAutomatic = m_pAdjustment->GetAutomatic() != 0;
    (m_bAutomatic ? m_pAutomatic : m_pManual)->setChecked(true);
    EnableCategories(m_bAutomatic);

    m_pBase->clear();
    m_types.clear();
    QStringList descriptions;
    if (const auto* columns = TSLY::Services::Security::CSecurityCtr::GetInstance()->GetPriceColumns())
        for (const auto* row : *columns) {
            const int type = CDatabase::IdentifyPriceType(row->GetValue("type"));
            // The adjusted price is calculated from the base price, so it cannot serve as its own
            // base.
            if (type == TSLY::Domain::Shopping::PADJ)
                continue;
            m_types[row->GetValue("desc")] = type;
            descriptions << QString::fromStdString(row->GetValue("desc"));
        }
    // The sorted list no longer follows the column order. The type is therefore found through
    // m_types by description, not by position.
    descriptions.sort();
    m_pBase->addItems(descriptions);
    // The first entry is the fallback when the stored base type is not among the visible columns.
    // With no columns the index is -1, and accept then refuses to close.
    int selected = descriptions.isEmpty() ? -1 : 0;
    for (int i = 0; i < descriptions.size(); ++i)
        if (m_types[descriptions[i].toStdString()] == m_pAdjustment->GetBasePriceType())
            selected = i;
    m_pBase->setCurrentIndex(selected);

    for (int category = 0; category < CATEGORIES; ++category)
        SetEditBox(m_pAdjustment->GetPercentage(category), category);
}

// Drops the sign, as the radio buttons carry it: -12.5 becomes "12.5". Seven significant digits
// suit a float and hide the noise of widening it to double, so 0.1f shows as "0.1".
QString CPriceAdjustDlg::FormatPercentage(float percentage) {
    return QString::number(std::fabs(static_cast<double>(percentage)), 'g', 7);
}

// A stored 0 counts as a discount, since only values above 0 check the uplift button.
void CPriceAdjustDlg::SetEditBox(float percentage, int category) {
    const Row& row = m_rows[static_cast<size_t>(category)];
    row.edit->setText(FormatPercentage(percentage));
    (percentage > 0 ? row.uplift : row.discount)->setChecked(true);
}

void CPriceAdjustDlg::EnableCategories(bool enable) {
    for (const Row& row : m_rows) {
        row.edit->setEnabled(enable);
        row.discount->setEnabled(enable);
        row.uplift->setEnabled(enable);
    }
}

// A click on the button that is already in force asks nothing. If the user declines, the manual
// button is checked again and m_bAutomatic is still false, so the next click asks again.
void CPriceAdjustDlg::OnAutomatic() {
    if (m_bAutomatic)
        return;
    if (CMessageList::GetInstance()->DisplayQuestionMessageKey("QST_MSG_SET_AUTO_ADJUST_PRICES")) {
        EnableCategories(true);
        m_bAutomatic = true;
    } else {
        m_pManual->setChecked(true);
        EnableCategories(false);
    }
}

// The edits are only disabled and keep their text, so a return to automatic mode shows the same
// percentages. The adjustment itself changes in accept.
void CPriceAdjustDlg::OnManual() {
    m_bAutomatic = false;
    EnableCategories(false);
}

// Notes the text an edit holds when it gains the focus, as the value ValidateText falls back to.
// One string serves all seven edits because only one has the focus at a time. The event is passed
// on to the base class.
bool CPriceAdjustDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            m_strLastValid = edit->text();
    return QDialog::eventFilter(watched, event);
}

// Checks readability, not range: typing "x" after "12" gives "12x", which is put back to "12",
// while "150" may stand until ValidateEditBox sees it.
void CPriceAdjustDlg::ValidateText(int category, const QString& text) {
    QLineEdit* edit = m_rows[static_cast<size_t>(category)].edit;
    if (text == m_strLastValid)
        return;
    if (!ReadNumber(text)) {
        edit->setText(m_strLastValid);
        return;
    }
    m_strLastValid = text;
}

bool CPriceAdjustDlg::ValidateEditBox(int category) {
    const Row& row = m_rows[static_cast<size_t>(category)];
    const auto value = ReadNumber(row.edit->text());
    // The whole value counts: 100.9 is beyond the range as much as 150 is.
    if (value && CPriceAdjustment::IsValidPercentage(*value))
        return true;
    // Goes back to the stored percentage, not to the last text typed. With -10 stored, an entry of
    // 150 is replaced by "10" with the discount button checked.
    SetEditBox(m_pAdjustment ? m_pAdjustment->GetPercentage(category) : 0.0f, category);
    row.edit->setFocus();
    return false;
}

void CPriceAdjustDlg::accept() {
    if (!m_pAdjustment) {
        QDialog::accept();
        return;
    }
    // Every percentage must be in range before anything of the adjustment changes.
    if (m_pAutomatic->isChecked())
        for (int category = 0; category < CATEGORIES; ++category)
            if (!ValidateEditBox(category))
                return;
    // Applies in both modes. Text that matches no entry must not get past this point, because the
    // m_types lookup below would insert an unknown description with type 0.
    if (m_pBase->currentIndex() < 0 || m_pBase->currentText() != m_pBase->itemText(m_pBase->currentIndex())) {
        m_pBase->setFocus();
        return;
    }
    if (m_pAutomatic->isChecked()) {
        m_pAdjustment->SetAutomatic(1);
        for (int category = 0; category < CATEGORIES; ++category) {
            // The buttons supply the sign again: "12.5" is stored as -12.5 for a discount and as
            // 12.5 for an uplift.
            const Row& row = m_rows[static_cast<size_t>(category)];
            const double value = ReadNumber(row.edit->text()).value_or(0.0);
            m_pAdjustment->SetPercentage(category,
                                         static_cast<float>(row.discount->isChecked() ? -value : value));
        }
    } else {
        m_pAdjustment->SetAutomatic(0);
        // Manual mode stores 0 for each category, whatever the disabled edits still show.
        for (int category = 0; category < CATEGORIES; ++category)
            m_pAdjustment->SetPercentage(category, 0.0f);
    }
    m_pAdjustment->SetBasePriceType(m_types[m_pBase->currentText().toStdString()]);
    QDialog::accept();
}

} // namespace TSLY::Presentation::Views::Dialogs
