// The wizard's Qt widgets on their own: what the RAID choices show side by side, and that the
// tab headers do not move the pages.
#include "ui/shell/ShellTestEnv.h"

#include "views/wizard/WizardQtWidgets.h"
#include "wizard/WizardData.h"

#include <QCheckBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace TSLY::Test {
namespace {

using namespace TSLY::Wizard;
using TSLY::Views::Wizard::QtWizardWidget;
using TSLY::Views::Wizard::QtWizardWidgetFactory;

QCheckBox* Box(QWidget* panel, const QString& caption) {
    for (QCheckBox* box : panel->findChildren<QCheckBox*>())
        if (box->text() == caption)
            return box;
    return nullptr;
}

TEST(WizardWidgets, ScsiExpansionAndFibreChannelHaveRowsOfTheirOwn) {
    EnsureApplication();
    QtWizardWidgetFactory factory;
    auto raid = factory.Create({WidgetKind::Raid});
    QWidget* panel = static_cast<QtWizardWidget*>(raid.get())->GetWidget();
    panel->resize(780, 300);
    panel->show();
    QApplication::processEvents();
    QCheckBox* scsi = Box(panel, "SCSI Expansion");
    QCheckBox* fc = Box(panel, "Fibre Channel/iSCSI");
    ASSERT_TRUE(scsi && fc);
    EXPECT_TRUE(scsi->isVisible() && fc->isVisible());
    const QRect a(scsi->mapTo(panel, QPoint()), scsi->size());
    const QRect b(fc->mapTo(panel, QPoint()), fc->size());
    EXPECT_FALSE(a.intersects(b)) << a.y() << " " << b.y();
    // Hiding every disk choice hides the group; one left keeps it.
    for (int section : {0, 1, 2})
        raid->HideSection(section);
    EXPECT_TRUE(scsi->isVisible());
    raid->HideSection(4);
    EXPECT_FALSE(scsi->parentWidget()->isVisible());
}

TEST(WizardWidgets, TabHeaderClicksDoNotChangeThePage) {
    EnsureApplication();
    QtWizardWidgetFactory factory;
    auto tabs = factory.Create({WidgetKind::TabControl});
    auto first = factory.Create({WidgetKind::TabPage, "Processors"});
    auto second = factory.Create({WidgetKind::TabPage, "Memory"});
    tabs->AddPage(first.get());
    tabs->AddPage(second.get());
    auto* widget = static_cast<QTabWidget*>(static_cast<QtWizardWidget*>(tabs.get())->GetWidget());
    widget->resize(600, 400);
    widget->show();
    QApplication::processEvents();
    QTest::mouseClick(widget->tabBar(), Qt::LeftButton, {}, widget->tabBar()->tabRect(1).center());
    QTest::keyClick(widget->tabBar(), Qt::Key_Right);
    EXPECT_EQ(widget->currentIndex(), 0);
    // Next moves on (no validation listener refuses it).
    MVCArgs args(1, 0, {});
    tabs->ProcessEvent(MVCEvent::MOVE_NEXT_PAGE, nullptr, args);
    EXPECT_EQ(widget->currentIndex(), 1);
    widget->hide();
}

// A page's controller that refuses to let the page go while told to.
class RefusingController : public AbstractController {
public:
    RefusingController() {
        RegisterHandler(MVCEvent::VALIDATE_SECTION, [this](IMVCComponent*, MVCArgs& args) {
            ++asked;
            if (const auto* data = args.Get<std::shared_ptr<ValidateData>>(); data && *data && refuse)
                (*data)->SetCancel(true);
        });
    }
    bool refuse = true;
    int asked = 0;
};

TEST(WizardWidgets, NextStaysOnARefusedPageAndSkipsHiddenPages) {
    EnsureApplication();
    QtWizardWidgetFactory factory;
    auto tabs = factory.Create({WidgetKind::TabControl});
    std::vector<std::unique_ptr<WizardWidget>> pages;
    for (const char* caption : {"Processors", "Internal", "Summary"}) {
        pages.push_back(factory.Create({WidgetKind::TabPage, caption}));
        tabs->AddPage(pages.back().get());
    }
    RefusingController controller;
    pages[0]->AddListener(&controller);
    auto* widget = static_cast<QTabWidget*>(static_cast<QtWizardWidget*>(tabs.get())->GetWidget());
    widget->show();
    auto send = [&](int id, int code = 0, std::any data = {}) {
        MVCArgs args(1, code, std::move(data));
        tabs->ProcessEvent(id, nullptr, args);
    };
    send(MVCEvent::MOVE_NEXT_PAGE);
    EXPECT_EQ(controller.asked, 1);
    EXPECT_EQ(widget->currentIndex(), 0);
    send(MVCEvent::HIDE_TAB, DataType::PROPERTY_STRING, std::string("Internal"));
    controller.refuse = false;
    send(MVCEvent::MOVE_NEXT_PAGE);
    EXPECT_EQ(widget->tabText(widget->currentIndex()), "Summary");
    send(MVCEvent::SHOW_TAB, DataType::PROPERTY_STRING, std::string("Internal"));
    EXPECT_EQ(widget->tabText(1), "Internal"); // back between its former neighbours
    EXPECT_EQ(widget->tabText(widget->currentIndex()), "Summary");
    send(MVCEvent::MOVE_BACK_PAGE);
    EXPECT_EQ(widget->tabText(widget->currentIndex()), "Internal");
    widget->hide();
}

} // namespace
} // namespace TSLY::Test
