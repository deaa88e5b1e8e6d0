#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace quorix {

class Engine;

// Column counts and widths of the forms' grids in settings.ini [Grids], keyed
// form name + "." + grid name + ".ColCount" and + "." + column index.
//
// Restores them at start-up: a grid with a stored count gets that many plain text columns
// added, then every column with a stored width gets it. The file is outside input: a count is
// taken up to MaxRestoredGridColumns and a width between 0 and MaxRestoredColumnWidth, so a
// damaged or hostile value cannot stall the start.
inline constexpr int MaxRestoredGridColumns = 1000;
inline constexpr int MaxRestoredColumnWidth = 10000;
void LoadGridColumns(const QString &settingsIni, const QList<QWidget *> &forms);

// Saves them when the main window closes, for the grids that ran a search in this run; a
// settings file that cannot be written is reported and nothing is saved.
void SaveGridColumns(Engine &engine, const QString &settingsIni, const QList<QWidget *> &forms);

// The grids of a form in the order the form holds them.
QList<QWidget *> FormGrids(QWidget *form);

} // namespace quorix
