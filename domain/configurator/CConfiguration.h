#pragma once
// One configuration of the document.
// TODO: the floor, suite, connection list, registry and preferences come with the configurator;
// this holds the name and the calls the component model makes.
#include <string>

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Domain::Configurator {

class CConfiguration {
public:
    explicit CConfiguration(const std::string& name) : m_strName(name) {}
    virtual ~CConfiguration() = default;
    CConfiguration(const CConfiguration&) = delete;
    CConfiguration& operator=(const CConfiguration&) = delete;

    const std::string& GetName() const { return m_strName; }
    // Runs the naming rule on the component.
    void ApplyNaming(Component::IComponent* component);

private:
    std::string m_strName;
};

} // namespace TSLY::Domain::Configurator
