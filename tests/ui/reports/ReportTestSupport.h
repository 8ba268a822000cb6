// What the report tests share: one application for the process, and a command's output read
// back (pdftotext, pdfinfo, pdftoppm).
#pragma once

#include "ui/TestApplication.h"

#include <QApplication>

#include <array>
#include <cstdio>
#include <string>

namespace TSLY::Test::Reports {

inline QApplication& App() {
    return TSLY::Test::EnsureApplication();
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
