#include "document/CBriselDoc.h"

#include "document/CClipboardManager.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CModeFactory.h"
#include "domain/component/CUnConfigured.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CRackPreferencesDlg.h"

using namespace TSLY::Domain;

CBriselDoc* CBriselDoc::m_pActive = nullptr;

CBriselDoc::CBriselDoc()
    : m_pConfiguration(std::make_unique<Configurator::CConfiguration>("Suite 1")),
      m_pRackPreferences(std::make_unique<Configurator::CRackPreferencesDlg>()),
      m_pUnConfigured(std::make_unique<Component::CUnConfigured>(this)) {
    // Installs the clipboard's deep copy in the component factory.
    TSLY::Services::Persistent::CClipboardManager::GetInstance();
}

CBriselDoc::~CBriselDoc() {
    if (m_pActive == this)
        SetActiveDocument(nullptr);
    // The areas delete what they hold before the pool deletes what is left, so that nothing
    // is deleted twice.
    m_pConfiguration.reset();
    m_pUnConfigured.reset();
    Component::CModeFactory::DestroyInstance();
    Component::CComponentFactory::DestroyInstance();
    TSLY::Services::Persistent::CClipboardManager::Destroy();
    Component::CComponentPool::DestroyInstance();
}

void CBriselDoc::AttachUnConfigured(bool clearCurrent) {
    if (!m_pUnConfigured)
        return;
    if (clearCurrent)
        m_pUnConfigured->ClearCurrentComponent();
    if (m_pConfiguration)
        m_pConfiguration->SetActiveArea(m_pUnConfigured.get());
}
