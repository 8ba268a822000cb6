#pragma once
// The stability and message built-ins of the rule language, with the message-text and trace
// readers that the dialogue built-ins share.
#include "domain/rules/CBuiltinSet.h"
#include "domain/rules/CRuleMemory.h"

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
    // The reserved-space count that messages report.
    int GetReservedSpaces() const { return GetReservedSpaceCount(); }

    // "CheckStability": true when the rack under test fails the keyword's test.
    bool CheckStability();
    // Rack spaces of the first "EIASPACE" object of the memory.
    int GetReservedSpaceCount() const;
    int GetFreeSpaceCount() const;
    bool HasReservedSpaces() const { return GetReservedSpaceCount() > 0; }
    bool HasFreeSpaces() const { return GetFreeSpaceCount() > 0; }
    void CollectSimpleData(SimpleDataList& list) const;

    // The rack under test (the last one of the memory's components) and the counted components
    // (the others, without built-in parts).
    IComponent* CollectCounted(ComponentList& counted) const;
    static float GetTotalComponentWeight(const ComponentList& counted);
    // 'H' front, 'B' back, 'L' left, 'R' right, 'V' vertical.
    static float GetCentreOfGravity(char direction, const ComponentList& counted, IComponent* rack);
    static bool CheckTiltAngles(const ComponentList& counted, IComponent* rack);
    static bool CheckTipping(const ComponentList& counted, IComponent* rack);
    static float GetForwardExtension(const ComponentList& counted, IComponent* rack);

    // True on error (the format's places and the arguments disagree).
    bool ReadTraceText(std::string& text);
    bool BuildTraceLine(std::string& line);
};

} // namespace TSLY::Domain::Rules
