#pragma once

#include <QString>

namespace quorix {

class RecordGrid;

// What a record grid asks of the modules above the controls after it wrote to the database:
// the dictionary refill (which also re-runs the searches of the auto-executing grids showing
// the table) and the grid's own search. The record-action layer provides it; a grid without
// one writes its records and leaves refreshing to its caller.
class GridActions {
public:
    virtual ~GridActions() = default;
    virtual void FillDictionaries(const QString &table) = 0;
    // Runs the grid's search and fills it; false when it did not run.
    virtual bool Search(RecordGrid &grid) = 0;
    // Runs the grid's own statement (dbSQL) and shows its result; the statement run is given
    // back. False when it did not run (a provider without free statements).
    virtual bool SqlSearch(RecordGrid &grid, QString *statement)
    {
        Q_UNUSED(grid);
        Q_UNUSED(statement);
        return false;
    }
};

} // namespace quorix
