#pragma once
// The rack layout options of a configuration, as the "Rack Preferences" dialog shows them.
// TODO: the other options and the dialog come with the configurator and the views.

namespace TSLY::Domain::Configurator {

class CRackPreferencesDlg {
public:
    // 2, 3 or 4 bays ("BAY_QTY").
    int GetBayQty() const { return m_nBayQty; }
    void SetBayQty(int count) { m_nBayQty = count; }

private:
    int m_nBayQty = 2;
};

} // namespace TSLY::Domain::Configurator
