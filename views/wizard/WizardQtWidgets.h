#pragma once
// The wizard's widgets in Qt. Each WizardWidget owns one QWidget (deleted with it unless a
// parent window deleted it first) and takes part in the wizard's events; the widgets hold no
// logic of their own beyond showing what they are told and raising what the user does.
#include "presentation/WizardGeometry.h"
#include "wizard/WizardWidgets.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QUrl;

namespace TSLY::Views::Wizard {

// A panel that lays its children out on a grid of equal cells.
class GridPanel : public QWidget {
public:
    GridPanel(int columns, int rows, QWidget* parent = nullptr);
    void Place(QWidget* control, int row, int column, int width = 1, int height = 1, bool resizable = true);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Record {
        QPointer<QWidget> control;
        Presentation::GridPlacement place;
    };
    void Layout(bool adding);
    int m_columns, m_rows;
    std::vector<Record> m_records;
};

class QtWizardWidget : public TSLY::Wizard::WizardWidget {
public:
    explicit QtWizardWidget(const TSLY::Wizard::WidgetSpec& spec) : WizardWidget(spec) {}
    ~QtWizardWidget() override;

    QWidget* GetWidget() const { return m_widget; }
    // Loads the widget and every widget placed in it, as a window does when it opens.
    void LoadAll();

    void PlaceItem(WizardWidget* item, int row, int column, int width, int height, bool resizable) override;
    void SetContentPanel(WizardWidget*) override {}
    void SetWindowSize(int, int) override {}
    void ShowModal() override {}
    void SetBanner(const std::string&, const std::string&) override {}
    void AddPage(WizardWidget*) override {}
    int GetPageCount() const override { return 0; }
    WizardWidget* GetPage(int) const override { return nullptr; }
    void SetContainedControl(WizardWidget*) override {}
    void HideButton(const std::string&) override {}
    void SetInstalledView(TSLY::Domain::Component::IComponent*) override {}
    void HideSection(int) override {}
    void HideEntry(int) override {}
    void AddInternalTape() override {}
    void AddExternalTape() override {}

    // Raises an event of the widget side.
    void Raise(int id, int dataType = 0, std::any data = std::any());

protected:
    // The panel whose grid PlaceItem fills (the widget itself by default).
    virtual GridPanel* Grid() const;
    void SetWidget(QWidget* widget);
    std::vector<QtWizardWidget*> m_children;

private:
    QPointer<QWidget> m_widget;
};

std::unique_ptr<TSLY::Wizard::WizardWidget> MakeWindow(const TSLY::Wizard::WidgetSpec& spec);
std::unique_ptr<TSLY::Wizard::WizardWidget> MakeSectionWidget(const TSLY::Wizard::WidgetSpec& spec);

class QtWizardWidgetFactory : public TSLY::Wizard::IWizardWidgetFactory {
public:
    std::unique_ptr<TSLY::Wizard::WizardWidget> Create(const TSLY::Wizard::WidgetSpec& spec) override;
};

// Installs the window layer's factory for the program's lifetime.
void InstallWizardWidgets();

// Opens a link of the model information through the opener (the desktop's handler when none is
// set); anything but an http or https address is refused. False when refused or not opened.
using WizardLinkOpener = std::function<bool(const QUrl&)>;
void SetWizardLinkOpener(WizardLinkOpener opener);
bool OpenWizardLink(const QUrl& url);
bool IsWebAddress(const QUrl& url);

} // namespace TSLY::Views::Wizard
