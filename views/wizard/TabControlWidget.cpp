/*
 * Holds the wizard's pages as tabs and moves between them in answer to move, show and hide events.
 * A forward move first has the innermost selected page validated; Select then changes the tab, and
 * PageChanged raises an event for the kind of page reached before that page is told it shows. Page
 * lookups rely on m_pages having the same order as the tabs, and m_quiet mutes the tab signal
 * while tabs are added, shown or hidden.
 */
#include "views/wizard/TabControlWidget.h"

#include "views/wizard/TabPageWidget.h"
#include "views/wizard/WizardQtSupport.h"
#include "wizard/WizardData.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>

namespace TSLY::Views::Wizard {

using namespace TSLY::Wizard;
namespace E = MVCEvent;
namespace D = DataType;

namespace {
// Swallows what would change the page from the tab headers: pages move through the wizard's
// own buttons only, which validate the page being left first.
class HeaderGuard : public QObject {
public:
    using QObject::QObject;
    // Returning true stops the event before the tab bar sees it; paint, resize and other events
    // pass through.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            return true;
        default:
            return false;
        }
    }
};
} // namespace

TabControlWidget::TabControlWidget(const WidgetSpec& spec) : QtWizardWidget(spec) {
    m_tabs = new QTabWidget;
    m_tabs->setObjectName("WizardTabs");
    m_tabs->tabBar()->installEventFilter(new HeaderGuard(m_tabs));
    m_tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    // A closed window's pages are being taken apart: nothing shows any more.
    QObject::connect(m_tabs, &QTabWidget::currentChanged, m_tabs, [this](int) {
        if (!m_quiet && m_tabs->isVisible())
            PageChanged();
    });
    RegisterHandler(E::MOVE_NEXT_PAGE, [this](IMVCComponent*, MVCArgs&) { Next(); });
    RegisterHandler(E::MOVE_BACK_PAGE, [this](IMVCComponent*, MVCArgs&) { Back(); });
    RegisterHandler(E::DISPLAY_INITIAL_PAGE, [this](IMVCComponent*, MVCArgs&) {
        Select(FirstVisible());
        m_first = true;
    });
    RegisterHandler(E::HIDE_TAB, [this](IMVCComponent*, MVCArgs& args) {
        if (const auto* caption = args.Get<std::string>();
            caption && args.GetDataType() == D::PROPERTY_STRING)
            SetShown(*caption, false);
    });
    RegisterHandler(E::SHOW_TAB, [this](IMVCComponent*, MVCArgs& args) {
        if (const auto* caption = args.Get<std::string>();
            caption && args.GetDataType() == D::PROPERTY_STRING)
            SetShown(*caption, true);
    });
    SetWidget(m_tabs);
}

void TabControlWidget::AddPage(WizardWidget* page) {
    auto* tab = dynamic_cast<TabPageWidget*>(page);
    if (!tab)
        return;
    m_pages.push_back(tab);
    m_children.push_back(tab);
    // Adding the first tab makes it current and emits currentChanged; the flag keeps it from being
    // announced while the control is still being filled.
    m_quiet = true;
    m_tabs->addTab(tab->GetWidget(), Q(tab->GetName()));
    m_quiet = false;
}

TSLY::Wizard::WizardWidget* TabControlWidget::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

void TabControlWidget::LoadWidget() {
    // Pages were added quietly, so the first announcement is made here, directly and without
    // waiting for a tab signal. A nested control leaves it out.
    if (!m_child)
        PageChanged();
}

bool TabControlWidget::AtLast() const {
    return NextVisible(m_tabs->currentIndex()) < 0;
}

bool TabControlWidget::MayMove() {
    TabPageWidget* page = Current();
    if (!page)
        return false;
    if (page->Nested())
        return page->Nested()->MayMove();
    // The answer is read as soon as Raise returns, so a handler that wants to stop the move must
    // set Cancel before it returns.
    auto data = std::make_shared<ValidateData>();
    page->Raise(E::VALIDATE_SECTION, D::VALIDATE_DATA, data);
    return !data->Cancel();
}

void TabControlWidget::Next() {
    if (!MayMove())
        return;
    TabPageWidget* page = Current();
    if (page && page->Nested() && !page->Nested()->AtLast()) {
        // MayMove has already validated the nested page, so the nested control is moved with
        // Select; calling its Next would validate the page twice.
        page->Nested()->Select(page->Nested()->NextVisible(page->Nested()->m_tabs->currentIndex()));
        return;
    }
    const int next = NextVisible(m_tabs->currentIndex());
    if (next >= 0)
        Select(next);
    else
        m_last = true;
}

bool TabControlWidget::Back() {
    TabPageWidget* page = Current();
    // Going back asks for no validation. The nested control steps first, and only when it has no
    // earlier visible page does this control move.
    if (page && page->Nested() && page->Nested()->Back())
        return true;
    const int previous = PreviousVisible(m_tabs->currentIndex());
    if (previous < 0) {
        m_first = true;
        return false;
    }
    Select(previous);
    return true;
}

void TabControlWidget::ShowCurrent() {
    if (TabPageWidget* page = Current())
        page->Shown();
}

TabPageWidget* TabControlWidget::Current() const {
    const int index = m_tabs->currentIndex();
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

// The search starts after the given index, so -1 finds the first visible tab. With tab 2 of 0 to 3
// hidden, 1 gives 3, and 3 gives -1.
int TabControlWidget::NextVisible(int from) const {
    for (int i = from + 1; i < m_tabs->count(); ++i)
        if (m_tabs->isTabVisible(i))
            return i;
    return -1;
}

int TabControlWidget::PreviousVisible(int from) const {
    for (int i = from - 1; i >= 0; --i)
        if (m_tabs->isTabVisible(i))
            return i;
    return -1;
}

void TabControlWidget::Select(int index) {
    if (index < 0)
        return;
    // Setting the index a tab widget already has emits no signal, so the page is announced by
    // hand.
    if (index == m_tabs->currentIndex())
        PageChanged();
    else
        m_tabs->setCurrentIndex(index);
}

void TabControlWidget::PageChanged() {
    const int index = m_tabs->currentIndex();
    m_first = m_last = false;
    int id = E::CONTENT_PAGE_DISPLAYED;
    if (!m_child && PreviousVisible(index) < 0) {
        id = E::INITIAL_PAGE_DISPLAYED;
        m_first = true;
    }
    // This test comes second and overrides the first: a sole visible page is announced as the
    // last, not the initial one. A nested control's pages are announced as content pages.
    if (!m_child && NextVisible(index) < 0) {
        id = E::LAST_PAGE_DISPLAYED;
        m_last = true;
    }
    Raise(id);
    ShowCurrent();
}

void TabControlWidget::SetShown(const std::string& caption, bool shown) {
    const int selected = m_tabs->currentIndex();
    // Hiding the current tab makes the tab widget pick another by itself; that choice stays
    // unannounced until the page is settled below.
    m_quiet = true;
    for (int i = 0; i < GetPageCount(); ++i) {
        TabPageWidget* page = m_pages[static_cast<size_t>(i)];
        if (page->GetName() == caption)
            m_tabs->setTabVisible(i, shown);
        if (page->Nested())
            page->Nested()->SetShown(caption, shown);
    }
    m_quiet = false;
    // A hidden selected page gives way to the next visible one.
    if (selected >= 0 && !m_tabs->isTabVisible(selected)) {
        // Hiding selected tab 1 of 0 to 2 leads to 2, hiding selected tab 2 leads to 1. If the tab
        // widget is already there, Select still announces the page.
        const int next = NextVisible(selected) >= 0 ? NextVisible(selected) : PreviousVisible(selected);
        Select(next);
    } else if (m_tabs->currentIndex() != selected) {
        // The page selected before is still visible, so the selection returns to it.
        Select(selected);
    }
}

} // namespace TSLY::Views::Wizard
