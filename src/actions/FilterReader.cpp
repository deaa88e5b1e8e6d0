/*
 * Turns the filter controls named on a form into plain FilterEntry values, and later carries out
 * what the statement builder asks of those same controls. ReadFilterControls splits the comma
 * list, finds each control by case-insensitive name, picks its kind by class name, and reads
 * common and kind-specific values through the small property helpers. Combo boxes, grids and date
 * pickers each have their own reader. ApplyFilterEffects finds a control again through the name
 * stored in the entry that an effect's filterIndex points at. For that reason, the vector passed
 * to it must be the same one ReadFilterControls returned.
 */
#include "actions/FilterReader.h"

#include "controls/grid/DataGrid.h"
#include "controls/grid/RecordGrid.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "controls/DictionaryItems.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace quorix::actions {

namespace {

// An unset property gives an invalid QVariant, which reads as an empty string. So an absent
// property and an empty one look the same here.
QString textProperty(const QObject *o, const char *name)
{
    return o->property(name).toString();
}

// The fallback is used only when the property does not exist. A property that exists and holds
// false still returns false.
bool boolProperty(const QObject *o, const char *name, bool otherwise)
{
    const QVariant v = o->property(name);
    return v.isValid() ? v.toBool() : otherwise;
}

// The number an edit holds: its Value, or, from a control that does not publish one, the
// text read with the program's decimal separator (0 when it is no number).
double editNumber(const QObject *edit, const QString &text, const Engine &engine)
{
    // A published Value always wins, and the text is then ignored.
    const QVariant value = edit->property("Value");
    if (value.isValid())
        return value.toDouble();
    QString bare;
    // Only digits and '-' are kept, and the program's separator becomes '.'. Example: with ',' as
    // separator, "1.234,50" gives "1234.50" and so 1234.5, because the '.' grouping marks are
    // dropped.
    for (QChar ch : text) {
        if (ch.isDigit() || ch == QLatin1Char('-'))
            bare += ch;
        else if (ch == engine.Format.DecimalSeparator)
            bare += QLatin1Char('.');
    }
    bool ok = false;
    // Empty text, or a '-' inside the digits such as "12-3", fails to parse and gives 0.
    const double v = bare.toDouble(&ok);
    return ok ? v : 0;
}

// The id of a combo box entry: published dbIndexToID, else nothing known (-1).
int comboEntryId(QObject *combo, int index)
{
    // -1 comes back both when the control has no invokable dbIndexToID and when that method itself
    // returns -1.
    int id = -1;
    if (!QMetaObject::invokeMethod(combo, "dbIndexToID", Qt::DirectConnection,
                                   Q_RETURN_ARG(int, id), Q_ARG(int, index)))
        return -1;
    return id;
}

// Whether a combo box entry is checked: published Checked, else the entry's check state.
bool comboEntryChecked(QComboBox *combo, int index)
{
    bool checked = false;
    // The published Checked(int) is tried first. The model is consulted only when that call cannot
    // be made.
    if (QMetaObject::invokeMethod(combo, "Checked", Qt::DirectConnection, Q_RETURN_ARG(bool, checked),
                                  Q_ARG(int, index)))
        return checked;
    // The check state is read from the combo's model column. A missing CheckStateRole counts as
    // unchecked.
    const QVariant state = combo->model()->index(index, combo->modelColumn()).data(Qt::CheckStateRole);
    return state.isValid() && state.toInt() == Qt::Checked;
}

void readCombo(QComboBox *combo, FilterEntry &e)
{
    // Every combo records its foreign key and field. When no dbGetTableName is published, the
    // dictionary table is derived from the foreign key.
    e.kind = FilterKind::ComboBox;
    e.foreignKey = textProperty(combo, "dbForeignKey");
    e.field = textProperty(combo, "dbField");
    const QVariant table = combo->property("dbGetTableName");
    e.dictionaryTable = table.isValid() ? table.toString() : dictionary::TableName(e.foreignKey);
    e.multiSelect = boolProperty(combo, "MultiSelect", false);
    // For a single selection, dbItemID is preferred over the current entry's id. Having no current
    // entry (index -1) forces -1 even when dbItemID holds a value.
    if (!e.multiSelect) {
        const QVariant id = combo->property("dbItemID");
        e.itemId = id.isValid() ? id.toInt() : comboEntryId(combo, combo->currentIndex());
        if (combo->currentIndex() < 0)
            e.itemId = -1;
        return;
    }
    // checked entries; the first one is the empty entry when FirstEmptyItem is set
    const bool firstEmpty = boolProperty(combo, "FirstEmptyItem", true);
    for (int i = firstEmpty ? 1 : 0; i < combo->count(); ++i) {
        if (comboEntryChecked(combo, i)) {
            const int id = comboEntryId(combo, i);
            // Checked entries with no known id are left out, so checkedIds can be empty even
            // though some entries are checked.
            if (id != -1)
                e.checkedIds.push_back(id);
        }
    }
}

void readGrid(QWidget *grid, FilterEntry &e)
{
    e.kind = FilterKind::Grid;
    // A RecordGrid gives its table and id directly. Other grids give the table through the
    // dbGeneralTable property.
    const auto *records = qobject_cast<RecordGrid *>(grid);
    e.generalTable = records ? records->dbGeneralTable() : textProperty(grid, "dbGeneralTable");
    const auto *data = qobject_cast<DataGrid *>(grid);
    // rowSelected can only be true for a DataGrid that has a selected row.
    const int row = data ? data->selectedRow() : -1;
    e.rowSelected = row >= 0;
    // A RecordGrid's own id is taken even when no row is selected.
    if (records)
        e.itemId = records->dbItemID();
    else if (data && row >= 0 && data->columnCount() > 0) {
        bool ok = false;
        // The last column is read as the record id, matching the hidden key column GridFill
        // appends after the listed columns. A cell of "42" gives 42; an empty or non-numeric cell
        // gives -1.
        e.itemId = data->cellText(data->columnCount() - 1, row).toInt(&ok);
        if (!ok)
            e.itemId = -1;
    }
}

// Only a date picker or a calendar yields a date. A missing control, or one of any other type,
// gives nothing.
std::optional<QDate> calendarDateOf(QWidget *form, const QString &name)
{
    QWidget *control = FindFormControl(form, name);
    if (const auto *picker = qobject_cast<QDateTimeEdit *>(control))
        return picker->dateTime().date();
    if (const auto *calendar = qobject_cast<QCalendarWidget *>(control))
        return calendar->selectedDate();
    return std::nullopt;
}

} // namespace

// The walk starts at the control itself, so a TAForm passed in is returned as it is. A non-widget
// with no form ancestor gives null.
QWidget *OwnerForm(QObject *control)
{
    for (QObject *o = control; o; o = o->parent()) {
        if (o->inherits("quorix::TAForm"))
            return static_cast<QWidget *>(o);
    }
    auto *widget = qobject_cast<QWidget *>(control);
    return widget ? widget->window() : nullptr;
}

// findChildren searches the whole tree. When two controls share a name, the first one in that
// order is returned.
QWidget *FindFormControl(QWidget *form, const QString &name)
{
    if (!form || name.isEmpty())
        return nullptr;
    const QList<QWidget *> all = form->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    }
    return nullptr;
}

std::vector<FilterEntry> ReadFilterControls(QWidget *form, const QString &listControls,
                                            const Engine &engine)
{
    std::vector<FilterEntry> out;
    // A blank list returns at once without searching the form.
    if (listControls.trimmed().isEmpty())
        return out;
    // Names are trimmed, so "a, b" works. Empty items, such as after a trailing comma, find
    // nothing because an empty name yields null.
    for (const QString &raw : listControls.split(QLatin1Char(','))) {
        QWidget *control = FindFormControl(form, raw.trimmed());
        if (!control)
            continue;
        FilterEntry e;
        e.name = control->objectName();
        e.table = textProperty(control, "dbTable");
        e.field = textProperty(control, "dbField");
        e.filter = textProperty(control, "dbFilter");
        // Kinds are told apart by class name through inherits, and the first matching branch
        // decides the kind.
        if (control->inherits("quorix::TdbEdit")) {
            e.kind = FilterKind::Edit;
            e.text = qobject_cast<QLineEdit *>(control)->text();
            // Text is trimmed only when an edit mask is set.
            if (!textProperty(control, "EditMask").isEmpty())
                e.text = e.text.trimmed();
            e.numbersOnly = boolProperty(control, "NumbersOnly", false);
            e.currency = boolProperty(control, "dbCurrency", false);
            // The number is computed for every edit, whether or not NumbersOnly is set.
            e.number = editNumber(control, e.text, engine);
        } else if (control->inherits("quorix::TdbEditCount")) {
            e.kind = FilterKind::EditCount;
            e.text = qobject_cast<QLineEdit *>(control)->text();
        } else if (control->inherits("quorix::TdbMemo")) {
            e.kind = FilterKind::Memo;
            e.text = qobject_cast<QPlainTextEdit *>(control)->toPlainText();
        } else if (control->inherits("quorix::TdbCheckBox")) {
            e.kind = FilterKind::CheckBox;
            const Qt::CheckState state = qobject_cast<QCheckBox *>(control)->checkState();
            // A partially checked box leaves checked at whatever value the entry already holds.
            if (state != Qt::PartiallyChecked)
                e.checked = state == Qt::Checked;
        } else if (control->inherits("quorix::TdbComboBox")) {
            readCombo(qobject_cast<QComboBox *>(control), e);
        } else if (qobject_cast<DataGrid *>(control) || control->inherits("quorix::TdbStringGridEx")) {
            readGrid(control, e);
        } else if (control->inherits("quorix::TdbDateTimePicker")) {
            e.kind = FilterKind::DateTimePicker;
            // The picker has a value unless it shows a checkbox and that box is unchecked.
            e.hasValue = !boolProperty(control, "ShowCheckbox", false)
                || boolProperty(control, "Checked", false);
            e.pickerKind = textProperty(control, "dbKind");
            e.dateTime = qobject_cast<QDateTimeEdit *>(control)->dateTime();
            const QString calendar = textProperty(control, "dbCalendarControl");
            // calendarControlSet records only that a name was given. If no such control exists,
            // calendarDate stays empty.
            e.calendarControlSet = !calendar.isEmpty();
            if (e.calendarControlSet)
                e.calendarDate = calendarDateOf(form, calendar);
        } else if (control->inherits("quorix::TdbMonthCalendar")) {
            e.kind = FilterKind::MonthCalendar;
            // A month calendar gives its selected date at midnight.
            e.dateTime = QDateTime(qobject_cast<QCalendarWidget *>(control)->selectedDate(), QTime(0, 0));
        } else {
            // Controls of unknown classes are skipped, just like unknown names. So positions in
            // the result need not match positions in the list.
            continue;
        }
        out.push_back(std::move(e));
    }
    return out;
}

void ApplyFilterEffects(QWidget *form, const std::vector<FilterEntry> &filters,
                        const std::vector<FilterEffect> &effects, Engine &engine)
{
    for (const FilterEffect &effect : effects) {
        // An effect whose index falls outside the entries is ignored.
        if (effect.filterIndex < 0 || size_t(effect.filterIndex) >= filters.size())
            continue;
        // The control may be missing now. The casts below then fail and the control is left alone,
        // but the message is still shown.
        QWidget *control = FindFormControl(form, filters[size_t(effect.filterIndex)].name);
        if (effect.kind == FilterEffect::Kind::SetDateTime) {
            if (auto *picker = qobject_cast<QDateTimeEdit *>(control)) {
                // QSignalBlocker keeps setDateTime from emitting change signals for as long as it
                // lives.
                const QSignalBlocker quiet(picker);
                picker->setDateTime(effect.dateTime);
            }
            continue;
        }
        MessageRequest box;
        box.owner = form;
        // The text comes out as the refused input in quotes, then the language's Not_a_number
        // text. For example, "12a" followed by that text.
        box.text = QLatin1Char('"') + effect.text + QStringLiteral("\" ") + engine.Lang.Not_a_number;
        box.caption = engine.Lang.Error;
        box.icon = MessageIcon::Information;
        box.buttons = ButtonOk;
        engine.dialogs().messageBox(box);
        // The edit is cleared only after the message box has returned.
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            const QSignalBlocker quiet(edit);
            edit->clear();
        }
    }
}

} // namespace quorix::actions
