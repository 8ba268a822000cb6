#pragma once
// The "Rack Preferences" window over the rack preferences of a configuration: it shows what the
// holder says, rewrites the distances when the unit changes, filters typed text and hands OK,
// Defaults and Cancel to the holder.
#include "domain/configurator/CRackPreferencesDlg.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace TSLY::Presentation::Views::Dialogs {

class CRackPreferencesWindow : public QDialog {
public:
    using Model = TSLY::Domain::Configurator::CRackPreferencesDlg;

    CRackPreferencesWindow(Model& model, QWidget* parent = nullptr);

    // The controls, for tests: bays 2..4, sequence modes 1..3, units 'm', 'c', 'i'.
    QRadioButton* BayButton(int bays) const;
    QRadioButton* SequenceButton(int mode) const;
    QRadioButton* UnitButton(char unit) const;
    QLineEdit* DistanceRacksEdit() const { return m_pRacks; }
    QLineEdit* DistanceFloorEdit() const { return m_pFloor; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* DefaultsButton() const { return m_pDefaults; }

    // Makes every showing of the holder go through this window.
    static void Install(QWidget* parent);

protected:
    void accept() override;

private:
    void Show(const Model::Shown& shown);
    void ChangeUnit(char unit);
    void Filter(QLineEdit* edit);
    char CheckedUnit() const;

    Model& m_model;
    QRadioButton* m_bays[3] = {};
    QRadioButton* m_sequence[3] = {};
    QRadioButton* m_units[3] = {};
    QGroupBox* m_pSequenceGroup = nullptr;
    QGroupBox* m_pDistanceGroup = nullptr;
    QLabel* m_pRacksLabel = nullptr;
    QLabel* m_pFloorLabel = nullptr;
    QLineEdit* m_pRacks = nullptr;
    QLineEdit* m_pFloor = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pDefaults = nullptr;
    char m_cShownUnit = 'm';
};

} // namespace TSLY::Presentation::Views::Dialogs
