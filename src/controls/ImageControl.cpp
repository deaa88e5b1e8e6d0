/*
 * Draws a stored QImage into a rectangle that pictureRect computes at paint time from the stretch,
 * proportional and center flags. When AutoSize is on, the widget is resized to the picture.
 */
#include "controls/ImageControl.h"

#include <QPainter>

namespace quorix {

ImageControl::ImageControl(QWidget *parent) : QWidget(parent), Control(this)
{
    // Never takes keyboard focus, matching takesTabOrder returning false.
    setFocusPolicy(Qt::NoFocus);
}

void ImageControl::setPicture(const QImage &image)
{
    m_picture = image;
    // A null picture leaves the current size alone but still repaints, which clears the old
    // picture.
    if (m_autoSize && !m_picture.isNull())
        resize(m_picture.size());
    update();
}

void ImageControl::writeAutoSize(bool on)
{
    m_autoSize = on;
    // Turning AutoSize off leaves the widget at its current size.
    if (on && !m_picture.isNull())
        resize(m_picture.size());
}

QRect ImageControl::pictureRect() const
{
    if (m_picture.isNull())
        return {};
    QSize size = m_picture.size();
    const QSize area = this->size();
    // Example with a 200x100 picture in a 100x100 control: stretch and proportional give 100x50,
    // and stretch alone gives 100x100. Proportional without stretch gives 100x50 because the
    // picture is too big. A 50x20 picture is never enlarged without stretch.
    if (m_stretch) {
        if (m_proportional)
            size.scale(area, Qt::KeepAspectRatio);
        else
            size = area;
    } else if (m_proportional && (size.width() > area.width() || size.height() > area.height())) {
        size.scale(area, Qt::KeepAspectRatio);
    }
    QRect r(QPoint(0, 0), size);
    // Without centering, the picture sits at the top-left corner.
    if (m_center)
        r.moveCenter(rect().center());
    return r;
}

void ImageControl::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // Smooth filtering, since the picture is often drawn scaled.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_picture);
}

} // namespace quorix
