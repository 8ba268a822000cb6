#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "platform/AppInfo.h"
#include "platform/BusyNotice.h"
#include "platform/BusyWindow.h"
#include "platform/FileChooser.h"
#include "platform/ProductName.h"
#include "platform/UserMessages.h"
#include "platform/ui/QtFileChooser.h"
#include "platform/ui/QtUserMessages.h"
#include "shell/CBriselApp.h"
#include "shell/CBuildingDlg.h"
#include "shell/CMainFrame.h"
#include "shell/CSingleInstance.h"
#include "shell/StartArguments.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

// Start-up measurement (bench/): the processor time spent up to the shown main window, on the
// standard output, in the line the bare window of bench/ prints too.
void ReportShown() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                          usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    std::printf("shown cpu_us=%lld\n", cpu);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setOrganizationName(QStringLiteral("Vornel"));

    // Qt has taken its own options out of argv; what is left is read as the bytes it is.
    const auto [files, preferences] = TSLY::Presentation::Shell::ReadStartArguments(argc, argv);

    // One program has the installation, from before its log is opened to its end: a later start
    // hands it its file (without one, asks it to come forward) and ends, leaving its log whole.
    using TSLY::Presentation::Shell::CSingleInstance;
    if (!theApp.GetAppPath().empty()) {
        const QByteArray request = files.empty() ? CSingleInstance::ForwardRequest(preferences)
                                                 : CSingleInstance::FileRequest(files.front());
        switch (theApp.ClaimInstallation(CSingleInstance::SocketPath(theApp.GetAppPath()), request)) {
        case CSingleInstance::Start::HandedOver:
            if (files.empty() && preferences)
                std::fprintf(stderr, "%s is running already: it shows the Preferences at its next start.\n",
                             TSLY::Platform::PRODUCT_NAME);
            return 0;
        case CSingleInstance::Start::Unanswered:
            std::fprintf(stderr, "%s is running already but does not answer; nothing was handed over.\n",
                         TSLY::Platform::PRODUCT_NAME);
            return 1;
        case CSingleInstance::Start::Owner:
        case CSingleInstance::Start::Alone:
            break;
        }
    }

    TSLY::Platform::QtUserMessages messages;
    TSLY::Platform::QtFileChooser chooser;
    TSLY::Platform::SetUserMessages(&messages);
    TSLY::Platform::SetFileChooser(&chooser);

    int code = 1;
    const bool started = theApp.InitInstance();
    // "--preferences" brings back the Preferences that "Don't show this screen again." turned off.
    if (started && preferences)
        TSLY::Services::INIManager::CIni::GetInstance()->SetValue("TSLY_ini", "SHOW_PREFERENCES", "true",
                                                                  "V");
    const bool shown = started && theApp.InitWindows(files);
    if (shown && qEnvironmentVariableIsSet("TESSALY_QUIT_WHEN_SHOWN")) {
        ReportShown();
        code = 0;
    } else if (shown) {
        TSLY::Presentation::Shell::CBuildingDlg building(theApp.GetMainFrame());
        TSLY::Platform::SetBusyNotice(&building);
        TSLY::Platform::SetBusyWindow(&building);
        QObject::connect(&application, &QApplication::lastWindowClosed, &application, &QApplication::quit);
        code = application.exec();
        TSLY::Platform::SetBusyNotice(nullptr);
        TSLY::Platform::SetBusyWindow(nullptr);
    }
    const int exitCode = theApp.ExitInstance();
    TSLY::Platform::SetUserMessages(nullptr);
    TSLY::Platform::SetFileChooser(nullptr);
    return code == 0 ? exitCode : code;
}
