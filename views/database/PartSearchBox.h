#pragma once
// The search controls of the Database Window and Find a Part: "Search For:" with its text, the
// progress bar, "Search", the "Match" group ("All", "Partial") and the "Using:" group
// ("Part number", "Description"), kept in step with the dialog's search form.
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace TSLY::Presentation::CatalogDialogs {
struct PartSearchForm;
}

namespace TSLY::Presentation::Views::NetDialogs {

class PartSearchBox : public QWidget {
    Q_OBJECT
public:
    PartSearchBox(CatalogDialogs::PartSearchForm& form, QWidget* parent = nullptr);

    // Shows the form's state (after the dialog changed it).
    void ShowForm();
    void SetProgress(int percent);

    QLineEdit* SearchField() const { return m_pSearchForField; }
    QPushButton* SearchButton() const { return m_pSearch; }
    QRadioButton* AllButton() const { return m_pAll; }
    QRadioButton* PartialButton() const { return m_pPartial; }
    QCheckBox* PartNumberBox() const { return m_pByPartNo; }
    QCheckBox* DescriptionBox() const { return m_pByDesc; }
    QProgressBar* ProgressBar() const { return m_pSearching; }

signals:
    // "Search" clicked, or Enter in the text while "Search" is enabled.
    void SearchRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CatalogDialogs::PartSearchForm& m_form;
    QLineEdit* m_pSearchForField;
    QProgressBar* m_pSearching;
    QPushButton* m_pSearch;
    QRadioButton* m_pAll;
    QRadioButton* m_pPartial;
    QCheckBox* m_pByPartNo;
    QCheckBox* m_pByDesc;
};

} // namespace TSLY::Presentation::Views::NetDialogs
