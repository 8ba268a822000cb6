/*
 * Lets the user pick a printer or a PDF file and tick the reports to print. The ReportNode tree in
 * m_tree holds the true state of the ticks; the widget items point to its nodes and are redrawn
 * from them after each change. The printer side works on m_printer, which starts from the
 * document's stored print setup, and an accepted Setup dialog writes the choice back to the
 * document. The constructor fills everything before it connects the change signals, so that
 * filling is not taken for user input.
 */
#include "reports/CPrintReportDlg.h"

#include "document/CBriselDoc.h"
#include "views/DialogRunner.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace TSLY::Presentation::Reports {

using namespace Views::Print;

// Serves both as the combo box entry and as the text IsPdfChosen compares with, so the two cannot
// drift apart.
const char* const CPrintReportDlg::PDF_ENTRY = "PDF file";

namespace {

constexpr int NODE_ROLE = Qt::UserRole + 1;

// The item holds a plain pointer into m_tree, so the nodes must outlive the items and stay at
// their addresses. Null comes back for a null item or one without a node.
ReportNode* NodeOf(const QTreeWidgetItem* item) {
    return item ? static_cast<ReportNode*>(item->data(0, NODE_ROLE).value<void*>()) : nullptr;
}

} // namespace

CPrintReportDlg::CPrintReportDlg(CBriselDoc* document, QWidget* parent)
    : QDialog(parent), m_pDocument(document), m_printer(QPrinter::HighResolution) {
    setWindowTitle(QStringLiteral("Print"));
    setObjectName(QStringLiteral("printReportDlg"));
    auto* layout = new QVBoxLayout(this);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(QStringLiteral("Printer:"), this));
    m_pPrinters = new QComboBox(this);
    m_pPrinters->setObjectName(QStringLiteral("printers"));
    printerRow->addWidget(m_pPrinters, 1);
    auto* setup = new QPushButton(QStringLiteral("Setup"), this);
    setup->setObjectName(QStringLiteral("setup"));
    printerRow->addWidget(setup);
    layout->addLayout(printerRow);

    auto* group = new QGroupBox(QStringLiteral("Print Selection"), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_pTree = new QTreeWidget(group);
    m_pTree->setObjectName(QStringLiteral("reports"));
    m_pTree->setHeaderHidden(true);
    groupLayout->addWidget(m_pTree);
    layout->addWidget(group, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("help"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The handler is looked up at the click, so it may be set after construction; without one the
    // button does nothing.
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_help)
            m_help();
    });
    connect(setup, &QPushButton::clicked, this, &CPrintReportDlg::OnSetup);

    // The installed printers, and a PDF file that can always be written; the printer of the
    // document's print setup is chosen (no printer name there is a PDF file, as a printer
    // without a name writes one), else the default one.
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        m_pPrinters->addItem(name);
    m_pPrinters->addItem(QString::fromLatin1(PDF_ENTRY));
    QString chosen = QPrinterInfo::defaultPrinterName();
    if (m_pDocument && m_pDocument->GetPrinterSetup().chosen) {
        const std::string& printer = m_pDocument->GetPrinterSetup().printer;
        chosen = printer.empty() ? QString::fromLatin1(PDF_ENTRY) : QString::fromStdString(printer);
    }
    // A stored printer that is no longer installed is not found, and entry 0 is taken. That entry
    // exists even without printers, because the PDF entry is always added.
    const int index = m_pPrinters->findText(chosen);
    m_pPrinters->setCurrentIndex(index >= 0 ? index : 0);
    // Called by hand because the signal is connected only further down. The document's paper and
    // copies follow, so that they are applied to the printer already chosen.
    OnPrinterChosen(m_pPrinters->currentIndex());
    ApplyDocumentSetup();
    connect(m_pPrinters, &QComboBox::currentIndexChanged, this, &CPrintReportDlg::OnPrinterChosen);

    m_tree.Build(document);
    if (!m_tree.IsEmpty()) {
        auto* root = new QTreeWidgetItem(m_pTree);
        Fill(root, m_tree.Root());
        m_pTree->scrollToItem(root, QAbstractItemView::PositionAtTop);
    }
    SyncChecks();
    // Connected after Fill, which changes items without setting m_bSyncing. Its changes would
    // otherwise reach OnItemChanged before the check boxes match the nodes, and ticked nodes could
    // be unticked.
    connect(m_pTree, &QTreeWidget::itemChanged, this, &CPrintReportDlg::OnItemChanged);
    // Selecting a node with children opens it and moves it to the top, which brings its children
    // into view. Tick triggers this too, through setCurrentItem.
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && item->childCount() > 0) {
            item->setExpanded(true);
            m_pTree->scrollToItem(item, QAbstractItemView::PositionAtTop);
        }
    });
}

CPrintReportDlg::~CPrintReportDlg() = default;

// Builds one item per node, depth first, and ties each to its node by address.
void CPrintReportDlg::Fill(QTreeWidgetItem* item, ReportNode& node) {
    item->setText(0, QString::fromStdString(node.text));
    item->setData(0, NODE_ROLE, QVariant::fromValue(static_cast<void*>(&node)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    for (auto& child : node.children)
        Fill(new QTreeWidgetItem(item), *child);
    item->setExpanded(node.expanded);
}

// Copies the ticks from the nodes to the items. setCheckState emits itemChanged, and m_bSyncing
// keeps OnItemChanged from treating that as a click.
void CPrintReportDlg::SyncChecks() {
    m_bSyncing = true;
    std::function<void(QTreeWidgetItem*)> sync = [&](QTreeWidgetItem* item) {
        if (const ReportNode* node = NodeOf(item)) {
            item->setCheckState(0, node->ticked ? Qt::Checked : Qt::Unchecked);
            // Branches are only opened here, never closed, so those the user opened stay open.
            if (node->expanded && item->childCount() > 0)
                item->setExpanded(true);
        }
        for (int i = 0; i < item->childCount(); ++i)
            sync(item->child(i));
    };
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        sync(m_pTree->topLevelItem(i));
    m_bSyncing = false;
}

// The node is changed first and the whole widget tree is then read again, so other nodes that
// SetTicked may have changed show their new state as well.
void CPrintReportDlg::Tick(QTreeWidgetItem* item, bool ticked) {
    ReportNode* node = NodeOf(item);
    if (!node)
        return;
    m_pTree->setCurrentItem(item);
    m_tree.SetTicked(*node, ticked);
    SyncChecks();
}

// itemChanged also reports changes other than ticks. Only a check box that differs from its node
// counts as the user's click.
void CPrintReportDlg::OnItemChanged(QTreeWidgetItem* item, int column) {
    if (m_bSyncing || column != 0)
        return;
    const ReportNode* node = NodeOf(item);
    const bool ticked = item->checkState(0) == Qt::Checked;
    if (node && node->ticked != ticked)
        Tick(item, ticked);
}

bool CPrintReportDlg::IsPdfChosen() const {
    return m_pPrinters->currentText() == QString::fromLatin1(PDF_ENTRY);
}

// The index is -1 when the combo box has no current entry, and the printer then stays as it is.
// The PDF entry is recognised by its text, since its position depends on the number of installed
// printers.
void CPrintReportDlg::OnPrinterChosen(int index) {
    if (index < 0)
        return;
    if (IsPdfChosen()) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        m_printer.setOutputFormat(QPrinter::NativeFormat);
        m_printer.setPrinterName(m_pPrinters->itemText(index));
    }
}

void CPrintReportDlg::OnSetup() {
    QPageSetupDialog setup(&m_printer, this);
    if (Views::Dialogs::RunModal(setup) != QDialog::Accepted)
        return;
    // The reports are laid out upright whatever the user picked.
    m_printer.setPageOrientation(QPageLayout::Portrait);
    if (!IsPdfChosen()) {
        // The page setup may have switched printers, so the combo box follows it, and a changed
        // index runs OnPrinterChosen. This has to precede StoreDocumentSetup, which takes the
        // printer name from the combo box.
        const int index = m_pPrinters->findText(m_printer.printerName());
        if (index >= 0)
            m_pPrinters->setCurrentIndex(index);
    }
    StoreDocumentSetup();
}

void CPrintReportDlg::ApplyDocumentSetup() {
    if (!m_pDocument || !m_pDocument->GetPrinterSetup().chosen)
        return;
    const TSLY::Document::PrinterSetup& setup = m_pDocument->GetPrinterSetup();
    const QString paper = QString::fromStdString(setup.paper);
    // The document keeps the paper by name, so the page size is found by trying each id until a
    // name matches. If none does, the printer keeps its own paper.
    for (int id = 0; id <= static_cast<int>(QPageSize::LastPageSize); ++id) {
        const QPageSize size(static_cast<QPageSize::PageSizeId>(id));
        if (size.isValid() && size.name() == paper) {
            m_printer.setPageSize(size);
            break;
        }
    }
    m_printer.setPageOrientation(QPageLayout::Portrait);
    // A stored count below 1 is raised to one copy.
    m_printer.setCopyCount(std::max(1, setup.copies));
}

// Writes straight into the document's setup. An empty printer name stands for the PDF file, which
// the constructor reads back the same way, and the chosen flag makes later dialogs use these
// values.
void CPrintReportDlg::StoreDocumentSetup() {
    if (!m_pDocument)
        return;
    TSLY::Document::PrinterSetup& setup = m_pDocument->GetPrinterSetup();
    setup.chosen = true;
    setup.printer = IsPdfChosen() ? std::string() : m_pPrinters->currentText().toStdString();
    setup.paper = m_printer.pageLayout().pageSize().name().toStdString();
    setup.orientation = TSLY::Document::PrinterSetup::PORTRAIT;
    setup.copies = m_printer.copyCount();
}

} // namespace TSLY::Presentation::Reports
