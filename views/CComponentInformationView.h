#pragma once
// The "Component Information" bar: the picture of the selected part in a strip on the left and
// its styled lines on the right, for the catalogue selection or the component selected in any view.
#include "presentation/CRegistrator.h"
#include "presentation/ComponentInformation.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

class CBriselDoc;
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
    const QPixmap& GetPicture() const { return m_picture; }
    void SetContextMenuFiller(std::function<void(QMenu&)> filler) { m_fillMenu = std::move(filler); }

    // Replaces the text's content with the lines' paragraphs (the styles' colours, weights and
    // indents, twips converted at the text's resolution).
    static void RenderLines(QTextBrowser& text,
                            const std::vector<TSLY::Presentation::Information::InfoLine>& lines);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Show(TSLY::Presentation::Information::ComponentInformation information);

    CBriselDoc& m_document;
    QPixmap m_picture;
    QTextBrowser* m_pText;
    TSLY::Presentation::Information::ComponentInformation m_shown;
    std::function<void(QMenu&)> m_fillMenu;
    // A hint came while the pane was hidden: what it shows when shown again (the last hint's kind).
    enum class Stale { None, Catalog, Component };
    Stale m_stale = Stale::None;
    // The configuration's selected component when the pane last showed anything (compared only).
    const void* m_pSelectionSeen = nullptr;
    // What the pane shows last came from the solution's selection, not from the catalogue.
    bool m_showsComponent = false;
};

} // namespace TSLY::Presentation::Views::Windows
