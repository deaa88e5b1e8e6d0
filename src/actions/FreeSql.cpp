// The free-SQL action: the designer's statement with "{control}" and "$id" placeholders
// filled from the form, run, or shown in a grid.

#include "actions/ControlAccess.h"
#include "actions/RecordActions.h"
#include "actions/RecordStatement.h"
#include "actions/SqlPlaceholders.h"
#include "controls/SqlLiteral.h"
#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/grid/RecordGrid.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "db/Database.h"
#include "forms/TAForm.h"

#include <cmath>

namespace quorix {

namespace {

using record::PlaceholderValue;
using Kind = PlaceholderValue::Kind;

// The value each component of the form gives its placeholder; nothing for other components.
std::optional<PlaceholderValue> placeholderValue(QWidget *w, const Engine &engine)
{
    // The order of the casts decides which kind a component is read as. Components of any other
    // class give no placeholder.
    const db::Dialect &dialect = engine.database().dialect();
    const QString name = w->objectName();
    if (auto *edit = qobject_cast<TdbEdit *>(w)) {
        const QString text = edit->text();
        const QString type = engine.database().schema().GetFieldType(access::Text(edit, "dbTable"),
                                                                     access::Text(edit, "dbField")).toUpper();
        // Non-empty text in a REAL, CURRENCY or INTEGER field becomes a literal through
        // EditLiteral. Empty text and every other type are passed as Kind::Text.
        if (!text.isEmpty() && (type == QLatin1String("REAL") || type == QLatin1String("CURRENCY")
                                || type == QLatin1String("INTEGER"))) {
            return PlaceholderValue{name, record::EditLiteral(text, edit->Value(), type, dialect), Kind::Literal};
        }
        return PlaceholderValue{name, text, Kind::Text};
    }
    if (auto *memo = qobject_cast<TdbMemo *>(w))
        return PlaceholderValue{name, memo->toPlainText(), Kind::Text};
    if (auto *counter = qobject_cast<TdbEditCount *>(w))
        return PlaceholderValue{name, counter->text(), Kind::Text};
    if (auto *combo = qobject_cast<TdbComboBox *>(w))
        return PlaceholderValue{name, QString::number(access::ComboItemId(combo)), Kind::Literal};
    if (RecordGrid *grid = access::GridOf(w))
        return PlaceholderValue{name, QString::number(grid->dbItemID()), Kind::Literal};
    if (auto *check = qobject_cast<TdbCheckBox *>(w))
        return PlaceholderValue{name, sql::CheckState(check->readState()), Kind::Literal};
    if (auto *picker = qobject_cast<TdbDateTimePicker *>(w)) {
        // A picker without a value gives SQL NULL.
        if (!picker->hasValue())
            return PlaceholderValue{name, sql::Null(), Kind::Literal};
        // Every kind except "dtkTime" gives only the date.
        if (picker->dbKind() != QLatin1String("dtkTime"))
            return PlaceholderValue{name, sql::Date(picker->date(), dialect), Kind::Literal};
        // A time picker takes its day from the control named by dbCalendarControl, which may be a
        // month calendar or another picker. Without one, only the time is given.
        QWidget *cal = access::FindComponent(access::FormOf(picker), access::Text(picker, "dbCalendarControl"));
        std::optional<QDate> day;
        if (auto *c = qobject_cast<TdbMonthCalendar *>(cal))
            day = c->selectedDate();
        else if (auto *p = qobject_cast<TdbDateTimePicker *>(cal))
            day = p->date();
        if (!day)
            return PlaceholderValue{name, sql::Time(picker->time(), dialect), Kind::Literal};
        // The picker itself is set to the combined day and time before the literal is built, so it
        // changes visibly.
        picker->setDateTime(QDateTime(*day, picker->time()));
        return PlaceholderValue{name, sql::DateTime(picker->dateTime(), dialect), Kind::Literal};
    }
    if (auto *calendar = qobject_cast<TdbMonthCalendar *>(w))
        return PlaceholderValue{name, sql::DateTime(QDateTime(calendar->selectedDate(), QTime(0, 0)), dialect),
                                Kind::Literal};
    return std::nullopt;
}

} // namespace

// Collects a value from every component of the form and fills the button's dbSQL with them and
// with the button's dbGeneralTableId. It then either hands the statement to dbResultControl or
// executes it directly. A fill error shows a message and returns false.
bool RecordActions::FreeSql(TdbButton &button)
{
    TAForm *form = access::FormOf(&button);
    std::vector<PlaceholderValue> values;
    for (QWidget *w : access::Components(form)) {
        if (std::optional<PlaceholderValue> v = placeholderValue(w, m_engine))
            values.push_back(std::move(*v));
    }
    const Expected<QString> sql = record::FillPlaceholders(access::Text(&button, "dbSQL"), values,
                                                           button.dbGeneralTableId(),
                                                           m_engine.database().dialect());
    if (!sql) {
        Message(form, sql.error(), m_engine.Lang.Error, int(MessageIcon::Error));
        return false;
    }

    // When a result control exists, the statement is only passed to it and is not executed here.
    QWidget *target = access::FindComponent(form, access::Text(&button, "dbResultControl"));
    if (target) {
        // Grids get the field list and table through their setters. The same values are also set
        // as properties, so non-grid targets receive them too.
        if (RecordGrid *grid = access::GridOf(target)) {
            grid->setDbListFieldsNames(access::Text(&button, "dbListFieldsNames"));
            grid->setDbGeneralTable(access::Text(&button, "dbGeneralTable"));
        }
        access::Set(target, "dbListFieldsNames", access::Text(&button, "dbListFieldsNames"));
        access::Set(target, "dbGeneralTable", access::Text(&button, "dbGeneralTable"));
        access::Set(target, "dbSQL", *sql);
        // When the hook is set, its result is stored in dbGetSqlStatement. A result of nothing
        // becomes an empty string.
        if (m_hooks.gridSqlExecute)
            access::Set(target, "dbGetSqlStatement", m_hooks.gridSqlExecute(*target).value_or(QString()));
        return true;
    }
    return m_engine.database().ExecuteStatement(*sql, form, &button);
}

} // namespace quorix
