#pragma once

namespace quorix {

class RecordActions;

namespace actions {
class GridSearch;
class SearchGridActions;
} // namespace actions

// Joins the record actions and the grids' searches: search buttons and the grid refreshes of
// the record actions run through the search, and the record grids' dictionary refill runs
// through the record actions.
void ConnectSearches(RecordActions &records, actions::GridSearch &search,
                     actions::SearchGridActions &gridActions);

} // namespace quorix
