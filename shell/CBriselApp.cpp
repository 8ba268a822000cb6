#include "shell/CBriselApp.h"

#include "database/CDatabase.h"
#include "database/CNoteList.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/configurator/CCabler.h"
#include "domain/rules/CRuleManager.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "foundation/CXmlDOM.h"
#include "foundation/Globals.h"
#include "platform/AppInfo.h"
#include "platform/UserMessages.h"
#include "pricing/CSecurity.h"
#include "pricing/CSecurityCtr.h"

#include <filesystem>

using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Component::CGarbageCollector;
using TSLY::Services::INIManager::CIni;
using TSLY::Services::XMLManager::CXmlDOM;

CBriselApp theApp;

CBriselApp::CBriselApp() : m_strAppPath(ReadInstallPath()) {
    // The core builds its file names from the same directory.
    TSLY::Platform::SetAppPath(m_strAppPath);
}

std::string CBriselApp::ReadInstallPath() {
    return TSLY::Platform::ReadInstallPath();
}

bool CBriselApp::Fail(const std::string& text) {
    CBriselLog::GetInstance()->Log(LEVEL_FATAL, text);
    TSLY::Platform::UserMessages().Show(TSLY::Platform::MessageKind::Error, TSLY::Platform::GetAppTitle(),
                                        text);
    return false;
}

bool CBriselApp::InitInstance() {
    if (m_strAppPath.empty())
        return Fail(std::string("The installation directory is unknown: the registry value \"") +
                    INSTALL_VALUE + "\" under \"" + INSTALL_KEY + "\" is missing. Please reinstall " +
                    TSLY::Platform::GetAppTitle() + ".");

    CBriselLog* log = CBriselLog::GetInstance();
    m_strLogPath = m_strAppPath + "Settings/Qomdl.log";
    log->Open(m_strLogPath, false);
    log->SetLevel(LEVEL_INFO);
    log->LogFormat(LEVEL_INFO, "CBriselApp::InitInstance. Starting %s from %s", TSLY::Platform::GetAppTitle(),
                   m_strAppPath);

    if (!CXmlDOM::InitializePlatform())
        return Fail("The XML parser could not be started.");
    m_bXmlStarted = true;
    log->Log(LEVEL_INFO, "CBriselApp::InitInstance. XML parser started.");

    CIni* ini = CIni::GetInstance();
    ini->SetValue("TSLY_ini", "APPLICATION_PATH", m_strAppPath, "V");
    if (!ini->IsLoaded("TSLY_ini"))
        return Fail("The settings could not be loaded from " + ini->GetFolder() + ". Please reinstall " +
                    TSLY::Platform::GetAppTitle() + ".");
    log->LogFormat(LEVEL_INFO, "CBriselApp::InitInstance. Settings loaded from %s", ini->GetFolder());

    TSLY::Services::Security::CSecurityCtr::GetInstance()->InitializeSecurity();
    log->Log(LEVEL_INFO, "CBriselApp::InitInstance. Security initialised.");

    const std::string language = ini->GetValue("language_ini", "LANGUAGE_INFO", "V");
    if (!CMessageList::GetInstance()->LoadMessages(language))
        return Fail("The messages of the language \"" + language + "\" could not be loaded from " +
                    m_strAppPath + "Messages/. Please reinstall " + TSLY::Platform::GetAppTitle() + ".");
    log->LogFormat(LEVEL_INFO, "CBriselApp::InitInstance. Messages loaded for %s", language);
    TSLY::Services::Database::CNoteList::GetInstance()->LoadNotes(language);

    // Without the cipher the program still runs, but no enciphered price can be read: say so once.
    if (!TSLY::Services::Security::CSecurity::GetInstance()->IsCipherAvailable())
        CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_CIPHER_UNAVAILABLE");

    if (!LoadCatalogue()) {
        CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_UNABLE_TO_OPEN_DB_FILES");
        return false;
    }
    // The rule files come with the catalogue; a missing one has shown its box and ends start-up.
    if (!TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(m_strAppPath))
        return false;
    log->Log(LEVEL_INFO, "CBriselApp::InitInstance. Rule files loaded.");

    log->Log(LEVEL_INFO, "CBriselApp::InitInstance. Start-up complete.");
    return true;
}

bool CBriselApp::OnIdle(long /*count*/) {
    CGarbageCollector::GetInstance()->CleanUp();
    return false;
}

bool CBriselApp::LoadCatalogue() {
    CIni* ini = CIni::GetInstance();
    const std::string solution = ini->GetValue("solution_ini", "CURRENT_SOLUTION", "V");
    const std::string path = TSLY::Platform::NormalisePath(
        ini->GetAttribute("solution_ini", solution, "SOLUTION", "SOLUTION_PATH", "V"));
    const std::filesystem::path relative = std::filesystem::path(path).lexically_normal();
    if (path.empty() || relative.is_absolute() || *relative.begin() == "..")
        return false;
    return TSLY::Services::Database::CDatabase::GetInstance()->LoadDb(
        TSLY::Platform::ResolvePathIgnoringCase(m_strAppPath, path),
        ini->GetValue("region_ini", "CURRENT_REGION", "V"),
        ini->GetValue("region_ini", "CURRENT_COUNTRY", "V"));
}

int CBriselApp::ExitInstance() {
    CBriselLog::GetInstance()->Log(LEVEL_INFO, "CBriselApp::ExitInstance. Shutting down.");
    TSLY::Domain::Configurator::CCabler::Destroy();
    TSLY::Domain::Rules::CRuleManager::Destroy();
    // Every component goes before the catalogue its template and parts point into: the queued
    // ones first, then any left over, each taken out of the area still holding it.
    if (CGarbageCollector::HasInstance())
        CGarbageCollector::GetInstance()->CleanUp();
    if (CComponentPool::HasInstance())
        CComponentPool::GetInstance()->CleanUp(false);
    TSLY::Services::Database::CDatabase::Destroy();
    // Of the application's own services the settings go first: changed documents are written back.
    CIni::Destroy();
    CGarbageCollector::DestroyInstance();
    CMessageList::Destroy();
    TSLY::Services::Database::CNoteList::Destroy();
    if (m_bXmlStarted) {
        CXmlDOM::TerminatePlatform();
        m_bXmlStarted = false;
    }
    CBriselLog::Destroy();
    return 0;
}
