#pragma once
// A tree whose rows carry texts in columns under a header: the base of the cart and quote windows.
// It owns no model data; derived views insert columns and rows and fill their texts.
#include "presentation/TreeListLayout.h"

#include <QIcon>
#include <QStringList>
#include <QTreeView>
#include <QVariant>

#include <optional>
#include <vector>

class QStandardItem;
class QStandardItemModel;

namespace TSLY::Presentation::Views::Windows {

// A row as a derived view wants it shown; rows are matched to the shown ones by key.
struct TreeListRow {
    // Unique among its siblings and stable across refills.
    QString key;
    QStringList cells;
    QIcon icon;
    // The check box's state; none for a row without one.
    std::optional<Qt::CheckState> check;
    // What the view keeps with the row, under its own role.
    QVariant data;
    std::vector<TreeListRow> children;
};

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
    // Brings the rows under the parent (none: the top) to the list, by key: a row that stays keeps
    // its item (its selection and expansion), only what changed in it is set again; rows that
    // went are removed and new ones inserted at their places. The data goes under dataRole.
    void MergeRows(const std::vector<TreeListRow>& rows, int dataRole, QStandardItem* parent = nullptr);

    // Shows the texts whole: every column after the first (an empty closing one aside) as wide as
    // its heading and texts, never narrower than it was inserted; the first takes the room the
    // list has left, up to its texts' width and never below its own. Once called, it runs again
    // whenever the list's width changes.
    void FitColumns();

    // Scrolls horizontally as asked; a dragged thumb lands on the next line above it.
    void Scroll(TSLY::Presentation::TreeList::ScrollCode code, int thumb = 0);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStandardItem* Cell(QStandardItem* item, int column) const;
    void UpdateRow(QStandardItem* item, const TreeListRow& row, int dataRole);

    QStandardItemModel* m_pModel;
    int m_nColumns = 0;
    // The width each column was inserted with: the least a fit gives it.
    std::vector<int> m_leastWidths;
    bool m_bFitColumns = false;
};

} // namespace TSLY::Presentation::Views::Windows
