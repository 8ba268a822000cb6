#pragma once
// The stability and message built-ins of the rule language, with the message-text and trace
// readers that the dialogue built-ins share.
#include "domain/rules/CBuiltinSet.h"
#include "domain/rules/IRuleMemory.h"

#include <string>

namespace TSLY::Domain::Rules {

class CValidationRules : public CBuiltinSet<CValidationRules> {
public:
    explicit CValidationRules(CRuleInterpreter* interpreter) : CBuiltinSet(interpreter) {}

    static std::unordered_map<int, FunctionHandler> DefaultFunctions();
    static std::unordered_map<int, ProcedureHandler> DefaultProcedures();

    // "AddMessage" and "AddMessages".
    void AddMessage();
    void AddMessages();

    // A catalogue key and its arguments, filled into the key's text.
    std::string ReadMessageText();
    void ReadMessageArgument(StringList& arguments);
    std::string ReadObjectName(const std::string& kind, const std::string& word);
    std::string ReadComponentProperty();
    std::string GetPreferencesText();
    // The reserved-space count that messages report; 0 until the stability check counts it.
    int GetReservedSpaces() const { return m_nReservedSpaces; }
    void SetReservedSpaces(int count) { m_nReservedSpaces = count; }

    // True on error (the format's places and the arguments disagree).
    bool ReadTraceText(std::string& text);
    bool BuildTraceLine(std::string& line);

private:
    int m_nReservedSpaces = 0;
};

} // namespace TSLY::Domain::Rules
