#pragma once
// The "Print" dialog: the printer to print on (or a PDF file), its setup, and the tree of
// reports the document offers, ticked by the user.
#include "presentation/reports/ReportTree.h"

#include <QDialog>
#include <QPrinter>

#include <functional>
#include <vector>

class CBriselDoc;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace TSLY::Presentation::Reports {

class CPrintReportDlg : public QDialog {
    Q_OBJECT
public:
    // The text of the printer entry that writes a PDF file.
    static const char* const PDF_ENTRY;

    explicit CPrintReportDlg(CBriselDoc* document, QWidget* parent = nullptr);
    ~CPrintReportDlg() override;

    void SetHelp(std::function<void()> help) { m_help = std::move(help); }
    // The ticked reports in tree order, collapsed branches included.
    std::vector<Views::Print::CNodeData> Selection() const { return m_tree.Selection(); }
    Views::Print::CReportTree& Tree() { return m_tree; }
    QTreeWidget* TreeWidget() const { return m_pTree; }
    QComboBox* PrinterBox() const { return m_pPrinters; }
    QPrinter& Printer() { return m_printer; }
    bool IsPdfChosen() const;
    // Ticks an item as a click on its check box does.
    void Tick(QTreeWidgetItem* item, bool ticked);

private:
    void Fill(QTreeWidgetItem* item, Views::Print::ReportNode& node);
    void SyncChecks();
    void OnPrinterChosen(int index);
    void OnSetup();
    void OnItemChanged(QTreeWidgetItem* item, int column);
    // The document's own print setup on the printer, and the printer's back into it.
    void ApplyDocumentSetup();
    void StoreDocumentSetup();

    CBriselDoc* m_pDocument = nullptr;
    Views::Print::CReportTree m_tree;
    QPrinter m_printer;
    QComboBox* m_pPrinters = nullptr;
    QTreeWidget* m_pTree = nullptr;
    std::function<void()> m_help;
    bool m_bSyncing = false;
};

} // namespace TSLY::Presentation::Reports
