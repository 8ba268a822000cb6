/*
 * Turns words of a rule text into lists of components and filters such lists by a condition
 * written in that text. The readers take tokens from the interpreter's cursor, and the filters
 * either read a condition once into a chain or rewind the cursor and read it again for each
 * candidate. Whichever way is taken, the cursor has to end just after the condition, because the
 * caller goes on reading from there. The lists hold pointers only, and nothing here creates or
 * deletes a component.
 */
#include "domain/rules/RuleArguments.h"

#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "domain/component/IComponent.h"
#include "domain/rules/CRuleInterpreter.h"
#include "domain/rules/CRuleMemory.h"
#include "domain/rules/RuleCodes.h"

#include <algorithm>

namespace TSLY::Domain::Rules::Arguments {

namespace {

// Pairs a keyword code with the memory getter for its list, so ListOfWord can pick the list by
// lookup instead of a chain of cases.
struct ListWord {
    int code;
    ComponentList& (CRuleMemory::*list)();
};

// One row per list keyword of the language.
constexpr ListWord LIST_WORDS[] = {
    {Keyword::COMP_ADDED, &CRuleMemory::GetComponentsAdded},
    {Keyword::COMP_SORTED, &CRuleMemory::GetSorted},
    {Keyword::COMP_TO_DELETE, &CRuleMemory::GetComponentsToDelete},
    {Keyword::COMP_AUTO_ADDED, &CRuleMemory::GetAutoAdded},
    {Keyword::COMP_AUTO_ADDED_SHELL, &CRuleMemory::GetAutoAddedShell},
    {Keyword::COMP_AUTO_DELETED, &CRuleMemory::GetAutoDeleted},
};

// An empty set accepts nothing. ListOfWord therefore tests the size first, because there an empty
// set means no restriction, while ReadComponents with an empty set rejects each token.
bool Accepts(std::initializer_list<int> accepted, int code) {
    return std::find(accepted.begin(), accepted.end(), code) != accepted.end();
}

} // namespace

// The cast is unchecked at run time and relies on the kind test, so an object that answers to
// "COMPONENT" must really derive from IComponent.
IComponent* AsComponent(Component::CVisualObject* object) {
    return object && object->IsKind("COMPONENT", false) ? static_cast<IComponent*>(object) : nullptr;
}

Services::Database::CTComponent* TemplateOfKey(const std::string& identifier) {
    // Searching backwards from position 0 can match only at the very start: "GID_AB" becomes "AB",
    // while "XGID_AB" stays as it is.
    const std::string key = identifier.rfind("GID_", 0) == 0 ? identifier.substr(4) : identifier;
    // The dynamic cast also gives null when the key belongs to a template of another class.
    return dynamic_cast<Services::Database::CTComponent*>(
        Services::Database::CDatabase::GetInstance()->GetTemplate(key));
}

ComponentList* ListOfWord(CRuleMemory& memory, int code, std::initializer_list<int> accepted) {
    if (accepted.size() != 0 && !Accepts(accepted, code))
        return nullptr;
    for (const ListWord& word : LIST_WORDS)
        if (word.code == code)
            return &(memory.*word.list)();
    return nullptr;
}

bool ReadComponents(CRuleInterpreter& rules, std::initializer_list<int> accepted, ComponentList& out) {
    CRuleMemory* memory = rules.GetThisMemory();
    const int read = rules.NextToken(0);
    if (!Accepts(accepted, read))
        return false;
    if (read == Keyword::RESULT) {
        // A missing result adds nothing, yet the call still returns true: true means the word was
        // accepted, not that out has grown.
        if (IComponent* result = memory->GetResult())
            out.push_back(result);
    } else if (read == TOKEN_IDENTIFIER) {
        VisualObjectList objects;
        memory->CollectObjectsOfKind(rules.GetTokenText(), objects);
        for (Component::CVisualObject* object : objects)
            if (IComponent* component = AsComponent(object))
                out.push_back(component);
    } else if (const ComponentList* list = ListOfWord(*memory, read)) {
        out.insert(out.end(), list->begin(), list->end());
    }
    return true;
}

void KeepSatisfying(CRuleInterpreter& rules, const ComponentList& candidates, ComponentList& kept,
                    bool deep) {
    // The condition has to be read even with nobody to test, or the caller would find the cursor
    // still in front of it.
    if (candidates.empty()) {
        rules.ComponentCondition(nullptr, deep);
        return;
    }
    // A condition of plain terms is read once and tested on every candidate: in a memory that
    // holds a whole suite the reading would otherwise be repeated for each of its components.
    if (candidates.size() > 1) {
        CRuleInterpreter::ComponentChain chain;
        // When the chain cannot be read, the loop further down starts from wherever the cursor
        // stands, so a refused read has to leave it at the start of the condition.
        if (rules.ReadComponentChain(chain)) {
            for (IComponent* candidate : candidates)
                if (rules.TestComponentChain(chain, candidate, deep))
                    kept.push_back(candidate);
            return;
        }
    }
    const CRuleInterpreter::Mark start = rules.Remember();
    CRuleInterpreter::Mark end = start;
    for (IComponent* candidate : candidates) {
        // Without this rewind the second candidate would be tested against the text that follows
        // the condition.
        rules.Return(start);
        if (rules.ComponentCondition(candidate, deep))
            kept.push_back(candidate);
        end = rules.Remember();
    }
    rules.Return(end);
}

bool HoldsTwoComponents(const VisualObjectList& objects) {
    std::size_t count = 0;
    // Stops at the second component, so a large memory is seldom walked to its end.
    for (auto it = objects.begin(); it != objects.end() && count < 2; ++it)
        count += AsComponent(*it) ? 1 : 0;
    return count > 1;
}

void KeepSatisfyingObjects(CRuleInterpreter& rules, const VisualObjectList& objects, ComponentList& kept,
                           bool deep) {
    // A plain condition is tested as each component is met: gathering the components first and
    // testing them after would look at every object of a large memory twice, and by the second
    // look the first ones have left the cache.
    CRuleInterpreter::ComponentChain chain;
    if (HoldsTwoComponents(objects) && rules.ReadComponentChain(chain)) {
        for (Component::CVisualObject* object : objects)
            if (IComponent* component = AsComponent(object);
                component && rules.TestComponentChain(chain, component, deep))
                kept.push_back(component);
        return;
    }
    ComponentList candidates;
    for (Component::CVisualObject* object : objects)
        if (IComponent* component = AsComponent(object))
            candidates.push_back(component);
    KeepSatisfying(rules, candidates, kept, deep);
}

// Both operators have the same rank: true || false && false gives (true || false) && false, which
// is false, where C++ would give true.
bool ReadJoinedTerms(CRuleInterpreter& rules, const std::function<bool()>& term) {
    bool value = term();
    while (!rules.AtEnd()) {
        const int code = rules.NextToken(0);
        if (code != OP_OR && code != OP_AND) {
            // Any other token belongs to the caller, for example a closing parenthesis, so it is
            // put back.
            rules.PushBack();
            break;
        }
        // Evaluated before it is combined, since a short circuit would skip the call and leave the
        // term's tokens unread.
        const bool right = term();
        value = code == OP_OR ? value || right : value && right;
    }
    return value;
}

} // namespace TSLY::Domain::Rules::Arguments
