/*
 * Draws a small set of icons as vector shapes on a 16 by 16 grid, with no image files.
 * DrawnIconEngine scales that grid to the largest centred square of the rectangle it is asked to
 * paint. It fades the disabled mode and renders pixmaps at exactly the requested pixel size.
 * MakeDrawnIcon wraps an engine in a QIcon, and DrawnButtonIcon maps a plain integer index to an
 * icon.
 */
#include "controls/DrawnIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quorix {

namespace {

// Colours of the set.
const QColor kOutline(0x3c, 0x3c, 0x3c);
const QColor kPaper(0xfc, 0xfc, 0xfc);
const QColor kBlue(0x2f, 0x6f, 0xc7);
const QColor kGreen(0x2e, 0x9a, 0x3c);
const QColor kRed(0xd0, 0x33, 0x2e);
const QColor kYellow(0xf0, 0xb4, 0x29);
const QColor kGrey(0x8a, 0x8a, 0x8a);

// Round caps and joins keep short strokes and corners soft at small sizes.
QPen pen(const QColor &color, qreal width = 1.0)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with a folded corner, in the 16-unit grid.
void drawPage(QPainter &p, const QRectF &r)
{
    QPainterPath page;
    // The corner cut is 3.5 grid units along each edge.
    const qreal fold = 3.5;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(pen(kOutline));
    p.setBrush(kPaper);
    p.drawPath(page);
    // These two lines draw the fold's crease back to the cut corner.
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Two diagonals of length 2 times half through the centre c.
void drawCross(QPainter &p, const QPointF &c, qreal half, const QColor &color, qreal width)
{
    p.setPen(pen(color, width));
    p.drawLine(c + QPointF(-half, -half), c + QPointF(half, half));
    p.drawLine(c + QPointF(-half, half), c + QPointF(half, -half));
}

void drawFloppy(QPainter &p)
{
    p.setPen(pen(kOutline));
    p.setBrush(kBlue);
    QPainterPath body;
    body.moveTo(1.5, 1.5);
    body.lineTo(12.5, 1.5);
    body.lineTo(14.5, 3.5);
    body.lineTo(14.5, 14.5);
    body.lineTo(1.5, 14.5);
    body.closeSubpath();
    p.drawPath(body);
    // The white shutter and label are drawn over the blue body, then the dark slot on the shutter.
    p.setBrush(kPaper);
    p.drawRect(QRectF(4, 1.5, 7, 4.5));
    p.drawRect(QRectF(3.5, 8.5, 9, 6));
    p.setBrush(kOutline);
    p.drawRect(QRectF(8.5, 2.5, 1.5, 2.5));
}

void drawFolder(QPainter &p)
{
    p.setPen(pen(kOutline));
    // The back panel is darker so the front flap reads as nearer.
    p.setBrush(kYellow.darker(115));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(13.5, 5);
    back.lineTo(13.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(kYellow);
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(3.5, 7.5);
    front.lineTo(15, 7.5);
    front.lineTo(13.5, 13.5);
    front.closeSubpath();
    p.drawPath(front);
}

void drawShape(QPainter &p, DrawnIcon icon)
{
    // Half-unit coordinates put 1-unit outlines on pixel centres at 16 pixels, so they cover whole
    // pixels.
    switch (icon) {
    case DrawnIcon::New:
        drawPage(p, QRectF(2.5, 1.5, 10, 13));
        p.setPen(pen(kGreen, 2));
        p.drawLine(QPointF(12, 9), QPointF(12, 15));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
        break;
    case DrawnIcon::Edit: {
        drawPage(p, QRectF(1.5, 1.5, 10, 13));
        // a pencil across the page
        p.save();
        p.translate(9.5, 8.5);
        p.rotate(45);
        p.setPen(pen(kOutline, 0.8));
        p.setBrush(kYellow);
        // In the rotated frame, the yellow body, red end and paper-coloured tip are laid along the
        // y axis.
        p.drawRect(QRectF(-1.4, -6.5, 2.8, 9));
        p.setBrush(kRed);
        p.drawRect(QRectF(-1.4, -7.5, 2.8, 1.5));
        p.setBrush(kPaper);
        QPainterPath tip;
        tip.moveTo(-1.4, 2.5);
        tip.lineTo(1.4, 2.5);
        tip.lineTo(0, 5.5);
        tip.closeSubpath();
        p.drawPath(tip);
        p.restore();
        break;
    }
    case DrawnIcon::Delete:
    // The picture variants share the plain shapes.
    case DrawnIcon::PictureDelete:
        drawCross(p, QPointF(8, 8), 5, kRed, 3);
        break;
    case DrawnIcon::OK: {
        p.setPen(pen(kGreen, 2.6));
        p.setBrush(Qt::NoBrush);
        QPainterPath check;
        check.moveTo(2.5, 8.5);
        check.lineTo(6.5, 12.5);
        check.lineTo(13.5, 3.5);
        p.drawPath(check);
        break;
    }
    case DrawnIcon::Cancel:
        p.setPen(pen(kRed.darker(110)));
        p.setBrush(kRed);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        drawCross(p, QPointF(8, 8), 3, kPaper, 2);
        break;
    case DrawnIcon::Search:
        p.setPen(pen(kOutline, 2.6));
        // The handle is drawn first so the lens covers its inner end.
        p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
        p.setPen(pen(kOutline, 1.4));
        p.setBrush(QColor(0xd8, 0xe8, 0xfa));
        p.drawEllipse(QRectF(1.5, 1.5, 9.5, 9.5));
        break;
    case DrawnIcon::Printer:
        p.setPen(pen(kOutline));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(kGrey);
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        p.setPen(pen(kGreen, 1.2));
        p.drawPoint(QPointF(12.5, 8.5));
        break;
    case DrawnIcon::Report:
        drawPage(p, QRectF(2.5, 1.5, 11, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(4.5, 9, 1.8, 4));
        p.setBrush(kGreen);
        p.drawRect(QRectF(7.1, 6.5, 1.8, 6.5));
        p.setBrush(kRed);
        p.drawRect(QRectF(9.7, 8, 1.8, 5));
        p.setPen(pen(kOutline, 0.8));
        p.drawLine(QPointF(4.5, 4), QPointF(9, 4));
        break;
    case DrawnIcon::Save:
    case DrawnIcon::PictureSave:
        drawFloppy(p);
        break;
    case DrawnIcon::Exit: {
        // a door, open, with an arrow leaving it
        p.setPen(pen(kOutline));
        p.setBrush(QColor(0xb0, 0x7a, 0x4a));
        p.drawRect(QRectF(2.5, 1.5, 7, 13));
        p.setPen(pen(kOutline, 1.2));
        p.drawPoint(QPointF(7.5, 8));
        p.setPen(pen(kGreen, 2));
        p.drawLine(QPointF(8.5, 8), QPointF(14.5, 8));
        p.drawLine(QPointF(12, 5.5), QPointF(14.5, 8));
        p.drawLine(QPointF(12, 10.5), QPointF(14.5, 8));
        break;
    }
    case DrawnIcon::Excel:
        p.setPen(pen(kGreen.darker(130)));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 1.5, 10, 13));
        p.setPen(pen(kGreen, 0.8));
        for (qreal y = 5; y < 14; y += 3)
            p.drawLine(QPointF(4.5, y), QPointF(14.5, y));
        p.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 14.5));
        p.setPen(pen(kGreen.darker(130)));
        p.setBrush(kGreen);
        p.drawRect(QRectF(1.5, 4.5, 7, 7));
        drawCross(p, QPointF(5, 8), 1.8, kPaper, 1.4);
        break;
    case DrawnIcon::Database: {
        p.setPen(pen(kOutline));
        p.setBrush(kBlue.lighter(130));
        QPainterPath body;
        body.moveTo(2.5, 3.5);
        body.lineTo(2.5, 12.5);
        // arcTo takes degrees: from 180 sweeping 180 traces the lower half of the ellipse, forming
        // the base rim.
        body.arcTo(QRectF(2.5, 10.5, 11, 4), 180, 180);
        body.lineTo(13.5, 3.5);
        p.drawPath(body);
        p.setBrush(kBlue.lighter(160));
        p.drawEllipse(QRectF(2.5, 1.5, 11, 4));
        p.setBrush(Qt::NoBrush);
        // drawArc takes sixteenths of a degree, hence the factor of 16; these are the band lines.
        p.drawArc(QRectF(2.5, 5.5, 11, 4), 180 * 16, 180 * 16);
        p.drawArc(QRectF(2.5, 8.5, 11, 4), 180 * 16, 180 * 16);
        break;
    }
    case DrawnIcon::PictureOpen:
    case DrawnIcon::FileChoose:
        drawFolder(p);
        break;
    case DrawnIcon::Application: {
        p.setPen(pen(QColor(0x1d, 0x4a, 0x87), 0.6));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        p.setPen(pen(QColor(0x1d, 0x4a, 0x87), 0.5));
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(6.6, 2.6, 6.8, 8.2), 0.6, 0.6);
        p.setPen(pen(QColor(0x8a, 0xa9, 0xd6), 0.7));
        p.drawLine(QPointF(7.8, 4.6), QPointF(12.2, 4.6));
        p.drawLine(QPointF(7.8, 6.1), QPointF(12.2, 6.1));
        p.drawLine(QPointF(7.8, 7.6), QPointF(10.8, 7.6));
        p.setPen(pen(kOutline, 0.5));
        p.setBrush(kYellow);
        QPainterPath drum;
        drum.moveTo(2.6, 6.8);
        drum.lineTo(2.6, 12.4);
        // The same arc and band construction as the database shape, smaller and yellow.
        drum.arcTo(QRectF(2.6, 11.1, 6.4, 2.6), 180, 180);
        drum.lineTo(9.0, 6.8);
        p.drawPath(drum);
        p.setBrush(kYellow.lighter(125));
        p.drawEllipse(QRectF(2.6, 5.5, 6.4, 2.6));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(2.6, 7.6, 6.4, 2.6), 180 * 16, 180 * 16);
        p.drawArc(QRectF(2.6, 9.4, 6.4, 2.6), 180 * 16, 180 * 16);
        break;
    }
    case DrawnIcon::FileMenu: {
        p.setPen(Qt::NoPen);
        p.setBrush(kOutline);
        QPainterPath arrow;
        arrow.moveTo(4, 6);
        arrow.lineTo(12, 6);
        arrow.lineTo(8, 11);
        arrow.closeSubpath();
        p.drawPath(arrow);
        break;
    }
    }
}

class DrawnIconEngine final : public QIconEngine {
public:
    explicit DrawnIconEngine(DrawnIcon icon) : m_icon(icon) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // An empty rectangle draws nothing.
        if (rect.isEmpty())
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal side = std::min(rect.width(), rect.height());
        // For a 32 by 20 rectangle at the origin, side is 20, so the origin moves to (6, 0) and
        // the scale is 1.25.
        painter->translate(rect.x() + (rect.width() - side) / 2.0,
                           rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / 16.0, side / 16.0);
        // The disabled mode is the same drawing at 35% opacity; other modes look alike.
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        drawShape(*painter, m_icon);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Drawn at exactly the pixel size asked for: QIcon asks for size times the device
        // pixel ratio on dense screens.
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // Transparent fill leaves the parts outside the shape clear.
        image.fill(Qt::transparent);
        {
            // The painter is scoped so it finishes before the image is converted.
            QPainter painter(&image);
            paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        }
        return QPixmap::fromImage(image);
    }

    // Any size can be drawn, so the requested size is returned unchanged.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new DrawnIconEngine(m_icon); }
    QString key() const override { return QStringLiteral("quorix.drawn"); }

private:
    DrawnIcon m_icon;
};

} // namespace

QIcon MakeDrawnIcon(DrawnIcon icon)
{
    return QIcon(new DrawnIconEngine(icon));
}

QIcon DrawnButtonIcon(int index)
{
    // Indexes map to enumerators by integer value, so only those up to Database are reachable;
    // others give a null icon.
    if (index < 0 || index > int(DrawnIcon::Database))
        return {};
    return MakeDrawnIcon(DrawnIcon(index));
}

} // namespace quorix
