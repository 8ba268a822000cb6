#include "domain/component/CComponentFactory.h"

#include "database/CTBasicDevice.h"
#include "database/CTConnector.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CConnector.h"
#include "domain/component/IComponent.h"
#include "domain/component/TemplateFields.h"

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

void CComponentFactory::AddConnectorOfType(const std::string& type, IComponent* component) {
    CBasicDevice* device = component ? component->GetDevice() : nullptr;
    if (!device || !device->GetTemplate())
        return;
    for (Services::Database::CTConnector* row : device->GetTemplate()->GetConnectors()) {
        if (!row || !row->HasConnectorType(type) || device->HasAddedConnector(row->GetValue("gid")))
            continue;
        auto* connector = new CConnector;
        InitConnector(connector, row, component);
        device->AddAddedConnector(connector);
        return;
    }
}

void CComponentFactory::InitConnector(CConnector* connector, Services::Database::CTConnector* row,
                                      IComponent* component) {
    using namespace TemplateFields;
    if (!connector || !row)
        return;
    connector->SetTemplate(row);
    const int height = Int(row, "posh");
    const int width = Int(row, "posw");
    const int depth = Int(row, "posd");
    if (component) {
        const auto* part = component->GetTemplate();
        connector->SetComponentTemplate(component->GetTemplate());
        connector->SetOffsetX(PositionOffset(width, Float(part, "w")));
        connector->SetOffsetY(PositionOffset(height, Float(part, "h")));
        connector->SetOffsetZ(PositionOffset(depth, Float(part, "d")));
    } else {
        connector->SetOffsetX(0.0);
        connector->SetOffsetY(0.0);
        connector->SetOffsetZ(0.0);
    }
    // TODO: the catalogue's custom connector names replace these once its service exists.
    row->SetDisplayName(row->GetConnectorTypes("cntn"));
    row->SetShortName(row->GetConnectorTypes("shortnm"));
    connector->SetPlacement(height, width, depth);
    connector->AddAcceptedTypes(row->GetTagList());
}

void CComponentFactory::RemoveConnectorOfType(IComponent* component, const std::string& type) {
    if (!component)
        return;
    delete component->RemoveAddedConnector(type);
}

} // namespace TSLY::Domain::Component
