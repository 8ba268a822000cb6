#pragma once
// The wizard window: banner with the price type, the running total, the pages and the row of
// navigation buttons, which change with the page shown.
#include "views/wizard/WizardChoiceBox.h"
#include "views/wizard/WizardDialogWindow.h"

#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace TSLY::Views::Wizard {

class WizardWindow : public WizardDialogWindow {
public:
    explicit WizardWindow(const TSLY::Wizard::WidgetSpec& spec);
    void LoadWidget() override;
    void SetBanner(const std::string& description, const std::string& date) override;
    void HideButton(const std::string& name) override;

private:
    void Show(int index, int column, bool enabled, int width = 1);
    void HideAll();
    void InitialSet();
    void ContentSet();
    void LastSet();
    // Adds the configuration after the model accepted all of it; a refusal keeps the window.
    void Finish(int id);

    QLabel* m_bannerText;
    QLabel* m_total;
    ChoiceBox m_priceType;
    GridPanel* m_nav;
    std::vector<QPushButton*> m_buttons;
    std::vector<QPushButton*> m_hiddenByController;
    bool m_bCancel = true;
};

} // namespace TSLY::Views::Wizard
