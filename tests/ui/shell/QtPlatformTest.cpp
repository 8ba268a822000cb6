// The window layer's message boxes and file chooser behind the core's interfaces: the button the
// user presses is the answer the core gets.
#include "ShellTestEnv.h"

#include "platform/AppInfo.h"
#include "platform/ui/QtFileChooser.h"
#include "platform/ui/QtUserMessages.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

using TSLY::Platform::Answer;
using TSLY::Platform::MessageKind;

namespace {

// Presses a button of the next message box once it is shown, and keeps its text.
struct Presser {
    // A message box blocks its caller in an event loop of its own, so the press must come from a
    // timer started beforehand. The timer holds a pointer to this object, which must therefore
    // outlive the box.
    explicit Presser(QMessageBox::StandardButton button) {
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // No box is up yet; the next tick, 10 ms later, looks again.
            if (!box)
                return;
            // Everything is read before the click, since the click closes the box.
            text = box->text();
            buttons = box->standardButtons();
            caption = box->windowTitle();
            width = box->width();
            QFont bold = box->font();
            // The caption is measured in bold, which is normally wider than the box's regular
            // font.
            bold.setBold(true);
            captionWidth = QFontMetrics(bold).horizontalAdvance(caption);
            // Stopped before the click, so one Presser answers one box only. The timer is deleted
            // later because this code still runs in its own signal.
            timer->stop();
            timer->deleteLater();
            box->button(button)->click();
        });
        timer->start();
    }
    QString text;
    QMessageBox::StandardButtons buttons;
    QString caption;
    int width = 0;
    int captionWidth = 0;
};

TEST(QtPlatform, TheThreeWayQuestionAnswersTheButtonPressed) {
    TSLY::Test::EnsureApplication();
    TSLY::Platform::QtUserMessages messages;
    const struct {
        QMessageBox::StandardButton pressed;
        Answer answer;
    } cases[] = {{QMessageBox::Yes, Answer::Yes},
                 {QMessageBox::No, Answer::No},
                 {QMessageBox::Cancel, Answer::Cancel}};
    for (const auto& c : cases) {
        Presser presser(c.pressed);
        EXPECT_EQ(messages.AskYesNoCancel("Tessaly", "Save changes to Configuration-1?"), c.answer);
        EXPECT_EQ(presser.text, "Save changes to Configuration-1?");
        EXPECT_EQ(presser.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
    // Each Presser is made just before its own box; two made together would both wait for the
    // first one.
    Presser yes(QMessageBox::Yes);
    EXPECT_TRUE(messages.Show(MessageKind::Question, "Tessaly", "Delete?"));
    Presser no(QMessageBox::No);
    EXPECT_FALSE(messages.Show(MessageKind::Question, "Tessaly", "Delete?"));
    Presser ok(QMessageBox::Ok);
    // Show() is true only for Yes here: both No and the Ok of an error box give false.
    EXPECT_FALSE(messages.Show(MessageKind::Error, "Tessaly", "Command failed."));
    EXPECT_EQ(ok.text, "Command failed.");
}

// A short text must not make a box so narrow that its title bar cuts the caption.
TEST(QtPlatform, ABoxIsWideEnoughForItsWholeCaption) {
    TSLY::Test::EnsureApplication();
    TSLY::Platform::QtUserMessages messages;
    for (const MessageKind kind : {MessageKind::Error, MessageKind::Information, MessageKind::Question}) {
        // The button must be one the box has: No for a question, Ok for the other kinds.
        Presser presser(kind == MessageKind::Question ? QMessageBox::No : QMessageBox::Ok);
        messages.Show(kind, TSLY::Platform::GetAppTitle(), "Drop failed");
        EXPECT_EQ(presser.caption.toStdString(), TSLY::Platform::GetAppTitle());
        // A caption 120 pixels wide in bold thus needs a box of at least 220.
        EXPECT_GE(presser.width, presser.captionWidth + 100) << static_cast<int>(kind);
    }
}

TEST(QtPlatform, TheChooserShowsTheFilterNamesAndAnswersTheChosenFile) {
    TSLY::Test::EnsureApplication();
    // The input pairs each name with a pattern and ends in a double bar. Qt's form joins the names
    // with two semicolons, and they already carry their patterns in brackets.
    EXPECT_EQ(TSLY::Platform::QtFileChooser::QtFilter("Vornel Tessaly (*.tp3)|*.tp3|Text (*.txt)|*.txt||"),
              "Vornel Tessaly (*.tp3);;Text (*.txt)");
    TSLY::Test::TempDir dir;
    TSLY::Test::WriteFile(dir / "plan.tp3", "x");
    const QString path = QString::fromStdString((dir / "plan.tp3").string());
    // Choose() blocks until the dialog closes, so a timer started before it makes the choice.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        dialog->selectFile(path);
        // QFileDialog declares accept() protected, so it is invoked by name through the
        // meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    timer->start();
    TSLY::Platform::FileDialogRequest request;
    request.title = "Open";
    request.filter = "Vornel Tessaly (*.tp3)|*.tp3||";
    // The chosen file was written above, so this condition is met.
    request.mustExist = true;
    TSLY::Platform::QtFileChooser chooser;
    const auto choice = chooser.Choose(request);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->path, path.toStdString());
    // The index counts from 1, so the only filter is 1 and not 0.
    EXPECT_EQ(choice->filterIndex, 1);
}

} // namespace
