/*
 * Gathers the About window's texts from the shared settings object and looks up the picture under
 * the application's path. The fixed words are joined on here, so an empty setting still leaves
 * "version " or "Support: " standing.
 */
#include "presentation/AboutTexts.h"

#include "foundation/CIni.h"
#include "platform/AppInfo.h"

namespace TSLY::Presentation::CatalogDialogs {

AboutTexts ReadAboutTexts() {
    auto* ini = TSLY::Services::INIManager::CIni::GetInstance();
    AboutTexts texts;
    texts.version = "version " + ini->GetValue("TSLY_ini", "BRISEL_VERSION", "V");
    texts.applicationName = ini->GetValue("TSLY_ini", "APPLICATION_NAME", "V");
    texts.support = "Support: " + ini->GetValue("TSLY_ini", "TRELMORA_EMAIL", "V");
    texts.advisor = ini->GetValue("TSLY_ini", "ADVISOR", "V");
    texts.picturePath =
        TSLY::Platform::ResolvePathIgnoringCase(TSLY::Platform::GetAppPath(), AboutTexts::PICTURE);
    return texts;
}

} // namespace TSLY::Presentation::CatalogDialogs
