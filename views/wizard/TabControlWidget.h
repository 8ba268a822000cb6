#pragma once
// The pages of the wizard, moved through with Back and Next only; a page may hold a nested
// control whose pages are walked before the outer control moves on.
#include "views/wizard/WizardQtWidgets.h"

#include <string>
#include <vector>

class QTabWidget;

namespace TSLY::Views::Wizard {

class TabPageWidget;

class TabControlWidget : public QtWizardWidget {
public:
    explicit TabControlWidget(const TSLY::Wizard::WidgetSpec& spec);
    void AddPage(WizardWidget* page) override;
    int GetPageCount() const override { return static_cast<int>(m_pages.size()); }
    WizardWidget* GetPage(int index) const override;
    // The first page shows when the window opens.
    void LoadWidget() override;
    void SetAsChild() { m_child = true; }
    bool AtLast() const;
    // Whether a move forward may leave the selected page.
    bool MayMove();
    void Next();
    // False when there was no page before the selected one.
    bool Back();
    void ShowCurrent();

private:
    TabPageWidget* Current() const;
    int NextVisible(int from) const;
    int PreviousVisible(int from) const;
    int FirstVisible() const { return NextVisible(-1); }
    void Select(int index);
    void PageChanged();
    void SetShown(const std::string& caption, bool shown);

    QTabWidget* m_tabs;
    std::vector<TabPageWidget*> m_pages;
    bool m_child = false, m_first = true, m_last = false, m_quiet = false;
};

} // namespace TSLY::Views::Wizard
