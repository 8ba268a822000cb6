// What the report tests share: one application for the process, and a command's output read
// back (pdftotext, pdfinfo, pdftoppm).
#pragma once

#include <QApplication>

#include <array>
#include <cstdio>
#include <string>

namespace TSLY::Test::Reports {

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "test_ui_reports";
    static char* argv[] = {name, nullptr};
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

inline std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        std::size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), n);
        pclose(pipe);
    }
    return out;
}

} // namespace TSLY::Test::Reports
