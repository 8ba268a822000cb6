/*
 * Edits a set of rack layout values as a transaction: Open copies the fields into m_opened, an
 * accepted Ok stores the typed values and drops that copy, and Cancel writes the copy back.
 * DoModal wraps these steps around the installed runner, and m_lastOk carries the outcome of Ok to
 * it and to WasChanged. Distances are kept as numbers in the unit of m_cMeasureType, so the two
 * have to be read together. The sign of a stored distance decides whether it is checked, printed
 * and editable.
 */
#include "domain/configurator/CRackPreferencesDlg.h"

#include "foundation/CMessageList.h"
#include "foundation/NumberText.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace TSLY::Domain::Configurator {

namespace {

constexpr double INCHES_PER_MM = 0.03937007874015748;

std::string Fixed(double value) {
    return TSLY::FormatFixed(value, 2, 6);
}

// Text that is not a number reads as 0.
float ReadNumber(const std::string& text) {
    // from_chars does not skip leading blanks, and Fixed pads short numbers to six characters, so
    // its own output would read as 0 without this loop.
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    float value = 0.0f;
    // Parsing stops at the first character that does not fit, so "12.5x" gives 12.5. A number too
    // large for a float reports an error and becomes 0.
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0.0f;
}

std::string Message(const std::string& key, std::vector<std::string> arguments = {}) {
    std::string text;
    if (arguments.empty())
        CMessageList::GetInstance()->GetMessage(key, text);
    else
        CMessageList::GetInstance()->GetMessage(key, arguments, text);
    return text;
}

// Used for the range checks in Ok, which compare in millimetres whatever unit was typed: 24 inches
// become 609.6 and pass the floor limit of 610, 24.1 become 612.14 and do not.
double ToMillimetres(float value, char unit) {
    if (unit == 'c')
        return static_cast<double>(value) * 10.0;
    if (unit == 'i')
        return static_cast<double>(value) * 25.4;
    return value;
}

} // namespace

// The product is formed in double and rounded to float once at the end, so 2 inches to 'c' is 2 *
// 25.4 * 0.1, about 5.08. A pair with an unknown letter breaks out of the switch to the final
// return.
float CRackPreferencesDlg::Convert(float value, char from, char to) {
    if (from == to)
        return value;
    const double v = value;
    switch (from) {
    case 'm':
        if (to == 'c')
            return static_cast<float>(v * static_cast<double>(0.1f));
        if (to == 'i')
            return static_cast<float>(v * INCHES_PER_MM);
        break;
    case 'c':
        if (to == 'm')
            return static_cast<float>(v * 10.0);
        if (to == 'i')
            return static_cast<float>(v * 10.0 * INCHES_PER_MM);
        break;
    case 'i':
        if (to == 'm')
            return static_cast<float>(v * 25.4);
        if (to == 'c')
            return static_cast<float>(v * 25.4 * static_cast<double>(0.1f));
        break;
    default:
        break;
    }
    return value;
}

std::string CRackPreferencesDlg::GetDistanceRacksText() const {
    return Fixed(m_fDistanceRacks);
}

std::string CRackPreferencesDlg::GetDistanceFloorText() const {
    return Fixed(m_fDistanceFloor);
}

bool CRackPreferencesDlg::IsOptionSet(const std::string& name) const {
    if (name == "TWO_BAYS")
        return m_nBayQty == 2;
    if (name == "THREE_BAYS")
        return m_nBayQty == 3;
    if (name == "FOUR_BAYS")
        return m_nBayQty == 4;
    if (name == "RSM_LEFT")
        return m_nRsmMode == RSM_LEFT;
    if (name == "RSM_LEFT_RIGHT")
        return m_nRsmMode == RSM_LEFT_RIGHT;
    if (name == "RSM_RIGHT")
        return m_nRsmMode == RSM_RIGHT;
    // True exactly when GetPreferencesText has a part to add; keep the two conditions in step.
    if (name == "PRINT_PREFERENCES")
        return m_bEnableRsm || IsDistanceRacksOffered() || IsDistanceFloorOffered();
    return false;
}

std::string CRackPreferencesDlg::GetPreferencesText() const {
    std::string text;
    if (m_bEnableRsm) {
        // The mode name is itself a message, looked up first and then inserted as the argument of
        // the preference message.
        const char* mode = m_nRsmMode == RSM_LEFT_RIGHT ? "INF_MSG_RSM_LEFT_RIGHT"
                           : m_nRsmMode == RSM_RIGHT    ? "INF_MSG_RSM_RIGHT"
                                                        : "INF_MSG_RSM_LEFT";
        text = Message("INF_MSG_PREFERENCE_RSM", {Message(mode)});
    }
    // The unit is appended directly to the number, which is printed as stored, without conversion.
    const std::string unit = m_cMeasureType == 'c'   ? "cm"
                             : m_cMeasureType == 'i' ? Message("INF_MSG_INCHES")
                                                     : "mm";
    if (IsDistanceRacksOffered())
        text += Message("INF_MSG_PREFERENCE_DRACK", {Fixed(m_fDistanceRacks) + unit});
    if (IsDistanceFloorOffered())
        text += Message("INF_MSG_PREFERENCE_DFLOOR", {Fixed(m_fDistanceFloor) + unit});
    return text;
}

CRackPreferencesDlg::Values CRackPreferencesDlg::Snapshot() const {
    // The order must match the declaration of Values: swapping two fields of the same type, such
    // as the two distances, would still compile.
    return {m_nRsmMode, m_cMeasureType, m_fDistanceRacks, m_fDistanceFloor,
            m_nBayMax,  m_nBayQty,      m_bEnableRsm,     m_strRackType};
}

// Has to cover each field that Snapshot takes; one left out here would survive a Cancel.
void CRackPreferencesDlg::Restore(const Values& values) {
    m_nRsmMode = values.nRsmMode;
    m_cMeasureType = values.cMeasureType;
    m_fDistanceRacks = values.fDistanceRacks;
    m_fDistanceFloor = values.fDistanceFloor;
    m_nBayMax = values.nBayMax;
    m_nBayQty = values.nBayQty;
    m_bEnableRsm = values.bEnableRsm;
    m_strRackType = values.strRackType;
}

namespace {

CRackPreferencesDlg::Runner& InstalledRunner() {
    // Created on first use and shared by all dialog objects, so installing a runner does not
    // depend on the order of static initialisation.
    static CRackPreferencesDlg::Runner runner;
    return runner;
}

} // namespace

void CRackPreferencesDlg::SetRunner(Runner runner) {
    InstalledRunner() = std::move(runner);
}

int CRackPreferencesDlg::DoModal(std::function<void()> applyRackValues) {
    // Kept just for the run, so that the window can call Defaults() without arguments; it is
    // cleared afterwards because it may refer to objects of the caller.
    m_applyRackValues = std::move(applyRackValues);
    Open();
    const int result = InstalledRunner() ? InstalledRunner()(*this) : IDCANCEL;
    m_applyRackValues = nullptr;
    // A window that closed with OK after a refusal has not stored anything.
    if (result != IDOK || !m_lastOk || *m_lastOk == OkResult::Refused) {
        Cancel();
        // Makes WasChanged answer false after a cancelled run.
        m_lastOk.reset();
        return IDCANCEL;
    }
    return IDOK;
}

CRackPreferencesDlg::Shown CRackPreferencesDlg::Open() {
    m_opened = Snapshot();
    m_lastOk.reset();
    return GetShown();
}

CRackPreferencesDlg::Shown CRackPreferencesDlg::GetShown() const {
    Shown shown;
    // A mode outside the three known ones is shown as RSM_LEFT, the same fallback Ok uses when
    // storing.
    shown.nRsmMode = m_nRsmMode == RSM_LEFT_RIGHT || m_nRsmMode == RSM_RIGHT ? m_nRsmMode : RSM_LEFT;
    shown.bRsmEnabled = m_bEnableRsm;
    shown.nBayQty = m_nBayQty;
    shown.nBayMax = m_nBayMax;
    shown.bDistanceGroupEnabled = IsDistanceRacksOffered() || IsDistanceFloorOffered();
    shown.cUnit = m_cMeasureType == 'c' || m_cMeasureType == 'i' ? m_cMeasureType : 'm';
    // A stored -151 is shown as 150.00 with its box disabled. The extra one in the encoding lets a
    // distance of 0 be marked too, as -1.
    shown.strDistanceRacks = Fixed(Offered(m_fDistanceRacks));
    shown.bDistanceRacksEnabled = IsDistanceRacksOffered();
    shown.strDistanceFloor = Fixed(Offered(m_fDistanceFloor));
    shown.bDistanceFloorEnabled = IsDistanceFloorOffered();
    return shown;
}

// Works from the rounded text, not from the stored value, so switching back and forth can drift:
// 10 cm becomes 3.94 inches, and that becomes 10.01 cm.
std::string CRackPreferencesDlg::ConvertShownText(const std::string& text, char from, char to) {
    const float value = ReadNumber(text);
    float factor = 1.0f;
    if (to == 'm')
        factor = from == 'c' ? 10.0f : from == 'i' ? 25.4f : 1.0f;
    else if (to == 'c')
        factor = from == 'i' ? 2.54f : from == 'm' ? 0.1f : 1.0f;
    else if (to == 'i')
        factor = from == 'c' ? 0.39370078f : from == 'm' ? 0.03937008f : 1.0f;
    return Fixed(value * factor);
}

std::optional<std::pair<std::string, int>> CRackPreferencesDlg::FilterTypedText(const std::string& text,
                                                                                int selectionStart) {
    std::string cleaned;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
            cleaned += c;
    // Characters are only ever dropped, so equal length means the text is unchanged. A minus sign
    // is dropped as well.
    if (cleaned.size() == text.size())
        return std::nullopt;
    return std::make_pair(cleaned, std::max(0, selectionStart - 1));
}

CRackPreferencesDlg::OkResult CRackPreferencesDlg::Ok(const Edits& edits) {
    const char unit = edits.cUnit == 'c' || edits.cUnit == 'i' ? edits.cUnit : 'm';
    const float racks = ReadNumber(edits.strDistanceRacks);
    const float floor = ReadNumber(edits.strDistanceFloor);
    CMessageList* messages = CMessageList::GetInstance();
    // Both distances are checked before anything is stored, so a refusal leaves the fields and
    // m_opened untouched and the user can try again. A distance that is not offered is not
    // checked.
    if (IsDistanceRacksOffered()) {
        const double mm = ToMillimetres(racks, unit);
        // Both ends of the range are allowed: 200 cm is exactly 2000 mm and passes.
        if (mm < 0.0 || mm > MAX_DISTANCE_RACKS_MM) {
            messages->DisplayErrorMessage(Message(
                "INF_MSG_MAX_DISTANCE_RACKS", {TSLY::FormatFixed(MAX_DISTANCE_RACKS_MM * INCHES_PER_MM, 1, 4),
                                               TSLY::FormatFixed(MAX_DISTANCE_RACKS_MM, 0, 4)}));
            m_lastOk = OkResult::Refused;
            return OkResult::Refused;
        }
    }
    if (IsDistanceFloorOffered()) {
        const double mm = ToMillimetres(floor, unit);
        if (mm < 0.0 || mm > MAX_DISTANCE_FLOOR_MM) {
            messages->DisplayErrorMessage(Message(
                "INF_MSG_MAX_DISTANCE_FLOOR", {TSLY::FormatFixed(MAX_DISTANCE_FLOOR_MM * INCHES_PER_MM, 1, 4),
                                               TSLY::FormatFixed(MAX_DISTANCE_FLOOR_MM, 0, 4)}));
            m_lastOk = OkResult::Refused;
            return OkResult::Refused;
        }
    }
    // Must be taken before the assignments below. Without a preceding Open, the current values
    // serve as the basis for the comparison.
    const Values before = m_opened.value_or(Snapshot());
    // A distance that is not offered keeps its negative mark, whatever its text box holds.
    if (IsDistanceRacksOffered())
        m_fDistanceRacks = racks;
    if (IsDistanceFloorOffered())
        m_fDistanceFloor = floor;
    // The distances were stored as typed, so the unit has to follow them. Going from 10 mm to 1 cm
    // counts as a change, because the fields differ.
    m_cMeasureType = unit;
    m_nRsmMode = edits.nRsmMode == RSM_LEFT_RIGHT || edits.nRsmMode == RSM_RIGHT ? edits.nRsmMode : RSM_LEFT;
    // A quantity outside 2 to 4 is stored as 2.
    m_nBayQty = edits.nBayQty >= 2 && edits.nBayQty <= 4 ? edits.nBayQty : 2;
    // The edits are now final: a later Cancel finds no copy and does nothing.
    m_opened.reset();
    // Field by field: a sum of the fields would miss changes that cancel out or fall below one.
    m_lastOk = Snapshot() == before ? OkResult::Unchanged : OkResult::Changed;
    return *m_lastOk;
}

CRackPreferencesDlg::Shown CRackPreferencesDlg::Defaults(const std::function<void()>& applyRackValues) {
    const Values kept = Snapshot();
    if (applyRackValues)
        applyRackValues();
    // Has to be read before the user's values are put back, or it would show those instead of the
    // rack's.
    const Shown shown = GetShown();
    // The bay mask, the sequence mode switch and the rack type stay as the step wrote them. They
    // take part in the comparison in Ok, so a new value there makes it answer Changed even with
    // unedited controls.
    m_fDistanceRacks = kept.fDistanceRacks;
    m_fDistanceFloor = kept.fDistanceFloor;
    m_cMeasureType = kept.cMeasureType;
    m_nBayQty = kept.nBayQty;
    m_nRsmMode = kept.nRsmMode;
    return shown;
}

// Does nothing when no opening is pending, so a second call is harmless.
void CRackPreferencesDlg::Cancel() {
    if (m_opened)
        Restore(*m_opened);
    m_opened.reset();
}

} // namespace TSLY::Domain::Configurator
