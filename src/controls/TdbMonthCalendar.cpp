/*
 * Binds a calendar widget to a database date. It starts on the engine's current date and hands the
 * selected day out as an SQL date-time literal for the active dialect. It also takes such text
 * back in, widening the allowed range first so that the parsed day can be selected.
 */
#include "controls/TdbMonthCalendar.h"

#include "controls/DateValue.h"
#include "controls/SqlLiteral.h"
#include "core/Engine.h"
#include "db/Dialect.h"

namespace quorix {

TdbMonthCalendar::TdbMonthCalendar(QWidget *parent) : QCalendarWidget(parent), Control(this)
{
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(false);
    if (const Engine *engine = Engine::Current())
        setSelectedDate(engine->now().date());
}

QString TdbMonthCalendar::dbStringDateTime() const
{
    const Engine *engine = Engine::Current();
    // The time is pinned to midnight, and without an engine the dialect flag passed is false.
    return sql::DateTime(QDateTime(selectedDate(), QTime(0, 0)), db::Dialect::of(engine && engine->UseMySQL));
}

void TdbMonthCalendar::setDbStringDateTime(const QString &text)
{
    const QDate date = datevalue::CalendarDate(text);
    // The calendar's range must reach day zero for it to be shown.
    if (date < minimumDate())
        setMinimumDate(date);
    setSelectedDate(date);
}

void TdbMonthCalendar::writeBorderWidth(int w)
{
    m_borderWidth = w;
    setContentsMargins(w, w, w, w);
}

void TdbMonthCalendar::writeWeekNumbers(bool on)
{
    setVerticalHeaderFormat(on ? QCalendarWidget::ISOWeekNumbers : QCalendarWidget::NoVerticalHeader);
}

} // namespace quorix
