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
    // The areas delete what they hold first; the pool then deletes what is queued or left over.
    // Every component is gone before the services it was made with.
    m_pConfiguration.reset();
    m_pUnConfigured.reset();
    Component::CComponentPool::DestroyInstance();
    Component::CModeFactory::DestroyInstance();
    Component::CComponentFactory::DestroyInstance();
    TSLY::Services::Persistent::CClipboardManager::Destroy();
}

void CBriselDoc::AttachUnConfigured(bool clearCurrent) {
    if (!m_pUnConfigured)
        return;
    if (clearCurrent)
        m_pUnConfigured->ClearCurrentComponent();
    if (m_pConfiguration)
        m_pConfiguration->SetActiveArea(m_pUnConfigured.get());
}
