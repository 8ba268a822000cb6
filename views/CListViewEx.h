#pragma once
// The base of the explorer's report lists: rows of column texts with an icon and the object they
// stand for, full-row selection, texts that do not fit shortened with "...", and the colours it
// was given; a sorter orders the rows by one column's text.
#include "views/WrappedText.h"
#include <QAbstractTableModel>
#include <QIcon>

#include <QTreeView>

#include <vector>

namespace TSLY::Presentation::Views::Windows {

class CListRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        QStringList texts;
        int icon = -1;
        // The object the row stands for; null for a row without one.
        void* data = nullptr;
        // The state image in front of the icon and the overlay drawn over the icon (1 the first of
        // each; 0 none).
        int stateImage = 0;
        int overlay = 0;
    };
    struct Column {
        QString title;
        int width = 100;
    };

    explicit CListRowsModel(QObject* parent = nullptr);
    void SetColumns(std::vector<Column> columns);
    const std::vector<Column>& GetColumns() const { return m_columns; }
    // The rows again: rows still in place only change their cells, so selection and scroll stay.
    void SetRows(std::vector<Row> rows);
    const std::vector<Row>& GetRows() const { return m_rows; }
    // Orders the rows by the column under a sort parameter (its type, negated for descending);
    // rows of equal text keep their order.
    void SortRows(int column, int parameter);
    void SetIconStrip(const QPixmap& strip);
    // A list with state images shows each row's state image in front of its icon.
    void SetStateImages(std::vector<QPixmap> states, std::vector<QPixmap> overlays);
    bool HasStateImages() const { return !m_states.empty(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // The state image, then the icon with the overlay over it.
    QPixmap StateAndIcon(const Row& row, bool hasIcon) const;

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    std::vector<QIcon> m_icons;
    std::vector<QPixmap> m_states;
    std::vector<QPixmap> m_overlays;
};

class CListViewEx : public QTreeView {
    Q_OBJECT
public:
    explicit CListViewEx(QWidget* parent = nullptr);

    CListRowsModel* GetRows() const { return m_pRows; }
    // Switches full-row selection; true when that changed the list.
    bool SetFullRowSel(bool on);
    bool IsFullRowSel() const { return m_bFullRowSel; }
    // The object of the first row that stands for it, or null.
    void* FindItemByData(const void* data) const;
    // The row at the selection mark (-1: none) and its object.
    int GetSelectionMark() const;
    void* GetItemData(int row) const;
    void SetSelectionMark(int row);
    void SetTextColor(const QColor& colour);
    void SetTextBkColor(const QColor& colour) { m_textBackground = colour; }
    void SetBkColor(const QColor& colour);
    QColor GetTextBkColor() const { return m_textBackground; }
    // The columns (titles and widths).
    void SetColumns(std::vector<CListRowsModel::Column> columns);
    // Sizes the columns to their headings and texts from now on, at every change of the rows or
    // the list's width: the first takes the room the others leave, up to its texts' width.
    void FitColumns();

    // The text shortened with "..." so that it fits the width with the extra space; one character
    // and "..." at the least. An empty text, or one that fits, comes back as it is.
    static QString MakeShortString(const QFontMetrics& metrics, const QString& text, int width, int extra);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CListRowsModel* m_pRows;
    bool m_bFullRowSel = false;
    bool m_bFitColumns = false;
    QColor m_textBackground;
};

// Paints a row's cells with texts broken between words where the list wraps and the row holds
// the lines, else shortened to their column: a shortened text is drawn left-aligned
// whatever the column's alignment.
class CShortTextDelegate : public CWrappingDelegate {
    Q_OBJECT
public:
    using CWrappingDelegate::CWrappingDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Wide enough for the text with the room the painting keeps beside it, so that a column as
    // wide as its texts shows them whole.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Sorts a list by the text of one column, for one sort.
class CListCtrlSorter {
public:
    CListCtrlSorter(CListViewEx& list, int column) : m_list(list), m_nColumn(column) {}
    // Type 1 integer, 2 text, 3 date, 4 decimal.
    void Sort(bool ascending, int type);

private:
    CListViewEx& m_list;
    int m_nColumn;
};

} // namespace TSLY::Presentation::Views::Windows
