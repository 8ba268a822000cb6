#pragma once
// The start-up picture with the application's name and version written over it.
#include <QPixmap>
#include <QWidget>

namespace TSLY::Presentation::Shell {

class CBriselSplash : public QWidget {
    Q_OBJECT
public:
    CBriselSplash();
    // Shows the window centred over the owner and paints it at once.
    void ShowSplash(QWidget* owner);
    void CloseSplash();
    // Where the two texts start, for a picture of the given size.
    static QPoint NameOrigin(const QSize& size) { return {size.width() / 30, (size.height() / 11) * 5}; }
    static QPoint VersionOrigin(const QSize& size) { return {size.width() / 30, (size.height() / 9) * 5}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace TSLY::Presentation::Shell
