/*
 * Applies the grid's published look settings to the underlying record grid. Color properties
 * become palette roles or the grid-line color, and size properties are raised to fit the current
 * font. The constructor pushes the defaults through the same writers.
 */
#include "controls/TdbStringGridEx.h"

#include "controls/VclLook.h"

#include <QHeaderView>

namespace quorix {

TdbStringGridEx::TdbStringGridEx(QWidget *parent) : RecordGrid(parent), Control(this)
{
    writeOptions(int(DataGridDefaultOptions));
    writeDefaultRowHeight(18);
    writeHeaderSize(18);
    writeInputSize(16);
    writeHideScrollBar(true);
    // Pushes the field's initial value so the view's grid-line color matches readGridLinesColor
    // from the start.
    writeGridLinesColor(m_gridLinesColor);
}

void TdbStringGridEx::writeGridLinesColor(int color)
{
    m_gridLinesColor = color;
    setGridLineColor(ColorFromValue(color));
}

void TdbStringGridEx::writeGridLinesStyle(int style)
{
    // Values outside the enum range are dropped, and the previous style stays.
    if (style >= int(GridLineStyle::Normal) && style <= int(GridLineStyle::VerticalOnly))
        setGridLineStyle(GridLineStyle(style));
}

int TdbStringGridEx::readDefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void TdbStringGridEx::writeDefaultRowHeight(int h)
{
    if (h > 0)
        setDefaultRowHeight(h);
}

void TdbStringGridEx::writeHeaderSize(int h)
{
    m_headerSize = h;
    if (h > 0)
        setHeaderSize(std::max(h, horizontalHeader()->fontMetrics().height() + 4));
}

void TdbStringGridEx::writeInputSize(int h)
{
    m_inputSize = h;
    if (h > 0)
        setInputSize(std::max(h, fontMetrics().height() + 2));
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
    setOptions(quint32(options));
}

} // namespace quorix
