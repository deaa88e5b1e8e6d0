/*
 * Declares two container controls: a bevelled panel whose frame follows its bevel and border
 * properties, and a group box whose caption is the box title. For the panel, writers that affect
 * the frame call updateFrame, while caption and alignment writers only schedule a repaint.
 */
#pragma once

#include "controls/Control.h"

#include <QFrame>
#include <QGroupBox>

namespace quorix {

// Container with bevels and an optional caption; paints its own background.
class TdbPanel : public QFrame, public Control {
    Q_OBJECT
    QUORIX_CONTROL_PROPERTIES
    QUORIX_TAB_PROPERTIES
    QUORIX_COLOR_PROPERTY
    Q_PROPERTY(QString dbOnClick MEMBER m_dbOnClick)
    Q_PROPERTY(QString dbOnDoubleClick MEMBER m_dbOnDoubleClick)
    Q_PROPERTY(QString dbOnEnter MEMBER m_dbOnEnter)
    Q_PROPERTY(QString dbOnExit MEMBER m_dbOnExit)
    Q_PROPERTY(QString dbOnMouseDown MEMBER m_dbOnMouseDown)
    Q_PROPERTY(QString dbOnMouseEnter MEMBER m_dbOnMouseEnter)
    Q_PROPERTY(QString dbOnMouseLeave MEMBER m_dbOnMouseLeave)
    Q_PROPERTY(QString dbOnMouseMove MEMBER m_dbOnMouseMove)
    Q_PROPERTY(QString dbOnMouseUp MEMBER m_dbOnMouseUp)
    Q_PROPERTY(QString dbOnResize MEMBER m_dbOnResize)
    Q_PROPERTY(QString Caption READ readCaption WRITE writeCaption)
    Q_PROPERTY(bool ShowCaption READ readShowCaption WRITE writeShowCaption)
    Q_PROPERTY(bool AutoSize MEMBER m_autoSize)
    Q_PROPERTY(int BevelWidth READ readBevelWidth WRITE writeBevelWidth)
    Q_PROPERTY(int BorderWidth READ readBorderWidth WRITE writeBorderWidth)
    Q_PROPERTY(int VerticalAlignment READ readVerticalAlignment WRITE writeVerticalAlignment)
    Q_PROPERTY(int Alignment READ readAlignment WRITE writeAlignment)
    Q_PROPERTY(int BevelInner READ readBevelInner WRITE writeBevelInner)
    Q_PROPERTY(int BevelOuter READ readBevelOuter WRITE writeBevelOuter)
    Q_PROPERTY(int BevelKind READ readBevelKind WRITE writeBevelKind)
    Q_PROPERTY(int BorderStyle READ readBorderStyle WRITE writeBorderStyle)

public:
    explicit TdbPanel(QWidget *parent = nullptr);

    QString readCaption() const { return m_caption; }
    // Caption writes repaint without relayout, because the caption is painted rather than held in
    // a child widget.
    void writeCaption(const QString &c) { m_caption = c; update(); }
    bool readShowCaption() const { return m_showCaption; }
    void writeShowCaption(bool on) { m_showCaption = on; update(); }
    int readBevelWidth() const { return m_bevelWidth; }
    // Frame-affecting writers all go through updateFrame, which touches the frame only when a
    // value differs.
    void writeBevelWidth(int w) { m_bevelWidth = w; updateFrame(); }
    int readBorderWidth() const { return m_borderWidth; }
    void writeBorderWidth(int w) { m_borderWidth = w; updateFrame(); }
    int readVerticalAlignment() const { return m_verticalAlignment; }
    void writeVerticalAlignment(int v) { m_verticalAlignment = v; update(); }
    int readAlignment() const { return m_alignment; }
    void writeAlignment(int v) { m_alignment = v; update(); }
    int readBevelInner() const { return m_bevelInner; }
    void writeBevelInner(int v) { m_bevelInner = v; updateFrame(); }
    int readBevelOuter() const { return m_bevelOuter; }
    void writeBevelOuter(int v) { m_bevelOuter = v; updateFrame(); }
    int readBevelKind() const { return m_bevelKind; }
    void writeBevelKind(int v) { m_bevelKind = v; updateFrame(); }
    int readBorderStyle() const { return m_borderStyle; }
    void writeBorderStyle(int v) { m_borderStyle = v; updateFrame(); }

protected:
    // Reports that the panel fills its background, matching the autoFillBackground set in the
    // constructor.
    bool fillsBackground() const override { return true; }
    Qt::FocusPolicy noTabStopPolicy() const override { return Qt::NoFocus; }
    void paintEvent(QPaintEvent *event) override;

private:
    // Rebuilds frame style, line width and margins from all bevel and border fields at once, so
    // the writers can arrive in any order.
    void updateFrame();

    QString m_dbOnClick, m_dbOnDoubleClick, m_dbOnEnter, m_dbOnExit, m_dbOnMouseDown,
        m_dbOnMouseEnter, m_dbOnMouseLeave, m_dbOnMouseMove, m_dbOnMouseUp, m_dbOnResize;
    // Drawn only when m_showCaption is also set and the text is non-empty.
    QString m_caption;
    bool m_showCaption = false;
    bool m_autoSize = false;
    // The defaults give a one-pixel bevel and no border margin.
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    // Compared with taAlignTop and taAlignBottom; any other value centres vertically.
    int m_verticalAlignment = 2;
    // Passed through HorizontalAlignment when the caption is painted.
    int m_alignment = 2;
    // Compared with bvNone, bvLowered and bvRaised in updateFrame.
    int m_bevelInner = 0;
    int m_bevelOuter = 2;
    // Any nonzero kind forces a panel frame even when both bevels are none.
    int m_bevelKind = 0;
    // bsSingle overrides every bevel setting with a 1-pixel box.
    int m_borderStyle = 0;
};

// Group box with a caption.
class TdbGroupBox : public QGroupBox, public Control {
    Q_OBJECT
    QUORIX_CONTROL_PROPERTIES
    QUORIX_TAB_PROPERTIES
    Q_PROPERTY(QString dbOnClick MEMBER m_dbOnClick)
    Q_PROPERTY(QString dbOnDoubleClick MEMBER m_dbOnDoubleClick)
    Q_PROPERTY(QString dbOnEnter MEMBER m_dbOnEnter)
    Q_PROPERTY(QString dbOnExit MEMBER m_dbOnExit)
    Q_PROPERTY(QString dbOnMouseDown MEMBER m_dbOnMouseDown)
    Q_PROPERTY(QString dbOnMouseEnter MEMBER m_dbOnMouseEnter)
    Q_PROPERTY(QString dbOnMouseLeave MEMBER m_dbOnMouseLeave)
    Q_PROPERTY(QString dbOnMouseMove MEMBER m_dbOnMouseMove)
    Q_PROPERTY(QString dbOnMouseUp MEMBER m_dbOnMouseUp)
    Q_PROPERTY(QString Caption READ title WRITE setTitle)

public:
    // Only sets no focus; title, layout and painting are left to QGroupBox.
    explicit TdbGroupBox(QWidget *parent = nullptr);

protected:
    // Without a tab stop, the group box takes no focus at all.
    Qt::FocusPolicy noTabStopPolicy() const override { return Qt::NoFocus; }

private:
    QString m_dbOnClick, m_dbOnDoubleClick, m_dbOnEnter, m_dbOnExit, m_dbOnMouseDown,
        m_dbOnMouseEnter, m_dbOnMouseLeave, m_dbOnMouseMove, m_dbOnMouseUp;
};

} // namespace quorix
