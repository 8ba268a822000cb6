// A paste into the program's text fields never ends the program, whatever the clipboard holds:
// nothing at all (an X11 clipboard nobody owns, as after a reboot: data without a single format),
// only a picture, only components, or text. Every road a user pastes by: Ctrl+V, Shift+Insert,
// the context menu's Paste and, where the desktop has a selection, the middle click. Runs offscreen
// (the empty clipboard made as X11 gives it) and, through tests/scripts/x11.sh, under Xvfb.
#include "ShellTestEnv.h"

#include "platform/Clipboard.h"
#include "platform/ui/QtPasteGuard.h"
#include "presentation/CommandIds.h"
#include "views/CSmallDialogs.h"
#include "views/database/AboutWindowW.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {

using namespace TSLY::Presentation::Commands;
using TSLY::Test::ShellFixture;

enum class Holding { Nothing, Picture, Components, Text };
constexpr const char* PASTED = "Harbour move";

const char* NameOf(Holding holding) {
    switch (holding) {
    case Holding::Nothing:
        return "nothing";
    case Holding::Picture:
        return "a picture";
    case Holding::Components:
        return "components";
    case Holding::Text:
        break;
    }
    return "text";
}

// Puts what the test needs on one of the clipboards.
void Hold(Holding holding, QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (holding == Holding::Nothing) {
        // Under X11 a clipboard given up has no owner: Qt then hands out data without formats.
        // Elsewhere the same data is made by hand.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            clipboard->clear(mode);
        else
            clipboard->setMimeData(new QMimeData, mode);
        QApplication::processEvents();
        const QMimeData* data = clipboard->mimeData(mode);
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->formats().isEmpty()) << data->formats().join(' ').toStdString();
        return;
    }
    auto* data = new QMimeData;
    if (holding == Holding::Picture)
        data->setImageData(QImage(8, 8, QImage::Format_RGB32));
    else if (holding == Holding::Components)
        data->setData(TSLY::Platform::COMPONENT_MIME_TYPE, "<COMPONENTS/>");
    else
        data->setText(QString::fromLatin1(PASTED));
    clipboard->setMimeData(data, mode);
    QApplication::processEvents();
}

QString TextOf(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(field))
        return rich->toPlainText();
    return {};
}

QWidget* ViewportOf(QWidget* field) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return plain->viewport();
    if (auto* rich = qobject_cast<QTextEdit*>(field))
        return rich->viewport();
    return field;
}

bool IsEditable(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return !line->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return !plain->isReadOnly();
    if (auto* rich = qobject_cast<QTextEdit*>(field))
        return !rich->isReadOnly();
    return false;
}

// The field's context menu, opened by the right button as a user opens it.
QMenu* OpenContextMenu(QWidget* field) {
    QWidget* target = ViewportOf(field);
    const QPoint at = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    QApplication::processEvents();
    for (QMenu* menu : field->findChildren<QMenu*>())
        if (menu->isVisible())
            return menu;
    return nullptr;
}

// The menu's Paste item: named in a text box's menu, only labelled in a line's.
QAction* PasteItem(QMenu& menu) {
    for (QAction* action : menu.actions())
        if (action->objectName() == QLatin1String("edit-paste") || action->text().startsWith("&Paste"))
            return action;
    return nullptr;
}

// Empties an editable field, so that each road's paste is seen on its own (the customer's fields
// hold a few dozen characters only).
void Clear(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field); line && !line->isReadOnly())
        line->clear();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field); plain && !plain->isReadOnly())
        plain->clear();
    else if (auto* rich = qobject_cast<QTextEdit*>(field); rich && !rich->isReadOnly())
        rich->clear();
}

// Every paste road on one field with the clipboard holding that; afterwards the field holds the
// pasted text exactly when there was text to paste and the field is editable.
void PasteEveryWay(QWidget* field, Holding holding) {
    const std::string where = field->objectName().toStdString() + " (" + field->metaObject()->className() +
                              ") holding " + NameOf(holding);
    const bool takes = holding == Holding::Text && IsEditable(field);
    const auto check = [&](const char* road) {
        EXPECT_EQ(TextOf(field).count(QString::fromLatin1(PASTED)), takes ? 1 : 0) << where << ", " << road;
        Clear(field);
    };
    Clear(field);
    field->setFocus();
    Hold(holding, QClipboard::Clipboard);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    check("Ctrl+V");
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    check("Shift+Insert");

    // The menu opens over a clipboard with text; it is given up before Paste is chosen.
    Hold(Holding::Text, QClipboard::Clipboard);
    if (QMenu* menu = OpenContextMenu(field)) {
        QAction* paste = PasteItem(*menu);
        Hold(holding, QClipboard::Clipboard);
        if (paste)
            paste->trigger();
        menu->close();
        check("context menu");
    }

    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection()) {
        Hold(holding, QClipboard::Selection);
        QWidget* target = ViewportOf(field);
        QTest::mouseClick(target, Qt::MiddleButton, Qt::NoModifier, target->rect().center());
        check("middle click");
    }
}

// The text fields a window shows.
std::vector<QWidget*> TextFields(QWidget& window) {
    std::vector<QWidget*> fields;
    for (QWidget* widget : window.findChildren<QWidget*>())
        if ((qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
             qobject_cast<QTextEdit*>(widget)) &&
            widget->isVisibleTo(&window) && widget->isEnabled())
            fields.push_back(widget);
    return fields;
}

constexpr Holding HOLDINGS[] = {Holding::Nothing, Holding::Picture, Holding::Components, Holding::Text};

class PasteGuard : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(Start({}, {}, true));
        Frame().show();
    }
    void TearDown() override {
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->clear(QClipboard::Selection);
        ShellFixture::TearDown();
    }
    // Runs the command; its dialog is shown and every text field of it pasted into every way.
    void PasteIntoDialogOf(int command, const char* dialogClass, std::size_t atLeast) {
        std::size_t tried = 0;
        script = [&](QDialog& dialog) {
            if (!dialog.inherits(dialogClass))
                return int(QDialog::Rejected);
            dialog.show();
            QApplication::processEvents();
            for (const Holding holding : HOLDINGS)
                for (QWidget* field : TextFields(dialog)) {
                    PasteEveryWay(field, holding);
                    ++tried;
                }
            dialog.hide();
            return int(QDialog::Rejected);
        };
        Frame().GetCommands().UpdateAll();
        ASSERT_TRUE(Frame().GetCommands().Execute(command));
        EXPECT_GE(tried, atLeast * std::size(HOLDINGS)) << dialogClass;
        script = nullptr;
    }
};

TEST_F(PasteGuard, CustomerInformationTakesOnlyText) {
    PasteIntoDialogOf(ID_CONFIGURATION_CUSTOMER, "TSLY::Presentation::Views::Dialogs::CCustomerInfoDlg", 8);
}

TEST_F(PasteGuard, AboutAndTheDatabaseWindowSurviveEveryClipboard) {
    PasteIntoDialogOf(ID_APP_ABOUT, "TSLY::Presentation::Views::NetDialogs::AboutWindowW", 1);
    PasteIntoDialogOf(ID_VIEW_DATABASEWINDOW, "TSLY::Presentation::Views::NetDialogs::DatabaseWindowW", 1);
}

// A rich text field made after start-up is guarded as well: the guard is the application's.
TEST_F(PasteGuard, AnyTextFieldOfTheProgramIsGuarded) {
    QTextEdit rich;
    rich.setObjectName(QStringLiteral("rich"));
    QPlainTextEdit plain;
    plain.setObjectName(QStringLiteral("plain"));
    for (QWidget* field : {static_cast<QWidget*>(&rich), static_cast<QWidget*>(&plain)}) {
        field->show();
        for (const Holding holding : HOLDINGS)
            PasteEveryWay(field, holding);
    }
    // Read-only text takes no paste but still survives it.
    plain.setReadOnly(true);
    plain.setPlainText(QStringLiteral("fixed"));
    Hold(Holding::Nothing, QClipboard::Clipboard);
    QTest::keyClick(&plain, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(plain.toPlainText(), QStringLiteral("fixed"));
    EXPECT_FALSE(TSLY::Platform::QtPasteGuard::PasteInto(&plain, QClipboard::Clipboard));
}

} // namespace
