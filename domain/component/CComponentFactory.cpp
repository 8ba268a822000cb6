#include "domain/component/CComponentFactory.h"

#include "domain/component/CConnector.h"
#include "domain/component/IComponent.h"

namespace TSLY::Domain::Component {

CComponentFactory* CComponentFactory::m_pInstance = nullptr;

CComponentFactory* CComponentFactory::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CComponentFactory;
    return m_pInstance;
}

void CComponentFactory::DestroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

IComponent* CComponentFactory::DuplicateComponent(IComponent*, int) {
    // TODO: copies come with the factory.
    return nullptr;
}

void CComponentFactory::LoadPrices(IComponent*) {
    // TODO: prices are read from the catalogue once its service exists.
}

void CComponentFactory::AddConnectorOfType(const std::string&, IComponent*) {
    // TODO: connectors are built from the device record's rows once the catalogue rows exist.
}

void CComponentFactory::RemoveConnectorOfType(IComponent* component, const std::string& type) {
    if (!component)
        return;
    delete component->RemoveAddedConnector(type);
}

} // namespace TSLY::Domain::Component
