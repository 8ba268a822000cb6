#pragma once
// Argument readers that the placement and cabling built-ins share: the lists of a memory named
// by their words, a component argument read through a table of the words it may be, and terms
// joined by "||" and "&&".
#include "domain/rules/IRuleMemory.h"
#include "domain/rules/RuleCodes.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace TSLY::Services::Database {
class CTComponent;
}

namespace TSLY::Domain::Rules {

class CRuleInterpreter;
class CRuleMemory;

namespace Arguments {

// The object when it is a component, else none.
IComponent* AsComponent(Component::CVisualObject* object);
// The catalogue template of a key word: the identifier without a leading "GID_"; none when the
// catalogue has no such key.
Services::Database::CTComponent* TemplateOfKey(const std::string& identifier);

// The component list of the memory that a list keyword ("COMP_ADDED", "COMP_SORTED",
// "COMP_TO_DELETE", "COMP_AUTO_ADDED", "COMP_AUTO_ADDED_SHELL", "COMP_AUTO_DELETED") names;
// none for any other code, and none when accepted is given and does not hold the code.
ComponentList* ListOfWord(CRuleMemory& memory, int code, std::initializer_list<int> accepted = {});

// A component argument of the working memory, read through the table of the words that name
// components: "RESULT" (the result), a list keyword (the whole list), an identifier (the
// components of that kind, any status). The token is read; false when the built-in does not
// accept it (the caller looks at it), else what it names is appended to out.
bool ReadComponents(CRuleInterpreter& rules, std::initializer_list<int> accepted, ComponentList& out);

// Reads one component condition (deep: its kind tests also look at the descendants) for every
// candidate from the same place and keeps, in order, those that satisfy it; the cursor ends
// after the condition. Without candidates the condition is read once, without a component.
void KeepSatisfying(CRuleInterpreter& rules, const ComponentList& candidates, ComponentList& kept,
                    bool deep = false);
// Whether the objects hold two components or more: only then is a plain condition read once for
// all of them (a single component has its condition read for it alone).
bool HoldsTwoComponents(const VisualObjectList& objects);
// The same for the components among the objects, each object looked at once.
void KeepSatisfyingObjects(CRuleInterpreter& rules, const VisualObjectList& objects, ComponentList& kept,
                           bool deep = false);

// Reads term { ( "||" | "&&" ) term }, evaluated from left to right; every term is read.
bool ReadJoinedTerms(CRuleInterpreter& rules, const std::function<bool()>& term);

// After "[": "Property" "(" property test ")" "]", read again for every item; the items for
// which the test holds stay, in order. The test reads its own ")".
template <class Rules, class Item, class Holds>
void KeepByPropertyTest(Rules& rules, std::vector<Item*>& items, Holds holds) {
    rules.NextToken(Builtin::PROPERTY);
    rules.NextToken(OP_OPEN_PAREN);
    const auto start = rules.Remember();
    std::vector<Item*> kept;
    for (Item* item : items) {
        rules.Return(start);
        if (holds(item))
            kept.push_back(item);
    }
    items.swap(kept);
    rules.NextToken(OP_CLOSE_BRACKET);
}

} // namespace Arguments
} // namespace TSLY::Domain::Rules
