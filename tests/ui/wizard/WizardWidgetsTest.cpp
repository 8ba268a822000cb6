// The wizard's Qt widgets on their own: what the RAID choices show side by side, that the tab
// headers do not move the pages, the server picture and the model information's links.
#include "ui/shell/ShellTestEnv.h"

#include "presentation/WizardPictureFixture.h"
#include "views/wizard/WizardPictureView.h"
#include "views/wizard/WizardQtWidgets.h"
#include "wizard/WizardData.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

namespace TSLY::Test {
namespace {

using namespace TSLY::Wizard;
using TSLY::Views::Wizard::QtWizardWidget;
using TSLY::Views::Wizard::QtWizardWidgetFactory;

// Searches the panel at any depth and compares the whole caption; the result is null when no box
// has it, so callers check it before use.
QCheckBox* Box(QWidget* panel, const QString& caption) {
    for (QCheckBox* box : panel->findChildren<QCheckBox*>())
        if (box->text() == caption)
            return box;
    return nullptr;
}

TEST(WizardWidgets, ScsiExpansionAndFibreChannelHaveRowsOfTheirOwn) {
    EnsureApplication();
    QtWizardWidgetFactory factory;
    auto raid = factory.Create({WidgetKind::Raid});
    // The factory hands out the toolkit-neutral type; the cast reaches the Qt widget behind it and
    // holds only for widgets this factory made.
    QWidget* panel = static_cast<QtWizardWidget*>(raid.get())->GetWidget();
    panel->resize(780, 300);
    panel->show();
    QApplication::processEvents();
    QCheckBox* scsi = Box(panel, "SCSI Expansion");
    QCheckBox* fc = Box(panel, "Fibre Channel/iSCSI");
    ASSERT_TRUE(scsi && fc);
    EXPECT_TRUE(scsi->isVisible() && fc->isVisible());
    // Both rectangles are mapped to the panel, because positions relative to different parents
    // could not be compared.
    const QRect a(scsi->mapTo(panel, QPoint()), scsi->size());
    const QRect b(fc->mapTo(panel, QPoint()), fc->size());
    EXPECT_FALSE(a.intersects(b)) << a.y() << " " << b.y();
    // Hiding every disk choice hides the group; one left keeps it.
    for (int section : {0, 1, 2})
        raid->HideSection(section);
    // In Qt a widget is visible only if all its parents are, so this also shows that the group is
    // still there after sections 0, 1 and 2 are hidden.
    EXPECT_TRUE(scsi->isVisible());
    raid->HideSection(4);
    EXPECT_FALSE(scsi->parentWidget()->isVisible());
}

TEST(WizardWidgets, TabHeaderClicksDoNotChangeThePage) {
    EnsureApplication();
    QtWizardWidgetFactory factory;
    auto tabs = factory.Create({WidgetKind::TabControl});
    auto first = factory.Create({WidgetKind::TabPage, "Processors"});
    auto second = factory.Create({WidgetKind::TabPage, "Memory"});
    tabs->AddPage(first.get());
    tabs->AddPage(second.get());
    auto* widget = static_cast<QTabWidget*>(static_cast<QtWizardWidget*>(tabs.get())->GetWidget());
    widget->resize(600, 400);
    widget->show();
    QApplication::processEvents();
    // Tries the two ways a tab bar normally changes its page, a click on the second header and the
    // right arrow key. Either would make the index 1.
    QTest::mouseClick(widget->tabBar(), Qt::LeftButton, {}, widget->tabBar()->tabRect(1).center());
    QTest::keyClick(widget->tabBar(), Qt::Key_Right);
    EXPECT_EQ(widget->currentIndex(), 0);
    // Next moves on (no validation listener refuses it).
    MVCArgs args(1, 0, {});
    // The same index that the clicks left at 0 now becomes 1, so the page is moved by the event
    // alone.
    tabs->ProcessEvent(MVCEvent::MOVE_NEXT_PAGE, nullptr, args);
    EXPECT_EQ(widget->currentIndex(), 1);
    widget->hide();
}

// A page's controller that refuses to let the page go while told to.
class RefusingController : public AbstractController {
public:
    RefusingController() {
        // The validation data travels as a shared pointer, so the cancel set here is seen by
        // whoever raised the event. Each request is counted, even when the page is let go; a
        // request without such data is counted but not refused.
        RegisterHandler(MVCEvent::VALIDATE_SECTION, [this](IMVCComponent*, MVCArgs& args) {
            ++asked;
            if (const auto* data = args.Get<std::shared_ptr<ValidateData>>(); data && *data && refuse)
                (*data)->SetCancel(true);
        });
    }
    bool refuse = true;
    int asked = 0;
};

TEST(WizardWidgets, NextStaysOnARefusedPageAndSkipsHiddenPages) {
    EnsureApplication();
    QtWizardWidgetFactory factory;
    auto tabs = factory.Create({WidgetKind::TabControl});
    std::vector<std::unique_ptr<WizardWidget>> pages;
    for (const char* caption : {"Processors", "Internal", "Summary"}) {
        pages.push_back(factory.Create({WidgetKind::TabPage, caption}));
        tabs->AddPage(pages.back().get());
    }
    RefusingController controller;
    // Only the first page has a listener, so the count tells whether the page being left was
    // asked.
    pages[0]->AddListener(&controller);
    auto* widget = static_cast<QTabWidget*>(static_cast<QtWizardWidget*>(tabs.get())->GetWidget());
    widget->show();
    // The arguments need a named variable because handlers take them by reference and may change
    // them. The code tells what kind of data comes along; both default to nothing for plain moves.
    auto send = [&](int id, int code = 0, std::any data = {}) {
        MVCArgs args(1, code, std::move(data));
        tabs->ProcessEvent(id, nullptr, args);
    };
    send(MVCEvent::MOVE_NEXT_PAGE);
    // Asked once and refused: the first page stays in front.
    EXPECT_EQ(controller.asked, 1);
    EXPECT_EQ(widget->currentIndex(), 0);
    // The page is named by its caption. The std::string is spelled out because std::any keeps the
    // exact type it is given, and a bare literal would be stored as a character pointer.
    send(MVCEvent::HIDE_TAB, DataType::PROPERTY_STRING, std::string("Internal"));
    controller.refuse = false;
    send(MVCEvent::MOVE_NEXT_PAGE);
    // Compared by caption, not index, so the check holds whether or not a hidden page still takes
    // up a position.
    EXPECT_EQ(widget->tabText(widget->currentIndex()), "Summary");
    send(MVCEvent::SHOW_TAB, DataType::PROPERTY_STRING, std::string("Internal"));
    EXPECT_EQ(widget->tabText(1), "Internal"); // back between its former neighbours
    // Putting a page back in front of the current one shifts its index, but the user must stay on
    // the same page.
    EXPECT_EQ(widget->tabText(widget->currentIndex()), "Summary");
    send(MVCEvent::MOVE_BACK_PAGE);
    EXPECT_EQ(widget->tabText(widget->currentIndex()), "Internal");
    widget->hide();
}

// Records what a widget raises.
class RecordingController : public AbstractController {
public:
    // Registers one handler for each id given; the id is captured by value so that each handler
    // records its own. Events outside the list are not recorded.
    explicit RecordingController(std::initializer_list<int> ids) {
        for (int id : ids)
            RegisterHandler(id, [this, id](IMVCComponent*, MVCArgs& args) {
                const auto* part = args.Get<std::shared_ptr<IPart>>();
                // A null component stands for an event that came without a part, so such an event
                // still shows up in the comparison.
                raised.push_back({id, part && *part ? (*part)->GetComponent() : nullptr});
            });
    }
    std::vector<std::pair<int, TSLY::Domain::Component::IComponent*>> raised;
};

TEST(WizardWidgets, PicturesShowBothFacesAndTheSelectorsPictureSelectsByClick) {
    EnsureApplication();
    PictureServer fixture;
    QtWizardWidgetFactory factory;
    // The front and rear pictures of the front and rear view page, side by side.
    auto front =
        factory.Create({WidgetKind::ComponentBitmap, "", SectionType::FRONT_REAR, 0, fixture.server});
    auto rear = factory.Create({WidgetKind::ComponentBitmap, "", SectionType::FRONT_REAR, 1, fixture.server});
    auto data = std::make_shared<SectionData>(SectionType::FRONT_REAR);
    auto coloured = std::make_shared<ComponentPart>(fixture.disk1);
    coloured->set_ColorToPaint("LightGreen");
    data->SetParts({coloured});
    MVCArgs parts(1, DataType::SECTION_DATA_PARTS, data);
    // Only the front picture is told of the coloured part; the rear one is drawn from the server
    // alone.
    front->ProcessEvent(MVCEvent::UPDATE_INSTALLED_LIST, nullptr, parts);
    QWidget page;
    auto* row = new QHBoxLayout(&page);
    for (auto* picture : {front.get(), rear.get()})
        row->addWidget(static_cast<QtWizardWidget*>(picture)->GetWidget());
    page.resize(820, 260);
    page.show();
    QApplication::processEvents();
    const QImage image = page.grab().toImage();
    image.save(QString(TESSALY_BINARY_DIR) + "/tessaly-wizard-picture-sample.png");
    auto* frontView = static_cast<TSLY::Views::Wizard::PictureView*>(
        static_cast<QtWizardWidget*>(front.get())->GetWidget());
    const auto drawn = frontView->Drawing();
    // Stops the test here if the count differs, since items 8 and 9 are read by index below.
    ASSERT_EQ(drawn.items.size(), 10u);
    // The coloured part's box is painted in its colour, the others in yellow.
    auto centre = [&](const TSLY::Presentation::PictureItem& item) {
        // The item's rectangle is in the picture's coordinates and the image shows the page, so
        // the centre is mapped across. A box at x 10 with width 40 gives 30, plus the picture's
        // own offset in the page.
        return frontView->mapTo(
            &page, QPoint(item.rect.x + item.rect.width / 2, item.rect.y + item.rect.height / 2));
    };
    EXPECT_EQ(image.pixelColor(centre(drawn.items[8])), QColor("LightGreen"));
    EXPECT_EQ(image.pixelColor(centre(drawn.items[9])), QColor(Qt::yellow));
    // The page's pictures select nothing.
    QTest::mouseClick(frontView, Qt::LeftButton, {},
                      centre(drawn.items[9]) - frontView->mapTo(&page, QPoint()));
    // The click above takes the picture's offset off again, because mouseClick expects a position
    // within the widget it clicks.
    EXPECT_EQ(frontView->Highlighted(), nullptr);

    // In place of the installed list a click selects what Copy and Configure act on.
    auto selector = factory.Create({WidgetKind::Selector, "", SectionType::INTERNAL_STORAGE});
    selector->SetInstalledView(fixture.server);
    // Listens for exactly the two events that the buttons clicked below should raise.
    RecordingController recorder({MVCEvent::COPY_INSTALLED, MVCEvent::REMOVE_INSTALLED});
    selector->AddListener(&recorder);
    QWidget* panel = static_cast<QtWizardWidget*>(selector.get())->GetWidget();
    panel->resize(780, 400);
    panel->show();
    QApplication::processEvents();
    auto* picture = panel->findChild<TSLY::Views::Wizard::PictureView*>("InstalledPicture");
    ASSERT_NE(picture, nullptr);
    // Finds the middle of a component's box, reading the drawing anew on each call so that it
    // matches the current state. Other kinds of item for the same component are passed over; (-1,
    // -1), outside the picture, means that there is no box.
    auto box = [&](const void* component) {
        for (const auto& item : picture->Drawing().items)
            if (item.component == component && item.kind == TSLY::Presentation::PictureItem::Kind::Box)
                return QPoint(item.rect.x + item.rect.width / 2, item.rect.y + item.rect.height / 2);
        return QPoint(-1, -1);
    };
    auto* copy = panel->findChild<QPushButton*>("COPY_BUTTON");
    auto* remove = panel->findChild<QPushButton*>("REMOVE_BUTTON");
    QTest::mouseClick(picture, Qt::LeftButton, {}, box(fixture.disk3));
    EXPECT_EQ(picture->Highlighted(), fixture.disk3);
    // Both buttons must carry the selected disk. Remove only raises its event here, since nothing
    // in this test acts on it.
    QTest::mouseClick(copy, Qt::LeftButton);
    QTest::mouseClick(remove, Qt::LeftButton);
    // A click beside every installed part clears the selection: nothing to act on.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(picture->Highlighted(), nullptr);
    // With nothing selected this click must raise nothing; a third entry would make the list
    // differ from the two expected below.
    QTest::mouseClick(copy, Qt::LeftButton);
    const std::vector<std::pair<int, TSLY::Domain::Component::IComponent*>> expected = {
        {MVCEvent::COPY_INSTALLED, fixture.disk3}, {MVCEvent::REMOVE_INSTALLED, fixture.disk3}};
    EXPECT_EQ(recorder.raised, expected);
    // The tall part occupying three rows is found anywhere in them.
    QTest::mouseClick(picture, Qt::LeftButton, {}, box(fixture.tall));
    EXPECT_EQ(picture->Highlighted(), fixture.tall);
    MVCArgs removed(1, 0, {});
    // Once an item has been removed the selection must go too, or the next button click could act
    // on a part that is no longer installed.
    selector->ProcessEvent(MVCEvent::ITEM_REMOVED, nullptr, removed);
    EXPECT_EQ(picture->SelectedPart(), nullptr);
    panel->hide();
}

TEST(WizardWidgets, ModelLinksFitTheirPanelAndOpenOnlyWebAddresses) {
    EnsureApplication();
    std::vector<std::string> opened;
    // Replaces the opener for the whole process, so the test notes addresses instead of starting a
    // browser. It refers to a local list and is therefore taken out again at the end.
    TSLY::Views::Wizard::SetWizardLinkOpener([&](const QUrl& url) {
        opened.push_back(url.toString().toStdString());
        return true;
    });
    QtWizardWidgetFactory factory;
    auto catalog = factory.Create({WidgetKind::Catalog});
    auto info = factory.Create({WidgetKind::ComponentInfo});
    catalog->PlaceItem(info.get(), 2, 2, 4, 8, true);
    QWidget* panel = static_cast<QtWizardWidget*>(catalog.get())->GetWidget();
    panel->resize(792, 380); // the model selection window's content area
    panel->show();
    // Two links have web addresses, one has none and one points to a local file; only the first
    // two may appear in the list.
    auto record = std::make_shared<ComponentInfoData>(
        "Starting at USD 100.00", "Rack servers.", "",
        std::vector<LinkData>{LinkData("Support and downloads", "https://support.example.com/vx"),
                              LinkData("Home page", "http://www.example.com/"), LinkData("No address", ""),
                              LinkData("Local file", "file:///etc/passwd")});
    MVCArgs args(1, DataType::COMPONENT_INFO, record);
    info->ProcessEvent(MVCEvent::UPDATE_COMPONENT_INFO, nullptr, args);
    QApplication::processEvents();
    auto* links = panel->findChild<QLabel*>("LinkList");
    ASSERT_NE(links, nullptr);
    EXPECT_TRUE(links->text().contains("Home page"));
    EXPECT_FALSE(links->text().contains("No address"));
    EXPECT_FALSE(links->text().contains("Local file")); // nothing a click could open
    // Every line shows: the heading and the links fit the visible part of their area.
    QWidget* area = links->parentWidget();
    // The height the text asks for must not exceed that of its area, otherwise the last links
    // would be cut off.
    EXPECT_LE(links->sizeHint().height(), area->height())
        << links->sizeHint().height() << " > " << area->height();
    // Fitting the area is not enough if the area itself reaches beyond the panel, so its place in
    // the panel is checked as well.
    const QRect inPanel(area->mapTo(panel, QPoint()), area->size());
    EXPECT_TRUE(panel->rect().contains(inPanel)) << inPanel.y() + inPanel.height();

    // Emits the signal that a click on the link would, so the addresses pass through the label's
    // own connection to the opener.
    for (const char* address : {"https://support.example.com/vx", "http://www.example.com/"})
        emit links->linkActivated(address);
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "https://", "ftp://example.com/x"})
        EXPECT_FALSE(TSLY::Views::Wizard::OpenWizardLink(QUrl(refused))) << refused;
    // Exactly the two web addresses, in order: the refused ones never reached the opener.
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://support.example.com/vx", "http://www.example.com/"}));
    TSLY::Views::Wizard::SetWizardLinkOpener({});
    panel->hide();
}

// Records the memory choices a widget raises, with their values.
class ChoiceRecorder : public AbstractController {
public:
    ChoiceRecorder() {
        for (int id : {MVCEvent::SET_ADD_MEMORY_OPTION, MVCEvent::SET_ADD_MEMORY_INTERLEAVING,
                       MVCEvent::SET_ADD_MEMORY_PERFORMANCE})
            RegisterHandler(id, [this, id](IMVCComponent*, MVCArgs& args) {
                const auto* value = args.Get<int>();
                // A value that is not an int is recorded as -1, so a wrongly typed event fails the
                // comparison instead of going unnoticed.
                raised.push_back({id, value ? *value : -1});
            });
    }
    std::vector<std::pair<int, int>> raised;
};

TEST(WizardWidgets, MemoryChoicesRaiseOnlyWhenTheChoiceChanges) {
    EnsureApplication();
    QtWizardWidgetFactory factory;
    auto memory = factory.Create({WidgetKind::Memory});
    ChoiceRecorder recorder;
    memory->AddListener(&recorder);
    QWidget* panel = static_cast<QtWizardWidget*>(memory.get())->GetWidget();
    panel->resize(600, 220);
    panel->show();
    QApplication::processEvents();
    // Looks for the caption only inside the group with the given title. The common base class
    // covers whatever kind of button the group uses.
    auto button = [&](const QString& group, const QString& caption) -> QAbstractButton* {
        for (QGroupBox* box : panel->findChildren<QGroupBox*>())
            if (box->title() == group)
                for (QAbstractButton* each : box->findChildren<QAbstractButton*>())
                    if (each->text() == caption)
                        return each;
        return nullptr;
    };
    button("Memory Options", "None")->click(); // already chosen
    button("Memory Options", "Memory Hot Spare")->click();
    button("Memory Interleaving", "Four Way Interleaving")->click();
    button("Memory Preferences", "Cost")->click();
    // The second click on the same choice must stay silent.
    button("Memory Preferences", "Cost")->click();
    // Five clicks, three events: "None" was already chosen and "Cost" counts once.
    const std::vector<std::pair<int, int>> expected = {{MVCEvent::SET_ADD_MEMORY_OPTION, 3},
                                                       {MVCEvent::SET_ADD_MEMORY_INTERLEAVING, 3},
                                                       {MVCEvent::SET_ADD_MEMORY_PERFORMANCE, 2}};
    EXPECT_EQ(recorder.raised, expected);
    // The model's stored choice is shown; an unknown value changes nothing.
    MVCArgs stored(1, DataType::PROPERTY_MEMORY_OPTION, 2);
    memory->ProcessEvent(MVCEvent::UPDATE_MEMORY_OPTION_SELECTED, nullptr, stored);
    // The last click chose "Memory Hot Spare", so the mark can only have moved here through the
    // event with the value 2.
    EXPECT_TRUE(button("Memory Options", "Memory Mirroring")->isChecked());
    MVCArgs unknown(1, DataType::PROPERTY_MEMORY_OPTION, 7);
    memory->ProcessEvent(MVCEvent::UPDATE_MEMORY_OPTION_SELECTED, nullptr, unknown);
    // No button stands for 7, so the mark stays where the value 2 put it.
    EXPECT_TRUE(button("Memory Options", "Memory Mirroring")->isChecked());

    // Interleaving stands between options and preferences until a group is hidden; the groups
    // left then go options, preferences, interleaving.
    auto x = [&](const QString& group) {
        // Gives the group's left edge, -1 when it is hidden and -2 when there is no such group, so
        // a misspelt title is not taken for a hidden group.
        for (QGroupBox* box : panel->findChildren<QGroupBox*>())
            if (box->title() == group)
                return box->isVisible() ? box->x() : -1;
        return -2;
    };
    EXPECT_LT(x("Memory Interleaving"), x("Memory Preferences"));
    memory->HideSection(MemoryEntry::MEMORY_OPTION_SECTION);
    QApplication::processEvents();
    EXPECT_EQ(x("Memory Options"), -1);
    EXPECT_LT(x("Memory Preferences"), x("Memory Interleaving"));
    // Needed beside the comparison above: a hidden group's -1 would also be less than the other's
    // position.
    EXPECT_GE(x("Memory Preferences"), 0);
    panel->hide();
}

} // namespace
} // namespace TSLY::Test
