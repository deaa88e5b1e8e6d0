#pragma once

#include "core/Result.h"

#include <QStringList>

#include <vector>

namespace quorix {
class DataGrid;
}

namespace quorix::actions {

// A grid as a table of texts: the captions of its shown columns in their on-screen order, then
// each row's shown texts in those columns. Empty when no column is shown.
std::vector<QStringList> GridTexts(const DataGrid &grid);

// Writes the texts as a workbook of one sheet: every cell a text (one beginning with "=" stays a
// text), thin borders, shrink to fit, the first row on a light grey (C8C8C8).
Status WriteGridWorkbook(const std::vector<QStringList> &rows, const QString &fileName);

} // namespace quorix::actions
