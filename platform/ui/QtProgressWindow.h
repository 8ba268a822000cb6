#pragma once
// The progress window of a solution file load: a small window with a caption and nothing else
// (no close box: a load cannot stop half way without leaving a partial model), one smooth bar
// and the wait cursor, centred over its owner.
#include "platform/ProgressWindow.h"

#include <functional>
#include <memory>

class QProgressBar;
class QWidget;

namespace TSLY::Platform {

class QtProgressWindow : public IProgressWindow {
public:
    // The window's outer size and the bar's place in it.
    static constexpr int Width = 200;
    static constexpr int Height = 80;
    static constexpr int BarLeft = 10;
    static constexpr int BarTop = 20;
    static constexpr int BarRight = 180;
    static constexpr int BarBottom = 40;

    // Each window goes over the widget the source names when it opens, else over the owner.
    using OwnerSource = std::function<QWidget*()>;
    explicit QtProgressWindow(QWidget* owner, OwnerSource source = {});
    ~QtProgressWindow() override;

    void Open(const std::string& caption) override;
    void SetRange(int lower, int upper, int steps) override;
    void Step() override;
    void Close() override;

    // The window and its bar while it is open; null otherwise.
    QWidget* Window() const { return m_pWindow.get(); }
    QProgressBar* Bar() const { return m_pBar; }

private:
    QWidget* m_pOwner;
    OwnerSource m_source;
    std::unique_ptr<QWidget> m_pWindow;
    QProgressBar* m_pBar = nullptr;
    int m_nStepSize = 0;
    int m_nPosition = 0;
};

} // namespace TSLY::Platform
