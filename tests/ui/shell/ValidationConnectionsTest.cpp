// "Go and make connections..." in the Validation Report takes the user to the component
// connections of the active workspace, from either mode.
#include "ShellTestEnv.h"
#include "domain/rules/ui/CValidationReportDlg.h"
#include "presentation/CommandIds.h"
#include "shell/CChildFrames.h"

#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>

using namespace TSLY::Presentation::Commands;
using TSLY::Presentation::Views::Dialogs::CValidationReportDlg;

namespace {

class ValidationConnections : public TSLY::Test::ShellFixture {
protected:
    // Gives the tabs of the active solution window, or nullptr when another kind of window, or
    // none, is active. It has to be asked again after each mode switch.
    QTabWidget* ActiveTabs() {
        auto* frame = qobject_cast<TSLY::Presentation::Shell::CSolutionChildFrame*>(
            Frame().GetMdiArea()->currentSubWindow());
        return frame ? frame->findChild<QTabWidget*>() : nullptr;
    }
};

TEST_F(ValidationConnections, GoAndMakeConnectionsShowsTheConnectionsTabFromEitherMode) {
    ASSERT_TRUE(Start({}, {}, true));
    CValidationReportDlg* report = CValidationReportDlg::Instance();
    ASSERT_NE(report, nullptr);
    for (int mode : {MODE_SOLUTION, MODE_CONFIGURATION}) {
        // Each round first goes to solution mode and selects tab 0, even when it is to start from
        // configuration mode. Otherwise tab 2 could be left over from the round before and the
        // button would seem to work.
        Frame().SwitchMode(MODE_SOLUTION);
        QApplication::processEvents();
        ASSERT_NE(ActiveTabs(), nullptr);
        ActiveTabs()->setCurrentIndex(0);
        Frame().SwitchMode(mode);
        QApplication::processEvents();
        // An empty list of messages is enough, because only the button matters here.
        report->ShowMessages({});
        report->ConnectionsButton()->click();
        QApplication::processEvents();
        EXPECT_FALSE(report->isVisible());
        EXPECT_EQ(Frame().GetMode(), MODE_SOLUTION) << "from mode " << mode;
        ASSERT_NE(ActiveTabs(), nullptr);
        // The button must change both the mode and the tab: from configuration mode, the right tab
        // in a hidden window would not help the user.
        EXPECT_EQ(ActiveTabs()->currentIndex(), 2) << "from mode " << mode;
        EXPECT_EQ(ActiveTabs()->tabText(2), "Component Connections");
    }
}

} // namespace
