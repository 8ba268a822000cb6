/*
 * Asks the rule engine about pasted components. Each question gets its own CRuleFunctionCall,
 * whose memory is filled before the run with the component tree, the added component and, if there
 * is one, the configuration. ValidatePaste hands the engine's result on and picks a key out of the
 * result strings, while ConnectPastedComponents reduces its result to yes or no.
 */
#include "document/PasteRules.h"

#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/rules/CRuleFunctionCall.h"

namespace TSLY::Services::Persistent {

using TSLY::Domain::Rules::CRuleFunctionCall;

namespace {
constexpr int RULE_DONE = 7;
constexpr const char* PASTE_PREFIX = "PASTE_GID_";

void AddTree(TSLY::Domain::Rules::CRuleMemory& memory, TSLY::Domain::Component::IComponent* component) {
    TSLY::Domain::Component::ComponentList descendants;
    component->CollectDescendants(descendants, TSLY::Domain::Component::ALL_EXT,
                                  TSLY::Domain::Component::ALL_INT);
    for (auto* descendant : descendants)
        memory.AddComponent(descendant);
    memory.AddComponent(component);
}
} // namespace

// Clears the key before anything else, so no earlier key survives a missing component (result 0)
// or a run that ends with another code.
int ValidatePaste(TSLY::Domain::Configurator::CConfiguration* configuration,
                  TSLY::Domain::Component::IComponent* component, std::string& key) {
    key.clear();
    if (!component)
        return 0;
    CRuleFunctionCall call;
    auto& memory = call.Memory();
    memory.AddArgument("VALIDATE_COMPONENT_PASTE");
    AddTree(memory, component);
    memory.AddComponentAdded(component);
    if (configuration)
        memory.SetConfiguration(configuration);
    const int result = call.RunFunction("Validation");
    // The first string that starts with the prefix and has text after it wins: "PASTE_GID_AB12"
    // gives "AB12", while a bare "PASTE_GID_" is passed over and the search goes on.
    if (result == RULE_DONE)
        for (const std::string& text : memory.GetStrings())
            if (text.rfind(PASTE_PREFIX, 0) == 0 &&
                text.size() > std::char_traits<char>::length(PASTE_PREFIX)) {
                key = text.substr(std::char_traits<char>::length(PASTE_PREFIX));
                break;
            }
    return result;
}

bool ConnectPastedComponents(TSLY::Domain::Component::IComponent* component,
                             TSLY::Domain::Configurator::CConfiguration* configuration,
                             TSLY::Domain::Component::CVisualObject* container) {
    if (!component)
        return false;
    CRuleFunctionCall call;
    auto& memory = call.Memory();
    AddTree(memory, component);
    memory.AddComponentAdded(component);
    memory.SetTargetContainer(container);
    if (configuration)
        memory.SetConfiguration(configuration);
    return call.RunFile("ConnectionsPaste.rul") == RULE_DONE;
}

} // namespace TSLY::Services::Persistent
