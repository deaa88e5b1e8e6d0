// The picture fields without a database: loading by extension, the empty look, the viewer,
// the button bar's hover rules and its open, export and delete buttons.
#include "QtPrinters.h"
#include "TestEngine.h"
#include "controls/TdbImage.h"
#include "controls/TfrmQuorixImageViewer.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

QByteArray pictureBytes(const char *format, QColor color = Qt::blue, QSize size = QSize(20, 10))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

TfrmQuorixImageViewer *openViewer()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *viewer = qobject_cast<TfrmQuorixImageViewer *>(w); viewer && viewer->isVisible())
            return viewer;
    }
    return nullptr;
}

void closeViewers()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *viewer = qobject_cast<TfrmQuorixImageViewer *>(w))
            viewer->close();
    }
}

class PictureField : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.setObjectName("frmPeople");
        form.resize(400, 300);
        field = new TdbImageDataBase(&form);
        field->setObjectName("imgPhoto");
        field->setGeometry(50, 40, 200, 150);
        t.writeFile("pics/a.PNG", pictureBytes("PNG"));
        t.writeFile("pics/b.png", pictureBytes("PNG", Qt::red, QSize(30, 30)));
        t.writeFile("pics/c.tif", pictureBytes("PNG"));
        t.writeFile("pics/broken.png", "this is no picture");
    }
    void TearDown() override { closeViewers(); }
    QString path(const char *name) const { return t.folder() + QString::fromLatin1(name); }
    bool buttonEnabled(QToolButton *b) const { return b->isEnabled(); }

    test::TestEngine t;
    QWidget form;
    TdbImageDataBase *field = nullptr;
};

} // namespace

TEST_F(PictureField, LoadsByExtensionOnly)
{
    TdbImage image;
    image.LoadPicture(path("pics/c.tif"));
    EXPECT_TRUE(image.picture().isNull());
    image.LoadPicture(path("pics/a.PNG"));
    EXPECT_EQ(image.picture().size(), QSize(20, 10));
    image.LoadPicture(path("pics/missing.png"));
    EXPECT_EQ(image.picture().size(), QSize(20, 10));
    EXPECT_TRUE(t.dialogs().messages.empty());

    field->LoadPicture(path("pics/c.tif"));
    EXPECT_TRUE(field->isEmpty());
    EXPECT_FALSE(field->property("dbImageIsChanged").toBool());
    field->LoadPicture(path("pics/a.PNG"));
    EXPECT_FALSE(field->isEmpty());
    EXPECT_TRUE(field->property("dbImageIsChanged").toBool());
    EXPECT_EQ(field->property("dbFileName").toString(), "a.PNG");
}

TEST_F(PictureField, UnreadablePictureDataIsReportedAndChangesNothing)
{
    field->LoadPicture(path("pics/b.png"));
    field->setProperty("dbImageIsChanged", false);
    field->LoadPicture(path("pics/broken.png"));
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_EQ(t.dialogs().messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(t.dialogs().messages[0].text.contains("broken.png"));
    EXPECT_EQ(field->picture().size(), QSize(30, 30));
    EXPECT_EQ(field->property("dbFileName").toString(), "b.png");
    EXPECT_FALSE(field->property("dbImageIsChanged").toBool());

    const QByteArray bad = "\x89PNG but not really";
    EXPECT_FALSE(field->LoadPictureFromStream(&bad, "x.png"));
    EXPECT_EQ(field->picture().size(), QSize(30, 30));
    EXPECT_EQ(t.dialogs().messages.size(), 2u);

    TdbImage image;
    image.LoadPicture(path("pics/broken.png"));
    EXPECT_TRUE(image.picture().isNull());
    EXPECT_EQ(t.dialogs().messages.size(), 3u);
}

TEST_F(PictureField, StreamLoadingKeepsNameAndChangeFlag)
{
    const QByteArray png = pictureBytes("PNG");
    EXPECT_TRUE(field->LoadPictureFromStream(&png, "whatever.png"));
    EXPECT_FALSE(field->isEmpty());
    EXPECT_EQ(field->property("dbFileName").toString(), "");
    EXPECT_FALSE(field->property("dbImageIsChanged").toBool());

    // No data and no file: nothing at all.
    field->Clear();
    EXPECT_FALSE(field->LoadPictureFromStream(nullptr, path("pics/none.png")));
    EXPECT_TRUE(field->isEmpty());
    // An unknown extension shows nothing, yet the field is no longer empty.
    EXPECT_FALSE(field->LoadPictureFromStream(&png, "scan.tif"));
    EXPECT_FALSE(field->isEmpty());
    EXPECT_TRUE(field->picture().isNull());
    // From the file when no data is given.
    EXPECT_TRUE(field->LoadPictureFromStream(nullptr, path("pics/b.png")));
    EXPECT_EQ(field->picture().size(), QSize(30, 30));
}

TEST_F(PictureField, EmptyLookAndTheViewer)
{
    form.show();
    // A new field is empty: it draws the empty look and a click opens no viewer.
    const QImage empty = field->grab().toImage();
    EXPECT_EQ(empty.pixelColor(100, 75), field->palette().color(QPalette::Button));
    // the dotted frame along the edges: some pixels drawn, some left
    int framed = 0;
    for (int x = 0; x < empty.width(); ++x)
        framed += empty.pixelColor(x, 0) == field->palette().color(QPalette::WindowText) ? 1 : 0;
    EXPECT_GT(framed, empty.width() / 4);
    EXPECT_LT(framed, empty.width());
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(100, 75));
    EXPECT_EQ(openViewer(), nullptr);

    field->LoadPicture(path("pics/b.png"));
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(100, 75));
    TfrmQuorixImageViewer *viewer = openViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->imgView()->picture().size(), QSize(30, 30));
    viewer->close();

    // Previews off: no viewer.
    field->setProperty("EnablePreview", false);
    field->OnImageClick();
    EXPECT_EQ(openViewer(), nullptr);
}

TEST_F(PictureField, ButtonBarHoverRules)
{
    form.show();
    // The bar of a new field offers only the open button.
    field->OnMouseImageEnter();
    QWidget *bar = field->buttonBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->parentWidget(), &form);
    EXPECT_TRUE(field->openButton()->isEnabled());
    EXPECT_FALSE(field->saveButton()->isEnabled());
    EXPECT_FALSE(field->deleteButton()->isEnabled());
    EXPECT_EQ(field->openButton()->size(), QSize(26, 26));
    // centred over the picture, one pixel below its top
    EXPECT_EQ(bar->x(), 50 + 200 / 2 - bar->width() / 2);
    EXPECT_EQ(bar->y(), 41);
    EXPECT_EQ(field->openButton()->toolTip(), "Open an image to save in the database");

    // Onto the bar: the mouse is well inside the picture, the bar stays.
    field->MouseLeftAt(QPoint(100, 10));
    EXPECT_TRUE(bar->isVisible());
    // Across an edge: hidden.
    struct Case {
        QPoint pos;
        bool hides;
    };
    const Case cases[] = {
        {{4, 75}, true}, {{5, 75}, false}, {{196, 75}, true}, {{195, 75}, false},
        {{100, 4}, true}, {{100, 146}, true}, {{100, 145}, false}, {{-10, 75}, true},
    };
    for (const Case &c : cases) {
        field->OnMouseImageEnter();
        field->MouseLeftAt(c.pos);
        EXPECT_EQ(bar->isHidden(), c.hides) << c.pos.x() << "," << c.pos.y();
    }

    // With a file name, export and delete are on offer.
    field->LoadPicture(path("pics/b.png"));
    field->OnMouseImageEnter();
    EXPECT_TRUE(field->saveButton()->isEnabled());
    EXPECT_TRUE(field->deleteButton()->isEnabled());

    // Buttons off: no bar.
    field->MouseLeftAt(QPoint(-1, -1));
    field->setProperty("dbShowButtons", false);
    field->OnMouseImageEnter();
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(PictureField, OpenButtonGoesThroughTheDialogs)
{
    field->setProperty("dbInitialDir", path("pics"));
    t.dialogs().fileNames = {path("pics/b.png")};
    field->openButton()->click();
    EXPECT_EQ(field->picture().size(), QSize(30, 30));
    EXPECT_EQ(field->property("dbFileName").toString(), path("pics/b.png"));
    EXPECT_TRUE(field->property("dbImageIsChanged").toBool());

    // Cancelled, a missing file, or a .tif: nothing changes.
    for (const QString &answer : {QString(), path("pics/missing.png"), path("pics/c.tif")}) {
        field->setProperty("dbImageIsChanged", false);
        t.dialogs().fileNames = {answer};
        field->openButton()->click();
        EXPECT_EQ(field->property("dbFileName").toString(), path("pics/b.png")) << qPrintable(answer);
        EXPECT_FALSE(field->property("dbImageIsChanged").toBool()) << qPrintable(answer);
    }
}

// The open dialog lists every picture kind the field reads, then each alone; the save dialog
// the same list (without the open list's trailing ";").
TEST_F(PictureField, OpenAndSaveDialogsOfferThePictureFilters)
{
    t.dialogs().fileNames = {path("pics/b.png")};
    field->openButton()->click();
    t.dialogs().fileNames = {path("out/filtered.png")};
    QDir().mkpath(path("out"));
    field->saveButton()->click();
    ASSERT_EQ(t.dialogs().fileFilters.size(), 2u);
    EXPECT_EQ(t.dialogs().fileFilters[0],
              "All (*.gif;*.png;*.jpg;*.jpeg;*.bmp)|*.gif;*.png;*.jpg;*.jpeg;*.bmp;|GIF Image (*.gif)|*.gif|"
              "Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|"
              "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
    EXPECT_EQ(t.dialogs().fileFilters[1],
              "All (*.gif;*.png;*.jpg;*.jpeg;*.bmp)|*.gif;*.png;*.jpg;*.jpeg;*.bmp|GIF Image (*.gif)|*.gif|"
              "Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|"
              "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
    EXPECT_TRUE(QFile::exists(path("out/filtered.png")));
}

TEST_F(PictureField, ExportWritesThePictureInItsOwnFormat)
{
    const QByteArray original = readFile(path("pics/b.png"));
    field->LoadPicture(path("pics/b.png"));
    t.dialogs().fileNames = {path("out/copy")};
    QDir().mkpath(path("out"));
    field->saveButton()->click();
    // the proposed name's extension is added, and the bytes are the original ones
    EXPECT_EQ(readFile(path("out/copy.png")), original);

    // Nothing to export without a file name.
    field->Clear();
    t.dialogs().fileNames = {path("out/none.png")};
    field->ExportImage();
    EXPECT_FALSE(QFile::exists(path("out/none.png")));
}

TEST_F(PictureField, DeleteAsksAndEmptiesTheField)
{
    form.show();
    field->LoadPicture(path("pics/b.png"));
    field->setProperty("dbImageIsChanged", false);
    t.dialogs().answers = {ButtonNo};
    field->deleteButton()->click();
    EXPECT_FALSE(field->isEmpty());
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    const auto &box = t.dialogs().messages[0];
    EXPECT_EQ(box.text, "Are you sure you want to delete the image from the database?");
    EXPECT_EQ(box.caption, "Confirm");
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_EQ(box.buttons, ButtonYes | ButtonNo);

    t.dialogs().answers = {ButtonYes};
    field->deleteButton()->click();
    EXPECT_TRUE(field->isEmpty());
    EXPECT_EQ(field->property("dbFileName").toString(), "");
    EXPECT_TRUE(field->property("dbImageIsChanged").toBool());
    EXPECT_EQ(field->grab().toImage().pixelColor(100, 75), field->palette().color(QPalette::Button));
    field->OnImageClick();
    EXPECT_EQ(openViewer(), nullptr);
}

TEST_F(PictureField, RealMouseMovesOverThePictureAndItsBar)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The cursor is placed where each move goes, as a real pointer would be.
    auto moveTo = [](QWidget *w, QPoint pos) {
        QCursor::setPos(w->mapToGlobal(pos));
        QTest::mouseMove(w, pos);
    };
    moveTo(&form, QPoint(10, 10));
    moveTo(field, QPoint(100, 75));
    QWidget *bar = field->buttonBar();
    ASSERT_TRUE(bar->isVisible());
    // from the picture onto its bar: the bar stays
    moveTo(bar, bar->rect().center());
    EXPECT_TRUE(bar->isVisible());
    // back onto the picture, then out across its left edge: hidden
    moveTo(field, QPoint(100, 75));
    moveTo(&form, QPoint(20, 100));
    EXPECT_FALSE(bar->isVisible());
}
