#include "support/ServiceReset.h"

#include "database/CDatabase.h"
#include "database/CNoteList.h"
#include "document/CClipboardManager.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CModeFactory.h"
#include "domain/configurator/CCabler.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CLocator.h"
#include "domain/rules/CRuleManager.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "pricing/CSecurity.h"
#include "pricing/CSecurityCtr.h"

namespace TSLY::Test {

void ResetServices() {
    using namespace TSLY::Domain::Component;
    TSLY::Domain::Configurator::CCabler::Destroy();
    TSLY::Domain::Rules::CRuleManager::Destroy();
    // Every component goes before the catalogue its template and parts point into: the
    // clipboard's copies, the queued ones, then any left over.
    TSLY::Services::Persistent::CClipboardManager::Destroy();
    if (CGarbageCollector::HasInstance())
        CGarbageCollector::GetInstance()->CleanUp();
    CComponentPool::DestroyInstance();
    CComponentFactory::DestroyInstance();
    CModeFactory::DestroyInstance();
    TSLY::Domain::Configurator::CFinder::DestroyInstance();
    TSLY::Domain::Configurator::CLocator::Destroy();
    TSLY::Services::Database::CDatabase::Destroy();
    // The cipher's controller reads the catalogue and the settings.
    TSLY::Services::Security::CSecurityCtr::Destroy();
    TSLY::Services::Security::CSecurity::Destroy();
    // The settings write changed documents back.
    TSLY::Services::INIManager::CIni::Destroy();
    CGarbageCollector::DestroyInstance();
    CMessageList::Destroy();
    TSLY::Services::Database::CNoteList::Destroy();
    CBriselLog::Destroy();
}

} // namespace TSLY::Test
