#include "domain/rules/CValidationRules.h"

#include "domain/component/IComponent.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CSimpleData.h"
#include "domain/rules/CRuleInterpreter.h"
#include "domain/rules/RuleCodes.h"
#include "foundation/CMessageList.h"
#include "foundation/CMessages.h"

#include <filesystem>

namespace TSLY::Domain::Rules {

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::unordered_map<int, CValidationRules::FunctionHandler> CValidationRules::DefaultFunctions() {
    return {};
}

std::unordered_map<int, CValidationRules::ProcedureHandler> CValidationRules::DefaultProcedures() {
    return {{Builtin::ADD_MESSAGE, &CValidationRules::AddMessage},
            {Builtin::ADD_MESSAGES, &CValidationRules::AddMessages}};
}

void CValidationRules::AddMessage() {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(TOKEN_IDENTIFIER);
    const std::string style = rules.GetTokenText();
    rules.NextToken(OP_COMMA);
    const std::string text = ReadMessageText();
    // The caller that reads the messages owns them from then on.
    rules.GetThisMemory()->AddMessage(new CMessages(style, text));
}

void CValidationRules::AddMessages() {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(TOKEN_IDENTIFIER);
    const std::string style = rules.GetTokenText();
    rules.NextToken(OP_COMMA);
    std::string text;
    int code = rules.NextToken(OP_OPEN_BRACKET);
    while (code == OP_OPEN_BRACKET && !rules.AtEnd()) {
        text += ReadMessageText();
        text += ' ';
        rules.NextToken(OP_CLOSE_BRACKET);
        if (rules.NextToken(0) != OP_COMMA) {
            rules.PushBack();
            break;
        }
        code = rules.NextToken(0);
        if (code != OP_OPEN_BRACKET) {
            rules.PushBack();
            break;
        }
    }
    rules.GetThisMemory()->AddMessage(new CMessages(style, text));
}

std::string CValidationRules::ReadMessageText() {
    CRuleInterpreter& rules = *m_pInterpreter;
    const CRuleInterpreter::NestingGuard nesting(rules);
    rules.NextToken(TOKEN_IDENTIFIER);
    if (nesting.Deep()) {
        rules.ReportError();
        return {};
    }
    const std::string key = rules.GetTokenText();
    StringList arguments;
    while (rules.NextToken(0) == OP_COMMA && !rules.AtEnd())
        ReadMessageArgument(arguments);
    rules.PushBack();
    std::string text;
    if (arguments.empty())
        CMessageList::GetInstance()->GetMessage(key, text);
    else
        CMessageList::GetInstance()->GetMessage(key, arguments, text);
    return text;
}

void CValidationRules::ReadMessageArgument(StringList& arguments) {
    CRuleInterpreter& rules = *m_pInterpreter;
    const int code = rules.NextToken(0);
    switch (code) {
    case Keyword::AUXILIAR: {
        rules.NextToken(OP_OPEN_PAREN);
        arguments.push_back(ReadMessageText());
        rules.NextToken(OP_CLOSE_PAREN);
        return;
    }
    case Keyword::NAME: {
        rules.NextToken(OP_OPEN_PAREN);
        rules.NextToken(0);
        const std::string kind = rules.GetTokenText();
        rules.NextToken(OP_COMMA);
        rules.NextToken(0);
        const std::string word = rules.GetTokenText();
        rules.NextToken(OP_CLOSE_PAREN);
        arguments.push_back(ReadObjectName(kind, word));
        return;
    }
    case Keyword::COMPONENT_ADDED_NAME: {
        rules.NextToken(0);
        const std::string kind = rules.GetTokenText();
        rules.NextToken(OP_COMMA);
        rules.NextToken(0);
        const std::string word = rules.GetTokenText();
        rules.NextToken(OP_COMMA);
        arguments.push_back(ReadObjectName(kind, word));
        arguments.push_back(std::to_string(GetReservedSpaces()));
        return;
    }
    case Keyword::RESERVED_SPACES:
        arguments.push_back(std::to_string(GetReservedSpaces()));
        return;
    case Keyword::PREFERENCESTR:
        arguments.push_back(GetPreferencesText());
        return;
    case Keyword::COMP_PROPERTY:
        arguments.push_back(ReadComponentProperty());
        return;
    default:
        arguments.push_back(rules.GetTokenText());
        return;
    }
}

std::string CValidationRules::ReadObjectName(const std::string& kind, const std::string& word) {
    CRuleMemory* memory = m_pInterpreter->GetThisMemory();
    if (kind == "SIMPLE_DATA_PN" || kind == "SIMPLE_DATA_NAME") {
        const Configurator::CSimpleData* record = word == "RESULT" ? memory->GetResultRecord() : nullptr;
        if (!record)
            return {};
        return kind == "SIMPLE_DATA_PN" ? record->GetWorldwidePortName() : record->GetDescription();
    }
    auto component = [](CVisualObject* object) -> IComponent* {
        return object && object->IsKind("COMPONENT", false) ? static_cast<IComponent*>(object) : nullptr;
    };
    if (kind == "COMPONENT_ADDED_NAME") {
        IComponent* added = memory->FindComponentAdded(word);
        return added ? added->GetDescription() : std::string();
    }
    if (kind == "COMP_TO_DELETE") {
        const ComponentList& list = memory->GetComponentsToDelete();
        return list.empty() || !list.front() ? std::string() : list.front()->GetDescription();
    }
    if (kind == "TARGET_CONTAINER") {
        CVisualObject* target = memory->GetTargetContainer();
        return target ? target->GetDescription() : std::string();
    }
    CVisualObject* object = memory->GetObjectByName(word);
    if (!object)
        return {};
    if (kind == "LOCATION_NAME") {
        if (!object->IsKind("RACK", false))
            return object->GetDisplayName();
        std::string name = object->GetName();
        if (IComponent* rack = component(object); rack && rack->HasCustomName()) {
            const std::string custom = Trim(rack->GetCustomName());
            if (!custom.empty())
                name += " [" + custom + "]";
        }
        return name;
    }
    if (kind == "SHORT_NAME")
        return object->GetDescription();
    if (kind == "BOX_SHORT_NAME") {
        IComponent* host = Configurator::CFinder::GetInstance()->GetHostComponent(component(object));
        return host ? host->GetDescription() : std::string();
    }
    // LONG_NAME and the EIA limits wait for their component-model operations.
    return {};
}

std::string CValidationRules::ReadComponentProperty() {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(OP_OPEN_PAREN);
    rules.NextToken(TOKEN_IDENTIFIER);
    const std::string property = rules.GetTokenText();
    rules.NextToken(OP_COMMA);
    rules.NextToken(0);
    const std::string word = rules.GetTokenText();
    rules.NextToken(OP_CLOSE_PAREN);
    CRuleMemory* memory = rules.GetThisMemory();
    IComponent* component = nullptr;
    if (word == "TARGET_CONTAINER") {
        CVisualObject* target = memory->GetTargetContainer();
        if (target && target->IsKind("COMPONENT", false))
            component = static_cast<IComponent*>(target);
    } else {
        component = memory->FindObject(word);
    }
    std::string type, text;
    if (component)
        rules.Placement().GetComponentProperty(component, property, type, text);
    return text;
}

std::string CValidationRules::GetPreferencesText() {
    // The rack preferences have no printable form yet.
    return {};
}

bool CValidationRules::ReadTraceText(std::string& text) {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(TOKEN_STRING);
    StringList list{rules.GetTokenText()};
    while (rules.NextToken(0) == OP_COMMA && !rules.AtEnd())
        ReadMessageArgument(list);
    rules.PushBack();
    if (CMessageList::FormatMessage(list, text))
        return false;
    CTokenizer* file = rules.GetTokenizer();
    StringList arguments{file ? file->GetFileName() : std::string(),
                         file ? file->GetLineText() : std::string("0")};
    CMessageList::GetInstance()->GetMessage("ERR_MSG_LITERAL_DEFINITION", arguments, text);
    return true;
}

bool CValidationRules::BuildTraceLine(std::string& line) {
    CTokenizer* file = m_pInterpreter->GetTokenizer();
    const std::string name =
        file ? std::filesystem::path(file->GetFileName()).filename().string() : std::string();
    std::string text;
    const bool error = ReadTraceText(text);
    StringList arguments;
    if (error) {
        arguments = {text};
        CMessageList::GetInstance()->GetMessage("LOG_MSG_TRACE_ERROR", arguments, line);
    } else {
        arguments = {name, text};
        CMessageList::GetInstance()->GetMessage("LOG_MSG_TRACE", arguments, line);
    }
    return error;
}

} // namespace TSLY::Domain::Rules
