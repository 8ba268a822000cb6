#pragma once
// The rack layout preferences of one configuration and the decisions of the "Rack Preferences"
// dialog that edits them; the window itself belongs to the shell, which shows what this holder
// says and hands back what the user chose.
//
// A distance the current rack does not offer is stored as -(d + 1), so that it can still be
// shown, greyed; every reader maps it back.
#include <functional>
#include <optional>
#include <string>

namespace TSLY::Domain::Configurator {

class CRackPreferencesDlg {
public:
    // Rack sequence modes.
    static constexpr int RSM_LEFT = 1;
    static constexpr int RSM_LEFT_RIGHT = 2;
    static constexpr int RSM_RIGHT = 3;
    // The largest distances, in millimetres and in inches.
    static constexpr double MAX_DISTANCE_RACKS_MM = 2000.0;
    static constexpr double MAX_DISTANCE_FLOOR_MM = 610.0;
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;

    // 2, 3 or 4 bays ("BAY_QTY").
    int GetBayQty() const { return m_nBayQty; }
    void SetBayQty(int count) { m_nBayQty = count; }
    // Bits of the offered bay counts: 1 two, 2 three, 4 four.
    int GetBayMax() const { return m_nBayMax; }
    void SetBayMax(int mask) { m_nBayMax = mask; }
    // The rack type is a part number.
    const std::string& GetRackType() const { return m_strRackType; }
    void SetRackType(const std::string& partNumber) { m_strRackType = partNumber; }
    bool IsRsmEnabled() const { return m_bEnableRsm; }
    void SetEnableRsm(bool enable) { m_bEnableRsm = enable; }
    int GetRsmMode() const { return m_nRsmMode; }
    void SetRsmMode(int mode) { m_nRsmMode = mode; }
    // 'm' millimetres, 'c' centimetres, 'i' inches: the unit the distances are stored in.
    char GetMeasureType() const { return m_cMeasureType; }
    void SetMeasureType(char type) { m_cMeasureType = type; }
    // The stored values, negative when not offered.
    float GetDistanceRacks() const { return m_fDistanceRacks; }
    float GetDistanceFloor() const { return m_fDistanceFloor; }
    void SetDistanceRacks(float distance) { m_fDistanceRacks = distance; }
    void SetDistanceFloor(float distance) { m_fDistanceFloor = distance; }
    // The distances in the asked unit, a distance not offered mapped back first.
    float GetDistanceRacks(char unit) const {
        return Convert(Offered(m_fDistanceRacks), m_cMeasureType, unit);
    }
    float GetDistanceFloor(char unit) const {
        return Convert(Offered(m_fDistanceFloor), m_cMeasureType, unit);
    }
    // "%6.2f" of the stored values, negative ones as they are.
    std::string GetDistanceRacksText() const;
    std::string GetDistanceFloorText() const;
    bool IsDistanceRacksOffered() const { return m_fDistanceRacks >= 0.0f; }
    bool IsDistanceFloorOffered() const { return m_fDistanceFloor >= 0.0f; }

    // The options the rules ask by name; an unknown name is false.
    bool IsOptionSet(const std::string& name) const;
    // The printable summary: the sequence mode when enabled, then each offered distance.
    std::string GetPreferencesText() const;

    // A stored value x < 0 stands for -1 - x.
    static float Offered(float stored) { return stored < 0.0f ? -1.0f - stored : stored; }
    // From one unit letter to another; any other letter leaves the value.
    static float Convert(float value, char from, char to);

    // What the dialog shows.
    struct Shown {
        int nRsmMode = RSM_LEFT;
        bool bRsmEnabled = true;
        int nBayQty = 2;
        int nBayMax = 2;
        bool bDistanceGroupEnabled = true; // unless both distances are not offered
        char cUnit = 'm';
        std::string strDistanceRacks; // "%6.2f"
        bool bDistanceRacksEnabled = true;
        std::string strDistanceFloor;
        bool bDistanceFloorEnabled = true;
    };
    // What the controls hold when the user presses OK.
    struct Edits {
        char cUnit = 'm';
        std::string strDistanceRacks;
        std::string strDistanceFloor;
        int nRsmMode = RSM_LEFT;
        int nBayQty = 2;
    };
    enum class OkResult { Refused, Unchanged, Changed };

    // Opening: keeps the values for Cancel and for telling whether OK changed anything.
    Shown Open();
    Shown GetShown() const;
    // Rewrites an edit box's number from one unit to another, "%6.2f", single-precision factors.
    static std::string ConvertShownText(const std::string& text, char from, char to);
    // Removes every character but digits and points; the caret goes one before the former
    // selection start (not before 0). Nothing when the text was clean.
    static std::optional<std::pair<std::string, int>> FilterTypedText(const std::string& text,
                                                                      int selectionStart);
    // Refuses a distance out of range with its message box and stores nothing; else stores the
    // edits and says whether any value differs from what the dialog opened with, so that the
    // shell can mark the document modified.
    OkResult Ok(const Edits& edits);
    // Shows the rack's own values, which the given step writes into this object, then puts back
    // the user's distances, unit, bay quantity and sequence mode.
    Shown Defaults(const std::function<void()>& applyRackValues);
    // Everything back as it was when the dialog opened, the rack's values too.
    void Cancel();

    // Shows the window modally over this holder; the window layer installs one, tests a scripted
    // one. The window hands OK to Ok and closes with IDOK only when Ok did not refuse. Without
    // a runner the dialog counts as cancelled.
    using Runner = std::function<int(CRackPreferencesDlg&)>;
    static void SetRunner(Runner runner);
    // Opens, runs the runner, and keeps the values only after an accepted OK (else Cancel):
    // IDOK or IDCANCEL. The step writes the first rack's values for Defaults while it runs.
    int DoModal(std::function<void()> applyRackValues = {});
    // Defaults with the step DoModal was given.
    Shown Defaults() { return Defaults(m_applyRackValues); }
    // Whether the last accepted OK changed a value.
    bool WasChanged() const { return m_lastOk == OkResult::Changed; }

private:
    struct Values {
        int nRsmMode;
        char cMeasureType;
        float fDistanceRacks;
        float fDistanceFloor;
        int nBayMax;
        int nBayQty;
        bool bEnableRsm;
        std::string strRackType;
        bool operator==(const Values&) const = default;
    };
    Values Snapshot() const;
    void Restore(const Values& values);

    int m_nRsmMode = RSM_LEFT;
    char m_cMeasureType = 'm';
    float m_fDistanceRacks = 1.0f;
    float m_fDistanceFloor = 1.0f;
    int m_nBayMax = 2;
    int m_nBayQty = 2;
    bool m_bEnableRsm = true;
    std::string m_strRackType;
    std::optional<Values> m_opened;
    std::optional<OkResult> m_lastOk;
    std::function<void()> m_applyRackValues;
};

} // namespace TSLY::Domain::Configurator
