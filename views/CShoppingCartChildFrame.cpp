/*
 * Puts the cart tree and the cart list side by side in a splitter, registers both panes and
 * connects them to one hint bridge, so that both receive the same document hints.
 */
#include "views/CShoppingCartChildFrame.h"

#include "views/CViewHintBridge.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace TSLY::Presentation::Views::Windows {

namespace {
constexpr int TREE_WIDTH = 200;
} // namespace

// The splitter is initialised first because it is the parent of both panes; the order of the
// members in the class has to keep it ahead of them.
CShoppingCartChildFrame::CShoppingCartChildFrame(QWidget* parent, CBriselDoc& document)
    : QWidget(parent), m_pSplitter(new QSplitter(Qt::Horizontal, this)),
      m_pTree(new CShoppingCartTreeView(document, m_pSplitter)),
      m_pView(new CShoppingCartView(document, m_pSplitter)) {
    setObjectName(QStringLiteral("cartFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pSplitter);
    m_pSplitter->addWidget(m_pTree);
    m_pSplitter->addWidget(m_pView);
    m_pSplitter->setStretchFactor(1, 1);
    m_pSplitter->setSizes({TREE_WIDTH, 1});
    m_registrator.Register(1, Services::Registration::CRegistrator::KIND_PANE, &m_pTree->m_registrable);
    m_registrator.Register(1, Services::Registration::CRegistrator::KIND_PANE, &m_pView->m_registrable);
    auto* hints = new CViewHintBridge(document, this);
    connect(hints, &CViewHintBridge::Hint, m_pTree, &CShoppingCartTreeView::OnUpdate);
    connect(hints, &CViewHintBridge::Hint, m_pView, &CShoppingCartView::OnUpdate);
}

// Both panes take a copy; the list wraps its own with the "What is this?" action.
void CShoppingCartChildFrame::SetActionSource(const ActionOf& actionOf) {
    m_pTree->SetActionSource(actionOf);
    m_pView->SetActionSource(actionOf);
}

} // namespace TSLY::Presentation::Views::Windows
