// QtDialogs and QtShell on real Qt objects: a message box that closes itself after its
// time-out, one answered before it, and sounds that cannot be played.
#include "ui/QtDialogs.h"
#include "ui/QtShell.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

TEST(QtDialogsTest, BoxWithTimeOutClosesItselfUnlessAnsweredFirst)
{
    QtDialogs dialogs;
    MessageRequest request;
    request.text = QStringLiteral("Closing soon");
    request.caption = QStringLiteral("Auto");
    request.buttons = ButtonOk | ButtonCancel;
    request.timeoutMs = 100;
    EXPECT_EQ(dialogs.messageBox(request), ButtonTimedOut);

    // Cancel clicked while the time-out still runs.
    request.timeoutMs = 60000;
    QTimer::singleShot(50, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    EXPECT_EQ(dialogs.messageBox(request), ButtonCancel);
}

TEST(QtShellTest, SoundsThatCannotPlayAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile text(dir.filePath(QStringLiteral("not-a-sound.wav")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain text, no RIFF header");
    text.close();
    QtShell shell;
    EXPECT_FALSE(shell.playSound(dir.filePath(QStringLiteral("missing.wav"))));
    EXPECT_FALSE(shell.playSound(text.fileName()));
    // Without an audio output these do nothing; with one they start and return at once.
    shell.playSystemSound(SystemSound::Exclamation);
    shell.playTone(440, 50);
    shell.playTone(0, 50);
}

} // namespace
