/*
 * Declares a non-focusable picture widget. It holds a QImage, and its display flags decide where
 * pictureRect places the image. The flag setters only store the flag and repaint, because the
 * drawing rectangle is recomputed on every paint rather than cached. The Picture property uses
 * picture and setPicture, so assigning it through the property system goes through the same
 * AutoSize handling as a direct call.
 */
#pragma once

#include "controls/Control.h"

#include <QImage>
#include <QWidget>

namespace quorix {

// Picture control that TdbImage and TdbImageDataBase build on: draws its picture at natural
// size, centred, stretched, or scaled proportionally.
class ImageControl : public QWidget, public Control {
    Q_OBJECT
    QUORIX_CONTROL_PROPERTIES
    Q_PROPERTY(bool Proportional READ readProportional WRITE writeProportional)
    Q_PROPERTY(bool Stretch READ readStretch WRITE writeStretch)
    Q_PROPERTY(bool Transparent MEMBER m_transparent)
    Q_PROPERTY(bool AutoSize READ readAutoSize WRITE writeAutoSize)
    Q_PROPERTY(bool Center READ readCenter WRITE writeCenter)
    Q_PROPERTY(QImage Picture READ picture WRITE setPicture)

public:
    explicit ImageControl(QWidget *parent = nullptr);

    // Returns false, consistent with the NoFocus policy the constructor sets.
    bool takesTabOrder() const override { return false; }
    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &image);
    bool readProportional() const { return m_proportional; }
    // Only a repaint is needed; pictureRect reads the flag at the next paint.
    void writeProportional(bool on) { m_proportional = on; update(); }
    bool readStretch() const { return m_stretch; }
    void writeStretch(bool on) { m_stretch = on; update(); }
    bool readAutoSize() const { return m_autoSize; }
    void writeAutoSize(bool on);
    bool readCenter() const { return m_center; }
    void writeCenter(bool on) { m_center = on; update(); }
    // Where the picture is drawn inside the control.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The picture is held by value; a null image means nothing is drawn.
    QImage m_picture;
    bool m_proportional = false;
    bool m_stretch = false;
    bool m_transparent = false;
    bool m_autoSize = false;
    bool m_center = false;
};

} // namespace quorix
