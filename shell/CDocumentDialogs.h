#pragma once
// The window layer's dialogs for the document's commands: "Country Settings" and "Customer
// Information", run through the dialog runner so that tests can answer them.
#include "document/IDocumentDialogs.h"
#include "presentation/SmallDialogs.h"

#include <QDialog>

#include <array>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace TSLY::Presentation::Shell {

class CCountryDlg : public QDialog {
public:
    // The region's countries, the current one (or the preset, by id or by name) selected.
    CCountryDlg(const std::string& preset, QWidget* parent = nullptr);
    QComboBox* Regions() const { return m_pRegions; }
    QComboBox* Countries() const { return m_pCountries; }
    std::string GetRegion() const;
    // The country's id as the region settings name it.
    std::string GetCountry() const;
    // OK does nothing while no country is selected.
    void accept() override;

private:
    void FillCountries(const std::string& select);
    QComboBox* m_pRegions;
    QComboBox* m_pCountries;
    std::vector<TSLY::Presentation::Dialogs::CountryRecord> m_countries;
    QPushButton* m_pOk = nullptr;
};

class CCustomerDlg : public QDialog {
public:
    explicit CCustomerDlg(const CCustomer& customer, QWidget* parent = nullptr);
    // Line edits of fields 1-7; the comments have their own box.
    QLineEdit* Field(int index) const { return m_fields[static_cast<std::size_t>(index - 1)]; }
    QPlainTextEdit* Comments() const { return m_pComments; }
    void Store(CCustomer& customer) const;

private:
    std::array<QLineEdit*, 7> m_fields{};
    QPlainTextEdit* m_pComments;
};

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
