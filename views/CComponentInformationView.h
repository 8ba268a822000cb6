#pragma once
// The "Component Information" bar: the picture of the selected part on the left and its styled
// lines on the right, for the catalogue selection or the component selected in any view.
#include "presentation/ComponentInformation.h"
#include "shell/CRegistrator.h"

#include <QWidget>

#include <functional>

class CBriselDoc;
class QLabel;
class QMenu;
class QTextBrowser;

namespace TSLY::Presentation::Views::Windows {

class CViewHintBridge;

class CComponentInformationView : public QWidget {
    Q_OBJECT
public:
    CComponentInformationView(CBriselDoc& document, CViewHintBridge& hints, QWidget* parent = nullptr);

    void OnUpdate(long hint);
    void ShowCatalogInfo();
    void ShowComponentInfo();
    const TSLY::Presentation::Information::ComponentInformation& GetShown() const { return m_shown; }
    QTextBrowser* GetText() const { return m_pText; }
    QLabel* GetPicture() const { return m_pPicture; }
    void SetContextMenuFiller(std::function<void(QMenu&)> filler) { m_fillMenu = std::move(filler); }

    // The lines as rich text (the styles' colours, weights and indents).
    static QString RenderLines(const std::vector<TSLY::Presentation::Information::InfoLine>& lines);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Show(TSLY::Presentation::Information::ComponentInformation information);

    CBriselDoc& m_document;
    QLabel* m_pPicture;
    QTextBrowser* m_pText;
    TSLY::Presentation::Information::ComponentInformation m_shown;
    std::function<void(QMenu&)> m_fillMenu;
    // A hint came while the pane was hidden: it shows the catalogue selection when shown again.
    bool m_bStale = false;
};

} // namespace TSLY::Presentation::Views::Windows
