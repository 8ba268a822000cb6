/*
 * Runs the "Validation" rule function over parts of a configuration and brings its result back to
 * the program. Each run gets its own rule call, whose memory is filled with the target,
 * components, arguments and configuration before the function starts, and is read afterwards for
 * messages and strings. Messages are raw pointers, so each path either passes them to its caller
 * or deletes them.
 */
#include "domain/rules/CValidator.h"

#include "domain/component/CConfigArea.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CCabler.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/rules/CRuleFunctionCall.h"
#include "foundation/CMessages.h"

#include <memory>

namespace TSLY::Domain::Configurator {

using Rules::CRuleFunctionCall;
using Rules::CRuleMemory;

namespace {

constexpr int RULE_DONE = 7;
const char* const PASTE_KEY = "PASTE_GID_";

// The viewer lives in a function so that it is built on first use, whichever of its callers comes
// first.
CValidator::ReportViewer& Viewer() {
    static CValidator::ReportViewer viewer;
    return viewer;
}

} // namespace

CValidator* CValidator::m_pInstance = nullptr;

CValidator* CValidator::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CValidator;
    return m_pInstance;
}

// Pointers obtained earlier are invalid after this; the next GetInstance creates a new object.
void CValidator::Destroy() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

void CValidator::SetReportViewer(ReportViewer viewer) {
    Viewer() = std::move(viewer);
}

// The argument list works both ways: it goes in as the rule's arguments, and the strings the rules
// produced are appended to it. The caller must delete the messages it receives.
int CValidator::Validate(CConfiguration* configuration, Rules::StringList& arguments,
                         Rules::MessageList& messages, Component::CVisualObject* component,
                         const Rules::ComponentList* extras) {
    CRuleFunctionCall call;
    CRuleMemory& memory = call.Memory();
    memory.SetTargetContainer(component);
    // The component's descendants, then the component; walked when the rules first look.
    memory.AddSubtree(component);
    memory.AddArguments(arguments);
    if (extras)
        for (Component::IComponent* extra : *extras)
            memory.AddComponent(extra);
    if (configuration)
        memory.SetConfiguration(configuration);
    const int result = call.RunFunction("Validation");
    messages.insert(messages.end(), memory.GetMessages().begin(), memory.GetMessages().end());
    // The pointers now belong to the caller, so the memory lets go of them.
    memory.GetMessages().clear();
    arguments.insert(arguments.end(), memory.GetStrings().begin(), memory.GetStrings().end());
    return result;
}

CValidator::Report CValidator::ToReport(const Rules::MessageList& messages) {
    Report report;
    for (const CMessages* message : messages)
        if (message)
            report.push_back({message->GetStyle(), message->GetMessage()});
    return report;
}

CValidator::Report CValidator::ValidateConfigArea(CConfiguration* configuration) {
    if (!configuration)
        return {};
    Report report = CollectConfigArea(configuration);
    // The viewer is called even for an empty report, but not when the configuration is missing.
    if (Viewer())
        Viewer()(report);
    return report;
}

CValidator::Report CValidator::CollectConfigArea(CConfiguration* configuration) {
    if (!configuration)
        return {};
    Rules::MessageList messages;
    Rules::StringList arguments{"VALIDATE_SUITE"};
    Validate(configuration, arguments, messages, configuration->GetSuite(), nullptr);
    // The list is set anew because the first run may have appended its own strings, which would
    // otherwise go in as arguments.
    arguments = {"VALIDATE_FLOOR"};
    Validate(configuration, arguments, messages, configuration->GetFloor(), nullptr);
    // The report keeps copies: the messages go right after.
    Report report = ToReport(messages);
    for (CMessages* message : messages)
        delete message;
    return report;
}

// Returns the rule's result, or 0 when nothing is pasted. The key is emptied first and is filled
// only when the result is RULE_DONE and a matching string exists.
int CValidator::ValidatePaste(CConfiguration* configuration, Component::IComponent* pasted,
                              std::string& key) {
    key.clear();
    if (!pasted)
        return 0;
    CRuleFunctionCall call;
    CRuleMemory& memory = call.Memory();
    if (configuration)
        memory.SetTargetContainer(configuration->GetActiveArea());
    CCabler::AddToRuleMemory(memory, pasted);
    memory.AddComponentAdded(pasted);
    if (configuration)
        memory.SetConfiguration(configuration);
    memory.AddArgument("VALIDATE_COMPONENT_PASTE");
    const int result = call.RunFunction("Validation");
    // This path reports only a result and a key, so the messages are deleted here.
    for (CMessages* message : memory.GetMessages())
        delete message;
    memory.GetMessages().clear();
    if (result != RULE_DONE)
        return result;
    // Only a text that starts with the prefix and names something after it gives a key.
    const std::string prefix(PASTE_KEY);
    // The first match wins: "PASTE_GID_12" gives "12", while the bare prefix is passed over.
    for (const std::string& text : memory.GetStrings())
        if (text.size() > prefix.size() && text.rfind(prefix, 0) == 0) {
            key = text.substr(prefix.size());
            break;
        }
    return result;
}

} // namespace TSLY::Domain::Configurator
