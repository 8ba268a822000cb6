#pragma once
// The one application object of the window tests. All of them run in one process, so it is made
// once, by whichever test comes first, and never destroyed: widgets, fonts and timers that Qt
// keeps in statics would otherwise outlive it and crash the process at exit.
#include <QApplication>
#include <QtGlobal>

namespace TSLY::Test {

inline QApplication& EnsureApplication() {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

} // namespace TSLY::Test
