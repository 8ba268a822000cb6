#pragma once
// What the component model asks of the document that roots it: the current configuration,
// the rack preferences, the unconfigured area and the base of the adjusted price. The document
// implements it and registers the active one, so that the model never reaches up for it.
#include "database/IPriceContext.h"

namespace TSLY::Domain::Configurator {
class CConfiguration;
class CRackPreferencesDlg;
} // namespace TSLY::Domain::Configurator

namespace TSLY::Domain::Component {

class CUnConfigured;

class IModelContext : public TSLY::Services::Database::IAdjustmentBaseSource {
public:
    virtual Configurator::CConfiguration* GetConfiguration() const = 0;
    virtual Configurator::CRackPreferencesDlg* GetRackPreferencesDlg() const = 0;
    virtual CUnConfigured* GetUnConfigured() const = 0;
    // Makes the unconfigured area the active area of the current configuration; with the flag
    // its current component is cleared first.
    virtual void AttachUnConfigured(bool clearCurrent) = 0;

    // The context of the main window's document, or none.
    static IModelContext* GetActive() { return s_pActive; }
    // The catalogue's price reads take the base of the adjusted price from the same context.
    static void SetActive(IModelContext* context) {
        s_pActive = context;
        TSLY::Services::Database::PriceContext::SetAdjustmentBaseSource(context);
    }

private:
    static inline IModelContext* s_pActive = nullptr;
};

} // namespace TSLY::Domain::Component
