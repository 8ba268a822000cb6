/*
 * Runs the rack preferences dialog for a configuration and settles what longer distances mean for
 * its connections. The old distances, the rack count and the presence of connections are read
 * before the dialog, because the dialog works on the same preferences object. After OK, the
 * distances either stand, with a review of the connections if the user agrees to it, or are put
 * back. The outcome carries the result and the view hints to the caller.
 */
#include "domain/configurator/RackPreferencesCommand.h"

#include "domain/UpdateHint.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "foundation/CMessageList.h"

#include <algorithm>
#include <string>

namespace TSLY::Domain::Configurator {

namespace {

constexpr int CONNECTIONS_REMOVED = 0x10000005;

// Counts only direct children of the suite; without a suite there are no racks.
int RackCount(const CConfiguration& configuration) {
    const Component::CSuite* suite = configuration.GetSuite();
    if (!suite)
        return 0;
    const auto& children = suite->GetChildList();
    return static_cast<int>(
        std::count_if(children.begin(), children.end(),
                      [](const Component::IComponent* c) { return c && c->IsKind("RACK", false); }));
}

// Both distances are read in 'm', so the sums before and after the dialog compare even if the user
// switched the unit. Only the sum matters: going from 100 and 50 to 120 and 30 leaves it at 150
// and raises no question.
float DistanceSum(const CRackPreferencesDlg& preferences) {
    return preferences.GetDistanceRacks('m') + preferences.GetDistanceFloor('m');
}

} // namespace

RackPreferencesOutcome EditRackPreferences(CConfiguration& configuration, CRackPreferencesDlg& preferences) {
    RackPreferencesOutcome outcome;
    // The stored values as they are: a distance not offered stays not offered when put back.
    const char measure = preferences.GetMeasureType();
    const float racks = preferences.GetDistanceRacks();
    const float floor = preferences.GetDistanceFloor();
    const float before = DistanceSum(preferences);
    const bool severalRacks = RackCount(configuration) > 1;
    const bool connected = !configuration.GetConnectionList().empty();

    Component::CSuite* suite = configuration.GetSuite();
    const int shown = preferences.DoModal([suite] {
        if (suite)
            suite->ApplyRackPreferences();
    });
    // Any other ending returns the untouched outcome: not confirmed, not changed and without
    // hints.
    if (shown != CRackPreferencesDlg::IDOK)
        return outcome;
    outcome.confirmed = true;
    outcome.changed = preferences.WasChanged();

    bool refresh = true;
    // The question is asked only if there were connections and more than one rack before the
    // dialog and the sum has grown; equal or shorter distances go through without it.
    if (connected && severalRacks && DistanceSum(preferences) > before) {
        CMessageList* messages = CMessageList::GetInstance();
        std::string title;
        messages->GetMessage("ERR_MSG_WARNING_TITLE", title);
        std::vector<std::string> arguments{title};
        std::string question;
        messages->GetMessage("QST_MSG_CHANGE_RACK_DISTANCES", arguments, question);
        outcome.asked = true;
        if (messages->DisplayQuestionMessage(question)) {
            outcome.reviewResult = configuration.ReviewConnections();
            if (outcome.reviewResult == CONNECTIONS_REMOVED) {
                // The connection list changed: the document must know, like any other cabling.
                configuration.NotifyModified();
                outcome.changed = true;
            }
        } else {
            // Only the unit and the two distances are put back; the other preferences chosen in
            // the dialog are not touched here.
            preferences.SetMeasureType(measure);
            preferences.SetDistanceRacks(racks);
            preferences.SetDistanceFloor(floor);
            refresh = false;
        }
    }
    // The rack preferences hint is left out when the old distances were put back, and otherwise
    // comes before the configuration hint, which is sent after every confirmed dialog.
    if (refresh)
        outcome.hints.push_back(TSLY::Document::HINT_RACK_PREFERENCES);
    outcome.hints.push_back(TSLY::Document::HINT_CURRENT_CONFIGURATION);
    return outcome;
}

} // namespace TSLY::Domain::Configurator
