#include "controls/TdbMonthCalendar.h"

#include "core/Engine.h"

namespace quorix {

TdbMonthCalendar::TdbMonthCalendar(QWidget *parent) : QCalendarWidget(parent), Control(this)
{
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(false);
    if (const Engine *engine = Engine::Current())
        setSelectedDate(engine->now().date());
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
