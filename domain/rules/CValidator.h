#pragma once
// Validation of a configuration, a suite, a floor, a pasted component or the wizard's component
// by the rule function "Validation": the messages the rules produce are collected, and a
// configuration's report is handed to the window that shows it.
#include "domain/rules/IRuleMemory.h"

#include <functional>
#include <string>
#include <vector>

namespace TSLY::Domain::Configurator {

class CConfiguration;

class CValidator {
public:
    // One message as the report shows it: its style word and its text.
    struct ReportLine {
        std::string style;
        std::string text;
        bool operator==(const ReportLine&) const = default;
    };
    using Report = std::vector<ReportLine>;
    // The window layer shows a report through this; the report is the viewer's own copy.
    using ReportViewer = std::function<void(const Report& report)>;

    static CValidator* GetInstance();
    static void Destroy();

    static void SetReportViewer(ReportViewer viewer);

    // Runs "Validation" over the component and its descendants (and the extra components): the
    // rule's result; the messages are appended to the caller's list (the caller owns them) and
    // the memory's strings (the arguments first) to the caller's arguments.
    int Validate(CConfiguration* configuration, Rules::StringList& arguments, Rules::MessageList& messages,
                 Component::CVisualObject* component, const Rules::ComponentList* extras);
    // The suite, then the floor; the report of both runs is shown and returned.
    Report ValidateConfigArea(CConfiguration* configuration);
    // The same report without showing it (the printed validation report).
    Report CollectConfigArea(CConfiguration* configuration);
    // A pasted component: the rule's result; on 7 the text gets the catalogue key the rule named
    // with "PASTE_GID_", when it named one.
    int ValidatePaste(CConfiguration* configuration, Component::IComponent* pasted, std::string& key);

    // The report lines of a message list.
    static Report ToReport(const Rules::MessageList& messages);

private:
    CValidator() = default;
    static CValidator* m_pInstance;
};

} // namespace TSLY::Domain::Configurator
