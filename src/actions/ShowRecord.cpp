// Showing a record: the show-record action, FillForm (read the row with its related tables,
// fill the controls, hand the id to the buttons and child grids, open the form), FillForm2 and
// the form method ShowRecord.

#include "actions/ControlAccess.h"
#include "actions/LinkedFileCopy.h"
#include "actions/RecordActions.h"
#include "actions/ShowRecordQuery.h"
#include "controls/PictureData.h"
#include "controls/StoredFile.h"
#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImageDataBase.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/grid/RecordGrid.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "db/Database.h"
#include "forms/TAForm.h"

#include <QFileInfo>
#include <QPointer>

namespace quorix {

namespace {

// Case-insensitive name match; the record_count test and the child grid key lookup below compare
// exactly instead.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One field of the shown row, as the database names it.
struct RowField {
    QString name;
    bool null = true;
    // Empty for blob columns and null fields; bytes holds the raw value.
    QString text;
    QByteArray bytes;
    bool blob = false;
};

// Reads the current row into one RowField per column, in column order; a blob keeps only its bytes
// and a null field keeps no value.
std::vector<RowField> readRow(db::ResultSet &result)
{
    std::vector<RowField> row;
    for (int c = 0; c < result.columnCount(); ++c) {
        RowField f;
        f.name = result.columnName(c);
        f.null = result.isNull(c);
        f.blob = storedfile::IsBlobColumn(result, c);
        if (!f.null) {
            f.bytes = result.bytes(c);
            f.text = f.blob ? QString() : QString::fromUtf8(f.bytes);
        }
        row.push_back(std::move(f));
    }
    return row;
}

const RowField *findField(const std::vector<RowField> &row, const QString &name)
{
    for (const RowField &f : row) {
        if (sameName(f.name, name))
            return &f;
    }
    return nullptr;
}

// Whether a result field belongs to a control bound to (table, field) while table T is shown.
bool belongs(const QString &fieldName, const QObject *control, const QString &shownTable)
{
    const QString table = access::Text(control, "dbTable");
    const QString field = access::Text(control, "dbField");
    // Example: a control bound to orders.total matches the field "total" while orders is shown,
    // and the alias "orders.total" whatever table is shown; ShowRecordStatement names joined
    // tables' columns in that alias form.
    return (sameName(table, shownTable) && sameName(field, fieldName))
        || sameName(table + QLatin1Char('.') + field, fieldName);
}

// The "_filename" field of a picture or file control, with or without the table prefix.
const RowField *fileNameField(const std::vector<RowField> &row, const QObject *control)
{
    // Tries "field_filename" first, then "table.field_filename", the alias form used for a joined
    // table's column.
    const QString name = access::Text(control, "dbField") + QStringLiteral("_filename");
    if (const RowField *f = findField(row, name))
        return f;
    return findField(row, access::Text(control, "dbTable") + QLatin1Char('.') + name);
}

void clearPicture(TdbImageDataBase *picture)
{
    // The changed flag is reset along with the image, so a cleared picture is not flagged as
    // changed.
    picture->Clear();
    access::Set(picture, "dbImageIsChanged", false);
}

} // namespace

// Shows the record selected in the control named by dbResultControl: a grid's current item or a
// combo's selected id. The button's table and parent settings are set first because FillForm
// passes dbParentTable and dbParentTableId on to new-record buttons and child grids. Returns false
// only when nothing is selected, the id is unknown, or a combo's form returned no table. A target
// of any other kind does nothing and returns true.
bool RecordActions::ShowRecordAction(TdbButton &button)
{
    TAForm *form = access::FormOf(&button);
    const TLang &lang = m_engine.Lang;
    QWidget *target = access::FindComponent(form, access::Text(&button, "dbResultControl"));
    QString saved;
    if (RecordGrid *grid = access::GridOf(target)) {
        if (grid->rowCount() == 0) {
            Message(form, lang.Entry_to_edit_is_no_selected, lang.Error, int(MessageIcon::Information));
            return false;
        }
        const int id = grid->dbItemID();
        if (id == -1) {
            Message(form, lang.Unable_to_determine_the_record_ID, lang.Error, int(MessageIcon::Information));
            return false;
        }
        const QString table = grid->dbGeneralTable();
        access::Set(&button, "dbGeneralTable", table);
        access::Set(&button, "dbParentTable", table);
        access::Set(&button, "dbParentTableId", id);
        // The form may be destroyed while FillForm runs it modally; the guard then reads null and
        // the refresh is skipped.
        QPointer<TAForm> guard(form);
        FillForm(id, &button, saved, table);
        // saved is the table the shown form left in its "Hint" property; each grid here showing
        // that table is refreshed, passing the negation of its dbAutoExecute.
        if (!saved.isEmpty() && guard) {
            for (QWidget *w : access::Components(form)) {
                RecordGrid *g = access::GridOf(w);
                if (g && sameName(g->dbGeneralTable(), saved))
                    RefreshGrid(g, !g->dbAutoExecute());
            }
        }
    } else if (auto *combo = qobject_cast<TdbComboBox *>(target)) {
        const int id = access::ComboItemId(combo);
        if (id == -1) {
            Message(form, lang.Entry_to_edit_is_no_selected, lang.Error, int(MessageIcon::Information));
            return false;
        }
        const QString table = access::ComboTable(combo);
        access::Set(&button, "dbGeneralTable", table);
        access::Set(&button, "dbParentTable", table);
        access::Set(&button, "dbParentTableId", id);
        QPointer<TdbComboBox> guard(combo);
        FillForm(id, &button, saved, table);
        if (saved.isEmpty())
            return false;
        // Dictionaries are refilled for the saved table, then the combo's item is set back to id
        // if the combo still exists.
        FillDictionaries(saved);
        if (guard)
            access::SetComboItemId(combo, id);
    }
    return true;
}

// Fills the form named by dbFormName with record id of table and runs it modally when hidden.
// savedTable is cleared first, so it stays empty on each early return and when the form was
// already visible. After a modal run it holds the form's "Hint". Returns false when the form is
// missing or the query fails.
bool RecordActions::FillForm(int id, TdbButton *button, QString &savedTable, const QString &table)
{
    savedTable.clear();
    TAForm *form = FindForm(access::Text(button, "dbFormName"));
    if (!form)
        return false;
    const std::vector<QWidget *> components = access::Components(form);
    const db::Dialect &dialect = m_engine.database().dialect();
    db::Schema &schema = m_engine.database().schema();

    // 1, 2. The statement with the tables the form's controls show besides the record's own.
    std::vector<record::BoundField> bound;
    // Edits, memos, checkboxes, pickers, calendars, pictures and file controls are listed.
    // CollectRelated keeps only the bindings to other tables that the shown table links to.
    // Pictures and file controls also ask for their _filename column.
    for (QWidget *w : components) {
        const bool fileLike = qobject_cast<TdbImageDataBase *>(w) || qobject_cast<TdbFileToDatabase *>(w);
        if (fileLike || qobject_cast<TdbEdit *>(w) || qobject_cast<TdbMemo *>(w)
            || qobject_cast<TdbCheckBox *>(w) || qobject_cast<TdbDateTimePicker *>(w)
            || qobject_cast<TdbMonthCalendar *>(w))
            bound.push_back({access::Text(w, "dbTable"), access::Text(w, "dbField"), fileLike});
    }
    const QString sql = record::ShowRecordStatement(
        table, id, record::CollectRelated(table, bound, schema, dialect), schema, dialect);

    // 3. The row.
    auto result = m_engine.database().active().query(sql);
    std::vector<RowField> row;
    bool hasRow = false;
    QString error;
    if (result) {
        // A query that runs but yields neither a row nor an error leaves hasRow false: controls
        // are still cleared and the form opens without values.
        hasRow = (*result)->next();
        if (hasRow)
            row = readRow(**result);
        else
            error = (*result)->error();
    } else {
        error = result.error();
    }
    if (!error.isEmpty()) {
        // The user may choose to see the SQL; either way the form is neither filled nor shown.
        if (Message(form,
                    QStringLiteral("Error message: \r") + error + QStringLiteral("\r\rAction (Show Record): \r")
                        + form->objectName() + QStringLiteral("\r\rDisplay the SQL query for debugging?"),
                    m_engine.Lang.Error, int(MessageIcon::Error), ButtonYes | ButtonNo)
            == ButtonYes)
            m_engine.dialogs().showMessage(form, sql);
        return false;
    }

    // 4. Clearing.
    for (QWidget *w : components) {
        // Only edits, pictures, file controls and date pickers are cleared. Memos, checkboxes,
        // calendars and combos keep their earlier values unless step 5 sets them.
        if (auto *edit = qobject_cast<TdbEdit *>(w))
            edit->clear();
        else if (auto *picture = qobject_cast<TdbImageDataBase *>(w))
            clearPicture(picture);
        else if (auto *file = qobject_cast<TdbFileToDatabase *>(w))
            file->ClearEx();
        else if (auto *picker = qobject_cast<TdbDateTimePicker *>(w)) {
            // The current time is set while the picker is checked, then it is unchecked, so a
            // picker whose field is null shows now but unchecked.
            picker->writeChecked(true);
            picker->setDateTime(m_engine.now());
            picker->writeChecked(false);
        }
    }

    // 5. Values.
    if (hasRow)
        for (QWidget *w : components) {
            // A combo takes each field whose "table.field" equals its dbForeignKey, e.g.
            // "orders.id_clients" while orders is shown. A null or non-numeric value gives -1. A
            // combo with a dbParentCombo goes through SetLinkedComboBoxValue for any other id.
            if (auto *combo = qobject_cast<TdbComboBox *>(w)) {
                for (const RowField &f : row) {
                    if (!sameName(table + QLatin1Char('.') + f.name, access::Text(combo, "dbForeignKey")))
                        continue;
                    bool ok = false;
                    const int value = f.null ? -1 : f.text.toInt(&ok);
                    const int itemId = ok ? value : -1;
                    if (itemId != -1 && !access::Text(combo, "dbParentCombo").isEmpty())
                        SetLinkedComboBoxValue(combo, itemId);
                    else
                        access::SetComboItemId(combo, itemId);
                }
                continue;
            }
            if (auto *counter = qobject_cast<TdbEditCount *>(w)) {
                // Only a counter bound to the shown table is filled, and only from a field named
                // exactly "record_count": findField ignores case, but the second test does not.
                if (sameName(access::Text(counter, "dbTable"), table))
                    if (const RowField *f = findField(row, QStringLiteral("record_count")); f && f->name == QLatin1String("record_count"))
                        counter->setText(f->text);
                continue;
            }
            if (auto *picture = qobject_cast<TdbImageDataBase *>(w)) {
                // A stored picture loads from the blob bytes. A linked one loads from its file
                // name, resolved against the link base when dbCopyTo is set. Other types, and a
                // stored picture whose field is null, stay cleared.
                const auto type = picture->property("dbType").value<TTypeFileDatabase>();
                for (const RowField &f : row) {
                    if (!belongs(f.name, picture, table))
                        continue;
                    const RowField *name = fileNameField(row, picture);
                    const QString fileName = name && !name->null ? name->text : QString();
                    if (type == tflStore && f.blob && !f.null) {
                        access::Set(picture, "dbFileName", fileName);
                        picture->LoadPictureFromStream(&f.bytes, fileName);
                    } else if (type == tflLinkFile) {
                        access::Set(picture, "dbFileName", fileName);
                        QString path = fileName;
                        if (!access::Text(picture, "dbCopyTo").isEmpty())
                            path = picture::ResolveLinkPath(fileName, record::LinkBaseFile(m_engine.DatabaseFile, m_engine.ProjectFolder));
                        picture->LoadPictureFromStream(nullptr, path);
                    }
                }
                continue;
            }
            if (auto *file = qobject_cast<TdbFileToDatabase *>(w)) {
                // Filled only when the _filename field has a value. Linked folders show the whole
                // name and other types only its NamePart; dbID takes the record id.
                const RowField *name = fileNameField(row, file);
                if (name && !name->null) {
                    access::Set(file, "dbFileName", name->text);
                    const auto type = file->property("dbType").value<TTypeFileDatabase>();
                    file->setText(type == tflLinkFolder ? name->text : storedfile::NamePart(name->text));
                    access::Set(file, "dbID", id);
                    file->setRightButtonEnabled(true);
                }
                continue;
            }
            for (const RowField &f : row) {
                if (!belongs(f.name, w, table))
                    continue;
                if (auto *edit = qobject_cast<TdbEdit *>(w)) {
                    edit->setText(f.text);
                    if (edit->dbCurrency())
                        edit->Refresh();
                } else if (auto *memo = qobject_cast<TdbMemo *>(w)) {
                    memo->setPlainText(f.text);
                } else if (auto *check = qobject_cast<TdbCheckBox *>(w)) {
                    // A null field grays the box, and "1"/"True" or "0"/"False" (words in any
                    // case) check or clear it. Any other text leaves the box as it was, since
                    // checkboxes are not cleared above.
                    if (f.null)
                        check->writeState(cbGrayed);
                    else if (f.text == QLatin1String("1") || f.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                        check->writeState(cbChecked);
                    else if (f.text == QLatin1String("0") || f.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                        check->writeState(cbUnchecked);
                } else if (auto *picker = qobject_cast<TdbDateTimePicker *>(w)) {
                    // The break also ends the search of further fields for this picker.
                    if (f.null)
                        break; // stays unchecked
                    picker->writeChecked(true);
                    picker->setDbStringDateTime(f.text);
                    QWidget *cal = access::FindComponent(form, access::Text(picker, "dbCalendarControl"));
                    if (auto *c = qobject_cast<TdbMonthCalendar *>(cal))
                        c->setSelectedDate(picker->date());
                    else if (auto *p = qobject_cast<TdbDateTimePicker *>(cal))
                        p->setDate(picker->date());
                } else if (auto *calendar = qobject_cast<TdbMonthCalendar *>(w)) {
                    calendar->setDbStringDateTime(f.text);
                }
            }
        }

    // 6. Buttons.
    for (QWidget *w : components) {
        auto *b = qobject_cast<TdbButton *>(w);
        if (!b)
            continue;
        // Save buttons take the id only when they save the shown table, and SQL and report buttons
        // always take it. New-record buttons inherit the calling button's parent link, or -1 when
        // it has none.
        switch (b->dbActionType()) {
        case adbSaveRecord:
            if (sameName(access::Text(b, "dbGeneralTable"), table))
                b->setDbGeneralTableId(id);
            break;
        case adbSQL:
        case adbReportNoSQL:
        case adbReport:
            b->setDbGeneralTableId(id);
            break;
        case adbNewRecord:
            access::Set(b, "dbParentTable", access::Text(button, "dbParentTable"));
            access::Set(b, "dbParentTableId", access::Int(button, "dbParentTableId", -1));
            break;
        default:
            break;
        }
    }

    // 7. Child grids.
    for (QWidget *w : components) {
        RecordGrid *grid = access::GridOf(w);
        // Only grids with list fields and a table are run. Auto-executing grids keep their parent
        // link and only get their captions reset; the others take the calling button's parent link
        // and lose dbListControls.
        if (!grid || access::Text(grid, "dbListFields").isEmpty() || grid->dbGeneralTable().isEmpty())
            continue;
        if (grid->dbAutoExecute()) {
            access::ResetGridCaptions(grid);
        } else {
            access::Set(grid, "dbParentTable", access::Text(button, "dbParentTable"));
            access::Set(grid, "dbParentTableId", access::Int(button, "dbParentTableId", -1));
            access::Set(grid, "dbListControls", QString());
        }
        GridExecute(grid);
        const QString gridTable = grid->dbGeneralTable();
        const int dot = gridTable.indexOf(QLatin1Char('.'));
        // The grid's item comes from the record's link column: "id_"+table for a plain name, else
        // the part after the dot. So "clients" gives "id_clients" and "orders.id_client" gives
        // "id_client". The match is exact in case and skips null values.
        const QString key = dot < 0 ? QStringLiteral("id_") + gridTable : gridTable.mid(dot + 1);
        for (const RowField &f : row) {
            if (f.name == key && !f.null) {
                grid->setDbItemID(f.text.toInt());
                break;
            }
        }
    }

    // 8. Open the form.
    form->setProperty("Hint", QString());
    form->setDbAction(QStringLiteral("ShowRecord"));
    form->setCalledForm(access::FormOf(button));
    // Hint was cleared just above, so only what the form sets during its modal run comes back as
    // savedTable; a form already visible is not shown again.
    if (!form->isVisible()) {
        QPointer<TAForm> guard(form);
        m_engine.dialogs().showModal(form);
        if (guard)
            savedTable = access::Text(form, "Hint");
    }
    return true;
}

// Hands record id of table to the form's buttons without reading or showing anything. Save buttons
// take it as their record, new-record buttons as both parent link and record, and SQL and report
// buttons as their parent link. Unlike in FillForm, save buttons are not checked against the
// table.
void RecordActions::FillForm2(int id, TAForm *form, const QString &table)
{
    for (QWidget *w : access::Components(form)) {
        auto *b = qobject_cast<TdbButton *>(w);
        if (!b)
            continue;
        switch (b->dbActionType()) {
        case adbSaveRecord:
            b->setDbGeneralTableId(id);
            break;
        case adbNewRecord:
            access::Set(b, "dbParentTable", table);
            access::Set(b, "dbParentTableId", id);
            b->setDbGeneralTableId(id);
            break;
        case adbSQL:
        case adbReportNoSQL:
        case adbReport:
            access::Set(b, "dbParentTable", table);
            access::Set(b, "dbParentTableId", id);
            break;
        default:
            break;
        }
    }
}

// Shows a record without a calling button: the hidden button carries the form name, table and id
// through FillForm and is deleted right after. A table the form left in Hint has its dictionaries
// refilled.
void RecordActions::ShowRecord(TAForm *form, const QString &tableName, int id)
{
    if (!form)
        return;
    // A button owned by the main window describes the request and goes with it.
    auto *request = new TdbButton(m_main);
    request->hide();
    access::Set(request, "dbFormName", form->objectName());
    access::Set(request, "dbGeneralTable", tableName);
    access::Set(request, "dbParentTable", tableName);
    access::Set(request, "dbParentTableId", id);
    QString saved;
    FillForm(id, request, saved, tableName);
    delete request;
    if (!saved.isEmpty())
        FillDictionaries(saved);
}

} // namespace quorix
