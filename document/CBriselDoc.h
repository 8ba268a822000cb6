#pragma once
// The document that roots a solution's model.
// TODO: the configurations list, cart, customer, prices and commands come with the document;
// this holds what the component model asks of it.
#include "domain/component/IModelContext.h"
#include "pricing/CPriceAdjustment.h"
#include "pricing/IPriceFormatDocument.h"

#include <memory>

namespace TSLY::Domain::Configurator {
class CConfiguration;
class CRackPreferencesDlg;
} // namespace TSLY::Domain::Configurator

namespace TSLY::Domain::Component {
class CUnConfigured;
}

class CBriselDoc : public TSLY::Domain::Component::IModelContext,
                   public TSLY::Services::Security::IPriceFormatDocument {
public:
    // Creates the first configuration, "Suite 1", and the unconfigured area.
    CBriselDoc();
    // Deletes the configuration and the unconfigured area with their components, then the
    // component pool with every other component (queued ones included), then destroys the mode
    // factory, the component factory and the clipboard manager.
    ~CBriselDoc() override;
    CBriselDoc(const CBriselDoc&) = delete;
    CBriselDoc& operator=(const CBriselDoc&) = delete;

    // The document of the main window, or none; the window layer sets it.
    static CBriselDoc* GetActiveDocument() { return m_pActive; }
    static void SetActiveDocument(CBriselDoc* document) {
        m_pActive = document;
        TSLY::Domain::Component::IModelContext::SetActive(document);
    }

    TSLY::Domain::Configurator::CConfiguration* GetConfiguration() const override {
        return m_pConfiguration.get();
    }
    TSLY::Domain::Configurator::CRackPreferencesDlg* GetRackPreferencesDlg() const override {
        return m_pRackPreferences.get();
    }
    TSLY::Domain::Component::CUnConfigured* GetUnConfigured() const override { return m_pUnConfigured.get(); }
    // Makes the unconfigured area the active area of the current configuration; with the flag
    // its current component is cleared first.
    void AttachUnConfigured(bool clearCurrent) override;

    // The price adjustment of the cart; the adjusted price takes its currency from the base type.
    TSLY::Domain::Shopping::CPriceAdjustment& GetAdjustment() { return m_adjustment; }
    int GetAdjustmentBaseType() const override { return m_adjustment.GetBasePriceType(); }

    // The price types the solution shows (a mask of price type bits).
    int GetPriceFormat() const override { return m_nPriceFormat; }
    void SetPriceFormat(int format) override { m_nPriceFormat = format; }
    // Until the window layer attaches views, there is no one to tell.
    void UpdateAllViews(long /*hint*/) override {}

private:
    static CBriselDoc* m_pActive;

    std::unique_ptr<TSLY::Domain::Configurator::CConfiguration> m_pConfiguration;
    std::unique_ptr<TSLY::Domain::Configurator::CRackPreferencesDlg> m_pRackPreferences;
    std::unique_ptr<TSLY::Domain::Component::CUnConfigured> m_pUnConfigured;
    // Held here until the document has its cart.
    TSLY::Domain::Shopping::CPriceAdjustment m_adjustment;
    int m_nPriceFormat = 0;
};
