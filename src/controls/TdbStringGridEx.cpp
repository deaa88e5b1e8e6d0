#include "controls/TdbStringGridEx.h"

#include "controls/VclLook.h"
#include "forms/AttributeValues.h"

#include <QHeaderView>

namespace quorix {

TdbStringGridEx::TdbStringGridEx(QWidget *parent) : QTableView(parent), Control(this)
{
    verticalHeader()->setVisible(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    writeOptions(int(goGrid | goHeader | goSelectFullRow | goDisableColumnMoving | goSecondClickEdit));
    writeDefaultRowHeight(18);
    writeHeaderSize(18);
    writeHideScrollBar(true);
}

int TdbStringGridEx::readDefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void TdbStringGridEx::writeDefaultRowHeight(int h)
{
    if (h <= 0)
        return;
    verticalHeader()->setMinimumSectionSize(std::min(h, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(h);
}

void TdbStringGridEx::writeHeaderSize(int h)
{
    m_headerSize = h;
    if (h > 0)
        horizontalHeader()->setFixedHeight(std::max(h, horizontalHeader()->fontMetrics().height() + 4));
}

void TdbStringGridEx::writeHideScrollBar(bool on)
{
    // Scroll bars appear only when needed, or always.
    m_hideScrollBar = on;
    const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void TdbStringGridEx::writeHighlightedTextColor(int color)
{
    m_highlightedTextColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::HighlightedText, ColorFromValue(color));
    setPalette(pal);
}

void TdbStringGridEx::writeSelectionColor(int color)
{
    m_selectionColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Highlight, ColorFromValue(color));
    setPalette(pal);
}

void TdbStringGridEx::writeOptions(int options)
{
    m_options = options;
    const quint32 o = quint32(options);
    setShowGrid(o & goGrid);
    horizontalHeader()->setVisible(o & goHeader);
    verticalHeader()->setVisible(o & goIndicator);
    horizontalHeader()->setSectionsMovable(!(o & goDisableColumnMoving));
    setSelectionBehavior((o & goSelectFullRow) ? QAbstractItemView::SelectRows
                                               : QAbstractItemView::SelectItems);
    setSelectionMode((o & goMultiSelect) ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
}

} // namespace quorix
