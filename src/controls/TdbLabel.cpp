/*
 * Label setters: each one stores its value and applies it to the QLabel, and updateAlignment
 * merges layout and alignment into one Qt alignment.
 */
#include "controls/TdbLabel.h"

#include "controls/EditControl.h"
#include "controls/AttributeValues.h"

namespace quorix {

TdbLabel::TdbLabel(QWidget *parent) : QLabel(parent), Control(this)
{
    setAutoFillBackground(false);
    updateAlignment();
}

void TdbLabel::writeCaption(const QString &caption)
{
    setText(caption);
    if (m_autoSize)
        adjustSize();
}

void TdbLabel::writeAutoSize(bool on)
{
    m_autoSize = on;
    if (on && !text().isEmpty())
        adjustSize();
}

void TdbLabel::writeLayout(int layout)
{
    m_layout = layout;
    updateAlignment();
}

void TdbLabel::writeTransparent(bool on)
{
    m_transparent = on;
    setAutoFillBackground(!on);
}

void TdbLabel::writeAlignment(int alignment)
{
    m_alignment = alignment;
    updateAlignment();
}

void TdbLabel::updateAlignment()
{
    // Layout gives the vertical part, with tlCenter and tlBottom picking centre and bottom and any
    // other value the top; Alignment gives the horizontal part.
    Qt::Alignment v = Qt::AlignTop;
    if (m_layout == tlCenter)
        v = Qt::AlignVCenter;
    else if (m_layout == tlBottom)
        v = Qt::AlignBottom;
    setAlignment(HorizontalAlignment(m_alignment) | v);
}

} // namespace quorix
