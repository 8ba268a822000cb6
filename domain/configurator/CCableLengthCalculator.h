#pragma once
// The cable length a connection needs between its two end connectors: from the components'
// positions, the cable's route (direct inside one space, else along each rack to its cable
// channel) and the rack layout preferences. Lengths are millimetres; a cable's "cbllen" is
// in metres.
#include "domain/configurator/CConnectionSnapshot.h"

namespace TSLY::Domain::Configurator {

class CConfiguration;
class CRackPreferencesDlg;

class CCableLengthCalculator {
public:
    static CCableLengthCalculator* GetInstance();
    static void Destroy();

    double GetRequiredLength(CConfiguration* configuration,
                             const Connection::CConnectionSnapshot& snapshot) const;
    // Strictly longer than required.
    bool IsCableLongEnough(CConfiguration* configuration,
                           const Connection::CConnectionSnapshot& snapshot) const;
    // Removes and deletes every candidate whose cables are not long enough.
    void RemoveShortCables(CConfiguration* configuration, Connection::SnapshotList& candidates) const;

    // Below what every required length stays, in millimetres, to let a search pass over partners
    // out of any cable's reach without building candidates; the straight way between the two
    // end connectors comes on top:
    // - the rack and floor distances between components in these racks of the suite (-1: none);
    double GetLeastRackDistance(CConfiguration* configuration, int fromRack, int toRack) const;
    // - the position of the component's rack in the suite, or -1 (the rack distance is then none);
    static int GetRackIndex(CConfiguration* configuration, const Component::IComponent* component);
    // - what the front extensions of the component and its extending containers add at least
    //   (never above 0).
    static double GetLeastExtension(const Component::IComponent* component);

    // The rack preferences that hold the distances: the measured configuration's; tests may give
    // their own.
    static void SetPreferences(const CRackPreferencesDlg* preferences) { s_pPreferences = preferences; }

private:
    CCableLengthCalculator() = default;
    static const CRackPreferencesDlg* Preferences(const CConfiguration* configuration);
    // The length required; given the cable's own length in metres (not negative), a shorter
    // length that already leaves that cable too short may be handed back instead.
    double Required(CConfiguration* configuration, const Connection::CConnectionSnapshot& snapshot,
                    double cableMetres) const;

    static CCableLengthCalculator* m_pInstance;
    static inline const CRackPreferencesDlg* s_pPreferences = nullptr;
};

} // namespace TSLY::Domain::Configurator
