/*
 * Declares the calendar control and the property table that exposes it by name. Most properties
 * are plain fields, while the date, border-width and week-number properties go through accessors
 * that act on the widget itself. The SQL value and the date-time text property share one read
 * path, so scripts see the same literal from either name.
 */
#pragma once

#include "controls/Control.h"

#include <QCalendarWidget>

namespace quorix {

// Date field without an empty state.
class TdbMonthCalendar : public QCalendarWidget, public Control {
    Q_OBJECT
    QUORIX_CONTROL_PROPERTIES
    QUORIX_TAB_PROPERTIES
    Q_PROPERTY(QString dbTable MEMBER m_dbTable)
    Q_PROPERTY(QString dbField MEMBER m_dbField)
    Q_PROPERTY(QString dbStringDateTime READ dbStringDateTime WRITE setDbStringDateTime)
    Q_PROPERTY(QString dbFilter MEMBER m_dbFilter)
    Q_PROPERTY(QString dbIncremSearch MEMBER m_dbIncremSearch)
    Q_PROPERTY(QString sqlValue READ sqlValue)
    Q_PROPERTY(QString dbOnClick MEMBER m_dbOnClick)
    Q_PROPERTY(QString dbOnDoubleClick MEMBER m_dbOnDoubleClick)
    Q_PROPERTY(QString dbOnEnter MEMBER m_dbOnEnter)
    Q_PROPERTY(QString dbOnExit MEMBER m_dbOnExit)
    Q_PROPERTY(QString dbOnKeyDown MEMBER m_dbOnKeyDown)
    Q_PROPERTY(QString dbOnKeyPress MEMBER m_dbOnKeyPress)
    Q_PROPERTY(QString dbOnKeyUp MEMBER m_dbOnKeyUp)
    Q_PROPERTY(QString dbOnMouseEnter MEMBER m_dbOnMouseEnter)
    Q_PROPERTY(QString dbOnMouseLeave MEMBER m_dbOnMouseLeave)
    Q_PROPERTY(bool AutoSize MEMBER m_autoSize)
    Q_PROPERTY(int BorderWidth READ readBorderWidth WRITE writeBorderWidth)
    Q_PROPERTY(int MaxSelectRange MEMBER m_maxSelectRange)
    Q_PROPERTY(bool MultiSelect MEMBER m_multiSelect)
    Q_PROPERTY(bool ShowToday MEMBER m_showToday)
    Q_PROPERTY(bool ShowTodayCircle MEMBER m_showTodayCircle)
    Q_PROPERTY(bool WeekNumbers READ readWeekNumbers WRITE writeWeekNumbers)

public:
    explicit TdbMonthCalendar(QWidget *parent = nullptr);

    // The selected date as "yyyy-mm-dd 00:00:00.000" in the dialect's date quote.
    QString dbStringDateTime() const;
    // Selects the date of the engine's SQL date text; 1899-12-30 when it is no date.
    void setDbStringDateTime(const QString &text);
    // The same literal as dbStringDateTime: a calendar always has a value.
    QString sqlValue() const { return dbStringDateTime(); }

    // Returns the last width written; writeBorderWidth also turns it into equal contents margins
    // on all four sides.
    int readBorderWidth() const { return m_borderWidth; }
    void writeBorderWidth(int w);
    // Derived from the widget rather than stored: any vertical header other than none counts as
    // on, so a format set elsewhere is reported too.
    bool readWeekNumbers() const { return verticalHeaderFormat() != QCalendarWidget::NoVerticalHeader; }
    void writeWeekNumbers(bool on);

private:
    // Backing storage for the MEMBER properties above: a property read returns the field and a
    // write replaces it.
    QString m_dbTable, m_dbField, m_dbFilter, m_dbIncremSearch;
    QString m_dbOnClick, m_dbOnDoubleClick, m_dbOnEnter, m_dbOnExit, m_dbOnKeyDown, m_dbOnKeyPress,
        m_dbOnKeyUp, m_dbOnMouseEnter, m_dbOnMouseLeave;
    // These defaults are what a freshly built calendar reports until a form or script writes the
    // property.
    bool m_autoSize = false;
    int m_borderWidth = 0;
    int m_maxSelectRange = 31;
    bool m_multiSelect = false;
    bool m_showToday = true;
    bool m_showTodayCircle = true;
};

} // namespace quorix
