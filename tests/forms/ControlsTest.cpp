/*
 * Exercises the widget controls directly, without a form file, through their read and write
 * accessors. Covered are colour value conversion, button icon names, tab order renumbering, page
 * order and visibility in a page control, input mask and display format translation, picture
 * decoding chosen by file extension, and image placement inside a control.
 */
#include "controls/TdbButton.h"
#include "controls/TdbEdit.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbImage.h"
#include "controls/TdbPageControl.h"
#include "controls/TdbPanel.h"
#include "controls/VclLook.h"
#include "controls/AttributeValues.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorix;

TEST(Controls, ColourValuesMapPlainAndSystemColours)
{
    // Plain values hold red in the low byte, so 0x123456 is red 0x56, green 0x34, blue 0x12, and
    // ValueFromColor reverses this. Named system colours resolve to the running application's
    // palette rather than fixed RGB.
    EXPECT_EQ(ColorFromValue(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorFromValue(0x00FF00), QColor(0, 255, 0));
    EXPECT_EQ(ColorFromValue(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(ColorFromValue(clBtnFace), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(ColorFromValue(clWindow), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(ColorFromValue(clWindowText), QApplication::palette().color(QPalette::Text));
    EXPECT_EQ(ColorFromValue(clHighlight), QApplication::palette().color(QPalette::Highlight));
    EXPECT_TRUE(IsSystemColor(clBtnFace));
    EXPECT_FALSE(IsSystemColor(0x00FFFFFF));
    EXPECT_EQ(ValueFromColor(QColor(0x56, 0x34, 0x12)), 0x123456);
}

// The twelve known names map to image indexes 0 to 11 in array order. Matching ignores case
// ("save" still picks 8), while dbIconName keeps the spelling given. An unknown name sets the
// index to -1 and leaves the icon null.
TEST(Controls, IconNamesPickTheirImageAndUnknownNamesKeepIt)
{
    TdbButton b;
    const char *names[] = {"New", "Edit", "Delete", "OK", "Cancel", "Search", "Printer", "Report",
                           "Save", "Exit", "Excel", "Database"};
    for (int i = 0; i < 12; ++i) {
        b.setDbIconName(QLatin1String(names[i]));
        EXPECT_EQ(b.readImageIndex(), i) << names[i];
    }
    b.setDbIconName(QStringLiteral("Save"));
    b.setDbIconName(QStringLiteral("save"));
    EXPECT_EQ(b.readImageIndex(), 8);
    EXPECT_EQ(b.dbIconName(), "save");
    b.setDbIconName(QStringLiteral("none"));
    EXPECT_EQ(b.readImageIndex(), -1);
    EXPECT_TRUE(b.icon().isNull());
}

// Each edit joins the tab sequence in creation order, so e3 starts at 3. Moving it to 0 pushes e0
// to e2 up by one. A position beyond the siblings is clamped to the last slot, and the others
// close the gap back to 0, 1, 2.
TEST(Controls, TabPositionsRenumberTheSiblings)
{
    QWidget parent;
    std::vector<TdbEdit *> edits;
    for (int i = 0; i < 4; ++i) {
        auto *e = new TdbEdit(&parent);
        e->writeName(QStringLiteral("e%1").arg(i));
        e->joinTabSequence();
        edits.push_back(e);
    }
    EXPECT_EQ(edits[3]->readTabOrder(), 3);
    edits[3]->writeTabOrder(0);
    EXPECT_EQ(edits[3]->readTabOrder(), 0);
    EXPECT_EQ(edits[0]->readTabOrder(), 1);
    EXPECT_EQ(edits[2]->readTabOrder(), 3);
    edits[3]->writeTabOrder(99); // beyond the siblings: last
    EXPECT_EQ(edits[3]->readTabOrder(), 3);
    EXPECT_EQ(edits[0]->readTabOrder(), 0);
}

TEST(Controls, PageControlMovesPagesAndShowsOnlyTheActiveOne)
{
    TdbPageControl pages;
    pages.resize(300, 200);
    std::vector<TdbTabSheet *> sheets;
    for (int i = 0; i < 3; ++i) {
        auto *s = new TdbTabSheet(&pages);
        s->writeCaption(QStringLiteral("S%1").arg(i));
        pages.addPage(s);
        sheets.push_back(s);
    }
    // After the move the order is S2, S0, S1, so S0 is renumbered to 1 and becomes the page made
    // active next. Only the active sheet is shown, and it is laid out inside pageRect.
    // writePageIndex on a sheet moves it the same way.
    pages.movePage(sheets[2], 0);
    EXPECT_EQ(pages.page(0), sheets[2]);
    EXPECT_EQ(sheets[0]->readPageIndex(), 1);
    pages.setActivePageIndex(1);
    EXPECT_FALSE(sheets[0]->isHidden());
    EXPECT_TRUE(sheets[2]->isHidden());
    EXPECT_TRUE(pages.pageRect().contains(sheets[0]->geometry()));
    sheets[1]->writePageIndex(0);
    EXPECT_EQ(pages.page(0), sheets[1]);
}

TEST(Controls, EditMasksAndDisplayFormatsAreTranslated)
{
    // In the translated masks, 9 and 0 swap, L becomes A and c becomes x, while a leading ! is
    // dropped and > and escapes are kept. The middle field is removed, and the blank character is
    // kept or defaults to _. Empty input stays empty. In display formats tt becomes AP.
    EXPECT_EQ(QtInputMask(QString()), QString());
    EXPECT_EQ(QtInputMask(QStringLiteral("!99/99/0000;1;_")), "00/00/9999;_");
    EXPECT_EQ(QtInputMask(QStringLiteral("LLL-000")), "AAA-999;_");
    EXPECT_EQ(QtInputMask(QStringLiteral(">ccc;0;*")), ">xxx;*");
    EXPECT_EQ(QtInputMask(QStringLiteral("\\A0")), "\\A9;_");
    EXPECT_EQ(QtDisplayFormat(QStringLiteral("dd.MM.yyyy hh:mm tt")), "dd.MM.yyyy hh:mm AP");
}

TEST(Controls, PicturesDecodeByExtension)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    bool known = false;
    EXPECT_EQ(DecodePicture(png, QStringLiteral("PNG"), &known).size(), QSize(4, 3));
    EXPECT_TRUE(known);
    EXPECT_TRUE(DecodePicture(png, QStringLiteral("tif"), &known).isNull());
    EXPECT_FALSE(known);
    EXPECT_TRUE(DecodePicture(QByteArray("garbage"), QStringLiteral("jpg"), &known).isNull());
    EXPECT_TRUE(known);

    QTemporaryDir dir;
    image.save(dir.filePath("a.PNG"), "PNG");
    image.save(dir.filePath("a.tif"), "PNG");
    TdbImage control;
    control.LoadPicture(dir.filePath("a.tif"));
    EXPECT_TRUE(control.picture().isNull());
    control.LoadPicture(dir.filePath("a.PNG"));
    EXPECT_EQ(control.picture().size(), QSize(4, 3));
}

TEST(Controls, ImagePlacementFollowsStretchProportionalAndCenter)
{
    // Without flags the 40×40 picture sits at the origin. Center offsets it by ((100−40)/2,
    // (50−40)/2) = (30, 5). Stretch fills the 100×50 control, and adding Proportional scales to
    // the limiting side, 50, giving 50×50.
    TdbImage img;
    img.resize(100, 50);
    img.setPicture(QImage(40, 40, QImage::Format_RGB32));
    EXPECT_EQ(img.pictureRect(), QRect(0, 0, 40, 40));
    img.writeCenter(true);
    EXPECT_EQ(img.pictureRect(), QRect(30, 5, 40, 40));
    img.writeStretch(true);
    EXPECT_EQ(img.pictureRect().size(), QSize(100, 50));
    img.writeProportional(true);
    EXPECT_EQ(img.pictureRect().size(), QSize(50, 50));
}
