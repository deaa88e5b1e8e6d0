// Form windows built from forms.xml: scrolling to controls that lie outside (AutoScroll) with
// the mouse, and colour-keyed transparency (TransparentColor).
#include "FormTestSupport.h"

#include "controls/TdbButton.h"
#include "controls/TdbPanel.h"

#include <QBitmap>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorix;
using quorix::test::BuildForms;
using quorix::test::TestEngine;

TEST(FormWindow, AutoScrollBringsControlsOutsideIntoSight)
{
    TestEngine t;
    // frmWide is 300 by 200 with btnFar at 600,400, well outside it; frmFixed also places btnOut
    // outside but has no AutoScroll.
    auto built = BuildForms(t.engine(),
        "<main><frmMain/><frmWide AutoScroll=\"True\" Width=\"300\" Height=\"200\">"
        "<TdbButton Name=\"btnNear\" Caption=\"Near\" Left=\"10\" Top=\"10\" Width=\"80\" Height=\"24\"/>"
        "<TdbButton Name=\"btnFar\" Caption=\"Far\" Left=\"600\" Top=\"400\" Width=\"80\" Height=\"24\"/>"
        "</frmWide><frmFixed Width=\"300\" Height=\"200\">"
        "<TdbButton Name=\"btnOut\" Left=\"600\" Top=\"10\" Width=\"80\" Height=\"24\"/></frmFixed></main>");
    ASSERT_TRUE(built->status.ok()) << qPrintable(built->status.error());
    TAForm *wide = built->form("frmWide");
    wide->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wide));
    QScrollBar *h = wide->horizontalScrollBar();
    QScrollBar *v = wide->verticalScrollBar();
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->isVisible());
    ASSERT_TRUE(v->isVisible());
    auto *far = built->control<TdbButton>("frmWide", "btnFar");
    auto *near = built->control<TdbButton>("frmWide", "btnNear");
    // Before any scrolling, btnFar lies outside the window's own rectangle.
    EXPECT_FALSE(wide->rect().contains(far->geometry()));

    // the user pages right and down by clicking the bars' tracks near their ends
    for (int i = 0; i < 5 && h->value() < h->maximum(); ++i)
        QTest::mouseClick(h, Qt::LeftButton, {}, QPoint(h->width() - 30, h->height() / 2));
    // Each click on the track pages one step; at most five clicks per bar, stopping once the bar
    // reaches its maximum.
    for (int i = 0; i < 5 && v->value() < v->maximum(); ++i)
        QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(v->width() / 2, v->height() - 30));
    EXPECT_EQ(h->value(), h->maximum());
    EXPECT_EQ(v->value(), v->maximum());
    // The visible area is the window less the bars' thickness, so btnFar must fit inside what the
    // bars leave.
    const QRect view(0, 0, wide->width() - v->width(), wide->height() - h->height());
    EXPECT_TRUE(view.contains(far->geometry())) << far->x() << "," << far->y();
    // Controls move by minus the bar values: if h stood at 400, btnNear's x would be 10 - 400 =
    // -390.
    EXPECT_EQ(near->pos(), QPoint(10 - h->value(), 10 - v->value()));
    // the controls keep their designed places in forms.xml terms once scrolled back
    h->setValue(0);
    v->setValue(0);
    EXPECT_EQ(near->pos(), QPoint(10, 10));
    // Back at zero, both buttons are at their forms.xml Left and Top again.
    EXPECT_EQ(far->pos(), QPoint(600, 400));

    // without AutoScroll no bars appear
    TAForm *fixed = built->form("frmFixed");
    fixed->show();
    // Either no horizontal bar exists or it stays hidden, even though btnOut lies outside the
    // form.
    EXPECT_TRUE(fixed->horizontalScrollBar() == nullptr || !fixed->horizontalScrollBar()->isVisible());
}

TEST(FormWindow, TransparentColorCutsTheKeyColourOut)
{
    TestEngine t;
    // frmShape is white with a black 100 by 80 panel at 50,50; the key colour cuts that panel's
    // pixels out of the window mask.
    auto built = BuildForms(t.engine(),
        "<main><frmMain/><frmShape TransparentColor=\"True\" Color=\"$00FFFFFF\" Width=\"300\" Height=\"200\">"
        "<TdbPanel Name=\"pnlHole\" Left=\"50\" Top=\"50\" Width=\"100\" Height=\"80\" Color=\"$00000000\"/>"
        "</frmShape><frmPlain Width=\"300\" Height=\"200\"/></main>");
    ASSERT_TRUE(built->status.ok()) << qPrintable(built->status.error());
    TAForm *shape = built->form("frmShape");
    EXPECT_TRUE(shape->property("TransparentColor").toBool());
    shape->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shape));
    QTest::qWait(20); // the mask follows the first paint
    const QRegion mask = shape->mask();
    ASSERT_FALSE(mask.isEmpty());
    // 100,90 lies inside the panel (x 50 to 149, y 50 to 129), while 10,10 and 250,180 fall on the
    // white form.
    EXPECT_FALSE(mask.contains(QPoint(100, 90))) << "the black panel is cut out";
    EXPECT_TRUE(mask.contains(QPoint(10, 10))) << "the white form stays";
    EXPECT_TRUE(mask.contains(QPoint(250, 180)));

    // switched off, the whole window shows again
    shape->setProperty("TransparentColor", false);
    // Clearing the property drops the mask at once, without waiting for another paint.
    EXPECT_TRUE(shape->mask().isEmpty());
    TAForm *plain = built->form("frmPlain");
    plain->show();
    QTest::qWait(20);
    // A form without TransparentColor gets no mask even after painting.
    EXPECT_TRUE(plain->mask().isEmpty());
}
