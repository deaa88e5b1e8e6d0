/*
 * Rearranges each prepared page's drawn items into a grid of cells for the table-based exporters.
 * BoxesOf gathers filled or framed rectangles, puts texts into the rectangles that hold them,
 * gives each picture and QR symbol a box of its own, and turns frame lines along a box's side into
 * borders. BuildTableLayout merges the left and right edges of the boxes on all pages into shared
 * column lines and each page's tops and bottoms into its row lines, then places each box on the
 * nearest lines. A box spans only free grid positions, and a box that starts on a taken position
 * is merged into the cell there. The cells end sorted by row and column, which rowSegments depends
 * on.
 */
#include "report/TableLayout.h"

#include <algorithm>
#include <cmath>

namespace quorix::report {

namespace {

// Edges closer than this are one grid line (report pixels).
constexpr double Snap = 2.5;
// A text belongs to a box when each of its sides lies within this of the box's side: a memo's
// text sits inside its fill and frame by the memo's gaps.
constexpr double TextInBox = 8.0;

// A cell while it is being gathered: only rect and the contents are set, and row, column and spans
// wait for BuildTableLayout.
struct Box {
    TableCell cell;
};

bool Near(double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; }

// Three passes in this order: rectangles first so that texts can find their owners, then texts and
// pictures, then lines, so that borders reach every box, including text-only and picture boxes.
std::vector<Box> BoxesOf(const PreparedPage &page)
{
    std::vector<Box> boxes;
    // Filled and framed rectangles first: a memo's fill comes before its text and its frame after.
    for (const PreparedItem &item : page.items) {
        if (item.kind != PreparedItem::Kind::Rect && item.kind != PreparedItem::Kind::RoundRect)
            continue;
        // A rectangle with neither fill nor pen draws nothing and makes no box.
        if (!qAlpha(item.fill) && item.style < 0)
            continue;
        const QRectF r = item.rect.normalized();
        // Rectangles matching within half a pixel on all sides are one box, so a fill and a frame
        // drawn separately meet in one cell.
        auto same = std::find_if(boxes.begin(), boxes.end(), [&](const Box &b) {
            return Near(b.cell.rect.left(), r.left(), 0.5) && Near(b.cell.rect.top(), r.top(), 0.5)
                   && Near(b.cell.rect.right(), r.right(), 0.5)
                   && Near(b.cell.rect.bottom(), r.bottom(), 0.5);
        });
        Box *box = nullptr;
        if (same != boxes.end()) {
            box = &*same;
        } else {
            boxes.push_back({});
            box = &boxes.back();
            box->cell.rect = r;
        }
        if (qAlpha(item.fill))
            box->cell.fill = item.fill;
        if (item.style >= 0) {
            // 15 is every side: left 1 + right 2 + top 4 + bottom 8.
            box->cell.borders = 15;
            box->cell.borderPen = item.style;
        }
    }
    for (const PreparedItem &item : page.items) {
        const QRectF r = item.rect.normalized();
        if (item.kind == PreparedItem::Kind::Text) {
            // The owner must be empty so far, hold the text within half a pixel and have its left,
            // right and top within TextInBox of the text's; the bottom is free, so a short text in
            // a tall box still belongs. Example: box x 100..200, text x 104..196 qualifies; text x
            // 120..196 is 20 off on the left and gets a box of its own.
            auto owner = std::find_if(boxes.begin(), boxes.end(), [&](const Box &b) {
                const QRectF &o = b.cell.rect;
                return b.cell.text.isEmpty() && b.cell.image < 0 && b.cell.modules < 0
                       && r.left() >= o.left() - 0.5 && r.right() <= o.right() + 0.5
                       && r.top() >= o.top() - 0.5 && r.bottom() <= o.bottom() + 0.5
                       && Near(r.left(), o.left(), TextInBox) && Near(r.right(), o.right(), TextInBox)
                       && Near(r.top(), o.top(), TextInBox);
            });
            if (owner == boxes.end()) {
                boxes.push_back({});
                owner = boxes.end() - 1;
                owner->cell.rect = r;
            }
            owner->cell.text = item.text;
            owner->cell.textStyle = item.style;
        } else if (item.kind == PreparedItem::Kind::Image || item.kind == PreparedItem::Kind::Modules) {
            boxes.push_back({});
            Box &b = boxes.back();
            b.cell.rect = r;
            (item.kind == PreparedItem::Kind::Image ? b.cell.image : b.cell.modules) = item.resource;
        }
    }
    // Frame lines along a box's side become that side's border; other lines have no place in a
    // table.
    for (const PreparedItem &item : page.items) {
        if (item.kind != PreparedItem::Kind::Line || item.style < 0)
            continue;
        const QPointF a = item.rect.topLeft();
        const QPointF b = item.rect.bottomRight();
        // Lines within half a pixel of level or upright; slanted ones are dropped.
        const bool horizontal = Near(a.y(), b.y(), 0.5);
        const bool vertical = Near(a.x(), b.x(), 0.5);
        if (!horizontal && !vertical)
            continue;
        for (Box &box : boxes) {
            const QRectF &o = box.cell.rect;
            int side = 0;
            // The line must run the box's whole width (or height) within 1 pixel and lie within 1
            // pixel of a side; one line can border several boxes, such as the bottom of one and
            // the top of the box below. A later line's pen replaces the earlier one.
            if (horizontal && std::min(a.x(), b.x()) <= o.left() + 1 && std::max(a.x(), b.x()) >= o.right() - 1) {
                if (Near(a.y(), o.top(), 1))
                    side = 4;
                else if (Near(a.y(), o.bottom(), 1))
                    side = 8;
            } else if (vertical && std::min(a.y(), b.y()) <= o.top() + 1 && std::max(a.y(), b.y()) >= o.bottom() - 1) {
                if (Near(a.x(), o.left(), 1))
                    side = 1;
                else if (Near(a.x(), o.right(), 1))
                    side = 2;
            }
            if (side) {
                box.cell.borders |= side;
                box.cell.borderPen = item.style;
            }
        }
    }
    // Reading order decides who wins a grid position later: the upper-left box is placed first,
    // and boxes at the same spot keep the pass order, rectangles before texts and pictures.
    std::stable_sort(boxes.begin(), boxes.end(), [](const Box &x, const Box &y) {
        if (!Near(x.cell.rect.top(), y.cell.rect.top(), 0.01))
            return x.cell.rect.top() < y.cell.rect.top();
        return x.cell.rect.left() < y.cell.rect.left();
    });
    return boxes;
}

// Sorted edges with near ones merged into the first.
std::vector<double> Edges(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::vector<double> out;
    for (double v : values) {
        if (out.empty() || v - out.back() > Snap)
            out.push_back(v);
    }
    return out;
}

// lower_bound finds the first edge at or above the value; the edge below is taken only when
// strictly closer, so ties go up, and values past the end give the last edge. Example: edges {0,
// 50, 100}, value 70: 70 - 50 = 20 < 30, so index 1. With no edges this gives -1, which callers
// avoid by checking the counts first.
int NearestEdge(const std::vector<double> &edges, double value)
{
    auto it = std::lower_bound(edges.begin(), edges.end(), value);
    int index = int(it - edges.begin());
    if (index >= int(edges.size()))
        return int(edges.size()) - 1;
    if (index > 0 && value - edges[size_t(index) - 1] < edges[size_t(index)] - value)
        --index;
    return index;
}

} // namespace

// Relies on cells sorted by row, then column, for lower_bound. Cells from rows above are marked
// first, then this row's; adjacent empty columns join into one gap segment. Example: 4 columns
// with one cell at column 1 spanning 2 give a gap (0, 1), the cell (1, 2) and a gap (3, 1).
std::vector<RowSegment> TablePage::rowSegments(int row, int columnCount) const
{
    // Which cell holds each column of the row.
    std::vector<const TableCell *> at(size_t(std::max(columnCount, 0)), nullptr);
    auto first = std::lower_bound(cells.begin(), cells.end(), row,
                                  [](const TableCell &c, int r) { return c.row < r; });
    // Cells starting above may reach down into this row; they are few, so a scan back is cheap
    // enough, but only cells whose span reaches the row count.
    for (auto it = cells.begin(); it != first; ++it)
        if (it->row + it->rowSpan > row)
            for (int c = it->column; c < it->column + it->columnSpan && c < columnCount; ++c)
                at[size_t(c)] = &*it;
    for (auto it = first; it != cells.end() && it->row == row; ++it)
        for (int c = it->column; c < it->column + it->columnSpan && c < columnCount; ++c)
            at[size_t(c)] = &*it;
    std::vector<RowSegment> out;
    int c = 0;
    while (c < columnCount) {
        const TableCell *cell = at[size_t(c)];
        RowSegment seg;
        seg.column = c;
        if (cell) {
            seg.cell = cell;
            seg.columnSpan = cell->columnSpan;
            seg.covered = cell->row != row;
            c = cell->column + cell->columnSpan;
        } else {
            int end = c;
            while (end < columnCount && !at[size_t(end)])
                ++end;
            seg.columnSpan = end - c;
            c = end;
        }
        out.push_back(seg);
    }
    return out;
}

// The columns come from the boxes of every page before any page is placed, so all pages share the
// same column lines.
TableLayout BuildTableLayout(const PreparedReport &report)
{
    TableLayout layout;
    std::vector<std::vector<Box>> pageBoxes;
    pageBoxes.reserve(report.pages.size());
    std::vector<double> xs;
    for (const PreparedPage &page : report.pages) {
        pageBoxes.push_back(BoxesOf(page));
        for (const Box &b : pageBoxes.back()) {
            xs.push_back(b.cell.rect.left());
            xs.push_back(b.cell.rect.right());
        }
    }
    layout.columnEdges = Edges(std::move(xs));
    const int columns = layout.columnCount();

    for (size_t p = 0; p < report.pages.size(); ++p) {
        TablePage out;
        out.size = report.pages[p].size;
        std::vector<double> ys;
        for (const Box &b : pageBoxes[p]) {
            ys.push_back(b.cell.rect.top());
            ys.push_back(b.cell.rect.bottom());
        }
        out.rowEdges = Edges(std::move(ys));
        const int rows = out.rowCount();
        // Owner of each grid position: index into out.cells, -1 free.
        std::vector<int> owner(size_t(std::max(rows, 0)) * size_t(std::max(columns, 0)), -1);
        auto slot = [&](int r, int c) -> int & { return owner[size_t(r) * size_t(columns) + size_t(c)]; };
        for (Box &b : pageBoxes[p]) {
            // With no rows or columns no box can be placed, and the page keeps its size and edges
            // but has no cells.
            if (rows <= 0 || columns <= 0)
                break;
            TableCell cell = std::move(b.cell);
            // c0 is kept below the last line and c1 at least one past c0, so a box whose edges
            // snap to one line still gets one column. Example: edges {0, 50}, box 0.5..1.5: both
            // snap to 0, giving column 0 with span 1.
            int c0 = std::min(NearestEdge(layout.columnEdges, cell.rect.left()), columns - 1);
            int c1 = std::max(NearestEdge(layout.columnEdges, cell.rect.right()), c0 + 1);
            int r0 = std::min(NearestEdge(out.rowEdges, cell.rect.top()), rows - 1);
            int r1 = std::max(NearestEdge(out.rowEdges, cell.rect.bottom()), r0 + 1);
            c1 = std::min(c1, columns);
            r1 = std::min(r1, rows);
            // The later box gives only its text and, when the host has none, its picture; its
            // fill, frame and span are not carried over. Texts join the host's text on new lines.
            if (const int taken = slot(r0, c0); taken >= 0) {
                // Overlapping boxes: the text joins the cell already there.
                TableCell &host = out.cells[size_t(taken)];
                if (!cell.text.isEmpty()) {
                    if (host.text.isEmpty()) {
                        host.textStyle = cell.textStyle;
                        host.text = cell.text;
                    } else {
                        host.text += u'\n' + cell.text;
                    }
                }
                if (host.image < 0 && host.modules < 0) {
                    host.image = cell.image;
                    host.modules = cell.modules;
                }
                continue;
            }
            // The span grows right along the first row while positions are free, then down while
            // the whole width is free, so a box that would overlap one already placed is shrunk.
            int cEnd = c0 + 1;
            while (cEnd < c1 && slot(r0, cEnd) < 0)
                ++cEnd;
            int rEnd = r0 + 1;
            while (rEnd < r1) {
                bool free = true;
                for (int c = c0; c < cEnd && free; ++c)
                    free = slot(rEnd, c) < 0;
                if (!free)
                    break;
                ++rEnd;
            }
            cell.row = r0;
            cell.column = c0;
            cell.rowSpan = rEnd - r0;
            cell.columnSpan = cEnd - c0;
            // The cell's future index in out.cells, recorded in every grid position it covers.
            const int index = int(out.cells.size());
            for (int r = r0; r < rEnd; ++r)
                for (int c = c0; c < cEnd; ++c)
                    slot(r, c) = index;
            out.cells.push_back(std::move(cell));
        }
        // Cells in reading order; owner indexes are not needed any more.
        std::stable_sort(out.cells.begin(), out.cells.end(), [](const TableCell &a, const TableCell &b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        layout.pages.push_back(std::move(out));
    }
    return layout;
}

} // namespace quorix::report

#include <QBuffer>

namespace quorix::report {

// An image index takes precedence over a QR symbol. Each module is scaled up by ceil(cell width /
// module count), at least 1. Example: a 100-pixel cell with 21 modules gives scale 5 and a
// 105-pixel square; set modules are black, the others white.
QImage CellPicture(const PreparedReport &report, const TableCell &cell)
{
    if (cell.image >= 0 && size_t(cell.image) < report.images.size())
        return report.images[size_t(cell.image)];
    if (cell.modules < 0 || size_t(cell.modules) >= report.modules.size())
        return {};
    const ModuleMatrix &m = report.modules[size_t(cell.modules)];
    if (m.size <= 0)
        return {};
    const int scale = std::max(1, int(std::ceil(cell.rect.width() / m.size)));
    QImage image(m.size * scale, m.size * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = m.at(x / scale, y / scale) ? 0xFF000000 : 0xFFFFFFFF;
    }
    return image;
}

// Encodes through an in-memory buffer; empty bytes when the cell has no picture.
QByteArray CellPng(const PreparedReport &report, const TableCell &cell)
{
    const QImage image = CellPicture(report, cell);
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Flags are tested in order, so a style that carries both right and centre counts as right; no
// horizontal flag means left.
HAlignWord HorizontalOf(const TextStyle &style)
{
    if (style.alignment & Qt::AlignRight)
        return HAlignWord::Right;
    if (style.alignment & Qt::AlignHCenter)
        return HAlignWord::Center;
    if (style.alignment & Qt::AlignJustify)
        return HAlignWord::Justify;
    return HAlignWord::Left;
}

// Bottom is tested before centre; no vertical flag means top.
VAlignWord VerticalOf(const TextStyle &style)
{
    if (style.alignment & Qt::AlignBottom)
        return VAlignWord::Bottom;
    if (style.alignment & Qt::AlignVCenter)
        return VAlignWord::Center;
    return VAlignWord::Top;
}

} // namespace quorix::report
