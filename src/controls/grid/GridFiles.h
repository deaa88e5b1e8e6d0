// The grid's rows as files: text with a field separator, and an HTML table.
#pragma once

#include "core/Result.h"

#include <QString>

namespace quorix {

class DataGrid;

// Every row as one line of UTF-8 text, the value texts of all columns joined by separator;
// a line break inside a value is written as multiLineSeparator.
Status SaveGridText(const DataGrid &grid, const QString &fileName, QChar separator, QChar multiLineSeparator);
// Appends a row per line from line startRow on (counted from 0): fields split at separator
// into the columns in order (extra fields are dropped), multiLineSeparator read back as a
// line break. The file is read as UTF-8.
Status LoadGridText(DataGrid &grid, const QString &fileName, QChar separator, QChar multiLineSeparator, int startRow);

struct HtmlSettings {
    bool headers = true;      // a header row with the column captions
    bool allRows = false;     // hidden rows too
    bool styleSheet = true;   // a style block for the table
    bool footer = false;      // the footer row
    bool caption = false;     // the grid's caption as the table's caption
};
// The shown columns as an HTML table (UTF-8), texts as the cells show them.
Status SaveGridHtml(DataGrid &grid, const QString &fileName, const HtmlSettings &settings, const QString &caption);

} // namespace quorix
