#include "controls/TdbPanel.h"

#include "controls/EditControl.h"
#include "forms/AttributeValues.h"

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
    if (m_borderStyle == bsSingle) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else if (m_bevelOuter == bvNone && m_bevelInner == bvNone && m_bevelKind == 0) {
        setFrameStyle(QFrame::NoFrame);
    } else {
        const int bevel = m_bevelOuter != bvNone ? m_bevelOuter : m_bevelInner;
        const QFrame::Shadow shadow = bevel == bvLowered ? QFrame::Sunken
            : bevel == bvRaised                          ? QFrame::Raised
                                                         : QFrame::Plain;
        const bool both = m_bevelOuter != bvNone && m_bevelInner != bvNone;
        setFrameStyle((both ? QFrame::WinPanel : QFrame::Panel) | shadow);
        setLineWidth(std::max(1, m_bevelWidth));
    }
    setContentsMargins(m_borderWidth, m_borderWidth, m_borderWidth, m_borderWidth);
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
    painter.drawText(contentsRect().adjusted(2, 2, -2, -2), int(HorizontalAlignment(m_alignment) | v),
                     m_caption);
}

TdbGroupBox::TdbGroupBox(QWidget *parent) : QGroupBox(parent), Control(this)
{
    setFocusPolicy(Qt::NoFocus);
}

} // namespace quorix
