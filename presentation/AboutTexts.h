#pragma once
// The texts of the About window, read once from the settings document "TSLY_ini", and the path
// of its picture under the installation.
#include <string>

namespace TSLY::Presentation::CatalogDialogs {

struct AboutTexts {
    static constexpr const char* TITLE = "About Tessaly";
    static constexpr const char* PICTURE = "Bitmaps/QomdalSplash.bmp";

    std::string applicationName;
    std::string version; // "version " and the program's version
    std::string support; // "Support: " and the support address
    std::string advisor;
    std::string picturePath; // may name a missing file: the window then shows no picture
};

AboutTexts ReadAboutTexts();

} // namespace TSLY::Presentation::CatalogDialogs
