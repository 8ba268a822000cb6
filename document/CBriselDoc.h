#pragma once
// The document that roots a solution's model.
// TODO: the configurations list, unconfigured area, cart, customer, prices and commands come
// with the document; this holds what the component model asks of it.
#include "pricing/CPriceAdjustment.h"

#include <memory>

namespace TSLY::Domain::Configurator {
class CConfiguration;
class CRackPreferencesDlg;
} // namespace TSLY::Domain::Configurator

class CBriselDoc {
public:
    // Creates the first configuration, "Suite 1".
    CBriselDoc();
    // Destroys, in order, the mode factory, the component factory, the clipboard manager and
    // the component pool with every component.
    virtual ~CBriselDoc();
    CBriselDoc(const CBriselDoc&) = delete;
    CBriselDoc& operator=(const CBriselDoc&) = delete;

    // The document of the main window, or none; the window layer sets it.
    static CBriselDoc* GetActiveDocument() { return m_pActive; }
    static void SetActiveDocument(CBriselDoc* document) { m_pActive = document; }

    TSLY::Domain::Configurator::CConfiguration* GetConfiguration() const { return m_pConfiguration.get(); }
    TSLY::Domain::Configurator::CRackPreferencesDlg* GetRackPreferencesDlg() const {
        return m_pRackPreferences.get();
    }

    // The price adjustment of the cart; the adjusted price takes its currency from the base type.
    TSLY::Domain::Shopping::CPriceAdjustment& GetAdjustment() { return m_adjustment; }

private:
    static CBriselDoc* m_pActive;

    std::unique_ptr<TSLY::Domain::Configurator::CConfiguration> m_pConfiguration;
    std::unique_ptr<TSLY::Domain::Configurator::CRackPreferencesDlg> m_pRackPreferences;
    // Held here until the document has its cart.
    TSLY::Domain::Shopping::CPriceAdjustment m_adjustment;
};
