#pragma once
// The progress window of a solution file load: a small window with a caption and nothing else
// (no close box: a load cannot stop half way without leaving a partial model), one smooth bar
// and the wait cursor, centred over the place it is given.
#include "platform/ProgressWindow.h"

#include <QPointer>
#include <QRect>

#include <functional>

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

    // The screen rectangle a window stands over, taken when it opens; an empty one for the owner's.
    using PlaceSource = std::function<QRect()>;
    // The owner must outlive whatever a load deletes (the main window): a load deletes windows,
    // and a progress window owned by one of them would go with it half way through.
    explicit QtProgressWindow(QWidget* owner, PlaceSource place = {});
    ~QtProgressWindow() override;
    QtProgressWindow(const QtProgressWindow&) = delete;
    QtProgressWindow& operator=(const QtProgressWindow&) = delete;

    void Open(const std::string& caption) override;
    void SetRange(int lower, int upper, int steps) override;
    void Step() override;
    void Close() override;

    // The window and its bar while it is open; null otherwise.
    QWidget* Window() const;
    QProgressBar* Bar() const;

private:
    QPointer<QWidget> m_pOwner;
    PlaceSource m_place;
    // Guarded: whoever deletes the owner deletes the window too.
    QPointer<QWidget> m_pWindow;
    QPointer<QProgressBar> m_pBar;
    int m_nStepSize = 0;
    int m_nPosition = 0;
};

} // namespace TSLY::Platform
