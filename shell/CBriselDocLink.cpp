#include "shell/CBriselDocLink.h"

#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "domain/configurator/CConfiguration.h"
#include "foundation/CBriselLog.h"
#include "foundation/CMessageList.h"
#include "pricing/CSecurityCtr.h"

namespace TSLY::Presentation::Shell {

CBriselDocLink::CBriselDocLink() : m_pDocument(std::make_unique<CBriselDoc>()) {
    CBriselDoc::SetActiveDocument(m_pDocument.get());
    auto* security = TSLY::Services::Security::CSecurityCtr::GetInstance();
    security->SetBriselDoc(m_pDocument.get());
    security->LoadPriceColumns();
    m_pDocument->SetPriceFormat(security->GetPriceFormat());
    if (auto* configuration = m_pDocument->GetConfiguration())
        configuration->SetModifiedListener([this] {
            m_bUnsaved = true;
            m_bModified = true;
        });
}

CBriselDocLink::~CBriselDocLink() {
    // The controller's price columns point into the catalogue: they go with the document.
    TSLY::Services::Security::CSecurityCtr::Destroy();
}

bool CBriselDocLink::Save() {
    // The file manager does not save solutions yet: the save is refused, never reported done.
    CBriselLog::GetInstance()->Log(LEVEL_WARNING,
                                   "CBriselDocLink::Save. Saving solution files is not available.");
    CMessageList::GetInstance()->DisplayErrorMessage(
        "Saving solution files is not available in this version.");
    return false;
}

void CBriselDocLink::OpenPath(const std::string& path) {
    CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING,
                                         "CBriselDocLink::OpenPath. Opening %s is not available.", path);
    CMessageList::GetInstance()->DisplayErrorMessage(
        "Opening solution files is not available in this version.");
}

TSLY::Domain::Configurator::CConfiguration* CBriselDocLink::GetConfiguration() const {
    return m_pDocument->GetConfiguration();
}

TSLY::Domain::Component::IComponent* CBriselDocLink::GetSelectedComponent() const {
    auto* configuration = GetConfiguration();
    return configuration ? configuration->GetSelected() : nullptr;
}

bool CBriselDocLink::IsTemplateSelected() const {
    return TSLY::Services::Database::CDatabase::GetInstance()->GetSelectedTemplate() != nullptr;
}

int CBriselDocLink::CreateComponentsByQty(int /*quantity*/) {
    return -1;
}

std::string CBriselDocLink::GetConfigurationName() const {
    auto* configuration = GetConfiguration();
    return configuration ? configuration->GetName() : std::string();
}

void CBriselDocLink::CleanConfiguration() {
    if (auto* configuration = GetConfiguration())
        configuration->Reset();
}

bool CBriselDocLink::IsAutoOn() const {
    auto* configuration = GetConfiguration();
    return configuration && configuration->IsAutoArrange();
}

void CBriselDocLink::SetAutoArrange(bool on) {
    if (auto* configuration = GetConfiguration())
        configuration->SetAutoArrange(on);
}

TSLY::Domain::Shopping::CPriceAdjustment& CBriselDocLink::GetAdjustment() {
    return m_pDocument->GetAdjustment();
}

void CBriselDocLink::SetAdjustment(const TSLY::Domain::Shopping::CPriceAdjustment& adjustment) {
    m_pDocument->GetAdjustment() = adjustment;
    UpdateAllViews(0x800000);
}

int CBriselDocLink::GetPriceFormat() const {
    return m_pDocument->GetPriceFormat();
}

void CBriselDocLink::SetPriceFormat(int format) {
    m_pDocument->SetPriceFormat(format);
    UpdateAllViews(TSLY::Services::Security::HINT_PRICE_FORMAT);
}

void CBriselDocLink::ResetForNewFile() {
    m_bUnsaved = false;
    m_bModified = false;
    m_bPrompt = true;
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    database->SetSelectedTemplate(nullptr);
    database->SetSelectedFamilyTid(nullptr);
}

void CBriselDocLink::UpdateAllViews(long hint) {
    m_pDocument->UpdateAllViews(hint);
    if (m_onHint)
        m_onHint(hint);
}

} // namespace TSLY::Presentation::Shell
