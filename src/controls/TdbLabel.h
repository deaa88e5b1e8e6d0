/*
 * Declares a label control that maps script properties onto QLabel. Caption goes through
 * writeCaption, which resizes the label when AutoSize is on. Layout and Alignment together set the
 * text alignment. Transparent turns background filling off both in the widget and in
 * fillsBackground.
 */
#pragma once

#include "controls/Control.h"

#include <QLabel>

namespace quorix {

// Text label; transparent unless told otherwise.
class TdbLabel : public QLabel, public Control {
    Q_OBJECT
    QUORIX_CONTROL_PROPERTIES
    QUORIX_COLOR_PROPERTY
    Q_PROPERTY(QString dbOnClick MEMBER m_dbOnClick)
    Q_PROPERTY(QString dbOnDoubleClick MEMBER m_dbOnDoubleClick)
    Q_PROPERTY(QString dbOnMouseDown MEMBER m_dbOnMouseDown)
    Q_PROPERTY(QString dbOnMouseEnter MEMBER m_dbOnMouseEnter)
    Q_PROPERTY(QString dbOnMouseLeave MEMBER m_dbOnMouseLeave)
    Q_PROPERTY(QString dbOnMouseMove MEMBER m_dbOnMouseMove)
    Q_PROPERTY(QString dbOnMouseUp MEMBER m_dbOnMouseUp)
    Q_PROPERTY(QString Caption READ text WRITE writeCaption)
    Q_PROPERTY(bool AutoSize READ readAutoSize WRITE writeAutoSize)
    Q_PROPERTY(bool WordWrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(int Layout READ readLayout WRITE writeLayout)
    Q_PROPERTY(bool Transparent READ readTransparent WRITE writeTransparent)
    Q_PROPERTY(int Alignment READ readAlignment WRITE writeAlignment)

public:
    explicit TdbLabel(QWidget *parent = nullptr);

    bool takesTabOrder() const override { return false; }
    void writeCaption(const QString &caption);
    bool readAutoSize() const { return m_autoSize; }
    // Turning AutoSize on resizes the label at once only when it has text.
    void writeAutoSize(bool on);
    int readLayout() const { return m_layout; }
    void writeLayout(int layout);
    bool readTransparent() const { return m_transparent; }
    void writeTransparent(bool on);
    int readAlignment() const { return m_alignment; }
    void writeAlignment(int alignment);

protected:
    // Follows Transparent, as the autoFillBackground setting in writeTransparent does, so the two
    // always agree.
    bool fillsBackground() const override { return !m_transparent; }

private:
    void updateAlignment();

    QString m_dbOnClick, m_dbOnDoubleClick, m_dbOnMouseDown, m_dbOnMouseEnter, m_dbOnMouseLeave,
        m_dbOnMouseMove, m_dbOnMouseUp;
    bool m_autoSize = false;
    int m_layout = 0;
    // Starts transparent, which matches the constructor's setAutoFillBackground(false).
    bool m_transparent = true;
    // Passed to HorizontalAlignment; the vertical part comes from m_layout.
    int m_alignment = 0;
};

} // namespace quorix
