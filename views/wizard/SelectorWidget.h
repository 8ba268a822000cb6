#pragma once
// The part selector of a page: the orderable parts, the installed ones (or the server's picture
// of them) and the buttons that move parts between the two.
#include "views/wizard/WizardQtWidgets.h"
#include "wizard/Parts.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace TSLY::Views::Wizard {

class PictureView;

class SelectorWidget : public QtWizardWidget {
public:
    explicit SelectorWidget(const TSLY::Wizard::WidgetSpec& spec);
    void HideButton(const std::string& name) override;
    void SetInstalledView(TSLY::Domain::Component::IComponent* server) override;

private:
    QTreeWidget* MakeList(const char* name);
    QPushButton* AddButton(const char* caption, const std::string& name, int row, int column, int width,
                           std::function<void()> fn);
    // Empties the list and lets go of the parts its rows held.
    void Clear(QTreeWidget* list);
    void Fill(QTreeWidget* list, const TSLY::Wizard::PartCollection& parts, int priceType);
    QTreeWidgetItem* Item(const std::shared_ptr<TSLY::Wizard::IPartEntry>& entry, int priceType);
    std::shared_ptr<TSLY::Wizard::IPart> Selected(QTreeWidget* list) const;
    // The menu of the list it opens on: "Add" on the orderable parts; "Remove" and, for a part
    // of the user's own choosing, its status on the installed ones.
    void BuildMenu(QTreeWidget* list);
    void ApplyFilter();
    // Shows the item when it or one of its children matches; a matching category shows all.
    static bool Filter(QTreeWidgetItem* item, const QString& text);
    void Insert();
    void Remove();
    void Act(int id);

    GridPanel* Grid() const override { return m_panel; }
    GridPanel* m_panel;
    QTreeWidget *m_orderable, *m_installed;
    QLineEdit* m_filter;
    QMenu* m_menu;
    QPushButton *m_add, *m_remove, *m_copy, *m_configure;
    PictureView* m_picture = nullptr;
    std::map<QTreeWidgetItem*, std::shared_ptr<TSLY::Wizard::IPartEntry>> m_entries;
};

} // namespace TSLY::Views::Wizard
