#pragma once
// Builds components from catalogue templates.
// TODO: building from templates, kits, associated parts, updates and copies come with the
// factory; this holds the operations the component model calls.
#include <string>

namespace TSLY::Services::Database {
class CTConnector;
}

namespace TSLY::Domain::Component {

class CConnector;
class IComponent;

class CComponentFactory {
public:
    static CComponentFactory* GetInstance();
    static void DestroyInstance();

    // 0 an ordinary clone, 1 the clipboard's deep copy; none when no copy can be made.
    IComponent* DuplicateComponent(IComponent* component, int mode);
    // (Re)loads the component's prices from the catalogue.
    void LoadPrices(IComponent* component);
    // Adds one connector of the type from the device record, when a row of it is still unused.
    void AddConnectorOfType(const std::string& type, IComponent* component);
    // Deletes the newest added connector accepting the type; nothing when there is none.
    void RemoveConnectorOfType(IComponent* component, const std::string& type);
    // Sets a connector up from its catalogue row, placed on the component when there is one.
    void InitConnector(CConnector* connector, Services::Database::CTConnector* row, IComponent* component);

private:
    CComponentFactory() = default;
    static CComponentFactory* m_pInstance;
};

} // namespace TSLY::Domain::Component
