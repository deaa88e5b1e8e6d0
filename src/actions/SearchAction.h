#pragma once

class QObject;
class QWidget;

namespace quorix {
class Engine;
}

namespace quorix::actions {

class GridSearch;

// The search button action: the grid named by the button's dbResultControl loses its parent
// link and takes the button's search settings (table, columns, captions, footers, filter
// controls, sort), then runs its search. False when there is no such grid or the search did
// not run.
bool RunSearchAction(QObject *button, GridSearch &search);

// The searches a window runs when it is first shown: every grid on it with dbAutoExecute, by
// its dbSQL when it has one, otherwise by its search settings. Only with a connected database.
void RunAutoExecuteSearches(QWidget *window, GridSearch &search, const Engine &engine);

} // namespace quorix::actions
