/*
 * Draws prepared report pages on any QPainter device, and also renders a page to a bitmap or
 * prints a page range. PaintPage scales the painter so that one unit is a tenth of a report pixel,
 * then walks the page's items in order and hands each kind to a drawing routine. Styles, pens,
 * images and module matrices are looked up by index in the report's shared tables, and an item
 * whose index falls outside its table is skipped or drawn without a pen. RenderPage and PrintPages
 * each set up a device and call PaintPage with a factor equal to the device resolution divided by
 * 96.
 */
#include "report/PagePainter.h"

#include "report/LayoutEngine.h"

#include <QPainter>
#include <QPainterPath>

namespace quorix::report {

namespace {

// Drawing happens in tenths of report pixels, with fonts ten times their size (see FontForStyle).
constexpr double Deci = 10.0;

// Scales position and size alike, so a rect (5, 10, 20, 4) becomes (50, 100, 200, 40).
QRectF Scaled(const QRectF &r)
{
    return QRectF(r.x() * Deci, r.y() * Deci, r.width() * Deci, r.height() * Deci);
}

// An index outside the pen table, including -1 for none, yields Qt::NoPen, so the shape is drawn
// with its fill only.
QPen PenOf(const PreparedReport &report, int index)
{
    if (index < 0 || size_t(index) >= report.pens.size())
        return QPen(Qt::NoPen);
    const PenStyle &p = report.pens[size_t(index)];
    QPen pen(QColor::fromRgba(p.color));
    // The width is floored at 0.1 report pixels before scaling, so a width of 0 becomes 1 device
    // unit and not Qt's zero-width cosmetic pen.
    pen.setWidthF(std::max(0.1, p.width) * Deci);
    // The stored int is cast as it is, so it must already hold a Qt::PenStyle value.
    pen.setStyle(Qt::PenStyle(p.style));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void DrawText(QPainter &painter, const PreparedReport &report, const PreparedItem &item,
              std::vector<QFont> &fonts)
{
    // The caller has already checked that item.style is a valid index into textStyles.
    const TextStyle &st = report.textStyles[size_t(item.style)];
    // The font cache is indexed by style number and grows to the length of the whole style table
    // on first use.
    if (fonts.size() < report.textStyles.size())
        fonts.resize(report.textStyles.size());
    QFont &font = fonts[size_t(item.style)];
    if (font.family().isEmpty())
        font = FontForStyle(st, Deci);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(st.color));
    // The alignment holds Qt::Alignment bits, which drawText accepts as flags; word wrap is ORed
    // in as one more flag.
    int flags = st.alignment;
    if (st.wordWrap)
        flags |= Qt::TextWordWrap;
    QRectF r = Scaled(item.rect);
    if (st.rotation == 0) {
        painter.drawText(r, flags, item.text);
        return;
    }
    // For rotated text, the origin moves to the box centre and the painter turns by minus the
    // rotation, because the style counts degrees counter-clockwise and QPainter::rotate turns
    // clockwise with y pointing down. save/restore keeps this transform from reaching later items.
    painter.save();
    painter.translate(r.center());
    painter.rotate(-st.rotation);
    // At quarter turns the layout box swaps width and height so the text runs along the item's
    // long side. For example, a 40x200 box at 90 degrees is laid out as 200x40, centred on the new
    // origin.
    if (st.rotation == 90 || st.rotation == 270)
        r = QRectF(-r.height() / 2, -r.width() / 2, r.height(), r.width());
    else
        r = QRectF(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    painter.drawText(r, flags, item.text);
    painter.restore();
}

// The module side is the rect width divided by the module count, so the rect is treated as square.
// For example, a 29-pixel rect scales to 290 units, and with size 29 each module is 10 units.
void DrawModules(QPainter &painter, const ModuleMatrix &m, const QRectF &rect)
{
    if (m.size <= 0)
        return;
    const QRectF r = Scaled(rect);
    const double module = r.width() / m.size;
    // White is painted under the whole symbol, quiet zone included, before the dark runs are
    // drawn.
    painter.fillRect(r, Qt::white);
    // Runs of dark modules along each row become one rectangle each, all in one path.
    QPainterPath path;
    // With winding fill, rectangles that touch or overlap across rows still fill solid instead of
    // cancelling out.
    path.setFillRule(Qt::WindingFill);
    for (int y = 0; y < m.size; ++y) {
        int x = 0;
        while (x < m.size) {
            // Dark modules are gathered into horizontal runs, so the row 1 1 0 1 gives a rect of
            // width 2 at x 0 and a rect of width 1 at x 3.
            if (!m.at(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < m.size && m.at(x, y))
                ++x;
            path.addRect(QRectF(r.x() + start * module, r.y() + y * module,
                                (x - start) * module, module));
        }
    }
    painter.fillPath(path, Qt::black);
}

} // namespace

// The painter is scaled by factor / Deci: the PDF writer passes 10, giving a scale of 1, and a 96
// dpi bitmap passes 1, giving 0.1. save/restore leaves the caller's transform as it was.
void PaintPage(QPainter &painter, const PreparedReport &report, const PreparedPage &page,
               double devicePixelsPerReportPixel)
{
    painter.save();
    painter.scale(devicePixelsPerReportPixel / Deci, devicePixelsPerReportPixel / Deci);
    // The fonts are cached per call, one entry per text style, and are dropped when the page is
    // done.
    std::vector<QFont> fonts;
    for (const PreparedItem &item : page.items) {
        switch (item.kind) {
        case PreparedItem::Kind::Text:
            // A text item with no style (-1) or a style outside the table is not drawn.
            if (item.style >= 0 && size_t(item.style) < report.textStyles.size())
                DrawText(painter, report, item, fonts);
            break;
        case PreparedItem::Kind::Line:
            painter.setPen(PenOf(report, item.style));
            // A line runs corner to corner of its rect, so a horizontal line has a rect of height
            // 0.
            painter.drawLine(QPointF(item.rect.topLeft() * Deci), QPointF(item.rect.bottomRight() * Deci));
            break;
        case PreparedItem::Kind::Rect:
        case PreparedItem::Kind::Ellipse:
        case PreparedItem::Kind::RoundRect: {
            painter.setPen(PenOf(report, item.style));
            // A fill is used only when its alpha is non-zero, so fill 0 means outline only.
            painter.setBrush(qAlpha(item.fill) ? QBrush(QColor::fromRgba(item.fill)) : QBrush(Qt::NoBrush));
            const QRectF r = Scaled(item.rect);
            // In the rounded case, Qt::RelativeSize makes each corner radius 12.5 percent of half
            // the rect's width or height.
            if (item.kind == PreparedItem::Kind::Rect)
                painter.drawRect(r);
            else if (item.kind == PreparedItem::Kind::Ellipse)
                painter.drawEllipse(r);
            else
                painter.drawRoundedRect(r, 12.5, 12.5, Qt::RelativeSize);
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case PreparedItem::Kind::Polygon: {
            painter.setPen(PenOf(report, item.style));
            painter.setBrush(qAlpha(item.fill) ? QBrush(QColor::fromRgba(item.fill)) : QBrush(Qt::NoBrush));
            QPolygonF poly;
            // Polygon points are in report pixels and are scaled one by one, just as the rects
            // are.
            for (const QPointF &p : item.points)
                poly << p * Deci;
            painter.drawPolygon(poly);
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case PreparedItem::Kind::Image:
            if (item.resource >= 0 && size_t(item.resource) < report.images.size())
                painter.drawImage(Scaled(item.rect), report.images[size_t(item.resource)]);
            break;
        case PreparedItem::Kind::Modules:
            if (item.resource >= 0 && size_t(item.resource) < report.modules.size())
                DrawModules(painter, report.modules[size_t(item.resource)], item.rect);
            break;
        }
    }
    painter.restore();
}

// For example, a 794x1123 report-pixel page at 192 dpi gives scale 2 and a 1588x2246 image. ceil
// keeps a partial pixel at the edge.
QImage RenderPage(const PreparedReport &report, int pageIndex, double dpi)
{
    const PreparedPage &page = report.pages[size_t(pageIndex)];
    const double scale = dpi / 96.0;
    QImage image(QSize(int(std::ceil(page.size.width() * scale)),
                       int(std::ceil(page.size.height() * scale))),
                 QImage::Format_RGB32);
    // The DPI is stored as dots per metre, rounded, so 96 dpi becomes 3780.
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    // Shapes and QR modules keep hard pixel edges, while text stays smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PaintPage(painter, report, page, scale);
    painter.end();
    return image;
}

} // namespace quorix::report

#include <QPageLayout>
#include <QPageSize>

#include <algorithm>
#include <QPrinter>

namespace quorix::report {

// An empty report returns true without starting the printer.
bool PrintPages(const PreparedReport &report, QPrinter &printer)
{
    if (report.pages.empty())
        return true;
    // The printer's from and to pages count from 1, and 0 means unset. With 5 pages, unset gives
    // 0..4, and from 3 to 9 gives 2..4. from is then clamped into 0..to.
    int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    int to = printer.toPage() > 0 ? printer.toPage() - 1 : int(report.pages.size()) - 1;
    to = std::min(to, int(report.pages.size()) - 1);
    from = std::clamp(from, 0, to);
    // Report pixels become millimetres at 96 per inch, so 794 pixels is about 210.08 mm.
    // FuzzyMatch lets that size snap to a nearby standard paper size.
    auto layoutOf = [](const PreparedPage &page) {
        const QSizeF mm(page.size.width() * 25.4 / 96.0, page.size.height() * 25.4 / 96.0);
        return QPageLayout(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                           QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    };
    // With full-page mode the painter's origin is the paper corner, which matches the report's
    // page-relative coordinates.
    printer.setFullPage(true);
    // The first page's layout has to be set before begin(); each later page's layout is set before
    // newPage() so that the new page takes it.
    printer.setPageLayout(layoutOf(report.pages[size_t(from)]));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int i = from; i <= to; ++i) {
        if (i > from) {
            printer.setPageLayout(layoutOf(report.pages[size_t(i)]));
            printer.newPage();
        }
        // The factor is device dots per report pixel, so 600 dpi gives 6.25.
        PaintPage(painter, report, report.pages[size_t(i)], printer.resolution() / 96.0);
    }
    return painter.end();
}

} // namespace quorix::report
