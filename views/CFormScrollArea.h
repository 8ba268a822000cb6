#pragma once
// The scroll area of a long form in a dialog: it asks for the whole form, so the dialog shows all
// of it where the screen has room, and scrolls it where the dialog is bounded by a small screen.
#include <QScrollArea>

namespace TSLY::Presentation::Views::Controls {

class CFormScrollArea : public QScrollArea {
public:
    // Takes the form (its layout decides its size).
    explicit CFormScrollArea(QWidget* form, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace TSLY::Presentation::Views::Controls
