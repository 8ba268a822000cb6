#include "domain/configurator/CConfiguration.h"

#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"

namespace TSLY::Domain::Configurator {

CConfiguration::CConfiguration(const std::string& name)
    : m_strName(name), m_pSuite(std::make_unique<Component::CSuite>()),
      m_pFloor(std::make_unique<Component::CFloor>()) {
    Reset();
}

CConfiguration::~CConfiguration() = default;

void CConfiguration::ApplyNaming(Component::IComponent*) {
    // TODO: the rule "Naming" runs through the locator once the rules engine exists.
}

void CConfiguration::Reset() {
    m_pActiveArea = nullptr;
    m_pSelected = nullptr;
    m_registry.Clear();
    m_registry.SetOwner(this);
    m_pSuite->Reset();
    m_pFloor->Reset();
    m_pSuite->SetConfiguration(this);
    m_pFloor->SetConfiguration(this);
    m_pSuite->SetWidth(10370.0);
    m_pSuite->SetHeight(2963.0);
    m_pSuite->SetX(10371.58);
    m_pSuite->SetY(2963.25);
    m_pFloor->SetHeight(18965.25);
    m_pFloor->SetY(18965.25);
}

} // namespace TSLY::Domain::Configurator
