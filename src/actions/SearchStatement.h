#pragma once

#include "actions/SearchSpec.h"

namespace quorix::db {
class Schema;
struct Dialect;
} // namespace quorix::db

namespace quorix::actions {

// The SELECT of a grid's search, built from its settings and filter values alone: the listed
// columns (a row number for "#", calculated fields as their expressions), the row's id, LEFT
// OUTER JOINs with one hidden key column each for the other tables that the columns and
// filters name, one condition per filter with a value (or the parent link instead), the
// grid's own condition, the order and the limit. Texts typed by users are escaped and numbers
// go in only as numbers; designer-written SQL (dbFilter, dbCustomOrderBy) is used as written.
SearchStatement BuildSearchStatement(const SearchSpec &request, const db::Schema &schema,
                                     const db::Dialect &dialect);

} // namespace quorix::actions
