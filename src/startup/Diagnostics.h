#pragma once

#include "core/Result.h"

#include <QJsonObject>
#include <QString>

class QWidget;

namespace quorix {

// A JSON description of every window the application has (forms and built-in windows) and of
// every control in it: class, name, owner form, parent, geometry, visibility, properties; for a
// grid also what it shows ("grid": RowCount, ColCount, SelectedRow, columns, the display texts
// of the first 100 rows).
QJsonObject DescribeUi();
Status WriteUiDump(const QString &fileName);

// Saves a PNG of every visible window, and of every project form also while hidden, into the
// folder, named after the window.
Status SaveScreenshots(const QString &folder);

} // namespace quorix
