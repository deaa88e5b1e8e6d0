/*
 * Implements RecordGrid's behavior on top of DataGrid. The constructor builds the pop-up menu,
 * whose entries call ShowRecord, DeleteRecord, CopyRow, CopyAll and Find, and routes DataGrid's
 * inputAccept and editAccept signals to handlers. Those handlers turn cell texts into SQL through
 * GridSqlLiteral and run INSERT and UPDATE statements on the engine's database. Every record
 * operation finds its key through dbIndexToID, which reads a row's last column as an integer id,
 * so the id column must stay last. The find dialog's position lives in m_findRow and m_findColumn:
 * Find and FindClosed reset it, and FindNext advances it.
 */
#include "controls/grid/RecordGrid.h"

#include "controls/TdbButton.h"
#include "controls/grid/GridActions.h"
#include "controls/grid/GridFindDialog.h"
#include "controls/grid/GridSqlValue.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "db/Database.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>

namespace quorix {

namespace {

// Gathers what GridSqlLiteral needs to turn a cell text into SQL: the dialect, the format
// settings, the current year for two-number dates, and a callback for counter values.
GridSqlContext sqlContext(Engine &engine)
{
    // The callback captures this database by reference, so the context may only be used while the
    // engine's database lives; each handler builds and uses it within one call.
    db::Database &database = engine.database();
    return GridSqlContext{database.dialect(), engine.Format, engine.now().date().year(),
                          [&database](const QString &table) {
                              return database.NextCounterValue(
                                  table, database.schema().GetCounterStart(table));
                          }};
}

} // namespace

// The menu is built first because setAllowDelete dereferences m_mniDeleteRecord. The handlers may
// change accept through the reference the signal passes.
RecordGrid::RecordGrid(QWidget *parent) : DataGrid(parent)
{
    buildPopupMenu();
    connect(this, &DataGrid::inputAccept, this,
            [this](bool &accept) { NextGridInputAccept(this, accept); });
    connect(this, &DataGrid::editAccept, this,
            [this](int column, int row, const QString &value, bool &accept) {
                NextGridEditAccept(this, column, row, value, accept);
            });
}

RecordGrid::~RecordGrid() = default;

void RecordGrid::buildPopupMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("dbPopupMenu"));
    // Adds one named entry and returns it so the caller can keep a pointer to it.
    auto add = [this](const char *name, const QString &caption, const QKeySequence &shortcut) {
        QAction *action = m_menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            action->setShortcutContext(Qt::WidgetShortcut);
            addAction(action); // the short-cut works while the grid has the focus
        }
        return action;
    };
    m_mniShowRecord = add("mniShowRecord", tr("Show record"), {});
    // Show record is the bold default entry and must stay first, because ShowRecord checks the
    // first entry's name and enabled state.
    m_menu->setDefaultAction(m_mniShowRecord);
    m_mniDeleteRecord = add("mniDeleteRecord", tr("Delete record"), QKeySequence(Qt::Key_Delete));
    // A disabled action's shortcut does not fire, so the Delete key does nothing until
    // setAllowDelete(true).
    m_mniDeleteRecord->setVisible(false);
    m_mniDeleteRecord->setEnabled(false);
    m_menu->addSeparator()->setObjectName(QStringLiteral("mniSep22"));
    m_mniCopy = add("mniCopy", tr("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    m_mniCopyAll = add("mniCopyAll", tr("Copy all"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    m_menu->addSeparator()->setObjectName(QStringLiteral("mniSep23"));
    m_mniFind = add("mniFind", tr("Find"), {});
    connect(m_mniShowRecord, &QAction::triggered, this, &RecordGrid::ShowRecord);
    connect(m_mniDeleteRecord, &QAction::triggered, this, &RecordGrid::DeleteRecord);
    connect(m_mniCopy, &QAction::triggered, this, &RecordGrid::CopyRow);
    connect(m_mniCopyAll, &QAction::triggered, this, &RecordGrid::CopyAll);
    connect(m_mniFind, &QAction::triggered, this, &RecordGrid::Find);
}

// Visibility and enabled state follow the flag together, so the Delete key works exactly while the
// entry can be seen.
void RecordGrid::setAllowDelete(bool on)
{
    m_allowDelete = on;
    m_mniDeleteRecord->setVisible(on);
    m_mniDeleteRecord->setEnabled(on);
}

void RecordGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // With column hiding on, a right-click on the horizontal header gets DataGrid's own handling
    // instead of the record menu.
    if ((options() & goCanHideColumn) && horizontalHeader()->geometry().contains(event->pos())) {
        DataGrid::contextMenuEvent(event);
        return;
    }
    m_menu->popup(event->globalPos());
    event->accept();
}

// Walks up the parent chain to the nearest object whose meta-object inherits quorix::TAForm.
// Without one, the top-level window owns dialogs and statements.
QObject *RecordGrid::ownerForm() const
{
    for (QObject *o = parent(); o; o = o->parent()) {
        // The form window class lives in the layer above; its meta-object name identifies it.
        if (o->inherits("quorix::TAForm"))
            return o;
    }
    return window();
}

void RecordGrid::showError(const QString &text)
{
    // Without a current engine there is no dialog service, so the error is dropped with no
    // message.
    Engine *engine = Engine::Current();
    if (!engine)
        return;
    MessageRequest box;
    box.owner = ownerForm();
    box.text = text;
    box.caption = engine->Lang.Error;
    box.icon = MessageIcon::Error;
    box.buttons = ButtonOk;
    engine->dialogs().messageBox(box);
}

// --- record ids -------------------------------------------------------------------------

int RecordGrid::dbIndexToID(int row) const
{
    // A return of -1 means no record: there are no columns, the row is out of range, or the last
    // cell is not an integer. Example: a last cell "42" gives 42, and an empty one gives -1.
    if (columnCount() == 0 || row < 0 || row >= rowCount())
        return -1;
    bool ok = false;
    const int id = cellValue(columnCount() - 1, row).toInt(&ok);
    return ok ? id : -1;
}

int RecordGrid::dbItemID() const
{
    const int row = selectedRow();
    return row < 0 ? -1 : dbIndexToID(row);
}

void RecordGrid::setDbItemID(int id)
{
    // This is a linear scan, so with duplicate ids the first row wins. An id of -1 selects the
    // first in-range row whose id cannot be read.
    for (int row = 0; row < rowCount(); ++row) {
        if (dbIndexToID(row) == id) {
            setSelectedRow(row);
            return;
        }
    }
}

QString RecordGrid::sqlValue() const
{
    // The id as SQL text. With no selection, or no readable id, this gives NULL.
    const int id = dbItemID();
    return id == -1 ? QStringLiteral("NULL") : QString::number(id);
}

QString RecordGrid::dbGetFKTable() const
{
    // Splits m_dbGeneralTable at its first dot: "orders.customer_id" gives "orders" here and
    // "customer_id" from dbGetFKName. Without a dot, both give an empty string.
    const qsizetype dot = m_dbGeneralTable.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : m_dbGeneralTable.left(dot);
}

QString RecordGrid::dbGetFKName() const
{
    const qsizetype dot = m_dbGeneralTable.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : m_dbGeneralTable.mid(dot + 1);
}

void RecordGrid::dbClear()
{
    clearColumns();
}

void RecordGrid::dbFillColumnsName()
{
    // Rows are cleared even when there are no names.
    clearRows();
    if (m_dbListFieldsNames.isEmpty())
        return;
    // Names fill the headers of existing columns in order, without trimming. Example: "a, b" on
    // three columns sets headers "a" and " b", and column 2 keeps its header.
    const QStringList names = m_dbListFieldsNames.split(QLatin1Char(','));
    for (int i = 0; i < columnCount() && i < names.size(); ++i) {
        column(i).header = names.at(i);
        columnChanged(i);
    }
}

bool RecordGrid::dbExecute()
{
    // Returns false when no actions layer is set.
    return m_actions && m_actions->Search(*this);
}

// --- events -------------------------------------------------------------------------------

void RecordGrid::StringGridDblClick(QObject *, int, int)
{
    ShowRecord();
}

void RecordGrid::StringGridKeyPress(QObject *, QChar &key)
{
    // Only carriage return is handled. Zeroing the key tells the caller it was used.
    if (key != QLatin1Char('\r'))
        return;
    key = QChar(0);
    // During an edit, Enter commits the edit and gives focus back to the grid. Outside an edit, it
    // shows the record unless the input line is selected.
    if (isEditing()) {
        commitEdit();
        setFocus();
    } else if (!inputSelected()) {
        ShowRecord();
    }
}

void RecordGrid::StringGridKeyDown(QObject *, int &key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_F && (modifiers & Qt::ControlModifier))
        Find();
}

void RecordGrid::StringGridMouseDown(QObject *, Qt::MouseButton, Qt::KeyboardModifiers modifiers,
                                     int x, int y)
{
    if (!(modifiers & Qt::ControlModifier))
        return;
    // x and y are grid-widget coordinates, so they are mapped into the viewport before cellAt. A
    // negative column means there is no cell under the mouse.
    const QPoint cell = cellAt(viewport()->mapFrom(this, QPoint(x, y)));
    if (cell.x() < 0)
        return;
    QApplication::clipboard()->setText(cellText(cell.x(), cell.y()));
}

void RecordGrid::NextGridInputAccept(QObject *, bool &accept)
{
    accept = false; // the input line never becomes a row of its own
    if (!m_allowCreate)
        return;
    Engine *engine = Engine::Current();
    if (!engine)
        return;
    db::Database &database = engine->database();
    const db::Dialect &dialect = database.dialect();
    const GridSqlContext context = sqlContext(*engine);

    QString columns, values;
    bool anyValue = false;
    // Hidden and CALC columns are skipped. FK columns are written under their ForeignKey name
    // instead of FieldName.
    for (int c = 0; c < columnCount(); ++c) {
        const GridColumn &col = column(c);
        if (!isColumnShown(c) || col.FieldType == QLatin1String("CALC"))
            continue;
        const bool foreignKey = col.FieldType == QLatin1String("FK");
        columns += dialect.quote(foreignKey ? col.ForeignKey : col.FieldName) + QLatin1Char(',');
        const auto literal = GridSqlLiteral(col, col.InputValue, true, context);
        // A conversion error shows a message and abandons the whole insert.
        if (!literal) {
            showError(literal.error());
            return;
        }
        // Only non-NULL literals count as typed input. A COUNTER column always counts, so a record
        // whose only value is a counter is still inserted.
        if (literal->has_value()) {
            values += **literal + QLatin1Char(',');
            if (**literal != QLatin1String("NULL"))
                anyValue = true;
        }
        if (col.FieldType == QLatin1String("COUNTER"))
            anyValue = true;
    }
    // Example: all inputs give NULL and there is no COUNTER column; then nothing is inserted
    // unless m_allowCreateEmpty is set.
    if (!anyValue && !m_allowCreateEmpty)
        return;
    // Each list ends with a comma. After removing it, an empty list means there is nothing to
    // insert.
    columns.chop(1);
    values.chop(1);
    if (columns.isEmpty() || values.isEmpty())
        return;
    const QString sql = QStringLiteral("INSERT INTO ") + dialect.quote(m_dbGeneralTable)
        + QLatin1Char('(') + columns + QStringLiteral(") VALUES(") + values + QStringLiteral(");");
    if (!database.ExecuteStatement(sql, ownerForm(), this))
        return;
    // The new key is read before anything else runs on the connection.
    const Expected<int> newId = database.GetLastInsertId();
    // The table's dictionaries are refilled. Here dbExecute runs only when m_dbAutoExecute is off.
    if (m_actions)
        m_actions->FillDictionaries(m_dbGeneralTable);
    if (!m_dbAutoExecute)
        dbExecute();
    // If the id lookup failed, -1 selects the first row without a readable id, or otherwise leaves
    // the selection as it is.
    setDbItemID(newId ? *newId : -1);
    scrollToRow(selectedRow());
}

void RecordGrid::NextGridEditAccept(QObject *, int columnIndex, int row, const QString &value,
                                    bool &accept)
{
    // Without edit permission, or with a column out of range, accept is left as the caller set it.
    // A column lacking a field name or type refuses the edit.
    if (!m_allowEdit || columnIndex < 0 || columnIndex >= columnCount())
        return;
    const GridColumn &col = column(columnIndex);
    if (col.FieldName.isEmpty() || col.FieldType.isEmpty()) {
        accept = false;
        return;
    }
    Engine *engine = Engine::Current();
    if (!engine)
        return;
    db::Database &database = engine->database();
    const db::Dialect &dialect = database.dialect();
    const bool foreignKey = col.FieldType == QLatin1String("FK");
    const QString target = dialect.quote(foreignKey ? col.ForeignKey : col.FieldName);
    // Only the exact text "0" is marked, and only for REAL, CURRENCY and INTEGER columns; "0.0" or
    // " 0" are not.
    if (value == QLatin1String("0")
        && (col.FieldType == QLatin1String("REAL") || col.FieldType == QLatin1String("CURRENCY")
            || col.FieldType == QLatin1String("INTEGER")))
        markCellNotEmpty(columnIndex, row);
    const auto literal = GridSqlLiteral(col, value, false, sqlContext(*engine));
    if (!literal) {
        // nothing is written, so the cell keeps the value the record still has
        showError(literal.error());
        accept = false;
        return;
    }
    // The record is the one of the edited row.
    const int id = dbIndexToID(row);
    // With no readable id, or a literal with no value, nothing is written and accept is left
    // unchanged.
    if (id == -1 || !literal->has_value())
        return;
    // The key column is always named id and is written unquoted.
    const QString sql = QStringLiteral("UPDATE ") + dialect.quote(m_dbGeneralTable)
        + QStringLiteral(" SET ") + target + QLatin1Char('=') + **literal
        + QStringLiteral(" WHERE id=") + QString::number(id);
    database.ExecuteStatement(sql, ownerForm(), this);
}

// --- pop-up menu ----------------------------------------------------------------------------

void RecordGrid::ShowRecord()
{
    // A disabled first Show record entry also stops double-click and Enter, since both come
    // through here.
    const QList<QAction *> entries = m_menu->actions();
    if (!entries.isEmpty() && entries.first()->objectName() == QLatin1String("mniShowRecord")
        && !entries.first()->isEnabled())
        return;
    QObject *form = ownerForm();
    if (!form)
        return;
    // Clicks every TdbButton on the form that has the show-record action and whose dbResultControl
    // names this grid. With several matches each one is clicked; with none, nothing happens.
    for (TdbButton *button : form->findChildren<TdbButton *>()) {
        if (button->dbActionType() == vcl::adbShowRecord
            && button->property("dbResultControl").toString() == objectName())
            button->click();
    }
}

void RecordGrid::DeleteRecord()
{
    Engine *engine = Engine::Current();
    if (!engine)
        return;
    QObject *form = ownerForm();
    // Without a selected record, an information box with the Error caption is shown and nothing is
    // asked.
    if (dbItemID() == -1) {
        MessageRequest box;
        box.owner = form;
        box.text = engine->Lang.Unable_to_determine_the_record_ID;
        box.caption = engine->Lang.Error;
        box.icon = MessageIcon::Information;
        box.buttons = ButtonOk;
        engine->dialogs().messageBox(box);
        return;
    }
    MessageRequest ask;
    ask.owner = form;
    ask.text = engine->Lang.Are_you_sure_you_want_to_delete_the_record;
    ask.caption = engine->Lang.Confirm;
    ask.icon = MessageIcon::Question;
    ask.buttons = ButtonYes | ButtonNo;
    if (engine->dialogs().messageBox(ask) != ButtonYes)
        return;
    db::Database &database = engine->database();
    const QString sql = QStringLiteral("DELETE FROM ") + database.dialect().quote(m_dbGeneralTable)
        + QStringLiteral(" WHERE id=") + sqlValue();
    // Runs on the active connection rather than through ExecuteStatement. A failure is reported
    // with ShowStatementError, and the dictionaries are refilled either way.
    const Status status = database.active().execute(sql);
    if (!status)
        database.ShowStatementError(form, this, status.error(), sql);
    if (m_actions)
        m_actions->FillDictionaries(m_dbGeneralTable);
}

void RecordGrid::CopyRow()
{
    // Copies the shown columns of the selected row, tab-separated, with no line ending.
    const int row = selectedRow();
    if (row < 0)
        return;
    QStringList cells;
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnShown(c))
            cells << cellText(c, row);
    }
    QApplication::clipboard()->setText(cells.join(QLatin1Char('\t')));
}

void RecordGrid::CopyAll()
{
    // Copies every row with every column except the last one (the id), whether shown or hidden.
    // Example: rows (a,1,id) and (b,2,id) give "a\t1\r\nb\t2\r\n".
    QString text;
    for (int row = 0; row < rowCount(); ++row) {
        for (int c = 0; c + 1 < columnCount(); ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            text += cellText(c, row);
        }
        text += QStringLiteral("\r\n");
    }
    QApplication::clipboard()->setText(text);
}

void RecordGrid::Find()
{
    // An open dialog is scheduled for deletion; the QPointer clears when it goes. The new search
    // starts before the first cell, at row 0 and column -1.
    if (m_findDialog)
        m_findDialog->deleteLater();
    m_findDialog = new GridFindDialog(this);
    m_findDialog->setWindowFlag(Qt::Dialog);
    m_findRow = 0;
    m_findColumn = -1;
    connect(m_findDialog, &GridFindDialog::findNext, this, &RecordGrid::FindNext);
    connect(m_findDialog, &QDialog::finished, this, &RecordGrid::FindClosed);
    m_findDialog->show();
}

bool RecordGrid::FindNext(const QString &text, bool matchCase)
{
    const int rows = rowCount(), columns = columnCount();
    if (text.isEmpty() || rows == 0 || columns == 0)
        return false;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The search starts at the cell after the last match.
    int row = m_findRow, col = m_findColumn + 1;
    // every cell once, and the cell of the last match again when it is the only one
    const qint64 cells = qint64(rows) * columns;
    // Example: with 2 rows by 3 columns and the last match at row 1, column 2, col becomes 3. That
    // wraps to row 2, which wraps to row 0, column 0, so the search resumes at the first cell.
    for (qint64 step = 0; step <= cells; ++step) {
        if (col >= columns) {
            col = 0;
            ++row;
        }
        if (row >= rows) {
            row = 0;
            col = 0;
        }
        if (isColumnShown(col) && cellText(col, row).contains(text, cs)) {
            // one cell, not the whole row, shows the match
            setOptions(options() & ~quint32(goSelectFullRow));
            selectCell(col, row);
            scrollTo(gridModel().index(row, col));
            m_findRow = row;
            m_findColumn = col;
            return true;
        }
        ++col;
    }
    // After a search with no match, the next call starts from the first cell.
    m_findRow = 0;
    m_findColumn = -1;
    return false;
}

void RecordGrid::FindClosed()
{
    setOptions(options() | goSelectFullRow);
    // The row of the current cell, the last match if there was one, becomes the selected row
    // again.
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    if (row >= 0)
        setSelectedRow(row);
    m_findRow = 0;
    m_findColumn = -1;
}

} // namespace quorix
