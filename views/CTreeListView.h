#pragma once
// A tree whose rows carry texts in columns under a header: the base of the cart and quote windows.
// It owns no model data; derived views insert columns and rows and fill their texts.
#include "presentation/TreeListLayout.h"

#include <QTreeView>

#include <vector>

class QStandardItem;
class QStandardItemModel;

namespace TSLY::Presentation::Views::Windows {

class CTreeListView : public QTreeView {
    Q_OBJECT
public:
    using Align = TSLY::Presentation::TreeList::Align;

    explicit CTreeListView(QWidget* parent = nullptr);

    // A column at the index with its heading; width -1 keeps the header's default. The index of
    // the new column.
    int InsertColumn(int index, const QString& heading, Align format = Align::Left, int width = -1);
    void DeleteAllColumns();
    int GetColumnCount() const { return m_nColumns; }
    // A row under the parent (none: at the top) with its label in column 0; the other columns
    // start empty. Rows may come before any column.
    QStandardItem* InsertItem(const QString& label, QStandardItem* parent = nullptr);
    // False when the column does not exist.
    bool SetItemText(QStandardItem* item, int column, const QString& text);
    bool GetItemText(QStandardItem* item, int column, QString& text) const;
    QStandardItemModel* GetItemModel() const { return m_pModel; }

    // Scrolls horizontally as asked; a dragged thumb lands on the next line above it.
    void Scroll(TSLY::Presentation::TreeList::ScrollCode code, int thumb = 0);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStandardItem* Cell(QStandardItem* item, int column) const;

    QStandardItemModel* m_pModel;
    int m_nColumns = 0;
};

} // namespace TSLY::Presentation::Views::Windows
