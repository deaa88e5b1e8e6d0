/*
 * Wires the record actions and the grid searches together through callbacks, which capture records
 * and search by reference, so both must outlive the hooks.
 */
#include "actions/SearchWiring.h"

#include "actions/GridSearch.h"
#include "actions/RecordActions.h"
#include "actions/SearchAction.h"
#include "controls/TdbButton.h"

namespace quorix {

void ConnectSearches(RecordActions &records, actions::GridSearch &search,
                     actions::SearchGridActions &gridActions)
{
    ActionHooks &hooks = records.hooks();
    hooks.search = [&search](TdbButton &button) { return actions::RunSearchAction(&button, search); };
    hooks.gridExecute = [&search](QObject &grid) { return search.dbExecute(&grid); };
    // dbSQLExecute's out parameter becomes an optional: nullopt on failure, otherwise the
    // statement text.
    hooks.gridSqlExecute = [&search](QObject &grid) -> std::optional<QString> {
        QString statement;
        if (!search.dbSQLExecute(&grid, &statement))
            return std::nullopt;
        return statement;
    };
    gridActions.setFillDictionaries([&records](const QString &table) { records.FillDictionaries(table); });
}

} // namespace quorix
