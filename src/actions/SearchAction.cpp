/*
 * Two paths into GridSearch: the search button copies its own search settings onto the grid named
 * by dbResultControl and runs that grid's settings search, while a newly shown window runs each
 * grid marked dbAutoExecute. In both paths GridSearch builds and runs the statement; this code
 * only picks the grid and what it searches by.
 */
#include "actions/SearchAction.h"

#include "actions/FilterReader.h"
#include "actions/GridSearch.h"
#include "controls/grid/DataGrid.h"
#include "core/Engine.h"

#include <QWidget>

namespace quorix::actions {

bool RunSearchAction(QObject *button, GridSearch &search)
{
    QWidget *form = OwnerForm(button);
    QWidget *grid = FindFormControl(form, button->property("dbResultControl").toString());
    if (!qobject_cast<DataGrid *>(grid))
        return false;
    // The parent link is cleared before the settings are copied, so a parent record the grid
    // showed earlier does not narrow this search.
    SetGridSetting(grid, "dbParentTable", QString());
    SetGridSetting(grid, "dbParentTableId", -1);
    static const char *const copied[] = {"dbGeneralTable", "dbListFields", "dbListFieldsNames",
                                         "dbListFooters",  "dbListControls", "dbSortField",
                                         "dbSortAsc",      "dbCustomOrderBy"};
    for (const char *name : copied)
        SetGridSetting(grid, name, button->property(name));
    return search.dbExecute(grid);
}

void RunAutoExecuteSearches(QWidget *window, GridSearch &search, const Engine &engine)
{
    if (!window || !engine.DatabaseConnected)
        return;
    for (DataGrid *grid : window->findChildren<DataGrid *>()) {
        if (!GridSetting(grid, "dbAutoExecute").toBool())
            continue;
        // A grid's own dbSQL takes precedence over its search settings.
        if (!GridSetting(grid, "dbSQL").toString().isEmpty())
            search.dbSQLExecute(grid);
        else
            search.dbExecute(grid);
    }
}

} // namespace quorix::actions
