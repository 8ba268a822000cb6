// The yardstick of the program's start-up: the least a Qt Widgets program does to show a main
// window. With TESSALY_QUIT_WHEN_SHOWN set it reports like the program and ends at once.
#include <QApplication>
#include <QMainWindow>

#include <cstdio>

#include <sys/resource.h>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.show();
    if (qEnvironmentVariableIsSet("TESSALY_QUIT_WHEN_SHOWN")) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                              usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
        std::printf("shown cpu_us=%lld\n", cpu);
        std::fflush(stdout);
        return 0;
    }
    return QApplication::exec();
}
