#pragma once
// The progress window of a solution file load: a captioned bar without a Cancel button, since
// a load cannot stop half way without leaving a partial model.
#include "platform/ProgressWindow.h"

#include <memory>

class QProgressDialog;
class QWidget;

namespace TSLY::Platform {

class QtProgressWindow : public IProgressWindow {
public:
    explicit QtProgressWindow(QWidget* owner);
    ~QtProgressWindow() override;

    void Open(const std::string& caption) override;
    void SetRange(int lower, int upper, int steps) override;
    void Step() override;
    void Close() override;

    // The window while it is open; null otherwise.
    QProgressDialog* Dialog() const { return m_pDialog.get(); }

private:
    QWidget* m_pOwner;
    std::unique_ptr<QProgressDialog> m_pDialog;
    int m_nStepSize = 1;
};

} // namespace TSLY::Platform
