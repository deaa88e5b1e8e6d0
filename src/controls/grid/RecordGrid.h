#pragma once

#include "controls/grid/DataGrid.h"
#include "controls/grid/GridActions.h"
#include "controls/grid/GridFindDialog.h"

#include <QPointer>

class QAction;
class QMenu;

namespace quorix {

class GridActions;

// A DataGrid that shows the records of a table: each row's record id is the text of its
// last column. It offers the pop-up menu (show, delete, copy, copy all, find), inserts a
// record from the input line and updates one from an edited cell, writing the SQL itself,
// and deletes the selected record after asking. The engine's grid control builds on it.
class RecordGrid : public DataGrid {
    Q_OBJECT
public:
    explicit RecordGrid(QWidget *parent = nullptr);
    ~RecordGrid() override;

    // Settings the behaviour reads.
    QString dbGeneralTable() const { return m_dbGeneralTable; }
    void setDbGeneralTable(const QString &table) { m_dbGeneralTable = table; }
    QString dbListFieldsNames() const { return m_dbListFieldsNames; }
    void setDbListFieldsNames(const QString &names) { m_dbListFieldsNames = names; }
    bool dbAutoExecute() const { return m_dbAutoExecute; }
    void setDbAutoExecute(bool on) { m_dbAutoExecute = on; }
    bool allowCreate() const { return m_allowCreate; }
    void setAllowCreate(bool on) { m_allowCreate = on; }
    bool allowCreateEmpty() const { return m_allowCreateEmpty; }
    void setAllowCreateEmpty(bool on) { m_allowCreateEmpty = on; }
    bool allowEdit() const { return m_allowEdit; }
    void setAllowEdit(bool on) { m_allowEdit = on; }
    bool allowDelete() const { return m_allowDelete; }
    // Also shows and enables the delete entry of the pop-up menu exactly when on.
    void setAllowDelete(bool on);

    void setActions(GridActions *actions) { m_actions = actions; }
    GridActions *actions() const { return m_actions; }

    // Record ids.
    int dbIndexToID(int row) const;
    int dbItemID() const;
    // Selects the first row showing the id; without one the selection stays.
    void setDbItemID(int id);
    QString sqlValue() const;
    QString dbGetFKTable() const;
    QString dbGetFKName() const;

    void dbClear();
    void dbFillColumnsName();
    // The grid's search (through the record-action layer); false when it did not run.
    bool dbExecute();
    // The grid's own statement dbSQL, its result shown as text (through the record-action
    // layer); the statement run is given back. False when it did not run.
    bool dbSQLExecute(QString *statement = nullptr)
    {
        return m_actions && m_actions->SqlSearch(*this, statement);
    }

    QMenu *dbPopupMenu() const { return m_menu; }
    QAction *mniShowRecord() const { return m_mniShowRecord; }
    QAction *mniDeleteRecord() const { return m_mniDeleteRecord; }

    // The grid's reactions, called by the event routing after the script handlers.
    void StringGridDblClick(QObject *sender, int column, int row);
    // Enter: ends an edit, or shows the record; the key is consumed (set to 0).
    void StringGridKeyPress(QObject *sender, QChar &key);
    // Ctrl+F opens the find dialog.
    void StringGridKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers modifiers);
    // Ctrl+click copies the cell under the mouse.
    void StringGridMouseDown(QObject *sender, Qt::MouseButton button,
                             Qt::KeyboardModifiers modifiers, int x, int y);
    void NextGridInputAccept(QObject *sender, bool &accept);
    void NextGridEditAccept(QObject *sender, int column, int row, const QString &value,
                            bool &accept);

    // The pop-up menu's actions.
    void ShowRecord();
    void DeleteRecord();
    void CopyRow();
    void CopyAll();
    void Find();
    // One find-next step of the find dialog: the next cell after the last match whose text
    // contains the given text; past the last cell it starts over from the first. False when
    // no cell matches.
    bool FindNext(const QString &text, bool matchCase);
    // The find dialog closed: whole rows are selected again, the next find starts at the top.
    void FindClosed();
    GridFindDialog *findDialog() const { return m_findDialog; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QObject *ownerForm() const;
    void buildPopupMenu();
    void showError(const QString &text);

    QString m_dbGeneralTable, m_dbListFieldsNames;
    bool m_dbAutoExecute = false;
    bool m_allowCreate = false, m_allowCreateEmpty = false, m_allowEdit = false, m_allowDelete = false;
    GridActions *m_actions = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_mniShowRecord = nullptr, *m_mniDeleteRecord = nullptr, *m_mniCopy = nullptr,
            *m_mniCopyAll = nullptr, *m_mniFind = nullptr;
    QPointer<GridFindDialog> m_findDialog;
    int m_findRow = 0, m_findColumn = -1;
};

} // namespace quorix
