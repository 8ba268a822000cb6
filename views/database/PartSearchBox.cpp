/*
 * Lays out the search controls and keeps them in step with a form object that belongs to the
 * caller and must outlive the widget. A change in the text or the "Using:" boxes goes to the form
 * first, and ShowForm then copies the form's state back into the controls. No search is run here:
 * the button and the Enter key both end in the SearchRequested signal.
 */
#include "views/database/PartSearchBox.h"

#include "presentation/PartSearchForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace TSLY::Presentation::Views::NetDialogs {

PartSearchBox::PartSearchBox(CatalogDialogs::PartSearchForm& form, QWidget* parent)
    : QWidget(parent), m_form(form) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Search For:"), this);
    m_pSearchForField = new QLineEdit(this);
    m_pSearchForField->setMinimumWidth(248);
    m_pSearching = new QProgressBar(this);
    m_pSearching->setRange(0, 100);
    m_pSearching->setValue(0);
    m_pSearching->setTextVisible(false);
    m_pSearch = new QPushButton(QStringLiteral("Search"), this);
    m_pSearch->setObjectName(QStringLiteral("SEARCH_BUTTON"));
    m_pSearch->setEnabled(false);

    auto* match = new QGroupBox(QStringLiteral("Match"), this);
    auto* matchLayout = new QVBoxLayout(match);
    m_pAll = new QRadioButton(QStringLiteral("All"), match);
    m_pPartial = new QRadioButton(QStringLiteral("Partial"), match);
    matchLayout->addWidget(m_pAll);
    matchLayout->addWidget(m_pPartial);
    auto* use = new QGroupBox(QStringLiteral("Using:"), this);
    auto* useLayout = new QVBoxLayout(use);
    m_pByPartNo = new QCheckBox(QStringLiteral("Part number"), use);
    m_pByDesc = new QCheckBox(QStringLiteral("Description"), use);
    useLayout->addWidget(m_pByPartNo);
    useLayout->addWidget(m_pByDesc);

    layout->addWidget(label, 0, 0);
    layout->addWidget(m_pSearchForField, 0, 1, 1, 2);
    layout->addWidget(m_pSearching, 1, 1);
    layout->addWidget(m_pSearch, 1, 2);
    layout->addWidget(match, 0, 3, 2, 1);
    layout->addWidget(use, 0, 4, 2, 1);
    layout->setColumnStretch(5, 1);
    // The form is shown before the signals are connected, so filling the controls the first time
    // doesn't write back into the form.
    ShowForm();

    connect(m_pSearchForField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_form.TextChanged(text.toStdString());
        ShowForm();
    });
    connect(m_pByPartNo, &QCheckBox::clicked, this, [this](bool checked) {
        m_form.PartNumberClicked(checked);
        ShowForm();
    });
    connect(m_pByDesc, &QCheckBox::clicked, this, [this](bool checked) {
        m_form.DescriptionClicked(checked);
        ShowForm();
    });
    // The two radio buttons share a parent and exclude each other, so the toggles of "All" also
    // report a choice of "Partial", as false.
    connect(m_pAll, &QRadioButton::toggled, this, [this](bool checked) { m_form.matchAll = checked; });
    connect(m_pSearch, &QPushButton::clicked, this, &PartSearchBox::SearchRequested);
    m_pSearchForField->installEventFilter(this);
}

void PartSearchBox::ShowForm() {
    // setText emits textChanged, which calls the form and then this method again. The comparison
    // ends that loop, and it leaves the cursor alone while the user types and the text already
    // matches.
    if (m_pSearchForField->text().toStdString() != m_form.text)
        m_pSearchForField->setText(QString::fromStdString(m_form.text));
    m_pSearch->setEnabled(m_form.searchEnabled);
    m_pAll->setEnabled(m_form.allEnabled);
    (m_form.matchAll ? m_pAll : m_pPartial)->setChecked(true);
    // setChecked doesn't emit clicked, so the two boxes can be set here without calling the form.
    m_pByPartNo->setChecked(m_form.byPartNumber);
    m_pByDesc->setChecked(m_form.byDescription);
}

void PartSearchBox::SetProgress(int percent) {
    m_pSearching->setValue(percent);
}

bool PartSearchBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pSearchForField && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_form.RunsOnEnter())
                emit SearchRequested();
            // Enter never reaches the dialog's default button.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace TSLY::Presentation::Views::NetDialogs
