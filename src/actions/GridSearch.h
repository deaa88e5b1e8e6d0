#pragma once

#include "actions/SearchSpec.h"
#include "controls/grid/GridActions.h"

#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace quorix {
class Engine;
}

namespace quorix::actions {

// A grid's two fill operations: dbExecute (the search built from the grid's settings and
// filter controls) and dbSQLExecute (the grid's own dbSQL). The grid is a DataGrid whose
// published settings (dbGeneralTable, dbListFields, ...) are read and written by name.
// One per engine run, owned beside the main window.
class GridSearch {
public:
    explicit GridSearch(Engine &engine);

    // Called at the end of each successful fill with the grid (the main window's grid-change
    // notification).
    void setGridChanged(std::function<void(QObject *grid)> notify) { m_gridChanged = std::move(notify); }

    // Builds the search statement, runs it and fills the grid. False when the grid has no
    // table or is no data grid, or the statement failed (the error dialog has been shown).
    bool dbExecute(QObject *grid);
    // Runs dbSQL and shows its result as text; the statement run is given back.
    bool dbSQLExecute(QObject *grid, QString *statement = nullptr);

    // The grid's search settings and its filter controls' values.
    SearchSpec ReadSearchSpec(QObject *grid) const;

private:
    Engine &m_engine;
    std::function<void(QObject *)> m_gridChanged;
};

// The record grids' link to the searches: their two fills run through GridSearch; the
// dictionary refill goes to the function the dictionary module installs (none: nothing).
class SearchGridActions final : public GridActions {
public:
    explicit SearchGridActions(GridSearch &search) : m_search(search) {}

    void setFillDictionaries(std::function<void(const QString &table)> fill) { m_fillDictionaries = std::move(fill); }

    void FillDictionaries(const QString &table) override;
    bool Search(RecordGrid &grid) override;
    bool SqlSearch(RecordGrid &grid, QString *statement) override;

private:
    GridSearch &m_search;
    std::function<void(const QString &)> m_fillDictionaries;
};

// Gives every record grid below the given windows the actions object.
void InstallGridActions(const QList<QWidget *> &windows, GridActions *actions);

// Grid settings by their published names; those a record grid keeps itself (dbGeneralTable,
// dbListFieldsNames, and for reading dbAutoExecute and AllowEdit) go to its accessors.
QVariant GridSetting(const QObject *grid, const char *name);
void SetGridSetting(QObject *grid, const char *name, const QVariant &value);

} // namespace quorix::actions
