/*
 * Brings up the services a case needs, the log first and the price columns last, and takes them
 * down when the object goes.
 */
#include "support/LoadedCatalogue.h"

#include "database/CDatabase.h"
#include "database/CNoteList.h"
#include "domain/configurator/CCabler.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "pricing/CSecurityCtr.h"

namespace TSLY::Bench {

using TSLY::Services::Database::CDatabase;

LoadedCatalogue::LoadedCatalogue(const BenchInstallation& installation, benchmark::State& state) {
    TSLY::Platform::SetAppPath(installation.Installation());
    CBriselLog::GetInstance()->Open(installation.Installation() + "Settings/Qomdl.log", false);
    CBriselLog::GetInstance()->SetLevel(2);
    TSLY::Services::INIManager::CIni::GetInstance();
    CMessageList::GetInstance()->LoadMessages("English");
    TSLY::Services::Database::CNoteList::GetInstance()->LoadNotes("English");
    m_bLoaded = CDatabase::GetInstance()->LoadDb(installation.Solution(), "AM", "US");
    // SkipWithError only marks the case and does not leave it, so the case's body has to ask
    // Loaded() before it uses the catalogue.
    if (!m_bLoaded)
        state.SkipWithError("the catalogue did not load; see Settings/Qomdl.log of the kept catalogue");
    else
        TSLY::Services::Security::CSecurityCtr::GetInstance()->LoadPriceColumns();
}

// m_parser is a member and is destroyed after this body, so the singletons end while the parser is
// still up.
LoadedCatalogue::~LoadedCatalogue() {
    TSLY::Services::Security::CSecurityCtr::Destroy();
    CDatabase::Destroy();
    TSLY::Domain::Configurator::CCabler::Destroy();
    TSLY::Services::Database::CNoteList::Destroy();
    CMessageList::Destroy();
    TSLY::Services::INIManager::CIni::Destroy();
    CBriselLog::Destroy();
}

} // namespace TSLY::Bench
