// The report actions: adbReportNoSQL (the button's own search settings) and adbReport (the
// designer's statement with placeholders), the saving of the calling record first, and the
// hand-over of the statement and template to the report engine.

#include "actions/ControlAccess.h"
#include "actions/FilterReader.h"
#include "actions/RecordActions.h"
#include "actions/RecordStatement.h"
#include "actions/ReportStatement.h"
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
#include "core/ReportRequest.h"
#include "db/Database.h"
#include "forms/TAForm.h"

#include <QDir>
#include <QPointer>

namespace quorix {

namespace {

using record::PlaceholderValue;
using Kind = PlaceholderValue::Kind;

// The value a component gives a placeholder of a report statement: the free-SQL rules, except
// that an edit on a REAL column gives its text with "," turned into "." and a time picker
// always its time.
std::optional<PlaceholderValue> reportPlaceholder(QWidget *w, const Engine &engine)
{
    const db::Dialect &dialect = engine.database().dialect();
    const QString name = w->objectName();
    // Text kind carries the entry as typed. Literal kind carries text already written as SQL:
    // numbers, NULL, date literals.
    if (auto *edit = qobject_cast<TdbEdit *>(w)) {
        QString text = edit->text();
        // The column type comes from the edit's dbTable and dbField. Only REAL changes the text,
        // so "3,5" becomes "3.5". Other types keep their commas.
        const QString type = engine.database().schema().GetFieldType(access::Text(edit, "dbTable"),
                                                                     access::Text(edit, "dbField")).toUpper();
        if (type == QLatin1String("REAL"))
            text.replace(u',', u'.');
        return PlaceholderValue{name, text, Kind::Text};
    }
    if (auto *memo = qobject_cast<TdbMemo *>(w))
        return PlaceholderValue{name, memo->toPlainText(), Kind::Text};
    if (auto *counter = qobject_cast<TdbEditCount *>(w))
        return PlaceholderValue{name, counter->text(), Kind::Text};
    // A combo box gives the id of its chosen item as a bare number.
    if (auto *combo = qobject_cast<TdbComboBox *>(w))
        return PlaceholderValue{name, QString::number(access::ComboItemId(combo)), Kind::Literal};
    // Any widget that GridOf resolves to a grid gives the grid's selected record id.
    if (RecordGrid *grid = access::GridOf(w))
        return PlaceholderValue{name, QString::number(grid->dbItemID()), Kind::Literal};
    if (auto *check = qobject_cast<TdbCheckBox *>(w))
        return PlaceholderValue{name, sql::CheckState(check->readState()), Kind::Literal};
    if (auto *picker = qobject_cast<TdbDateTimePicker *>(w)) {
        // An unchecked picker gives NULL whatever its kind.
        if (!picker->hasValue())
            return PlaceholderValue{name, sql::Null(), Kind::Literal};
        // Only dtkTime gives a time. Every other kind, date-and-time included, gives just the
        // date.
        if (picker->dbKind() == QLatin1String("dtkTime"))
            return PlaceholderValue{name, sql::Time(picker->time(), dialect), Kind::Literal};
        return PlaceholderValue{name, sql::Date(picker->date(), dialect), Kind::Literal};
    }
    // A calendar gives its selected day at midnight as a date-time literal.
    if (auto *calendar = qobject_cast<TdbMonthCalendar *>(w))
        return PlaceholderValue{name, sql::DateTime(QDateTime(calendar->selectedDate(), QTime(0, 0)), dialect),
                                Kind::Literal};
    // Other widget types give no value and are left out of the placeholder list.
    return std::nullopt;
}

// Maps each alternative of the SQL value to the QVariant of the same type. Any other alternative
// gives an invalid QVariant.
QVariant toVariant(const db::SqlValue &v)
{
    if (const auto *i = std::get_if<qint64>(&v))
        return QVariant::fromValue(*i);
    if (const auto *d = std::get_if<double>(&v))
        return *d;
    if (const auto *s = std::get_if<QString>(&v))
        return *s;
    if (const auto *b = std::get_if<QByteArray>(&v))
        return *b;
    return QVariant();
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

void RecordActions::SaveCallingRecord(TdbButton &button, bool sameTableOnly)
{
    TAForm *form = access::FormOf(&button);
    // A report button on the main window, or on no form, saves nothing.
    if (!form || form == m_main)
        return;
    TdbButton *save = nullptr;
    // Takes the first matching save button in the form's component order.
    for (QWidget *w : access::Components(form)) {
        auto *b = qobject_cast<TdbButton *>(w);
        if (!b || b->dbActionType() != adbSaveRecord)
            continue;
        // Compares the tables case-insensitively, so "Orders" matches "orders".
        if (sameTableOnly && !sameName(access::Text(b, "dbGeneralTable"), access::Text(&button, "dbGeneralTable")))
            continue;
        save = b;
        break;
    }
    if (!save)
        return;
    // The nested click runs the whole button handler and may destroy either button. The guards
    // then turn null and the id copy below is skipped.
    QPointer<TdbButton> guard(&button);
    QPointer<TdbButton> saveGuard(save);
    // Keeps the form open and the saved id in place, so the id read below is the record just
    // saved.
    access::Set(save, "dbDoCloseForm", false);
    access::Set(save, "dbDontResetID", true);
    OnButtonClick(save);
    if (!guard || !saveGuard)
        return;
    // The report button takes the saved id. It becomes $id, or the parent restriction, of the
    // report statement.
    button.setDbGeneralTableId(save->dbGeneralTableId());
    FillForm2(save->dbGeneralTableId(), form, access::Text(save, "dbGeneralTable"));
}

bool RecordActions::ReportAction(TdbButton &button)
{
    if (button.dbActionType() == adbGridToExcel)
        return GridToExcel(button);
    QPointer<TdbButton> guard(&button);
    const bool noSql = button.dbActionType() == adbReportNoSQL;
    TAForm *form = access::FormOf(&button);
    // Saves before building the statement so the report reads what the form shows. A report from
    // search settings only uses a save button of its own table.
    SaveCallingRecord(button, noSql);
    // The save may have removed this button. Then the report is abandoned and the click stops.
    if (!guard)
        return false;

    ReportRequest request;
    request.form = form;
    request.button = &button;
    if (noSql) {
        actions::ReportQuery reportQuery;
        reportQuery.generalTable = access::Text(&button, "dbGeneralTable");
        reportQuery.parentTable = access::Text(&button, "dbParentTable");
        reportQuery.generalTableId = button.dbGeneralTableId();
        reportQuery.listFields = access::Text(&button, "dbListFields");
        reportQuery.sortField = access::Text(&button, "dbSortField");
        reportQuery.sortAsc = access::Flag(&button, "dbSortAsc");
        reportQuery.customOrderBy = access::Text(&button, "dbCustomOrderBy");
        // Filter values are read from the controls listed in dbListControls.
        reportQuery.filters = actions::ReadFilterControls(form, access::Text(&button, "dbListControls"), m_engine);
        reportQuery.yes = m_engine.Lang.Yes;
        reportQuery.no = m_engine.Lang.No;
        const actions::SearchStatement statement = actions::BuildReportStatement(
            reportQuery, m_engine.database().schema(), m_engine.database().dialect(), m_engine.Format);
        // Effects of the filters, such as a text that is not a number, are applied to the form
        // after the statement is built.
        actions::ApplyFilterEffects(form, reportQuery.filters, statement.effects, m_engine);
        request.statement = statement.sql;
    } else {
        // 1. The grid's selected record.
        const QString gridName = access::Text(&button, "dbResultControl");
        if (!gridName.isEmpty()) {
            RecordGrid *grid = access::GridOf(access::FindComponent(form, gridName));
            // An empty grid and a grid with no selection show the same message. Only the caption
            // differs. Returning false skips the after-click step.
            if (!grid || grid->rowCount() == 0) {
                Message(form, m_engine.Lang.Please_select_record_in_grid, m_engine.Lang.Info,
                        int(MessageIcon::Information));
                return false;
            }
            if (grid->dbItemID() == -1) {
                Message(form, m_engine.Lang.Please_select_record_in_grid, m_engine.Lang.Error,
                        int(MessageIcon::Information));
                return false;
            }
            // The selected grid record replaces the button's id, so $id stands for it.
            button.setDbGeneralTableId(grid->dbItemID());
        }
        // 2, 3. "$id" and the placeholders, their values bound as parameters.
        std::vector<PlaceholderValue> values;
        // Offers every component of the form, not only those the statement names.
        for (QWidget *w : access::Components(form)) {
            if (std::optional<PlaceholderValue> v = reportPlaceholder(w, m_engine))
                values.push_back(std::move(*v));
        }
        const record::BoundStatement bound = record::BindPlaceholders(
            access::Text(&button, "dbSQL"), values, button.dbGeneralTableId(), m_engine.database().dialect());
        request.statement = bound.sql;
        // Converts each bound parameter to a name and QVariant pair for the report engine.
        for (const db::SqlParameter &p : bound.parameters)
            request.parameters.emplace_back(p.name, toVariant(p.value));
    }

    const QString file = access::Text(&button, "dbReportFile");
    // Backslashes become "/": "sales\month.rep" gives ProjectFolder + "Report/sales/month.rep". An
    // empty dbReportFile leaves the template unset.
    if (!file.isEmpty()) {
        QString relative = file;
        relative.replace(u'\\', u'/');
        request.templateFile = m_engine.ProjectFolder + QStringLiteral("Report/") + relative;
    }
    // The integer property is cast straight to the output choice.
    request.output = ReportRequest::Output(access::Int(&button, "dbReportOpenIn"));
    // a report from the button's search settings shows the print dialog unless printing quickly
    request.printDialog = request.output != ReportRequest::Output::PrintQuick;
    // With no report hook the click still counts as done, though nothing runs.
    if (!m_hooks.runReport)
        return true;
    return m_hooks.runReport(request);
}

} // namespace quorix
