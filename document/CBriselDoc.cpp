#include "document/CBriselDoc.h"

#include "document/CClipboardManager.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CModeFactory.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CRackPreferencesDlg.h"

using namespace TSLY::Domain;

CBriselDoc* CBriselDoc::m_pActive = nullptr;

CBriselDoc::CBriselDoc()
    : m_pConfiguration(std::make_unique<Configurator::CConfiguration>("Suite 1")),
      m_pRackPreferences(std::make_unique<Configurator::CRackPreferencesDlg>()) {}

CBriselDoc::~CBriselDoc() {
    if (m_pActive == this)
        m_pActive = nullptr;
    Component::CModeFactory::DestroyInstance();
    Component::CComponentFactory::DestroyInstance();
    TSLY::Services::Persistent::CClipboardManager::Destroy();
    Component::CComponentPool::DestroyInstance();
}
