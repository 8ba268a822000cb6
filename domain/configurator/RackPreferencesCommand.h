#pragma once
// The "Rack Preferences" command of the current configuration: the dialog, and when longer
// distances may leave existing cables too short, the question whether to remove those
// connections or to keep the previous distances.
#include <vector>

namespace TSLY::Domain::Configurator {

class CConfiguration;
class CRackPreferencesDlg;

struct RackPreferencesOutcome {
    bool confirmed = false; // the dialog ended with OK
    // The document holds unsaved work: a value changed, or the review removed connections.
    bool changed = false;
    bool asked = false;   // the question about the existing connections was asked
    int reviewResult = 0; // ReviewConnections' result when it ran
    // What the views are told, in order.
    std::vector<long> hints;
};

RackPreferencesOutcome EditRackPreferences(CConfiguration& configuration, CRackPreferencesDlg& preferences);

} // namespace TSLY::Domain::Configurator
