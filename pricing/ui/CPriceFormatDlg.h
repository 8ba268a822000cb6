#pragma once
// The "Price Format Columns" dialog: which of the visible price columns are shown.
#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class QTreeWidget;

namespace TSLY::Presentation::Views::Dialogs {

class CPriceFormatDlg : public QDialog {
    Q_OBJECT
public:
    // A visible price column: its heading and its price type bit.
    using Column = std::pair<std::string, int>;

    explicit CPriceFormatDlg(QWidget* parent = nullptr);
    void SetPriceFormat(int format) { m_nPriceFormat = format; }
    int GetPriceFormat() const { return m_nPriceFormat; }
    // The visible columns of the access level, in their order.
    static std::vector<Column> VisibleColumns();
    // Fills the tree: one item per column, however many there are.
    void Fill(const std::vector<Column>& columns);
    QTreeWidget* Tree() const { return m_pTree; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_nPriceFormat = 0;
    bool m_bFilled = false;
    QTreeWidget* m_pTree;
    std::vector<int> m_types;
};

} // namespace TSLY::Presentation::Views::Dialogs
