#pragma once
// The painted server picture of the wizard: it replays what the picture's data says and, where
// selection is allowed, makes the installed component under a click the selected part.
#include "presentation/WizardPicture.h"
#include "wizard/Parts.h"

#include <QWidget>

#include <memory>

namespace TSLY::Views::Wizard {

class PictureView : public QWidget {
public:
    PictureView(TSLY::Domain::Component::IComponent* server, float scale, int side, bool canSelect,
                QWidget* parent = nullptr);
    // The installed parts, whose paint colours fill their boxes.
    void SetParts(TSLY::Wizard::PartCollection parts);
    std::shared_ptr<TSLY::Wizard::IPart> SelectedPart() const { return m_selected; }
    void ClearSelectedPart();
    const TSLY::Domain::Component::IComponent* Highlighted() const { return m_highlighted; }
    // The picture's data for the current size.
    Presentation::PictureDrawing Drawing() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Presentation::PictureFrame Frame() const;
    std::string ColourOf(const TSLY::Domain::Component::IComponent* component) const;

    TSLY::Domain::Component::IComponent* m_server;
    float m_scale;
    Presentation::PictureSide m_side;
    bool m_canSelect;
    TSLY::Wizard::PartCollection m_parts;
    TSLY::Domain::Component::IComponent* m_highlighted = nullptr;
    std::shared_ptr<TSLY::Wizard::IPart> m_selected;
};

} // namespace TSLY::Views::Wizard
