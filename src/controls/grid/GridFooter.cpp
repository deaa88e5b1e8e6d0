/*
 * Paints a row of footer cells under a grid's header, one per shown column, in the header's visual
 * order and at its section positions. Texts come from GridModel::footerText and are cached in
 * m_texts: model changes only mark the cache stale through invalidate, and the next paint or
 * cellText call recomputes every column at once. Header resizes, moves and geometry changes only
 * repaint, since they shift cells without changing values. A press on a cell emits clicked with
 * that column's logical index.
 */
#include "controls/grid/GridFooter.h"

#include "controls/grid/GridModel.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace quorix {

GridFooter::GridFooter(GridModel *model, QHeaderView *header, QWidget *parent)
    : QWidget(parent), m_model(model), m_header(header)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // Header geometry signals need a repaint only, not a recomputation.
    connect(header, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
    // Model signals go through invalidate so many changes in a row cost one recomputation at the
    // next paint.
    connect(model, &GridModel::contentChanged, this, &GridFooter::invalidate);
    connect(model, &QAbstractItemModel::modelReset, this, &GridFooter::invalidate);
    connect(model, &QAbstractItemModel::layoutChanged, this, &GridFooter::invalidate);
}

void GridFooter::invalidate()
{
    m_stale = true;
    update();
}

// Recomputes all columns, not only the stale one, so m_texts always has one entry per model
// column.
void GridFooter::calculate()
{
    m_texts.clear();
    m_texts.reserve(size_t(m_model->columnCount()));
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_texts.push_back(m_model->footerText(c));
    m_stale = false;
    update();
}

QString GridFooter::cellText(int column)
{
    if (m_stale)
        calculate();
    // Columns outside the computed range, including negative ones, give an empty text.
    if (column < 0 || size_t(column) >= m_texts.size())
        return {};
    return m_texts[size_t(column)];
}

void GridFooter::paintEvent(QPaintEvent *)
{
    if (m_stale)
        calculate();
    QPainter painter(this);
    // Section positions are in header coordinates; this is the header's left edge relative to the
    // footer's, used to shift them into footer coordinates.
    const int left = m_header->geometry().left() - geometry().left();
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    // Walking visual indexes draws cells in the order the user arranged the columns.
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        // Header sections beyond the model's columns are skipped so column() is only called with
        // valid indexes.
        if (m_header->isSectionHidden(logical) || logical >= m_model->columnCount())
            continue;
        const QRect cell(left + m_header->sectionViewportPosition(logical), 0,
                         m_header->sectionSize(logical), height());
        // Cells scrolled fully outside the widget are not drawn.
        if (cell.right() < 0 || cell.left() > width())
            continue;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(cell.topRight(), cell.bottomRight());
        painter.setPen(palette().color(QPalette::ButtonText));
        const GridColumn &column = m_model->column(logical);
        // Text is inset 3 pixels on each side and centred vertically, with the column's own footer
        // alignment horizontally.
        painter.drawText(cell.adjusted(3, 0, -3, 0), int(Qt::AlignVCenter | column.footerAlignment),
                         cellText(logical));
    }
}

void GridFooter::mousePressEvent(QMouseEvent *event)
{
    const int left = m_header->geometry().left() - geometry().left();
    // The click x is shifted back into header coordinates before asking the header which section
    // it falls in; a point past the last section gives -1 and emits nothing.
    const int logical = m_header->logicalIndexAt(event->position().toPoint().x() - left);
    if (logical >= 0)
        emit clicked(logical);
    event->accept();
}

void GridFooter::mouseReleaseEvent(QMouseEvent *event)
{
    // Release is accepted to match the press, so it does not reach the parent widget.
    event->accept();
}

} // namespace quorix
