#pragma once
// The bridge between the catalogue's progress callback and a dialog's progress bar: the
// catalogue services report to an IProgress, the dialogs take percentages as ISearchProgress.
// A bridge without an owner reports to the fallback owner (the Find a Part dialog), which the
// window layer names once.
#include "database/IProgress.h"

#include <functional>

namespace TSLY::Presentation::Views::NetDialogs {

class ISearchProgress {
public:
    virtual ~ISearchProgress() = default;
    // percent: 0 to 100.
    virtual void SetProgress(int percent) = 0;
};

class CSearchProgress : public TSLY::Services::Database::IProgress {
public:
    using FallbackOwner = std::function<ISearchProgress*()>;

    CSearchProgress() = default;
    // Not owned; it must outlive the bridge.
    void SetOwner(ISearchProgress* owner) { m_pOwner = owner; }
    ISearchProgress* GetOwner() const { return m_pOwner; }
    void Progress(int percent) override;

    // Asked for a receiver each time a bridge without an owner reports; none: nothing is shown.
    static void SetFallbackOwner(FallbackOwner owner);

private:
    ISearchProgress* m_pOwner = nullptr;
};

} // namespace TSLY::Presentation::Views::NetDialogs
