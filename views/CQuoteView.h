#pragma once
// The "Quote" tab: a frame around the quote view, which lists the cart's groups with one row per
// set of equal components, their quantities, unit and extended prices and the totals. Rows are
// ticked to be deleted; with hand-made adjusted prices, the adjusted unit price of a row is typed
// into its cell.
#include "domain/UpdateHint.h"
#include "presentation/CRegistrator.h"
#include "presentation/QuoteRows.h"
#include "views/CTreeListView.h"

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>

#include <unordered_map>
#include <vector>

class CBriselDoc;
class QMenu;

namespace TSLY::Presentation::Views::Controls {
class CEditControl;
}

namespace TSLY::Presentation::Views::Windows {

class CQuoteView : public CTreeListView {
    Q_OBJECT
public:
    // The hints the quote follows: components, status or language, solution, catalogue, connections,
    // the explorer's selection, cart groups, price format or access level, adjustment.
    static constexpr long HINT_MASK = TSLY::Document::HINT_COMPONENTS | TSLY::Document::HINT_STATUS |
                                      TSLY::Document::HINT_SOLUTION | TSLY::Document::HINT_CATALOG_RELOADED |
                                      TSLY::Document::HINT_CONNECTIONS | TSLY::Document::HINT_KEY_SELECTION |
                                      TSLY::Document::HINT_GROUP_CREATED |
                                      TSLY::Document::HINT_GROUP_DELETED | TSLY::Document::HINT_PRICE_FORMAT |
                                      TSLY::Document::HINT_ADJUSTMENT;

    CQuoteView(CBriselDoc& document, QWidget* parent = nullptr);
    ~CQuoteView() override;

    CBriselDoc& GetDocument() const { return m_document; }
    const TSLY::Presentation::Quote::QuoteTable& GetTable() const { return m_table; }
    // Whether any row, at any depth, is ticked.
    bool IsSelection() const;
    void OnUpdate(long hint);
    // "Refresh Prices" and "Delete Selection": each asks first.
    void OnRefreshPrice();
    void OnDeleteSelection();

    // The item of a row of the table; none when it has none.
    QStandardItem* ItemOf(const TSLY::Presentation::Quote::QuoteRow& row) const;
    TSLY::Presentation::Quote::QuoteRow* RowOf(const QModelIndex& index) const;
    // Opens the price editor over the cell; false when the cell is not an adjusted unit price
    // that may be typed.
    bool EditPrice(const QModelIndex& index);
    TSLY::Presentation::Views::Controls::CEditControl* GetEditor() const { return m_pEditor; }
    // The editor's text, stored in the cell and given to the row's components.
    void ApplyEdit(const QPersistentModelIndex& cell, const std::string& text);

    Services::Registration::CRegistrable& GetRegistrable() { return m_registrable; }

    // The menu of a right click: "What is this?".
    QMenu* CreateContextMenu();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildColumns();
    void BuildRows();
    TreeListRow Shown(TSLY::Presentation::Quote::QuoteRow& row) const;
    void IndexItems(TSLY::Presentation::Quote::QuoteRow& row, QStandardItem* item);
    void OnItemChanged(QStandardItem* item);
    bool IsManualAdjustment() const;

    CBriselDoc& m_document;
    TSLY::Presentation::Quote::QuoteTable m_table;
    std::vector<QIcon> m_icons;
    std::unordered_map<const TSLY::Presentation::Quote::QuoteRow*, QStandardItem*> m_items;
    QPersistentModelIndex m_lastClicked;
    QPointer<TSLY::Presentation::Views::Controls::CEditControl> m_pEditor;
    QAction* m_pWhatIsThis;
    bool m_bFilling = false;
    Services::Registration::CRegistrable m_registrable{this};
};

class CQuoteFrame : public QWidget {
    Q_OBJECT
public:
    CQuoteFrame(QWidget* parent, CBriselDoc& document);
    CQuoteView* GetActiveView() const { return m_pView; }
    Services::Registration::CRegistrator& GetRegistrator() { return m_registrator; }
    // The frame's registration with the tab control that hosts it.
    Services::Registration::CRegistrable& GetRegistrable() { return m_registrable; }

private:
    Services::Registration::CRegistrator m_registrator;
    CQuoteView* m_pView;
    Services::Registration::CRegistrable m_registrable{this};
};

} // namespace TSLY::Presentation::Views::Windows

namespace TSLY::Presentation::Views::Controls {

// The in-place editor of a price cell: Enter, Tab and leaving it keep the text, Escape drops it.
class CEditControl : public QLineEdit {
    Q_OBJECT
public:
    CEditControl(TSLY::Presentation::Views::Windows::CQuoteView& view, const QModelIndex& cell);
    // Acts once; the control deletes itself afterwards.
    void EndEditing(bool commit);
    const QString& GetStartingText() const { return m_strStart; }

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TSLY::Presentation::Views::Windows::CQuoteView& m_view;
    QPersistentModelIndex m_cell;
    QString m_strStart;
    bool m_bEnded = false;
};

} // namespace TSLY::Presentation::Views::Controls
