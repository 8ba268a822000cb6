#pragma once
// The small modal dialogs: a quantity to add, a cart group, workspace or custom name, the
// solution's customer information and its country. Each applies the limits and choices of
// presentation/SmallDialogs; the caller fills it, runs it and reads it only after OK.
#include "presentation/SmallDialogs.h"

#include <QDialog>

#include <array>
#include <map>
#include <string>
#include <vector>

class CCustomer;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace TSLY::Presentation::Views::Dialogs {

class CAddByQtyDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAddByQtyDlg(QWidget* parent = nullptr);
    // The quantity after OK (0 to 99).
    int GetQty() const { return m_nQuantity; }
    QLineEdit* GetEdit() const { return m_pEdit; }
    // An empty field is refused with a message and the dialog stays open.
    void accept() override;

private:
    QLineEdit* m_pEdit;
    int m_nQuantity = 0;
};

// One name on one line, cut to a length (0: none).
class CNameDlg : public QDialog {
    Q_OBJECT
public:
    CNameDlg(const QString& title, const QString& label, int maxLength, QWidget* parent);
    void SetName(const std::string& name);
    std::string GetName() const { return m_strName; }
    QLineEdit* GetEdit() const { return m_pEdit; }
    void accept() override;

private:
    QLineEdit* m_pEdit;
    int m_nMaxLength;
    std::string m_strName;
};

class CGroupNameDlg : public CNameDlg {
    Q_OBJECT
public:
    explicit CGroupNameDlg(QWidget* parent = nullptr);
    void SetGroupName(const std::string& name) { SetName(name); }
    std::string GetGroupName() const { return GetName(); }
};

class CWorkspaceNameDlg : public CNameDlg {
    Q_OBJECT
public:
    explicit CWorkspaceNameDlg(QWidget* parent = nullptr);
    void SetWorkspaceName(const std::string& name) { SetName(name); }
    std::string GetWorkspaceName() const { return GetName(); }
};

class CSetNameDlg : public CNameDlg {
    Q_OBJECT
public:
    explicit CSetNameDlg(QWidget* parent = nullptr);
};

class CCustomerInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCustomerInfoDlg(QWidget* parent = nullptr);
    // The eight fields from the solution's record, and back after OK.
    void Load(const CCustomer& customer);
    void Store(CCustomer& customer) const;
    // The single-line fields 1 (suite name) to 7 (line 4); the comments have their own box.
    QLineEdit* Field(int index) const { return m_fields[static_cast<std::size_t>(index - 1)]; }
    QPlainTextEdit* Comments() const { return m_pComments; }

private:
    std::array<QLineEdit*, 7> m_fields{};
    QPlainTextEdit* m_pComments;
};

class CCountrySettingsDlg : public QDialog {
    Q_OBJECT
public:
    // The geographies of the region settings, the current one selected with its countries.
    explicit CCountrySettingsDlg(QWidget* parent = nullptr);
    // The country to preselect, by code or by display name.
    void SetCountry(const std::string& country);
    // After OK: the chosen country's code and its geography.
    std::string GetCountry() const { return m_strCountry; }
    std::string GetGeography() const { return m_strGeography; }
    QComboBox* Geographies() const { return m_pGeographies; }
    QListWidget* Countries() const { return m_pCountries; }
    // OK does nothing while no country is selected (an empty list).
    void accept() override;

private:
    void FillCountries(const std::string& geography);
    const std::vector<TSLY::Presentation::Dialogs::CountryRecord>& CountriesOf(const std::string& geography);
    void UpdateOk();

    QComboBox* m_pGeographies;
    QListWidget* m_pCountries;
    QPushButton* m_pOk = nullptr;
    std::string m_strCountry;
    std::string m_strGeography;
    std::map<std::string, std::vector<TSLY::Presentation::Dialogs::CountryRecord>> m_cache;
};

} // namespace TSLY::Presentation::Views::Dialogs
