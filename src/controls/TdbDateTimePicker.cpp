/*
 * Runs a date and time picker with an embedded check box: when the box is shown and unchecked, the
 * text is greyed and the sql getters give NULL. Values go to SQL text through the current engine's
 * dialect, come back from SQL text through datevalue, and are displayed with a format built from a
 * picture string or from the locale. The calendar's pop-up window is caught when it is polished as
 * a child and watched for show and hide, which raise dropDown and closeUp.
 */
#include "controls/TdbDateTimePicker.h"

#include "controls/DateValue.h"
#include "controls/SqlLiteral.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "db/Dialect.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QStyle>

namespace quorix {

TdbDateTimePicker::TdbDateTimePicker(QWidget *parent) : QDateTimeEdit(parent), Control(this)
{
    // The box sits over the left edge of the line edit; layoutCheckBox places it and indents the
    // text past it.
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("qt_check"));
    // NoFocus keeps keyboard focus on the date text.
    m_check->setFocusPolicy(Qt::NoFocus);
    m_check->setChecked(false);
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        // An unchecked picker shows its value greyed.
        lineEdit()->setEnabled(on || m_check->isHidden());
    });
    setPopup(true);
    updateDisplayFormat();
    // the value once the format is set (a format change would be a second parse of it)
    const Engine *engine = Engine::Current();
    setDateTime(engine ? engine->now() : QDateTime::currentDateTime());
    layoutCheckBox();
    // The box is not hidden and starts unchecked, so the text starts greyed and the value counts
    // as absent until it is checked.
    lineEdit()->setEnabled(false);
}

void TdbDateTimePicker::setDbKind(const QString &kind)
{
    m_dbKind = kind;
    // Time pickers have no calendar, and neither do month-year pickers, whose value snaps to the
    // first of the current month at midnight.
    m_timeKind = kind == QLatin1String("dtkTime");
    if (m_timeKind) {
        setPopup(false);
    } else if (kind == QLatin1String("dtkMonthYear")) {
        setPopup(false);
        const Engine *engine = Engine::Current();
        const QDate today = (engine ? engine->now() : QDateTime::currentDateTime()).date();
        setDateTime(QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)));
    } else {
        setPopup(true);
    }
    // The format comes last so it follows the new kind, and updateDisplayFormat keeps the value
    // set just above.
    updateDisplayFormat();
}

namespace {

const db::Dialect &currentDialect()
{
    const Engine *engine = Engine::Current();
    // Without an engine, the dialect is the one chosen for UseMySQL false.
    return db::Dialect::of(engine && engine->UseMySQL);
}

} // namespace

bool TdbDateTimePicker::hasValue() const
{
    // A hidden box means the value is present.
    return m_check->isHidden() || m_check->isChecked();
}

QString TdbDateTimePicker::dbStringDateTime() const
{
    // Unlike sqlDateTime, this ignores the check box and always gives the literal.
    return sql::DateTime(dateTime(), currentDialect());
}

void TdbDateTimePicker::setDbStringDateTime(const QString &text)
{
    // Text that does not parse leaves the value unchanged, with a message when an engine exists.
    const std::optional<QDateTime> value = datevalue::ParseSqlText(text);
    if (!value) {
        if (Engine *engine = Engine::Current()) {
            MessageRequest box;
            box.owner = window();
            box.caption = QStringLiteral("Error");
            box.icon = MessageIcon::Error;
            box.text = QLatin1Char('\'') + text + QStringLiteral("' is not a valid date and time");
            engine->dialogs().messageBox(box);
        }
        return;
    }
    setDateTime(*value);
}

QString TdbDateTimePicker::sqlDateTime() const
{
    return hasValue() ? sql::DateTime(dateTime(), currentDialect()) : sql::Null();
}

QString TdbDateTimePicker::sqlDate() const
{
    return hasValue() ? sql::Date(date(), currentDialect()) : sql::Null();
}

QString TdbDateTimePicker::sqlTime() const
{
    return hasValue() ? sql::Time(time(), currentDialect()) : sql::Null();
}

void TdbDateTimePicker::Now()
{
    const Engine *engine = Engine::Current();
    // The engine's clock is used when there is one, as in the constructor.
    setDateTime(datevalue::NowFor(m_dbKind, engine ? engine->now() : QDateTime::currentDateTime()));
}

void TdbDateTimePicker::writeFormat(const QString &format)
{
    m_format = format;
    updateDisplayFormat();
}

void TdbDateTimePicker::writeDateFormat(int v)
{
    m_dateFormat = v;
    updateDisplayFormat();
}

void TdbDateTimePicker::updateDisplayFormat()
{
    QString format;
    if (!m_format.isEmpty()) {
        // A picture string wins over the locale; with none, DateFormat 1 picks the locale's long
        // date and any other value the short one, while time pickers use the short time.
        format = QtDisplayFormat(m_format);
    } else {
        const QLocale locale;
        format = m_timeKind ? locale.timeFormat(QLocale::ShortFormat)
                            : locale.dateFormat(m_dateFormat == 1 ? QLocale::LongFormat : QLocale::ShortFormat);
    }
    // An unchanged format returns at once, so repeated writes leave the value alone.
    if (format == displayFormat())
        return;
    // A date-only format resets the value's time to 00:00; the picker keeps its moment (it
    // starts at now, and sqlDateTime gives the time too). Not a change of the value.
    const QSignalBlocker quiet(this);
    const QDateTime keep = dateTime();
    setDisplayFormat(format);
    // Restored only when the format change moved it, as when 14:30 is dropped by a date-only
    // format; the blocker keeps both steps from emitting change signals.
    if (dateTime() != keep)
        setDateTime(keep);
}

bool TdbDateTimePicker::readShowCheckbox() const
{
    return !m_check->isHidden();
}

void TdbDateTimePicker::writeShowCheckbox(bool on)
{
    m_check->setVisible(on);
    layoutCheckBox();
    // Hiding the box enables the text again; showing it greys the text unless the box is checked.
    lineEdit()->setEnabled(!on || m_check->isChecked());
}

bool TdbDateTimePicker::readChecked() const
{
    return m_check->isChecked();
}

void TdbDateTimePicker::writeChecked(bool on)
{
    m_check->setChecked(on);
    lineEdit()->setEnabled(on || m_check->isHidden());
}

void TdbDateTimePicker::resizeEvent(QResizeEvent *event)
{
    QDateTimeEdit::resizeEvent(event);
    layoutCheckBox();
}

void TdbDateTimePicker::layoutCheckBox()
{
    const QSize box = m_check->sizeHint();
    // The box sits 3 pixels from the left and is centred vertically; the text margin is the box
    // width plus 1 while it shows and 0 while it is hidden.
    const int left = 3;
    m_check->setGeometry(left, (height() - box.height()) / 2, box.width(), box.height());
    lineEdit()->setTextMargins(m_check->isHidden() ? 0 : box.width() + 1, 0, 0, 0);
}

void TdbDateTimePicker::setPopup(bool on)
{
    // The calendar pop-up is created only when first dropped down (see event()).
    setCalendarPopup(on);
}

bool TdbDateTimePicker::event(QEvent *event)
{
    // The calendar's pop-up window, once it exists, tells when the list drops down and closes up.
    if (event->type() == QEvent::ChildPolished) {
        auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
        // Only top-level children are watched, which is how the calendar pop-up appears; remove
        // then install keeps a single filter if it is polished again.
        if (child && child->isWindow()) {
            child->removeEventFilter(this);
            child->installEventFilter(this);
        }
    }
    return QDateTimeEdit::event(event);
}

bool TdbDateTimePicker::eventFilter(QObject *watched, QEvent *event)
{
    // Show and hide of any watched window raise the events.
    if (event->type() == QEvent::Show)
        emit dropDown();
    else if (event->type() == QEvent::Hide)
        emit closeUp();
    return QDateTimeEdit::eventFilter(watched, event);
}

QString QtDisplayFormat(const QString &picture)
{
    // The pictures agree with Qt's except for the AM/PM marker.
    QString out = picture;
    // Each "tt" becomes "AP", so "hh:mm tt" turns into "hh:mm AP".
    out.replace(QLatin1String("tt"), QLatin1String("AP"));
    return out;
}

} // namespace quorix
