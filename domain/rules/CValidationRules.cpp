/*
 * Carries out the stability check and the message commands of the rule language, and builds the
 * message and trace texts they need. Each reader pulls its operands from the interpreter in the
 * order they are written, and pushes back the one token it had to read to see that a list had
 * ended. Names and counts come from the interpreter's rule memory, and finished messages go back
 * into it. The stability functions work on one rack and a list of counted components, and reduce
 * them to moments that are compared with fixed margins.
 */
#include "domain/rules/CValidationRules.h"

#include "domain/component/IComponent.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CSimpleData.h"
#include "domain/rules/CRuleInterpreter.h"
#include "domain/rules/RuleCodes.h"
#include "foundation/CMessageList.h"
#include "foundation/CMessages.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace TSLY::Domain::Rules {

namespace {

// Strips spaces only, not tabs. A blank text returns early, because substr would throw on a start
// of npos.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Millimetres as rack units, to 7 significant digits: plain decimals from 0.1 up to 10,000,000
// (3 units read 3, 2.5 read 2.5), exponent form outside; never a trailing point.
std::string RackUnitsText(double millimetres) {
    // One rack unit is 44.45 mm, so 133.35 mm gives about 3.00000002, which 7 significant digits
    // bring to "3".
    constexpr double UNITS_PER_MILLIMETRE = 0.022497188;
    const double units = millimetres * UNITS_PER_MILLIMETRE;
    // Infinity and NaN would print without an 'e', and the exponent search below relies on finding
    // one.
    if (!std::isfinite(units))
        return "0";
    char buffer[64];
    const double size = std::fabs(units);
    const bool plain = units == 0 || (size >= 0.1 && size < 1e7);
    // The precision counts all significant digits in the general form but only those after the
    // point in the scientific one, so 7 and 6 both give 7 digits.
    const auto [end, error] =
        plain ? std::to_chars(buffer, buffer + sizeof buffer, units, std::chars_format::general, 7)
              : std::to_chars(buffer, buffer + sizeof buffer, units, std::chars_format::scientific, 6);
    if (error != std::errc())
        return "0";
    std::string text(buffer, end);
    if (!plain) {
        // "1.500000e-02" keeps its exponent and loses the zeros and point before it.
        const size_t exponent = text.find('e');
        // In "1.500000e-02" the last kept character is the 5, which leaves "1.5e-02". In
        // "2.000000e-02" the search stops at the point, which is dropped too, leaving "2e-02".
        size_t last = text.find_last_not_of('0', exponent - 1);
        if (text[last] == '.')
            --last;
        text.erase(last + 1, exponent - last - 1);
    }
    return text;
}

} // namespace

std::unordered_map<int, CValidationRules::FunctionHandler> CValidationRules::DefaultFunctions() {
    return {{Builtin::CHECK_STABILITY, &CValidationRules::CheckStability}};
}

std::unordered_map<int, CValidationRules::ProcedureHandler> CValidationRules::DefaultProcedures() {
    return {{Builtin::ADD_MESSAGE, &CValidationRules::AddMessage},
            {Builtin::ADD_MESSAGES, &CValidationRules::AddMessages}};
}

// Reads a style word, a comma and a message text. The style is copied at once, because the token
// text changes with the next token read.
void CValidationRules::AddMessage() {
    CRuleInterpreter& rules = *m_pInterpreter;
    rules.NextToken(TOKEN_IDENTIFIER);
    const std::string style = rules.GetTokenText();
    rules.NextToken(OP_COMMA);
    const std::string text = ReadMessageText();
    // The caller that reads the messages owns them from then on.
    rules.GetThisMemory()->AddMessage(new CMessages(style, text));
}

// Joins several bracketed message texts, separated by commas, into one message under one style.
// Each text is followed by a space, so [A], [B] gives the text of A, a space, the text of B and a
// final space. Without a first opening bracket the loop does not run and the message is added with
// an empty text.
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
        // Anything but a comma ends the list and belongs to whatever the interpreter reads next,
        // so it is given back.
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

// Reads a key and then arguments for as long as commas follow. An argument may itself hold a
// message text, so this method and ReadMessageArgument call each other; the nesting guard bounds
// that recursion. In a nested text the commas up to the closing parenthesis belong to the inner
// key.
std::string CValidationRules::ReadMessageText() {
    CRuleInterpreter& rules = *m_pInterpreter;
    const CRuleInterpreter::NestingGuard nesting(rules);
    rules.NextToken(TOKEN_IDENTIFIER);
    // The key token has already been read here, and the empty text stands in for the part that is
    // not followed further.
    if (nesting.Deep()) {
        rules.RefuseTooDeep();
        return {};
    }
    const std::string key = rules.GetTokenText();
    StringList arguments;
    while (rules.NextToken(0) == OP_COMMA && !rules.AtEnd())
        ReadMessageArgument(arguments);
    // The loop ends on a token that is not part of this text, such as a closing bracket or
    // parenthesis, which the caller still expects to read.
    rules.PushBack();
    std::string text;
    if (arguments.empty())
        CMessageList::GetInstance()->GetMessage(key, text);
    else
        CMessageList::GetInstance()->GetMessage(key, arguments, text);
    return text;
}

// Appends the strings for one argument. Places in the message are filled by position, so a value
// that cannot be found is still appended as an empty string; leaving it out would shift the later
// arguments.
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
    // This keyword is written without parentheses and appends two strings, the name and then the
    // reserved-space count, so the arguments after it move up by one place.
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
    // Literals, numbers and plain words stand for themselves.
    default:
        arguments.push_back(rules.GetTokenText());
        return;
    }
}

// Turns a kind and a word into a printable name, or an empty string when the object or the kind is
// unknown. The kinds tested first have their own sources in the memory, and the deletion and
// target kinds ignore the word. The remaining kinds look the word up as an object name, so a new
// kind that needs no such object must be tested before that lookup.
std::string CValidationRules::ReadObjectName(const std::string& kind, const std::string& word) {
    CRuleMemory* memory = m_pInterpreter->GetThisMemory();
    if (kind == "SIMPLE_DATA_PN" || kind == "SIMPLE_DATA_NAME") {
        const Configurator::CSimpleData* record = word == "RESULT" ? memory->GetResultRecord() : nullptr;
        if (!record)
            return {};
        return kind == "SIMPLE_DATA_PN" ? record->GetWorldwidePortName() : record->GetDescription();
    }
    // The kind test must come before the cast, because static_cast does not check what the object
    // really is.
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
        // A rack shows its name and, if set, its custom name: "R1" with the custom name " Lab "
        // reads "R1 [Lab]". A custom name of spaces only adds no brackets.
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
    // The kinds from here on exist only for components, so other objects give an empty name.
    IComponent* part = component(object);
    if (!part)
        return {};
    if (kind == "LONG_NAME")
        return part->GetLongName();
    if (kind == "EIA_LOWER_LIMIT")
        return RackUnitsText(part->GetEiaLowerLimit());
    if (kind == "EIA_HIGHER_LIMIT")
        return RackUnitsText(part->GetEiaUpperLimit());
    return {};
}

// Reads a property name and an object name in parentheses. The closing parenthesis is read before
// the lookup, so an unknown object gives an empty text but leaves the reading position where a
// known one would.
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
    // This word stands for the target itself instead of an object name, and the target may be
    // something other than a component.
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

// Collects the format string as the first list entry and its arguments behind it, the layout
// FormatMessage works on. When formatting fails, the text is replaced by a message with the rule
// file and line, and the result is true.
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

// Only the last part of the file's path goes into the line. On error the name is not passed
// separately, because ReadTraceText has already given the file to its own message.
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

// Stability and space counts ---------------------------------------------------------------------

namespace {

// Margins and push of the stability tests, in the catalogue's kilograms and millimetres.
constexpr double TILT_LIMIT_DEGREES = 90.0;
constexpr double TILT_ALLOWANCE_DEGREES = 10.0;
// The assumed push is a fifth of the weight up to PUSH_LIMIT: a weight of 100 gives 20, while 200
// would give 40 and is held at 25.493. The forward extension test uses the share without the
// limit.
constexpr double PUSH_SHARE = 0.2;
constexpr double PUSH_LIMIT = 25.493;
constexpr double STABILITY_MARGIN = 25.0;

} // namespace

// The last rack met is returned, and earlier racks are neither returned nor counted. Objects with
// internal status 2 are left out of the list, so their weight does not enter the sums made from
// it.
IComponent* CValidationRules::CollectCounted(ComponentList& counted) const {
    VisualObjectList objects;
    m_pInterpreter->GetThisMemory()->CollectObjectsOfKind("COMPONENT", objects);
    IComponent* rack = nullptr;
    for (CVisualObject* object : objects) {
        auto* component = static_cast<IComponent*>(object);
        if (object->IsKind("RACK", false))
            rack = component;
        else if (object->GetInternalStatus() != 2)
            counted.push_back(component);
    }
    return rack;
}

float CValidationRules::GetTotalComponentWeight(const ComponentList& counted) {
    float total = 0.0f;
    for (IComponent* component : counted)
        total += component->GetTotalWeight();
    return total;
}

// Adds up weight times arm for the rack and the counted components, then divides by their total
// weight. With 'H', a rack of 100 at depth 500 and front pivot 100 gives 40000; a component of 50
// at z 0 with its own depth 300 adds 10000, so the result is 50000 / 150, about 333. A missing
// rack or an unknown direction gives 0.
float CValidationRules::GetCentreOfGravity(char direction, const ComponentList& counted, IComponent* rack) {
    if (!rack)
        return 0.0f;
    const float rackWeight = rack->GetTotalWeight();
    float moment = 0.0f;
    switch (direction) {
    case 'H':
        moment = (rack->GetGravityCentreDepth() - rack->GetPivotFront()) * rackWeight;
        break;
    case 'B':
        moment = (rack->GetPivotBack() - rack->GetGravityCentreDepth()) * rackWeight;
        break;
    case 'L':
        moment = (rack->GetGravityCentreWidth() - rack->GetPivotLeft()) * rackWeight;
        break;
    case 'R':
        moment = (rack->GetPivotRight() - rack->GetGravityCentreWidth()) * rackWeight;
        break;
    case 'V':
        moment = (rack->GetPivotVertical() + rack->GetGravityCentreHeight()) * rackWeight;
        break;
    default:
        return 0.0f;
    }
    // A component's arm: its own centre of gravity at its place in the rack, measured from the
    // rack's pivot in the sense of the rack's own arm.
    for (IComponent* component : counted) {
        const float weight = component->GetTotalWeight();
        const auto x = static_cast<float>(component->GetX());
        const auto y = static_cast<float>(component->GetY());
        const auto z = static_cast<float>(component->GetPositionZ());
        float arm = 0.0f;
        switch (direction) {
        case 'H':
            arm = z + component->GetGravityCentreDepth() - rack->GetPivotFront();
            break;
        case 'B':
            arm = rack->GetPivotBack() - (z + component->GetGravityCentreDepth());
            break;
        case 'L':
            arm = x + component->GetGravityCentreWidth() - rack->GetPivotLeft();
            break;
        case 'R':
            arm = rack->GetPivotRight() - (x + component->GetGravityCentreWidth());
            break;
        // Only 'V' gets here, since the first switch has already returned for unknown letters.
        default:
            arm = rack->GetPivotVertical() + y + component->GetGravityCentreHeight();
            break;
        }
        moment += weight * arm;
    }
    // Also avoids dividing zero by zero when nothing has a weight.
    if (moment == 0.0f)
        return 0.0f;
    return moment / (rackWeight + GetTotalComponentWeight(counted));
}

// Compares the height of the centre of gravity with its distance from each side's pivot. A
// vertical result of 0, which a missing rack also gives, passes, and a side with distance 0 is
// skipped.
bool CValidationRules::CheckTiltAngles(const ComponentList& counted, IComponent* rack) {
    const float vertical = GetCentreOfGravity('V', counted, rack);
    if (vertical == 0.0f)
        return true;
    for (char direction : {'H', 'L', 'R', 'B'}) {
        const float across = GetCentreOfGravity(direction, counted, rack);
        if (across == 0.0f)
            continue;
        // The test fails from 80 degrees on. Height 1000 with distance 200 gives 78.7 and passes;
        // distance 100 gives 84.3 and fails. A negative distance, with the centre beyond the
        // pivot, gives more than 90 and fails as well.
        const double angle = std::atan2(vertical, across) * 180.0 / std::numbers::pi;
        if (angle + TILT_ALLOWANCE_DEGREES >= TILT_LIMIT_DEGREES)
            return false;
    }
    return true;
}

bool CValidationRules::CheckTipping(const ComponentList& counted, IComponent* rack) {
    if (!rack)
        return false;
    const float weight = GetTotalComponentWeight(counted);
    const double push = std::min(PUSH_SHARE * weight, PUSH_LIMIT);
    const double height = rack->GetHeight();
    for (char direction : {'H', 'R', 'L', 'B'}) {
        // The holding moment must exceed the moment of a push at the rack's full height by more
        // than STABILITY_MARGIN; a margin of exactly 25 fails.
        const double margin = GetCentreOfGravity(direction, counted, rack) * weight - height * push;
        if (margin <= STABILITY_MARGIN)
            return false;
    }
    return true;
}

// Returns the moment left with the components pulled out, less a push of a fifth of the rack's
// weight at its full height. A rack of weight 100, depth 500, pivot 100 and height 1000 starts at
// (400 - 200) * 100 = 20000. A component of weight 20, depth 300 and extension 600 adds (300 - 100
// - 600) * 20 = -8000, which leaves 12000.
float CValidationRules::GetForwardExtension(const ComponentList& counted, IComponent* rack) {
    if (!rack)
        return 0.0f;
    const float rackWeight = rack->GetTotalWeight();
    const auto height = static_cast<float>(rack->GetHeight());
    float value = (rack->GetGravityCentreDepth() - rack->GetPivotStability()) * rackWeight -
                  height * static_cast<float>(PUSH_SHARE) * rackWeight;
    // Each component pulled out to its front extension brings its weight that much forward.
    for (IComponent* component : counted)
        value += (component->GetGravityCentreDepth() - rack->GetPivotStability() -
                  component->GetFrontExtension()) *
                 component->GetTotalWeight();
    return value;
}

// The keywords are cumulative: the tilt test goes on to the forward extension test, and that one
// to the weight test, so the order of the cases matters. The first failed test gives true.
bool CValidationRules::CheckStability() {
    CRuleInterpreter& rules = *m_pInterpreter;
    ComponentList counted;
    IComponent* rack = CollectCounted(counted);
    // The keyword is read before the rack is checked, so that it does not stay unread when there
    // is no rack.
    const int code = rules.NextToken(0);
    if (!rack)
        return false;
    switch (code) {
    case Keyword::TILT:
        if (!CheckTiltAngles(counted, rack) || !CheckTipping(counted, rack))
            return true;
        [[fallthrough]];
    case Keyword::FORWARD_EXTENSION:
        if (GetForwardExtension(counted, rack) <= STABILITY_MARGIN)
            return true;
        [[fallthrough]];
    case Keyword::WEIGHT:
        // A load equal to the capacity still passes.
        return rack->GetDynamicWeightCapacity() < GetTotalComponentWeight(counted);
    default:
        return false;
    }
}

// The first matching object decides, even when its count is 0. Two list entries make one space, so
// a list of six counts as 3.
int CValidationRules::GetReservedSpaceCount() const {
    for (CVisualObject* object : m_pInterpreter->GetThisMemory()->GetObjects())
        if (object && object->IsKind("COMPONENT", false) && object->IsKind("EIASPACE", false)) {
            Component::SpaceList reserved;
            object->GetReservedSpaces(reserved);
            return static_cast<int>(reserved.size() / 2);
        }
    return 0;
}

// Unlike the reserved count, this one passes over matching objects without groups and goes on to
// the next. It counts groups, not the size of each.
int CValidationRules::GetFreeSpaceCount() const {
    for (CVisualObject* object : m_pInterpreter->GetThisMemory()->GetObjects())
        if (object && object->IsKind("COMPONENT", false) && object->IsKind("EIASPACE", false)) {
            Component::SpaceList groups;
            object->GetSpaceGroups(groups);
            if (!groups.empty())
                return static_cast<int>(groups.size());
        }
    return 0;
}

// Appends to the list and keeps what the caller already has in it.
void CValidationRules::CollectSimpleData(SimpleDataList& list) const {
    const SimpleDataList& records = m_pInterpreter->GetThisMemory()->GetSimpleData();
    list.insert(list.end(), records.begin(), records.end());
}

} // namespace TSLY::Domain::Rules
