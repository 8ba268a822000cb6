/*
 * Keeps the dialog's widgets as plain pointers and lends them out through getters, so a caller can
 * read or set the choices while the reactions to them stay private. The empty reject() swallows
 * Escape and the window's close button, since QDialog sends both there. That leaves done(), where
 * accept() also leads, as the way out.
 */
#pragma once
// The start-up "Preferences" dialog: region, country, solution and application mode.
#include "domain/configurator/CFinder.h"

#include <QDialog>

#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace TSLY::Presentation::Shell {

class CPreferencesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPreferencesDlg(QWidget* parent = nullptr);

    // The getters are const, but the widgets they return are not: a caller can change the
    // selection through them.
    QComboBox* Regions() const { return m_pRegions; }
    QComboBox* Countries() const { return m_pCountries; }
    QComboBox* Solutions() const { return m_pSolutions; }
    QRadioButton* SolutionMode() const { return m_pSolutionMode; }
    QRadioButton* ConfigurationMode() const { return m_pConfigurationMode; }
    QCheckBox* DontShowAgain() const { return m_pDontShow; }
    QPushButton* ContinueButton() const { return m_pContinue; }

    void OnContinue();

protected:
    // The dialog ends only through "Continue" (or Enter).
    void reject() override {}
    void done(int result) override;

private:
    using Country = TSLY::Domain::Configurator::CFinder::CountryRecord;
    void OnInitDialog();
    void FillCountries(const std::string& region);
    void OnSelChangeRegion();
    void OnSelChangeCountry();
    void OnSelChangeSolution();
    void OnDestroy();
    const std::vector<Country>& CountriesOf(const std::string& region);
    std::string CountryId(const std::string& region, const std::string& shown);

    QComboBox* m_pSolutions;
    QComboBox* m_pCountries;
    QComboBox* m_pRegions;
    QPushButton* m_pContinue;
    QCheckBox* m_pDontShow;
    QRadioButton* m_pSolutionMode;
    QRadioButton* m_pConfigurationMode;
    // Records by region. A std::map leaves its elements in place when others are added, so a
    // reference to one region's list stays valid while further regions are filled in.
    std::map<std::string, std::vector<Country>> m_countries;
    bool m_bInitialised = false;
};

} // namespace TSLY::Presentation::Shell
