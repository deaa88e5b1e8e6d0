/*
 * Maps the panel's border and bevel settings onto a QFrame style, line width and contents margins,
 * and paints an optional caption over the frame. updateFrame runs once at construction and again
 * on each setting change.
 */
#include "controls/TdbPanel.h"

#include "controls/EditControl.h"
#include "controls/AttributeValues.h"

#include <QPainter>

namespace quorix {

TdbPanel::TdbPanel(QWidget *parent) : QFrame(parent), Control(this)
{
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    updateFrame();
}

void TdbPanel::updateFrame()
{
    // A single border draws a box; otherwise the outer bevel decides raised or sunken, and an
    // inner bevel as well doubles the line.
    int style = QFrame::NoFrame;
    int width = lineWidth();
    if (m_borderStyle == bsSingle) {
        style = QFrame::Box | QFrame::Plain;
        width = 1;
    } else if (m_bevelOuter != bvNone || m_bevelInner != bvNone || m_bevelKind != 0) {
        // The outer bevel wins for the shadow; with only BevelKind set, both bevels are none and
        // the frame is plain.
        const int bevel = m_bevelOuter != bvNone ? m_bevelOuter : m_bevelInner;
        const QFrame::Shadow shadow = bevel == bvLowered ? QFrame::Sunken
            : bevel == bvRaised                          ? QFrame::Raised
                                                         : QFrame::Plain;
        const bool both = m_bevelOuter != bvNone && m_bevelInner != bvNone;
        style = (both ? QFrame::WinPanel : QFrame::Panel) | shadow;
        // A bevel width of 0 or less still gives a 1-pixel line; for example, outer lowered, inner
        // raised and width 3 give WinPanel, Sunken and line width 3.
        width = std::max(1, m_bevelWidth);
    }
    // Each change re-lays the frame out; the builder sets these one by one.
    if (frameStyle() != style)
        setFrameStyle(style);
    if (lineWidth() != width)
        setLineWidth(width);
    // Border width insets the contents, and with them the caption, on every side.
    const QMargins margins(m_borderWidth, m_borderWidth, m_borderWidth, m_borderWidth);
    if (contentsMargins() != margins)
        setContentsMargins(margins);
}

void TdbPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!m_showCaption || m_caption.isEmpty())
        return;
    QPainter painter(this);
    Qt::Alignment v = Qt::AlignVCenter;
    if (m_verticalAlignment == taAlignTop)
        v = Qt::AlignTop;
    else if (m_verticalAlignment == taAlignBottom)
        v = Qt::AlignBottom;
    painter.setPen(palette().color(QPalette::WindowText));
    // The caption sits 2 pixels inside the contents rectangle and is centred vertically unless top
    // or bottom is asked for.
    painter.drawText(contentsRect().adjusted(2, 2, -2, -2), int(HorizontalAlignment(m_alignment) | v),
                     m_caption);
}

TdbGroupBox::TdbGroupBox(QWidget *parent) : QGroupBox(parent), Control(this)
{
    setFocusPolicy(Qt::NoFocus);
}

} // namespace quorix
