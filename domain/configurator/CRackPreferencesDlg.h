#pragma once
// The rack layout options of a configuration, as the "Rack Preferences" dialog shows them.
// TODO: the dialog itself comes with the configurator and the views.
#include <string>

namespace TSLY::Domain::Configurator {

class CRackPreferencesDlg {
public:
    // 2, 3 or 4 bays ("BAY_QTY").
    int GetBayQty() const { return m_nBayQty; }
    void SetBayQty(int count) { m_nBayQty = count; }
    int GetBayMax() const { return m_nBayMax; }
    void SetBayMax(int count) { m_nBayMax = count; }
    // The rack type is a part number.
    const std::string& GetRackType() const { return m_strRackType; }
    void SetRackType(const std::string& partNumber) { m_strRackType = partNumber; }
    bool IsRsmEnabled() const { return m_bEnableRsm; }
    void SetEnableRsm(bool enable) { m_bEnableRsm = enable; }
    // Rack sequence mode: 1 left, 2 left and right, 3 right.
    int GetRsmMode() const { return m_nRsmMode; }
    void SetRsmMode(int mode) { m_nRsmMode = mode; }
    // 'm' millimetres, 'c' centimetres, 'i' inches.
    char GetMeasureType() const { return m_cMeasureType; }
    void SetMeasureType(char type) { m_cMeasureType = type; }
    float GetDistanceRacks() const { return m_fDistanceRacks; }
    void SetDistanceRacks(float distance) { m_fDistanceRacks = distance; }
    // From the cabinet to the cable channel.
    float GetDistanceFloor() const { return m_fDistanceFloor; }
    void SetDistanceFloor(float distance) { m_fDistanceFloor = distance; }

private:
    int m_nBayQty = 2;
    int m_nBayMax = 0;
    std::string m_strRackType;
    bool m_bEnableRsm = false;
    int m_nRsmMode = 1;
    char m_cMeasureType = 'm';
    float m_fDistanceRacks = 0.0f;
    float m_fDistanceFloor = 0.0f;
};

} // namespace TSLY::Domain::Configurator
