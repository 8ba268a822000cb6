// The built-ins the interpreter serves itself: variables, rule switches, modes, dialogue and
// environment tests.
#include "domain/component/CComponentPool.h"
#include "domain/component/IComponent.h"
#include "domain/component/IMode.h"
#include "domain/rules/CRuleInterpreter.h"
#include "domain/rules/RuleCodes.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"

#include <algorithm>

namespace TSLY::Domain::Rules {

using Component::Mode::IMode;
using Services::INIManager::CIni;

namespace {

// Stored under this name with the variable's own name as the scope, so a memory and a return code
// can bear the same name without clashing. The environment holds untyped pointers, so this key
// must go only with CRuleMemory objects and RETURN_CODE only with int; the casts below rely on it.
const char* const MEMORY = "Memory";
const char* const RETURN_CODE = "ReturnCode";
// A mode of the running memory that silences dialogue: AskUser then answers true and ShowMessage
// shows nothing.
const char* const IGNORE_MESSAGE = "IGNORE_MESSAGE";

} // namespace

// Variables ----------------------------------------------------------------------------------

void CRuleInterpreter::CreateVar() {
    const int kind = NextToken(0);
    NextToken(OP_COMMA);
    if (kind == Keyword::MEMORY_OBJECT) {
        NextToken(0);
        const std::string name = GetTokenText();
        // The lookup comes first because SetObject keeps an existing entry: a new memory handed to
        // it under a taken name would not be stored.
        if (GetObject(MEMORY, name))
            ReportCannotCreateVariable(name);
        else
            SetObject(MEMORY, name, new CRuleMemory());
    } else if (kind == Keyword::RETURN_CODE) {
        NextToken(0);
        const std::string name = GetTokenText();
        // THIS is refused whether or not such an entry exists. A new return code starts at
        // RESULT_EMPTY, the value ResetVar puts back.
        if (name == "THIS" || GetObject(RETURN_CODE, name))
            ReportCannotCreateVariable(name);
        else
            SetObject(RETURN_CODE, name, new int(RESULT_EMPTY));
    }
}

// Empties the variable in place: the entry and its pointer stay as they are. An unknown name is
// passed over without a box, unlike in CreateVar and SetVar.
void CRuleInterpreter::ResetVar() {
    const int kind = NextToken(0);
    NextToken(OP_COMMA);
    if (kind == Keyword::MEMORY_OBJECT) {
        NextToken(0);
        if (auto* memory = static_cast<CRuleMemory*>(GetObject(MEMORY, GetTokenText())))
            memory->Clear();
    } else if (kind == Keyword::RETURN_CODE) {
        NextToken(0);
        if (auto* code = static_cast<int*>(GetObject(RETURN_CODE, GetTokenText())))
            *code = RESULT_EMPTY;
    }
}

// Takes either "return code, target, value", where the value is HALT, EXIT, CONTINUE or another
// return code, or "memory object, target -> slot, source -> slot". Tokens are read strictly in
// that order, and each name is copied before the next read replaces the token text.
void CRuleInterpreter::SetVar() {
    const int kind = NextToken(CLASS_KEYWORD);
    NextToken(OP_COMMA);
    if (kind == Keyword::RETURN_CODE) {
        NextToken(TOKEN_IDENTIFIER);
        const std::string target = GetTokenText();
        auto* variable = static_cast<int*>(GetObject(RETURN_CODE, target));
        NextToken(OP_COMMA);
        const int code = NextToken(0);
        const std::string source = GetTokenText();
        // Tested only after the value has been read, so an unknown target still leaves the cursor
        // past the arguments.
        if (!variable) {
            ReportCannotAssignVariable(target);
            return;
        }
        switch (code) {
        case Keyword::HALT:
            *variable = RESULT_HALT;
            return;
        case Keyword::EXIT:
            *variable = RESULT_EXIT;
            return;
        case Keyword::CONTINUE:
            *variable = RESULT_CONTINUE;
            return;
        default:
            break;
        }
        // Copies the value held at this moment: if B holds RESULT_EXIT, A gets RESULT_EXIT and
        // keeps it when B is later reset. A token that is neither one of the keywords above nor an
        // identifier leaves the target unchanged.
        if (code == TOKEN_IDENTIFIER) {
            if (auto* other = static_cast<int*>(GetObject(RETURN_CODE, source)))
                *variable = *other;
            else
                ReportCannotAssignVariable(source);
        }
    } else if (kind == Keyword::MEMORY_OBJECT) {
        NextToken(TOKEN_IDENTIFIER);
        const std::string targetName = GetTokenText();
        auto* target = static_cast<CRuleMemory*>(GetObject(MEMORY, targetName));
        NextToken(OP_ARROW);
        const int targetSlot = NextToken(CLASS_KEYWORD);
        NextToken(OP_COMMA);
        NextToken(TOKEN_IDENTIFIER);
        const std::string sourceName = GetTokenText();
        auto* source = static_cast<CRuleMemory*>(GetObject(MEMORY, sourceName));
        NextToken(OP_ARROW);
        const int sourceSlot = NextToken(CLASS_KEYWORD);
        // Both sides have been read by now, whatever the outcome. When neither name is known, the
        // target is the one reported.
        if (!target || !source) {
            ReportCannotAssignVariable(!target ? targetName : sourceName);
            return;
        }
        // Stays null when the source slot is empty or is neither of the two words below; the
        // assignment then passes null to the target slot.
        CVisualObject* object = nullptr;
        if (sourceSlot == Keyword::RESULT)
            object = source->GetResult();
        else if (sourceSlot == Keyword::TARGET_CONTAINER)
            object = source->GetTargetContainer();
        // A result must be a component, while a target container may be any visual object. The
        // kind test guards the unchecked cast, so copying a container that is no component into a
        // result sets it to null.
        if (targetSlot == Keyword::RESULT)
            target->SetResult(object && object->IsKind("COMPONENT", false) ? static_cast<IComponent*>(object)
                                                                           : nullptr);
        else if (targetSlot == Keyword::TARGET_CONTAINER)
            target->SetTargetContainer(object);
    }
}

bool CRuleInterpreter::ReturnCode() {
    NextToken(0);
    auto* variable = static_cast<int*>(GetObject(RETURN_CODE, GetTokenText()));
    // An unknown name gives one error and answers false; the unread relation and value are skipped
    // so that the condition can be read on after them.
    if (!variable) {
        ReportError();
        SkipToCloseParen();
        return false;
    }
    return CompareInt(*variable, nullptr);
}

// Shares its key with DeleteRule: both turn the number read into text in the same way, so rule 12
// is disabled and looked up as "12". Changing the form in one place only would make disabled rules
// run.
bool CRuleInterpreter::CanExecuteRule() {
    return !m_pThis->IsRuleDisabled(std::to_string(ReadIntValue(nullptr)));
}

void CRuleInterpreter::DeleteRule() {
    m_pThis->DisableRule(std::to_string(ReadIntValue(nullptr)));
}

// Modes --------------------------------------------------------------------------------------

bool CRuleInterpreter::Mode() {
    // Looks in the running memory alone; a mode that AddMode put into another memory does not show
    // here.
    NextToken(TOKEN_IDENTIFIER);
    return m_pThis->HasArgument(GetTokenText());
}

// Reads "memory , mode word": the named memory, or none (reported, skipped to ")").
CRuleMemory* CRuleInterpreter::ReadModeMemory() {
    NextToken(0);
    auto* memory = static_cast<CRuleMemory*>(GetObject(MEMORY, GetTokenText()));
    if (!memory) {
        ReportError();
        SkipToCloseParen();
        return nullptr;
    }
    NextToken(OP_COMMA);
    // The mode word is left as the current token. AddMode and RemoveMode fetch it with
    // GetTokenText, so nothing may be read between this call and theirs.
    NextToken(TOKEN_IDENTIFIER);
    return memory;
}

void CRuleInterpreter::AddMode() {
    if (CRuleMemory* memory = ReadModeMemory())
        memory->AddArgument(GetTokenText());
}

void CRuleInterpreter::RemoveMode() {
    if (CRuleMemory* memory = ReadModeMemory())
        memory->RemoveArgument(GetTokenText());
}

// Copies the modes of a component and its descendants into the arguments of the running memory,
// where Mode can test them. The component word is followed by ALL, or by MODE_TYPE or MODE_NAME
// with a list in parentheses.
void CRuleInterpreter::FlushComponentModes() {
    const int word = NextToken(0);
    IComponent* component = nullptr;
    if (word == Keyword::COMP_TO_DELETE || !ReadComponentWord(word, false, component))
        ReportError();
    // Tested apart from the error above, since a word can be accepted and still yield no
    // component; that case is skipped without an error.
    if (!component) {
        SkipToCloseParen();
        return;
    }
    NextToken(OP_COMMA);
    const int which = NextToken(0);
    std::vector<std::string> names;
    bool byKind = false;
    if (which == Keyword::MODE_TYPE || which == Keyword::MODE_NAME) {
        byKind = which == Keyword::MODE_TYPE;
        NextToken(OP_OPEN_PAREN);
        while (true) {
            const int code = NextToken(0);
            // The end of the file also ends the list, otherwise a missing ")" would loop forever.
            // An empty list selects no mode.
            if (AtEnd() || code == OP_CLOSE_PAREN)
                break;
            if (code == OP_COMMA)
                continue;
            if (code == TOKEN_IDENTIFIER)
                names.push_back(GetTokenText());
            else
                ReportError();
        }
    } else if (which != Keyword::ALL) {
        ReportError();
        return;
    }

    std::vector<IMode*> modes;
    component->GetModes(modes);
    ComponentList descendants;
    component->CollectDescendants(descendants, 0x7FFFFFFF, 0x7FFFFFFF);
    for (IComponent* child : descendants)
        child->GetModes(modes);

    for (IMode* mode : modes) {
        if (!mode)
            continue;
        const std::string kind = Component::Mode::GetModeKindName(mode->GetType());
        // With ALL the name list is empty, so the filter has to be bypassed rather than searched.
        if (which != Keyword::ALL) {
            const std::string& key = byKind ? kind : mode->GetName();
            if (std::find(names.begin(), names.end(), key) == names.end())
                continue;
        }
        std::string text;
        // The text depends on the type: a boolean mode FRONT gives "FRONT" when TRUE and nothing
        // otherwise, an integer mode SIZE of value 3 gives "SIZE3", and other types give their
        // value without the name.
        switch (mode->GetType()) {
        case Component::Mode::BOOL_MODE:
            if (mode->GetValueText() == "TRUE")
                text = mode->GetName();
            break;
        case Component::Mode::INT_MODE:
            text = mode->GetName() + mode->GetValueText();
            break;
        default:
            text = mode->GetValueText();
            break;
        }
        if (!text.empty())
            m_pThis->AddArgument(text);
    }
}

// Dialogue and environment -------------------------------------------------------------------

bool CRuleInterpreter::AskUser() {
    // With messages ignored the question counts as answered yes. Its text is skipped so that
    // reading can continue behind it.
    if (m_pThis->HasArgument(IGNORE_MESSAGE)) {
        SkipToCloseParen();
        return true;
    }
    const std::string text = m_pValidation->ReadMessageText();
    return CMessageList::GetInstance()->DisplayQuestionMessage(text);
}

void CRuleInterpreter::ShowMessage() {
    if (m_pThis->HasArgument(IGNORE_MESSAGE)) {
        SkipToCloseParen();
        return;
    }
    NextToken(0);
    const std::string kind = GetTokenText();
    NextToken(OP_COMMA);
    std::string message;
    // Either a single message text, whose first token is pushed back for ReadMessageText, or PLUS
    // and a comma-separated list of bracketed texts. Each listed text is followed by a space, so
    // [a] , [b] gives "a b " with the last space kept.
    if (NextToken(0) != Keyword::PLUS) {
        PushBack();
        message = m_pValidation->ReadMessageText();
    } else {
        NextToken(OP_COMMA);
        int code = NextToken(0);
        while (code == OP_OPEN_BRACKET && !AtEnd()) {
            message += m_pValidation->ReadMessageText();
            message += ' ';
            NextToken(OP_CLOSE_BRACKET);
            // A token other than a comma ends the list and is pushed back, since it belongs to
            // whoever reads next.
            if (NextToken(0) != OP_COMMA) {
                PushBack();
                break;
            }
            code = NextToken(0);
        }
    }
    CMessageList* messages = CMessageList::GetInstance();
    // The text has been read in full by now; a kind other than these three shows nothing.
    if (kind == "MESSAGE_ERROR")
        messages->DisplayErrorMessage(message);
    else if (kind == "MESSAGE_EXCLAMATION")
        messages->DisplayWarningMessage(message);
    else if (kind == "MESSAGE_INFORMATION")
        messages->DisplayInfoMessage(message);
}

void CRuleInterpreter::Trace() {
    const int kind = NextToken(CLASS_KEYWORD);
    NextToken(OP_COMMA);
    std::string line;
    // The line is built before the kind is looked at, so its arguments are read in every case. The
    // returned flag picks the box for SHOW; LOG writes at information level regardless.
    const bool error = m_pValidation->BuildTraceLine(line);
    if (kind == Keyword::LOG) {
        CBriselLog::GetInstance()->Log(LEVEL_INFO, line);
    } else if (kind == Keyword::SHOW) {
        if (error)
            CMessageList::GetInstance()->DisplayErrorMessage(line);
        else
            CMessageList::GetInstance()->DisplayInfoMessage(line);
    }
}

bool CRuleInterpreter::CurrentCountry() {
    NextToken(TOKEN_IDENTIFIER);
    return GetTokenText() == CIni::GetInstance()->GetValue("region_ini", "CURRENT_COUNTRY", "V");
}

bool CRuleInterpreter::CurrentRegion() {
    NextToken(TOKEN_IDENTIFIER);
    return GetTokenText() == CIni::GetInstance()->GetValue("region_ini", "CURRENT_REGION", "V");
}

void CRuleInterpreter::SetNames() {
    NextToken(TOKEN_IDENTIFIER);
    VisualObjectList objects;
    // The objects are collected before reading on, because the token text holds the kind only
    // until the next read.
    m_pThis->CollectObjectsOfKind(GetTokenText(), objects);
    NextToken(OP_COMMA);
    NextToken(0);
    const std::string name = GetTokenText();
    for (CVisualObject* object : objects) {
        // The kind asked for may also cover objects that are not components; they are passed over,
        // as the cast below is unchecked.
        if (!object->IsKind("COMPONENT", false))
            continue;
        auto* component = static_cast<IComponent*>(object);
        component->SetCatalogName(name);
        component->SetDescription(name);
        component->SetName(name);
    }
}

void CRuleInterpreter::UpdateConnectors() {
    NextToken(0);
    if (GetTokenText() == "POWER")
        m_pPlacement->UpdatePowerConnectors();
}

bool CRuleInterpreter::IsAssociatedComponent() {
    IComponent* component = nullptr;
    // The component to delete is accepted here, unlike in FlushComponentModes and
    // MatchConn2Cables, and a valid word without a component counts as an error too.
    if (!ReadComponentWord(NextToken(0), true, component) || !component) {
        ReportError();
        return false;
    }
    // Kit members answer for their kit once the component model records which kit holds them.
    return component->IsAssociated();
}

// Compares the number of free connectors of a type on a component with the number of its
// descendants and associated components that pass a condition. The arguments are the component
// word, the type, the relation and the condition.
bool CRuleInterpreter::MatchConn2Cables() {
    const int word = NextToken(0);
    IComponent* component = nullptr;
    if (word == Keyword::COMP_TO_DELETE || !ReadComponentWord(word, false, component))
        ReportError();
    ComponentList items;
    if (component) {
        component->CollectDescendants(items, 0x7FFFFFFF, 0x7FFFFFFF);
        // A separate copy, because the loop below appends to items and would invalidate its own
        // iterators if it ran over that list. The component joins the owners so that its
        // associated components are gathered, but is not added to items itself.
        ComponentList owners = items;
        owners.insert(owners.begin(), component);
        for (IComponent* owner : owners)
            for (IComponent* associated : owner->GetAssociatedComponents(false))
                items.push_back(associated);
    }
    NextToken(OP_COMMA);
    NextToken(0);
    const std::string type = GetTokenText();
    const int relation = NextToken(0);
    ComponentList kept;
    m_pPlacement->FilterByCondition(items, kept);
    // The return waits until here so that the type and relation are read, and the filter is
    // called, even without a component.
    if (!component)
        return false;
    Component::ConnectorList free;
    component->GetFreeConnectors(type, free);
    const size_t have = free.size();
    const size_t need = kept.size();
    // Free connectors stand on the left: with 3 free and 2 kept, OP_GT and OP_NE hold while OP_LE
    // fails.
    switch (relation) {
    case OP_EQ:
        return have == need;
    case OP_NE:
        return have != need;
    case OP_LT:
        return have < need;
    case OP_LE:
        return have <= need;
    case OP_GT:
        return have > need;
    case OP_GE:
        return have >= need;
    default:
        ReportError();
        return false;
    }
}

} // namespace TSLY::Domain::Rules
