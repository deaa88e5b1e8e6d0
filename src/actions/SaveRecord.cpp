// The save action: the required-field check, then an INSERT for a new record or an UPDATE of
// the shown one, with each listed control's column and value.

#include "actions/ControlAccess.h"
#include "actions/LinkedFileCopy.h"
#include "actions/RecordActions.h"
#include "actions/RecordStatement.h"
#include "controls/PictureData.h"
#include "controls/SqlLiteral.h"
#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImageDataBase.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/TdbPageControl.h"
#include "controls/grid/RecordGrid.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "db/Database.h"
#include "forms/TAForm.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace quorix {

namespace {

using record::SaveColumn;

// The controls a save lists, in list order; names of no saveable control are left out.
std::vector<QWidget *> listedControls(const TAForm *form, const QString &list)
{
    // Each name is trimmed, so "Edit1, Edit2" finds both; a name that matches no component, or a
    // component of no saveable kind, is dropped without a message, so its column is simply left
    // out of the save.
    std::vector<QWidget *> out;
    for (const QString &part : list.split(QLatin1Char(','))) {
        QWidget *w = access::FindComponent(form, part.trimmed());
        if (qobject_cast<TdbEdit *>(w) || qobject_cast<TdbEditCount *>(w) || qobject_cast<TdbMemo *>(w)
            || qobject_cast<TdbCheckBox *>(w) || qobject_cast<TdbComboBox *>(w)
            || access::GridOf(w) || qobject_cast<TdbDateTimePicker *>(w)
            || qobject_cast<TdbMonthCalendar *>(w) || qobject_cast<TdbImageDataBase *>(w)
            || qobject_cast<TdbFileToDatabase *>(w))
            out.push_back(w);
    }
    return out;
}

// An INSERT that numbers the record from the counter's current maximum.
bool numbersRecord(const std::vector<QWidget *> &controls)
{
    // Only a read-only counter with a table draws a new number; an editable counter keeps what the
    // user typed, so no write transaction is needed for it.
    for (QWidget *w : controls) {
        auto *counter = qobject_cast<TdbEditCount *>(w);
        if (counter && counter->isReadOnly() && !access::Text(counter, "dbTable").isEmpty())
            return true;
    }
    return false;
}

// A picker holds a value unless its check box is shown and unchecked.
bool pickerChecked(const TdbDateTimePicker *picker)
{
    return picker->hasValue();
}

// Everything one save collects: its columns and the blob parameters they refer to.
struct SaveBuild {
    std::vector<SaveColumn> columns;
    // Named blob parameters; a column whose value is ":field" is bound by that name to the bytes
    // stored here.
    db::SqlParameters params;
    bool stopped = false; // a control reported a problem; nothing is written
};

// Turns the listed controls into the columns of one INSERT (insert true) or UPDATE, reporting
// problems to the user as it goes; build moves its result out, so one builder serves one build.
class SaveBuilder {
public:
    SaveBuilder(Engine &engine, bool insert)
        : m_engine(engine), m_insert(insert),
          m_dialect(m_engine.database().dialect())
    {
    }

    // Controls are read in list order and the build stops at the first one that sets stopped, so
    // later controls are neither read nor changed: no counter number is drawn for them and no
    // linked file is copied.
    SaveBuild build(const std::vector<QWidget *> &controls)
    {
        for (QWidget *w : controls) {
            add(w);
            if (m_out.stopped)
                break;
        }
        return std::move(m_out);
    }

private:
    QString fieldType(const QObject *control) const
    {
        return m_engine.database().schema().GetFieldType(access::Text(control, "dbTable"),
                                                         access::Text(control, "dbField"));
    }
    // Only a control with both dbTable and dbField set adds a column; counters, combo boxes and
    // grids do not use this check and rely on their own keys.
    bool bound(const QObject *control) const
    {
        return !access::Text(control, "dbTable").isEmpty() && !access::Text(control, "dbField").isEmpty();
    }
    void field(const QObject *control, const QString &value)
    {
        m_out.columns.push_back(record::FieldColumn(access::Text(control, "dbField"), value, m_dialect));
    }
    void fileNameColumn(const QString &field, const QString &value)
    {
        m_out.columns.push_back(record::FieldColumn(field + QStringLiteral("_filename"), value, m_dialect));
    }
    // The column's value is the placeholder ":field", bound by name to the bytes in params, and
    // the companion "field_filename" column gets the name as a literal: a field Photo yields Photo
    // = :Photo and Photo_filename = 'name'.
    void blob(const QString &field, const QByteArray &content, const QString &fileName)
    {
        m_out.columns.push_back(record::FieldColumn(field, QLatin1Char(':') + field, m_dialect));
        m_out.params.push_back({field, content});
        fileNameColumn(field, sql::Text(fileName, m_dialect));
    }
    void bothNull(const QString &field)
    {
        m_out.columns.push_back(record::FieldColumn(field, sql::Null(), m_dialect));
        fileNameColumn(field, sql::Null());
    }
    // With no file name or no dbCopyTo the name is kept; otherwise the file is copied under
    // dbCopyTo, with a base taken from the engine's database file and project folder, and the
    // original name is kept when the copy gives no result.
    QString copied(const QString &fileName, const QString &copyTo)
    {
        if (fileName.isEmpty() || copyTo.isEmpty())
            return fileName;
        return record::CopyLinkedFile(fileName, copyTo, record::LinkBaseFile(m_engine.DatabaseFile, m_engine.ProjectFolder)).value_or(fileName);
    }

    void add(QWidget *w)
    {
        if (auto *edit = qobject_cast<TdbEdit *>(w)) {
            // The NUL check comes first because it stops the whole save; EditLiteral gets both the
            // text and its numeric value so the literal can follow the column's schema type.
            if (bound(edit) && holdsNul(edit, edit->text()))
                return;
            if (bound(edit))
                field(edit, record::EditLiteral(edit->text(), edit->Value(),
                                                fieldType(edit), m_dialect));
        } else if (auto *counter = qobject_cast<TdbEditCount *>(w)) {
            const QString table = access::Text(counter, "dbTable");
            // A counter without a table adds no column at all.
            if (table.isEmpty())
                return;
            // Only a new record's read-only counter draws a number; on an update, or for an
            // editable counter, the shown text is saved as it is.
            if (m_insert && counter->isReadOnly()) {
                const Expected<int> next = m_engine.database().NextCounterValue(
                    table, access::Int(counter, "dbBeginValue"));
                if (!next) {
                    // a record without its number is not saved (a brief lock, a missing table)
                    m_engine.database().ShowStatementError(access::FormOf(counter), counter, next.error(),
                                                           m_engine.database().CounterStatement(table));
                    m_out.stopped = true;
                    return;
                }
                // The drawn number is also shown in the control, so the form displays the number
                // the record is saved under.
                counter->setText(QString::number(*next));
            }
            m_out.columns.push_back(record::CounterColumn(counter->text()));
        } else if (auto *memo = qobject_cast<TdbMemo *>(w)) {
            if (bound(memo)) {
                const QString text = memo->toPlainText();
                if (holdsNul(memo, text))
                    return;
                // An empty memo is stored as NULL, not as an empty string.
                field(memo, text.isEmpty() ? sql::Null() : sql::Text(text, m_dialect));
            }
        } else if (auto *check = qobject_cast<TdbCheckBox *>(w)) {
            if (bound(check))
                field(check, sql::CheckState(check->readState()));
        } else if (auto *combo = qobject_cast<TdbComboBox *>(w)) {
            // The column is the short form of dbForeignKey and its value the selected item's id; a
            // combo without a foreign key adds nothing.
            const QString key = access::ComboForeignKeyShort(combo);
            if (!key.isEmpty())
                m_out.columns.push_back(record::ComboColumn(key, access::ComboItemId(combo), m_dialect));
        } else if (RecordGrid *grid = access::GridOf(w)) {
            // A grid with a general table adds a column for that table, valued with its selected
            // row's id.
            if (!grid->dbGeneralTable().isEmpty())
                m_out.columns.push_back(record::GridColumn(grid->dbGeneralTable(), grid->dbItemID()));
        } else if (auto *picker = qobject_cast<TdbDateTimePicker *>(w)) {
            addPicker(picker);
        } else if (auto *calendar = qobject_cast<TdbMonthCalendar *>(w)) {
            if (bound(calendar))
                field(calendar, sql::DateTime(QDateTime(calendar->selectedDate(), QTime(0, 0)), m_dialect));
        } else if (auto *picture = qobject_cast<TdbImageDataBase *>(w)) {
            if (bound(picture))
                addPicture(picture);
        } else if (auto *file = qobject_cast<TdbFileToDatabase *>(w)) {
            if (bound(file))
                addFile(file);
        }
    }

    void addPicker(TdbDateTimePicker *picker)
    {
        if (!bound(picker))
            return;
        // An unchecked picker stores NULL and is not adjusted.
        if (!pickerChecked(picker)) {
            field(picker, sql::Null());
            return;
        }
        record::PickerInput in;
        in.value = picker->dateTime();
        in.timeKind = picker->dbKind() == QLatin1String("dtkTime");
        // The day of the control named by dbCalendarControl, a calendar or another picker, is
        // handed to AdjustPickerValue; with no such control calendarDay stays unset.
        QWidget *cal = access::FindComponent(access::FormOf(picker), access::Text(picker, "dbCalendarControl"));
        if (auto *c = qobject_cast<TdbMonthCalendar *>(cal))
            in.calendarDay = c->selectedDate();
        else if (auto *p = qobject_cast<TdbDateTimePicker *>(cal))
            in.calendarDay = p->date();
        in.fieldType = fieldType(picker);
        in.dbKind = picker->dbKind();
        const QDateTime adjusted = record::AdjustPickerValue(in);
        // The adjusted value is written back so the picker shows what was saved.
        picker->setDateTime(adjusted);
        field(picker, sql::DateTime(adjusted, m_dialect));
    }

    // The picture's bytes: the chosen file as it is when it is still there and decodes, else the
    // picture encoded in the format of its name.
    QByteArray pictureBytes(const TdbImageDataBase *picture, const QString &fileName) const
    {
        // The file's own bytes are kept only for an absolute path that still exists and decodes as
        // a picture; otherwise the shown image is encoded again, in PNG when the name yields no
        // format.
        QFile file(fileName);
        if (QFileInfo(fileName).isAbsolute() && picture::DecodeFile(fileName).loaded()
            && file.open(QIODevice::ReadOnly))
            return file.readAll();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QByteArray format = picture::FormatOfFile(fileName);
        picture->picture().save(&buffer, format.isEmpty() ? "PNG" : format.constData());
        return bytes;
    }

    void addPicture(TdbImageDataBase *picture)
    {
        // On an update an unchanged picture adds no column, so the stored blob and name stay as
        // they are; a new record writes it whatever the flag says.
        if (!m_insert && !access::Flag(picture, "dbImageIsChanged"))
            return;
        const QString field = access::Text(picture, "dbField");
        QString fileName = access::Text(picture, "dbFileName");
        const auto type = picture->property("dbType").value<TTypeFileDatabase>();
        // With no file: a new record or a stored picture clears both columns, an update of a
        // linked picture clears only the name column, and any other type adds nothing.
        if (fileName.isEmpty()) {
            if (m_insert || type == tflStore)
                bothNull(field);
            else if (type == tflLinkFile)
                fileNameColumn(field, sql::Null());
            return;
        }
        if (type == tflStore) {
            blob(field, pictureBytes(picture, fileName), fileName);
        } else if (type == tflLinkFile) {
            // A linked picture keeps only its path; the path after copying to dbCopyTo is also set
            // on the control, so control and record name the same file.
            fileName = copied(fileName, access::Text(picture, "dbCopyTo"));
            access::Set(picture, "dbFileName", fileName);
            fileNameColumn(field, sql::Text(fileName, m_dialect));
        }
    }

    void addFile(TdbFileToDatabase *file)
    {
        if (!m_insert && !access::Flag(file, "dbFileIsChanged"))
            return;
        const QString field = access::Text(file, "dbField");
        QString fileName = access::Text(file, "dbFileName");
        const auto type = file->property("dbType").value<TTypeFileDatabase>();
        // Unlike the picture, every type other than a stored file clears just the name column on
        // an update.
        if (fileName.isEmpty()) {
            if (m_insert || type == tflStore)
                bothNull(field);
            else
                fileNameColumn(field, sql::Null());
            return;
        }
        if (type == tflStore) {
            QFile f(fileName);
            // On an update an unreadable file adds no column and no message, leaving the stored
            // content; on a new record the whole save stops.
            if (!f.open(QIODevice::ReadOnly)) {
                if (m_insert) {
                    // The chosen file went away: say so instead of storing an empty file.
                    reportMissing(file, fileName);
                    m_out.stopped = true;
                }
                return;
            }
            blob(field, f.readAll(), fileName);
            return;
        }
        // Every type other than store writes only the name, and only a linked file is copied
        // first.
        if (type == tflLinkFile) {
            fileName = copied(fileName, access::Text(file, "dbCopyTo"));
            access::Set(file, "dbFileName", fileName);
        }
        fileNameColumn(field, sql::Text(fileName, m_dialect));
    }

    // A NUL character cannot travel inside the statement's text (SQLite would end the
    // statement there): the value is refused, naming the control, rather than cut short.
    bool holdsNul(QWidget *control, const QString &text)
    {
        if (!text.contains(QChar(0)))
            return false;
        TAForm *form = access::FormOf(control);
        MessageRequest box;
        box.owner = form;
        // The control is named as form.control, as in "Component: Form1.Edit1".
        box.text = QStringLiteral("Component: ") + (form ? form->objectName() : QString()) + QLatin1Char('.')
            + control->objectName()
            + QStringLiteral("\r\rThe value holds a NUL character (code 0), which cannot be stored. "
                             "Remove it and save again.");
        box.caption = m_engine.Lang.Error;
        box.icon = MessageIcon::Error;
        m_engine.dialogs().messageBox(box);
        // Focus moves to the control only when it can take it.
        if (control->focusPolicy() != Qt::NoFocus && control->isEnabled())
            control->setFocus();
        m_out.stopped = true;
        return true;
    }

    void reportMissing(QObject *control, const QString &fileName)
    {
        MessageRequest box;
        box.owner = access::FormOf(control);
        box.text = m_engine.Lang.File_not_found + QStringLiteral(": ") + fileName;
        box.caption = m_engine.Lang.Error;
        box.icon = MessageIcon::Error;
        m_engine.dialogs().messageBox(box);
    }

    Engine &m_engine;
    bool m_insert;
    const db::Dialect &m_dialect;
    SaveBuild m_out;
};

} // namespace

// Order of work: the required-field check (only with dbCheckNotNull), then a write transaction
// when a counter numbers a new record, then the builder, then the INSERT or UPDATE, and last the
// optional close of the form.
bool RecordActions::SaveRecord(TdbButton &button)
{
    TAForm *form = access::FormOf(&button);
    const std::vector<QWidget *> controls = listedControls(form, access::Text(&button, "dbListControls"));
    const db::Schema &schema = m_engine.database().schema();

    if (access::Flag(&button, "dbCheckNotNull")) {
        // Each kind has its own sense of empty, and a field counts as missing only when the schema
        // also marks it required; the first missing field ends the save.
        for (QWidget *w : controls) {
            const QString table = access::Text(w, "dbTable");
            const QString fieldName = access::Text(w, "dbField");
            bool missing = false;
            if (auto *edit = qobject_cast<TdbEdit *>(w))
                missing = edit->text().isEmpty() && schema.IsRequiredField(table, fieldName);
            else if (auto *memo = qobject_cast<TdbMemo *>(w))
                missing = memo->toPlainText().isEmpty() && schema.IsRequiredField(table, fieldName);
            else if (auto *check = qobject_cast<TdbCheckBox *>(w))
                missing = check->readState() == cbGrayed && schema.IsRequiredField(table, fieldName);
            else if (auto *combo = qobject_cast<TdbComboBox *>(w)) {
                // A multi-select combo is refused whether or not a value is missing, because the
                // save column takes a single item id.
                if (access::Flag(combo, "MultiSelect")) {
                    Message(form,
                            QStringLiteral("Component: ") + (form ? form->objectName() : QString())
                                + QLatin1Char('.') + combo->objectName()
                                + QStringLiteral("\r\rNot permitted to use ComboBox with the property "
                                                 "MultiSelect=True for saving record."),
                            QStringLiteral("Error"), int(MessageIcon::Information));
                    return false;
                }
                const QString key = access::Text(combo, "dbForeignKey");
                // The table comes from the part of dbForeignKey before the dot; a key with no dot
                // is never reported missing.
                missing = access::ComboItemId(combo) == -1 && key.contains(QLatin1Char('.'))
                    && schema.IsRequiredField(key.section(QLatin1Char('.'), 0, 0),
                                              access::ComboForeignKeyShort(combo));
            } else if (RecordGrid *grid = access::GridOf(w))
                missing = grid->dbItemID() == -1
                    && schema.IsRequiredField(grid->dbGetFKTable(), grid->dbGetFKName());
            else if (auto *picker = qobject_cast<TdbDateTimePicker *>(w))
                missing = !pickerChecked(picker) && schema.IsRequiredField(table, fieldName);
            else if (qobject_cast<TdbImageDataBase *>(w) || qobject_cast<TdbFileToDatabase *>(w))
                missing = access::Text(w, "dbFileName").isEmpty() && schema.IsRequiredField(table, fieldName);
            if (!missing)
                continue;
            // The control's tab page is brought forward first, so a required field on a hidden
            // page is seen with its hint.
            if (auto *sheet = qobject_cast<TdbTabSheet *>(w->parentWidget()); sheet && sheet->pageControl())
                sheet->pageControl()->setActivePage(sheet);
            // The hint shows for 2000 milliseconds.
            m_engine.dialogs().balloonHint(w, QString(), m_engine.Lang.This_Field_is_required, 2000);
            if (w->focusPolicy() != Qt::NoFocus && w->isEnabled())
                w->setFocus();
            return false;
        }
    }

    const QString table = access::Text(&button, "dbGeneralTable");
    const int id = button.dbGeneralTableId();
    // A button without a record id (-1) inserts; otherwise the record with that id is updated.
    const bool insert = id == -1;
    // The counter's maximum is read and the new record stored under one write lock, so that
    // another process saving into the same file cannot take the same number in between.
    db::WriteTransaction transaction(m_engine.database());
    // The transaction begins only when a new record draws a counter number; otherwise the object
    // exists but is never begun.
    if (insert && numbersRecord(controls)) {
        if (const Status s = transaction.begin(); !s) {
            m_engine.database().ShowStatementError(form, &button, s.error(), db::WriteTransaction::beginStatement());
            return false;
        }
    }
    // Building may draw the counter's number, copy linked files and write values back into
    // controls, so it runs after the required check and inside the transaction.
    SaveBuild build = SaveBuilder(m_engine, insert).build(controls);
    if (build.stopped)
        return false;
    const db::Dialect &dialect = m_engine.database().dialect();
    const bool closeAfter = access::Flag(&button, "dbDoCloseForm") && access::Flag(&button, "dbCloseFormAfterSave");

    if (insert) {
        QString parentColumn;
        const QString parentTable = access::Text(&button, "dbParentTable");
        const int parentId = access::Int(&button, "dbParentTableId", -1);
        // The parent link column is "id_" plus dbParentTable, used only when a parent id is set
        // and the table has that column: parent Orders with id 7 passes id_Orders and 7 to the
        // INSERT.
        if (parentId >= 0 && schema.FieldExists(table, QStringLiteral("id_") + parentTable))
            parentColumn = QStringLiteral("id_") + parentTable;
        const std::optional<QString> sql =
            record::InsertStatement(table, build.columns, parentColumn, parentId, dialect);
        // No statement comes back when there is nothing to insert.
        if (!sql) {
            Message(form, m_engine.Lang.No_data_to_add, m_engine.Lang.Error, int(MessageIcon::Information));
            return false;
        }
        if (!m_engine.database().ExecuteStatement(*sql, form, &button, &build.params, &build.params))
            return false;
        // The new id is read before COMMIT; when it cannot be read the button gets -1, so its next
        // save inserts again.
        const Expected<int> newId = m_engine.database().GetLastInsertId();
        if (const Status s = transaction.commit(); !s) {
            m_engine.database().ShowStatementError(form, &button, s.error(), QStringLiteral("COMMIT"));
            return false;
        }
        const int savedId = newId ? *newId : -1;
        button.setDbGeneralTableId(savedId);
        LastSavedId = savedId;
        LastSavedTable = table;
        FillDictionaries(table);
        if (form)
            form->setProperty("Hint", table);
        // A form that closes after the save drops the button's parent link.
        if (access::Flag(&button, "dbDoCloseForm")) {
            access::Set(&button, "dbParentTable", QString());
            access::Set(&button, "dbParentTableId", -1);
        }
    } else {
        // An UPDATE with no columns gives an empty statement and runs nothing; either way the
        // dictionaries are refilled and the form may still close.
        const QString sql = record::UpdateStatement(table, build.columns, id, dialect);
        if (!sql.isEmpty())
            m_engine.database().ExecuteStatement(sql, form, &button, &build.params, &build.params);
        if (form)
            form->setProperty("Hint", table);
        FillDictionaries(table);
    }

    if (closeAfter && form) {
        // The picture of a form that closes after the save is not kept in it.
        for (QWidget *w : controls) {
            if (auto *picture = qobject_cast<TdbImageDataBase *>(w))
                picture->Clear();
        }
        form->setDbAction(QStringLiteral("SaveRecord"));
        form->close();
    }
    // dbDoCloseForm is set back to true after every save that gets this far, so clearing it lasts
    // for one save only.
    access::Set(&button, "dbDoCloseForm", true);
    return true;
}

} // namespace quorix
