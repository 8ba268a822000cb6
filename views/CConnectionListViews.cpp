/*
 * Shows one kind of connection as a list, with a combo box offering the plug elements for the
 * marked row. Refill builds m_data from the configuration and copies it into the list's rows in
 * the same order, so the selection mark doubles as an index into m_data. Connecting and
 * disconnecting change the configuration, tell the other views, refill the list and then choose a
 * row again. A hidden list just notes that a refill is due and catches up when it is shown or
 * asked for its component.
 */
#include "views/CConnectionListViews.h"
#include "views/IconStrip.h"

#include "database/CTPlugElement.h"
#include "document/CBriselDoc.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "views/CViewHintBridge.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>

namespace TSLY::Presentation::Views::Windows {

using namespace TSLY::Presentation::Connections;
using TSLY::Domain::Component::IComponent;
using TSLY::Services::Database::CTPlugElement;

namespace {
constexpr int COMBO_WIDTH = 250;
// In the installation's "Bitmaps" folder.
constexpr const char* STATE_STRIP = "ConnectionStates.bmp";
} // namespace

CPlugElementComboBox::CPlugElementComboBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("plugElementCombo"));
    setMinimumWidth(COMBO_WIDTH);
    // The size hint ignores the entries' lengths, so a long element text does not widen the
    // toolbar.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

// The vector is a copy, so ordering it leaves the caller's list as it was. The entries hold plain
// pointers and do not own the elements, which must outlive them.
void CPlugElementComboBox::Fill(std::vector<CTPlugElement*> elements) {
    OrderPlugElements(elements);
    for (CTPlugElement* element : elements)
        addItem(QString::fromStdString(PlugElementText(*element)),
                QVariant::fromValue(static_cast<void*>(element)));
    if (count() > 0)
        setCurrentIndex(0);
}

void CPlugElementComboBox::AddPlugElement(CTPlugElement* element) {
    if (!element)
        return;
    addItem(QString::fromStdString(PlugElementText(*element)),
            QVariant::fromValue(static_cast<void*>(element)));
    setCurrentIndex(0);
}

CTPlugElement* CPlugElementComboBox::GetSelectedPlugElement() const {
    if (currentIndex() < 0)
        return nullptr;
    // The pointer went in as a void* made from a CTPlugElement*, so it must be cast back to
    // exactly that type.
    return static_cast<CTPlugElement*>(currentData().value<void*>());
}

void CPlugElementComboBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Opening the list leaves the choice as it is until the user picks one.
        showPopup();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The base class handles Enter first. The loop then climbs to the nearest main window and
        // gives the focus to its central widget; without such a window the focus stays here.
        QComboBox::keyPressEvent(event);
        QMainWindow* frame = nullptr;
        for (QWidget* up = parentWidget(); up && !frame; up = up->parentWidget())
            frame = qobject_cast<QMainWindow*>(up);
        if (frame && frame->centralWidget())
            frame->centralWidget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    default:
        QComboBox::keyPressEvent(event);
    }
}

CExplorerToolBar::CExplorerToolBar(QWidget* parent, int resourceId, const QString& title)
    : QToolBar(title, parent), m_nResourceID(resourceId) {
    setObjectName(QStringLiteral("explorerToolBar%1").arg(resourceId));
    setMovable(false);
    setIconSize(QSize(16, 15));
    // The bar stays where its frame docked it: no menu to hide it.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

CPlugElementComboBox* CExplorerToolBar::CreateComboBox() {
    // Created once; later calls return the same box, which the toolbar owns.
    if (!m_pCombo) {
        m_pCombo = new CPlugElementComboBox(this);
        addWidget(m_pCombo);
    }
    return m_pCombo;
}

CExplorerConnectionView::CExplorerConnectionView(QWidget* parent, CBriselDoc& document, ConnectionKind kind,
                                                 ConfigurationSource configuration)
    : CListViewEx(parent), m_document(document), m_configuration(std::move(configuration)),
      m_pHints(new CViewHintBridge(document, this)), m_kind(kind) {
    const auto& list = ListKind(kind);
    setObjectName(QStringLiteral("connectionList%1").arg(static_cast<int>(kind)));
    std::vector<CListRowsModel::Column> columns;
    for (const auto& column : list.columns)
        columns.push_back({QString::fromUtf8(column.title), column.width});
    SetColumns(std::move(columns));
    GetRows()->SetIconStrip(LoadIconStripPixmap(m_document));
    LoadStateImages();
    // Until the first fill the list says that it has nothing.
    CListRowsModel::Row none;
    // This row exists in the list's model alone: m_data has no rows yet. Row numbers are therefore
    // checked against m_data.rows, not against what the list displays.
    none.texts << QStringLiteral("No Matches");
    none.stateImage = STATE_CANDIDATE;
    GetRows()->SetRows({none});
    FitColumns();
    m_bRefillPending = true;
    connect(m_pHints, &CViewHintBridge::Hint, this, &CExplorerConnectionView::OnUpdate);
}

void CExplorerConnectionView::LoadStateImages() {
    // The two state images, then the overlays, on a red mask.
    constexpr int STATE_IMAGES = 2;
    const QPixmap strip = LoadMaskedBitmap(m_document, STATE_STRIP, QColor(255, 0, 0));
    // The tiles are squares as high as the strip. A strip of 60 by 15 gives four: the first two
    // are state images, the other two overlays. A remainder narrower than a tile is ignored, and a
    // strip that failed to load has height 0 and gives none.
    const int side = strip.height();
    std::vector<QPixmap> states, overlays;
    for (int i = 0; side > 0 && (i + 1) * side <= strip.width(); ++i)
        (i < STATE_IMAGES ? states : overlays).push_back(strip.copy(i * side, 0, side, side));
    GetRows()->SetStateImages(std::move(states), std::move(overlays));
    if (GetRows()->HasStateImages())
        setIconSize(QSize(2 * side, side));
}

void CExplorerConnectionView::Refill() {
    m_bRefillPending = false;
    // The box's entries belong to a row of the old data, so they go before that data is replaced.
    if (m_pCombo)
        m_pCombo->clear();
    auto* configuration = ShownConfiguration(m_configuration, m_document);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_data = configuration ? BuildConnectionList(m_kind, *configuration, configuration->GetSelected())
                           : ConnectionListData{};
    QApplication::restoreOverrideCursor();
    std::vector<CListRowsModel::Row> rows;
    rows.reserve(m_data.rows.size());
    for (const auto& row : m_data.rows) {
        CListRowsModel::Row shown;
        for (const auto& text : row.texts)
            shown.texts.push_back(QString::fromStdString(text));
        shown.icon = row.icon;
        // A row carries its connection if it has one, otherwise its component, and null if it has
        // neither. keyReleaseEvent relies on this to tell real rows from notices.
        shown.data = row.connection ? static_cast<void*>(row.connection) : static_cast<void*>(row.component);
        shown.stateImage = row.stateImage;
        shown.overlay = row.overlay;
        rows.push_back(std::move(shown));
    }
    GetRows()->SetRows(std::move(rows));
    // The views hear of a change after it completed: the row still picked keeps its elements.
    const int mark = GetSelectionMark();
    // The new list may be shorter than the old one, so the mark can point past its end; the box
    // then stays empty.
    if (mark >= 0 && mark < static_cast<int>(m_data.rows.size()))
        RefreshCombo(mark);
    viewport()->update();
}

void CExplorerConnectionView::OnUpdate(long hint) {
    if ((hint & CONNECTION_LIST_HINTS) == 0)
        return;
    // Building the list is put off while it is hidden, and several hints in that time cost a
    // single refill.
    if (isVisible())
        Refill();
    else
        m_bRefillPending = true;
}

void CExplorerConnectionView::showEvent(QShowEvent* event) {
    CListViewEx::showEvent(event);
    if (m_bRefillPending)
        Refill();
}

IComponent* CExplorerConnectionView::GetPickedComponent() {
    // A hidden list may still hold old rows, so it is brought up to date before the mark is looked
    // up in it.
    if (m_bRefillPending)
        Refill();
    return PickedComponent(m_data, GetSelectionMark());
}

// Leaves the box empty for a row outside the data and disables it for a row with neither
// connection nor component. An existing connection contributes its one element, while a candidate
// enables the box and offers all of its elements.
void CExplorerConnectionView::RefreshCombo(int row) {
    if (!m_pCombo)
        return;
    m_pCombo->clear();
    if (m_data.rows.empty() || row < 0 || row >= static_cast<int>(m_data.rows.size()))
        return;
    const ConnectionRow& r = m_data.rows[static_cast<std::size_t>(row)];
    if (!r.connection && !r.component) {
        m_pCombo->setEnabled(false);
        return;
    }
    const auto elements = RowPlugElements(m_data, row);
    if (r.connection) {
        if (!elements.empty())
            m_pCombo->AddPlugElement(elements.front());
        return;
    }
    m_pCombo->setEnabled(true);
    m_pCombo->Fill(elements);
}

// Finds the component's row in the rebuilt data, as its number may have changed. The component
// must still exist after the change.
void CExplorerConnectionView::SelectAgain(const IComponent* component) {
    const int row = RowAfterChange(m_data, component);
    SetSelectionMark(row);
    RefreshCombo(row);
}

bool CExplorerConnectionView::Connect() {
    const int row = GetSelectionMark();
    // The match and the component are read before anything is announced, because a refill empties
    // the box and replaces m_data.
    auto* snapshot = MatchToConnect(m_data, row, m_pCombo ? m_pCombo->GetSelectedPlugElement() : nullptr);
    const IComponent* component = PickedComponent(m_data, row);
    if (snapshot) {
        m_document.AddConnection(snapshot, true);
        m_document.SetModifiedFlag(true);
    }
    // The views hear of it even when nothing was connected.
    m_document.UpdateAllViews(TSLY::Document::HINT_CONNECTIONS);
    Refill();
    SelectAgain(component);
    return snapshot != nullptr;
}

bool CExplorerConnectionView::Disconnect() {
    const int row = GetSelectionMark();
    if (row < 0 || row >= static_cast<int>(m_data.rows.size()))
        return false;
    // The pointer is copied out of the row because it is needed for both the release and the
    // delete. The row goes on holding the old address until Refill replaces it, so it must not be
    // followed in between.
    auto* connection = m_data.rows[static_cast<std::size_t>(row)].connection;
    if (!connection)
        return false;
    connection->Disconnect();
    delete connection;
    m_document.SetModifiedFlag(true);
    m_document.UpdateAllViews(TSLY::Document::HINT_CONNECTIONS);
    Refill();
    // The released row may be gone, so the first row is marked, or none if the list is now empty.
    // RefreshCombo(0) copes with an empty list by just clearing the box.
    SetSelectionMark(m_data.rows.empty() ? -1 : 0);
    RefreshCombo(0);
    return true;
}

void CExplorerConnectionView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Runs before the base class moves the mark, while the old and new rows can still be compared.
    // Clicking the row already marked leaves the box alone, so an element the user picked there
    // survives the click.
    if (!index.isValid()) {
        if (m_pCombo)
            m_pCombo->clear();
        SetSelectionMark(-1);
    } else if (index.row() != GetSelectionMark()) {
        RefreshCombo(index.row());
    }
    CListViewEx::mousePressEvent(event);
    // Sent after the base class has handled the click, so that listeners asking for the picked
    // component get the new row.
    m_document.UpdateAllViews(TSLY::Document::HINT_ROW_PICKED);
}

void CExplorerConnectionView::mouseDoubleClickEvent(QMouseEvent* event) {
    CListViewEx::mouseDoubleClickEvent(event);
    // A connection is released and a candidate is connected with the element chosen in the box. A
    // row with neither, such as a notice, does nothing.
    const int row = GetSelectionMark();
    if (row < 0 || row >= static_cast<int>(m_data.rows.size()))
        return;
    if (m_data.rows[static_cast<std::size_t>(row)].connection)
        Disconnect();
    else if (m_data.rows[static_cast<std::size_t>(row)].component)
        Connect();
}

void CExplorerConnectionView::keyReleaseEvent(QKeyEvent* event) {
    const int row = GetSelectionMark();
    switch (event->key()) {
    case Qt::Key_Space:
        // Non-null data means the row came from m_data, so it can be indexed without a further
        // range check.
        if (GetItemData(row)) {
            if (m_data.rows[static_cast<std::size_t>(row)].connection)
                Disconnect();
            else
                Connect();
        }
        break;
    case Qt::Key_PageUp:
    case Qt::Key_Home:
    case Qt::Key_Left:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Handled on release because the key press has moved the mark by then, so the box is
        // filled for the new row.
        if (GetItemData(row)) {
            RefreshCombo(row);
            m_document.UpdateAllViews(TSLY::Document::HINT_ROW_PICKED);
        }
        break;
    default:
        break;
    }
    CListViewEx::keyReleaseEvent(event);
}

void CExplorerConnectionView::focusInEvent(QFocusEvent* event) {
    CListViewEx::focusInEvent(event);
    // The same hint goes out when the focus arrives and when it leaves, so it does not tell
    // listeners which of the two happened.
    m_document.UpdateAllViews(TSLY::Document::HINT_SHOWN_LINKS);
}

void CExplorerConnectionView::focusOutEvent(QFocusEvent* event) {
    CListViewEx::focusOutEvent(event);
    m_document.UpdateAllViews(TSLY::Document::HINT_SHOWN_LINKS);
}

} // namespace TSLY::Presentation::Views::Windows
