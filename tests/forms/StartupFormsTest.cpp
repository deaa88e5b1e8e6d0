// Start-up steps 5 and 7 on temporary project folders: the forms built into the real main
// window, a bad forms.xml ending the run with its line and column, the picture archive.
#include "TestEngine.h"

#include "controls/TdbEdit.h"
#include "controls/TdbImage.h"
#include "forms/PictureArchive.h"
#include "startup/Application.h"
#include "startup/TfrmMainQuorix.h"

#include <QBuffer>
#include <QImage>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

class StartupForms : public ::testing::Test {
protected:
    // With LANGUAGE and LC_ALL empty, LANG picks the message table, giving the English texts that
    // the checks below look for.
    void SetUp() override
    {
        qputenv("LANGUAGE", "");
        qputenv("LC_ALL", "");
        qputenv("LANG", "en_US.UTF-8");
    }
    // Files written through t land in t.folder(), the project folder that Application reads in
    // Init.
    test::TestEngine t;
};

// Encodes a solid PNG whose size identifies it once loaded.
QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST_F(StartupForms, TheFirstFormFillsTheMainWindowBelowItsMenu)
{
    // frmStart comes first in forms.xml, so it becomes the main window, and frmOther becomes a
    // hidden project form.
    t.writeFile("forms.xml", "<main><frmStart Caption=\"Shop\" Width=\"500\" Height=\"300\" ScriptEnabled=\"1\">"
                             "<TdbEdit Name=\"edFind\" Left=\"10\" Top=\"20\" Width=\"100\" Height=\"21\"/></frmStart>"
                             "<frmOther Caption=\"Other\"/></main>");
    Application app(t.engine());
    ASSERT_EQ(app.Init(), InitOutcome::Ready);
    TfrmMainQuorix *main = app.windows().main;
    EXPECT_EQ(main->objectName(), "frmStart");
    EXPECT_EQ(main->windowTitle(), "Shop");
    EXPECT_TRUE(t.engine().ScriptEnabled);
    // The dbAction is Start for the form named frmStart.
    EXPECT_EQ(main->dbAction(), "Start");
    EXPECT_EQ(main->clientWidth(), 500);
    EXPECT_EQ(main->clientHeight(), 300);
    // The client area keeps the designed height of 300, and the menu bar's height is added on top
    // of it.
    EXPECT_EQ(main->height(), 300 + main->mainMenu()->sizeHint().height());
    auto *edit = main->findChild<TdbEdit *>("edFind");
    ASSERT_NE(edit, nullptr);
    // Controls go into the client area below the menu, at their designed geometry.
    EXPECT_EQ(edit->parentWidget(), main->clientArea());
    EXPECT_EQ(edit->geometry(), QRect(10, 20, 100, 21));
    ASSERT_EQ(main->projectForms().size(), 1u);
    EXPECT_EQ(main->projectForms()[0]->objectName(), "frmOther");
    EXPECT_TRUE(main->projectForms()[0]->isHidden());
}

TEST_F(StartupForms, AMissingOrMalformedFormsFileEndsTheRunNamingLineAndColumn)
{
    {
        // No forms.xml has been written yet, so Init ends the run with one message naming the
        // file.
        Application app(t.engine());
        EXPECT_EQ(app.Init(), InitOutcome::Fatal);
        ASSERT_EQ(t.dialogs().messages.size(), 1u);
        EXPECT_TRUE(t.dialogs().messages[0].text.contains(t.folder() + "forms.xml: cannot be read"))
            << qPrintable(t.dialogs().messages[0].text);
    }
    // Messages are cleared so each block sees only its own.
    t.dialogs().messages.clear();
    t.writeFile("forms.xml", "<main>\n  <frmMain>\n</main>\n");
    {
        Application app(t.engine());
        EXPECT_EQ(app.Init(), InitOutcome::Fatal);
        ASSERT_EQ(t.dialogs().messages.size(), 1u);
        EXPECT_TRUE(t.dialogs().messages[0].text.startsWith(t.folder() + "forms.xml:3:7: "))
            << qPrintable(t.dialogs().messages[0].text);
        EXPECT_EQ(t.dialogs().messages[0].icon, MessageIcon::Error);
    }
    t.dialogs().messages.clear();
    t.writeFile("forms.xml", "<main>\n<frmMain><TdbEdit Name=\"a\"/>\n<TdbEdit Name=\"A\"/></frmMain></main>\n");
    {
        Application app(t.engine());
        EXPECT_EQ(app.Init(), InitOutcome::Fatal);
        ASSERT_EQ(t.dialogs().messages.size(), 1u);
        EXPECT_TRUE(t.dialogs().messages[0].text.contains("forms.xml:3:")) << qPrintable(t.dialogs().messages[0].text);
        EXPECT_TRUE(t.dialogs().messages[0].text.contains("element \"TdbEdit\": a component named \"A\" already exists"));
    }
}

TEST_F(StartupForms, ThePictureArchiveFillsTheImagesAndDamageIsReported)
{
    // The minimal project files are written first, then forms.xml is replaced with one holding two
    // images.
    t.writeMinimalForms();
    t.writeFile("forms.xml", "<main><frmMain><TdbImage Name=\"imgLogo\"/></frmMain>"
                             "<frmB><TdbImage Name=\"imgB\"/></frmB></main>");
    t.writeFile("logo.png", png({5, 4}));
    t.writeFile("broken.png", "no picture");
    // The logo entry decodes and the broken.png entry cannot be decoded.
    const Status built = BuildPictureArchive({t.folder() + "logo.png", t.folder() + "broken.png"},
                                             {"1.frmMain.imgLogo.png", "2.frmB.imgB.png"},
                                             t.folder() + "graphics.dll");
    ASSERT_TRUE(built.ok()) << qPrintable(built.error());
    Application app(t.engine());
    EXPECT_EQ(app.Init(), InitOutcome::Ready);
    EXPECT_EQ(app.windows().main->findChild<TdbImage *>("imgLogo")->picture().size(), QSize(5, 4));
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_TRUE(t.dialogs().messages[0].text.contains("graphics.dll: entry \"2.frmB.imgB.png\": the picture cannot be decoded"))
        << qPrintable(t.dialogs().messages[0].text);
    // The damaged entry only produced a message: Init still returned Ready and the database was
    // connected.
    EXPECT_TRUE(t.engine().DatabaseConnected); // start-up went on
}
