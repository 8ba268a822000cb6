/*
 * Passes a percentage on unchanged, to the bridge's owner or else to the receiver the shared
 * fallback function returns at that moment.
 */
#include "presentation/CSearchProgress.h"

#include <utility>

namespace TSLY::Presentation::Views::NetDialogs {

namespace {
CSearchProgress::FallbackOwner& Fallback() {
    static CSearchProgress::FallbackOwner owner;
    return owner;
}
} // namespace

void CSearchProgress::SetFallbackOwner(FallbackOwner owner) {
    Fallback() = std::move(owner);
}

void CSearchProgress::Progress(int percent) {
    ISearchProgress* target = m_pOwner;
    // Calling an empty std::function throws, so it is tested first.
    if (!target && Fallback())
        target = Fallback()();
    if (target)
        target->SetProgress(percent);
}

} // namespace TSLY::Presentation::Views::NetDialogs
