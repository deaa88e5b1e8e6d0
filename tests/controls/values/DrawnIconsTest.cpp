// The drawn icons: every one paints, they differ, and dense screens get real detail.
#include "controls/DrawnIcons.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

// Draws the icon at side by side logical pixels for the given device pixel ratio and converts the
// result to ARGB32, so images compare and give their alpha in one format.
QImage render(const QIcon &icon, int side, qreal ratio)
{
    return icon.pixmap(QSize(side, side), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Counts the pixels with any alpha above zero.
int paintedPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

} // namespace

TEST(DrawnIcons, TwelveDistinctButtonIcons)
{
    std::vector<QImage> images;
    // Indexes 0 to 11 must each paint more than 16 of the 256 pixels and differ from every icon
    // drawn before them.
    for (int i = 0; i < 12; ++i) {
        const QIcon icon = DrawnButtonIcon(i);
        ASSERT_FALSE(icon.isNull()) << i;
        const QImage image = render(icon, 16, 1.0);
        EXPECT_EQ(image.size(), QSize(16, 16)) << i;
        EXPECT_GT(paintedPixels(image), 16) << i;
        for (size_t j = 0; j < images.size(); ++j)
            EXPECT_NE(image, images[j]) << i << " looks like " << j;
        images.push_back(image);
    }
    // Indexes just outside 0 to 11 give a null icon.
    EXPECT_TRUE(DrawnButtonIcon(-1).isNull());
    EXPECT_TRUE(DrawnButtonIcon(12).isNull());
}

TEST(DrawnIcons, DenseScreensGetPixelsDrawnAtTheirSize)
{
    for (int i = 0; i < 12; ++i) {
        const QIcon icon = DrawnButtonIcon(i);
        // At ratio 2.0, a 16 by 16 request yields 32 by 32 device pixels and carries that ratio.
        const QPixmap dense = icon.pixmap(QSize(16, 16), 2.0);
        EXPECT_EQ(dense.size(), QSize(32, 32)) << i;
        EXPECT_DOUBLE_EQ(dense.devicePixelRatio(), 2.0) << i;
        // Drawn, not blown up: the 32-pixel image is not the 16-pixel one scaled.
        const QImage blownUp = render(icon, 16, 1.0).scaled(32, 32);
        EXPECT_NE(dense.toImage().convertToFormat(QImage::Format_ARGB32), blownUp) << i;
    }
}

TEST(DrawnIcons, DisabledIconsAreFainter)
{
    const QIcon icon = MakeDrawnIcon(DrawnIcon::PictureSave);
    const QImage normal = icon.pixmap(QSize(24, 24), 1.0, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(24, 24), 1.0, QIcon::Disabled).toImage();
    // The alpha of all 576 pixels is summed for each mode; a disabled icon must still show
    // something, only less of it.
    long normalAlpha = 0, disabledAlpha = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            normalAlpha += qAlpha(normal.pixel(x, y));
            disabledAlpha += qAlpha(disabled.pixel(x, y));
        }
    EXPECT_GT(disabledAlpha, 0);
    EXPECT_LT(disabledAlpha, normalAlpha);
}
