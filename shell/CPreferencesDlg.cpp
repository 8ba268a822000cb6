/*
 * Shows a modal start dialog for mode, region, country and solution, and keeps the choices in the
 * shared CIni settings. The constructor builds the widgets, fills them from the stored values and
 * only then connects the handlers. Each later pick in a box is written to CIni at once, so the
 * stored region, not the box, is what the country code reads back. Continue writes everything,
 * saves it and accepts; accepting passes through done(), which stores the solution and country
 * once more.
 */
#include "shell/CPreferencesDlg.h"

#include "domain/configurator/CSolutionCtr.h"
#include "foundation/CIni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <charconv>
#include <strings.h>

using TSLY::Domain::Configurator::CFinder;
using TSLY::Services::INIManager::CIni;

namespace TSLY::Presentation::Shell {
namespace {
std::string Text(const QComboBox* box) {
    return box->currentIndex() < 0 ? std::string() : box->currentText().toStdString();
}
} // namespace

CPreferencesDlg::CPreferencesDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("preferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* grid = new QGridLayout(this);
    m_pSolutionMode = new QRadioButton(QStringLiteral("Solution Mode"), this);
    m_pConfigurationMode = new QRadioButton(QStringLiteral("Configuration Mode"), this);
    // Auto-exclusive buttons would refuse to uncheck the checked one from code, and both must be
    // able to start unchecked. The click handlers below keep the pair exclusive instead.
    m_pSolutionMode->setAutoExclusive(false);
    m_pConfigurationMode->setAutoExclusive(false);
    m_pRegions = new QComboBox(this);
    m_pCountries = new QComboBox(this);
    m_pSolutions = new QComboBox(this);
    m_pDontShow = new QCheckBox(QStringLiteral("Don't show this screen again."), this);
    m_pContinue = new QPushButton(QStringLiteral("Continue"), this);
    m_pContinue->setDefault(true);
    grid->addWidget(m_pSolutionMode, 0, 0);
    grid->addWidget(m_pConfigurationMode, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Region:"), this), 0, 1);
    grid->addWidget(m_pRegions, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Country:"), this), 1, 1);
    grid->addWidget(m_pCountries, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Solution:"), this), 2, 1);
    grid->addWidget(m_pSolutions, 2, 2);
    grid->addWidget(m_pDontShow, 3, 0, 1, 2);
    grid->addWidget(m_pContinue, 4, 1);

    OnInitDialog();
    // QComboBox emits activated only for the user's own picks, so the setCurrentIndex calls in
    // this class never run these handlers.
    connect(m_pRegions, &QComboBox::activated, this, [this] { OnSelChangeRegion(); });
    connect(m_pCountries, &QComboBox::activated, this, [this] { OnSelChangeCountry(); });
    connect(m_pSolutions, &QComboBox::activated, this, [this] { OnSelChangeSolution(); });
    // Without auto-exclusion a click on the checked button would clear it, so the handler sets
    // both states outright.
    connect(m_pSolutionMode, &QRadioButton::clicked, this, [this] {
        m_pSolutionMode->setChecked(true);
        m_pConfigurationMode->setChecked(false);
    });
    connect(m_pConfigurationMode, &QRadioButton::clicked, this, [this] {
        m_pSolutionMode->setChecked(false);
        m_pConfigurationMode->setChecked(true);
    });
    connect(m_pContinue, &QPushButton::clicked, this, [this] { OnContinue(); });
}

void CPreferencesDlg::OnInitDialog() {
    CIni* ini = CIni::GetInstance();
    const std::string region = ini->GetValue("region_ini", "CURRENT_REGION", "V");
    const std::string modeText = ini->GetValue("TSLY_ini", "CURRENT_MODE", "V");
    // Text that does not start with a number leaves 0, which checks neither button; 2 is Solution
    // Mode and 1 is Configuration Mode.
    int mode = 0;
    std::from_chars(modeText.data(), modeText.data() + modeText.size(), mode);
    m_pDontShow->setChecked(false);
    m_pSolutionMode->setChecked(mode == 2);
    m_pConfigurationMode->setChecked(mode == 1);

    std::vector<std::string> solutions;
    ini->GetValueList("solution_ini", solutions, "SOLUTION", "V");
    QStringList sorted;
    for (const auto& solution : solutions)
        sorted << QString::fromStdString(solution);
    sorted.sort();
    m_pSolutions->addItems(sorted);
    std::vector<std::string> regions;
    ini->GetValueList("region_ini", regions, "REGION", "V");
    for (const auto& name : regions)
        m_pRegions->addItem(QString::fromStdString(name));

    m_pSolutions->setCurrentIndex(m_pSolutions->count() ? 0 : -1);
    // Filling an empty box selects its first item, so the selection is cleared first; a stored
    // region that is not in the list then leaves the box without one.
    m_pRegions->setCurrentIndex(-1);
    for (int i = 0; i < m_pRegions->count(); ++i)
        if (strcasecmp(m_pRegions->itemText(i).toStdString().c_str(), region.c_str()) == 0) {
            m_pRegions->setCurrentIndex(i);
            break;
        }
    // The first solution in sorted order becomes the current one in the settings, whatever was
    // stored before; with no solutions this writes an empty name.
    ini->SetValue("solution_ini", "CURRENT_SOLUTION", Text(m_pSolutions), "V");
    FillCountries({});
    m_bInitialised = true;
}

// Asks CFinder once per region and keeps the answer, an empty list included, so refilling the box
// or looking up an id costs no second query.
const std::vector<CPreferencesDlg::Country>& CPreferencesDlg::CountriesOf(const std::string& region) {
    auto it = m_countries.find(region);
    if (it == m_countries.end()) {
        std::vector<Country> list;
        CFinder::GetInstance()->GetCountriesOfRegion(region, list);
        it = m_countries.emplace(region, std::move(list)).first;
    }
    return it->second;
}

// An empty name means the stored region, with the stored country preselected by turning its id
// into the shown text. A given name fills the box for that region without looking at the stored
// country.
void CPreferencesDlg::FillCountries(const std::string& named) {
    CIni* ini = CIni::GetInstance();
    std::string region = named;
    std::string select;
    if (named.empty()) {
        region = ini->GetValue("region_ini", "CURRENT_REGION", "V");
        const std::string current = ini->GetValue("region_ini", "CURRENT_COUNTRY", "V");
        for (const auto& country : CountriesOf(region))
            if (country.strId == current)
                select = country.strValue;
    }
    m_pCountries->clear();
    for (const auto& country : CountriesOf(region))
        m_pCountries->addItem(QString::fromStdString(country.strValue));
    // Every text starts with an empty string, so when no country was found to select, the first
    // entry is taken.
    for (int i = 0; i < m_pCountries->count(); ++i)
        if (m_pCountries->itemText(i).startsWith(QString::fromStdString(select))) {
            m_pCountries->setCurrentIndex(i);
            break;
        }
}

// Turns the shown text back into the id the settings hold; a text the region does not list is
// returned unchanged.
std::string CPreferencesDlg::CountryId(const std::string& region, const std::string& shown) {
    for (const auto& country : CountriesOf(region))
        if (country.strValue == shown)
            return country.strId;
    return shown;
}

// The region is passed by name because the settings still hold the previous one here. The stored
// country stays as it was until a country is picked or the dialog is accepted.
void CPreferencesDlg::OnSelChangeRegion() {
    const std::string region = Text(m_pRegions);
    FillCountries(region);
    m_pCountries->setCurrentIndex(m_pCountries->count() ? 0 : -1);
    CIni::GetInstance()->SetValue("region_ini", "CURRENT_REGION", region, "V");
}

void CPreferencesDlg::OnSelChangeCountry() {
    CIni* ini = CIni::GetInstance();
    const std::string region = ini->GetValue("region_ini", "CURRENT_REGION", "V");
    ini->SetValue("region_ini", "CURRENT_COUNTRY", CountryId(region, Text(m_pCountries)), "V");
    ini->SetValue("region_ini", "CURRENT_REGION", region, "V");
}

void CPreferencesDlg::OnSelChangeSolution() {
    CIni* ini = CIni::GetInstance();
    const std::string solution = Text(m_pSolutions);
    // The solution must be current before the profile is asked below, and it is saved even if the
    // dialog is later dismissed.
    ini->SetValue("solution_ini", "CURRENT_SOLUTION", solution, "V");
    ini->Save("database_ini");
    ini->Save("solution_ini");
    // The profile answers for the solution just made current.
    if (!TSLY::Domain::Configurator::CSolutionCtr::GetInstance()->IsApplicationModeSupported(1)) {
        m_pConfigurationMode->setChecked(false);
        m_pSolutionMode->setChecked(true);
        m_pConfigurationMode->setEnabled(false);
    } else {
        // Only the button becomes available again; the mode chosen so far stays.
        m_pConfigurationMode->setEnabled(true);
    }
}

void CPreferencesDlg::OnContinue() {
    CIni* ini = CIni::GetInstance();
    ini->SetValue("TSLY_ini", "SHOW_PREFERENCES", m_pDontShow->isChecked() ? "false" : "true", "V");
    // With neither button checked this stores 1, Configuration Mode.
    ini->SetValue("TSLY_ini", "CURRENT_MODE", m_pSolutionMode->isChecked() ? "2" : "1", "V");
    const std::string region = Text(m_pRegions);
    ini->SetValue("solution_ini", "CURRENT_SOLUTION", Text(m_pSolutions), "V");
    ini->SetValue("region_ini", "CURRENT_COUNTRY", CountryId(region, Text(m_pCountries)), "V");
    // Must be set before accept(), since OnSelChangeCountry, reached through done(), looks up the
    // country id in the stored region.
    ini->SetValue("region_ini", "CURRENT_REGION", region, "V");
    ini->Save("database_ini");
    ini->Save("region_ini");
    // The choices live in these two documents as well; without them the next start forgets them.
    ini->Save("TSLY_ini");
    ini->Save("solution_ini");
    accept();
}

// Both accept() and reject() end here. Rejecting skips the final store but does not undo what the
// handlers already wrote.
void CPreferencesDlg::done(int result) {
    // Enter reaches "Continue" through the default button; a bare accept still stores the choices.
    if (result == QDialog::Accepted && m_bInitialised)
        OnDestroy();
    QDialog::done(result);
}

// Called from done(), not from a destructor, while the boxes still hold their selections. The mode
// and the check box are not stored here, only in OnContinue.
void CPreferencesDlg::OnDestroy() {
    CIni* ini = CIni::GetInstance();
    ini->SetValue("solution_ini", "CURRENT_SOLUTION", Text(m_pSolutions), "V");
    ini->Save("database_ini");
    ini->Save("solution_ini");
    OnSelChangeCountry();
}

} // namespace TSLY::Presentation::Shell
