/*
 * Reads and writes a grid's published settings by name and runs its two fills. GridSetting and
 * SetGridSetting send the names a RecordGrid keeps itself to its accessors and every other name to
 * Qt properties. GridSearch::dbExecute reads the settings and filter controls into a SearchSpec,
 * builds the statement, applies the filter effects on the form and fills the grid; dbSQLExecute
 * fills from the grid's own dbSQL. Both run the fill under a wait cursor, write dbIfUsed only on
 * success and then call the grid-change notification. SearchGridActions forwards a record grid's
 * requests to GridSearch, and InstallGridActions hands it to the grids.
 */
#include "actions/GridSearch.h"

#include "actions/FilterReader.h"
#include "actions/GridFill.h"
#include "actions/SearchStatement.h"
#include "controls/grid/RecordGrid.h"
#include "core/Engine.h"
#include "db/Database.h"

#include <QGuiApplication>
#include <QWidget>

namespace quorix::actions {

namespace {

// The hourglass while a statement runs.
class WaitCursor {
public:
    // The override cursor is set only when the application is a QGuiApplication; m_set records
    // this so the destructor restores only a cursor it pushed, keeping the override stack
    // balanced.
    WaitCursor()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_set = true;
        }
    }
    ~WaitCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_set = false;
};

// A setting that is missing gives an invalid QVariant, so this returns an empty string.
QString text(const QObject *grid, const char *name)
{
    return GridSetting(grid, name).toString();
}

GridFillOptions fillOptions(const QObject *grid)
{
    GridFillOptions o;
    o.captions = text(grid, "dbListFieldsNames");
    o.footers = text(grid, "dbListFooters");
    o.allowEdit = GridSetting(grid, "AllowEdit").toBool();
    o.keepUserSort = GridSetting(grid, "KeepUserSort").toBool();
    const auto *widget = qobject_cast<const QWidget *>(grid);
    // A grid that is not a QWidget counts as left to right.
    o.rightToLeft = widget && widget->layoutDirection() == Qt::RightToLeft;
    return o;
}

} // namespace

// Names are compared with qstrcmp; any name not handled by a RecordGrid accessor, or any grid that
// is not a RecordGrid, falls to QObject::property, which yields an invalid QVariant when no such
// property exists.
QVariant GridSetting(const QObject *grid, const char *name)
{
    if (const auto *records = qobject_cast<const RecordGrid *>(grid)) {
        if (qstrcmp(name, "dbGeneralTable") == 0)
            return records->dbGeneralTable();
        if (qstrcmp(name, "dbListFieldsNames") == 0)
            return records->dbListFieldsNames();
        if (qstrcmp(name, "dbAutoExecute") == 0)
            return records->dbAutoExecute();
        if (qstrcmp(name, "AllowEdit") == 0)
            return records->allowEdit();
    }
    return grid->property(name);
}

void SetGridSetting(QObject *grid, const char *name, const QVariant &value)
{
    if (auto *records = qobject_cast<RecordGrid *>(grid)) {
        if (qstrcmp(name, "dbGeneralTable") == 0) {
            records->setDbGeneralTable(value.toString());
            return;
        }
        if (qstrcmp(name, "dbListFieldsNames") == 0) {
            records->setDbListFieldsNames(value.toString());
            return;
        }
    }
    // QObject::setProperty creates a dynamic property when the name is not a declared one, so any
    // name can be stored.
    grid->setProperty(name, value);
}

GridSearch::GridSearch(Engine &engine) : m_engine(engine) {}

SearchSpec GridSearch::ReadSearchSpec(QObject *grid) const
{
    SearchSpec s;
    s.generalTable = text(grid, "dbGeneralTable");
    s.parentTable = text(grid, "dbParentTable");
    const QVariant parentId = GridSetting(grid, "dbParentTableId");
    // An unset parent id becomes -1, the value that means no parent row below.
    s.parentTableId = parentId.isValid() ? parentId.toInt() : -1;
    s.listFields = text(grid, "dbListFields");
    s.sortField = text(grid, "dbSortField");
    const QVariant asc = GridSetting(grid, "dbSortAsc");
    // Ascending is the default when dbSortAsc is unset; an unset dbLimit reads as 0.
    s.sortAsc = !asc.isValid() || asc.toBool();
    s.customOrderBy = text(grid, "dbCustomOrderBy");
    s.filter = text(grid, "dbFilter");
    s.limit = GridSetting(grid, "dbLimit").toInt();
    // Filter controls are read only when the grid has no parent id; a grid bound to a parent row
    // ignores them.
    if (s.parentTableId == -1)
        s.filters = ReadFilterControls(OwnerForm(grid), text(grid, "dbListControls"), m_engine);
    return s;
}

bool GridSearch::dbExecute(QObject *grid)
{
    auto *data = qobject_cast<DataGrid *>(grid);
    if (!data || text(grid, "dbGeneralTable").isEmpty())
        return false;
    // dbSQL is cleared before anything runs, so it stays empty even when the fill later fails.
    SetGridSetting(grid, "dbSQL", QString());

    db::Database &database = m_engine.database();
    const SearchSpec request = ReadSearchSpec(grid);
    const SearchStatement statement =
        BuildSearchStatement(request, database.schema(), database.dialect());
    QWidget *form = OwnerForm(grid);
    // The filter effects reach the form before the statement runs, whatever the fill's outcome.
    ApplyFilterEffects(form, request.filters, statement.effects, m_engine);

    const FillContext context{database.active(), database.schema(), m_engine.Lang, m_engine.Format,
                              [&](const QString &error, const QString &sql) {
                                  database.ShowStatementError(form, grid, error, sql);
                              }};
    bool filled = false;
    {
        // The cursor's scope ends when the fill returns, before the settings are written and the
        // notification runs.
        const WaitCursor wait;
        filled = FillFromSearch(*data, statement, fillOptions(grid), context);
    }
    if (!filled)
        return false;
    // These are written only after a successful fill, so a failed search leaves the previous
    // statement recorded.
    SetGridSetting(grid, "dbGetSqlStatement", statement.sql);
    SetGridSetting(grid, "dbIfUsed", true);
    if (m_gridChanged)
        m_gridChanged(grid);
    return true;
}

bool GridSearch::dbSQLExecute(QObject *grid, QString *statement)
{
    auto *data = qobject_cast<DataGrid *>(grid);
    if (!data)
        return false;
    const QString sql = text(grid, "dbSQL");
    // The table is derived only when none is set, e.g. "select * from orders" gives "orders"; an
    // existing table is kept.
    if (text(grid, "dbGeneralTable").isEmpty())
        SetGridSetting(grid, "dbGeneralTable", TableNameFromSql(sql));
    if (statement)
        *statement = sql;

    db::Database &database = m_engine.database();
    QWidget *form = OwnerForm(grid);
    const FillContext context{database.active(), database.schema(), m_engine.Lang, m_engine.Format,
                              [&](const QString &error, const QString &failed) {
                                  database.ShowStatementError(form, grid, error, failed);
                              }};
    bool filled = false;
    {
        const WaitCursor wait;
        filled = FillFromSql(*data, sql, fillOptions(grid), context);
    }
    if (!filled)
        return false;
    SetGridSetting(grid, "dbIfUsed", true);
    if (m_gridChanged)
        m_gridChanged(grid);
    return true;
}

void SearchGridActions::FillDictionaries(const QString &table)
{
    // With no function installed the refill does nothing.
    if (m_fillDictionaries)
        m_fillDictionaries(table);
}

bool SearchGridActions::Search(RecordGrid &grid)
{
    return m_search.dbExecute(&grid);
}

bool SearchGridActions::SqlSearch(RecordGrid &grid, QString *statement)
{
    return m_search.dbSQLExecute(&grid, statement);
}

void InstallGridActions(const QList<QWidget *> &windows, GridActions *actions)
{
    for (QWidget *window : windows) {
        if (!window)
            continue;
        // The window itself may be a record grid; findChildren then also reaches every nested
        // grid, since it searches recursively.
        if (auto *grid = qobject_cast<RecordGrid *>(window))
            grid->setActions(actions);
        for (RecordGrid *grid : window->findChildren<RecordGrid *>())
            grid->setActions(actions);
    }
}

} // namespace quorix::actions
