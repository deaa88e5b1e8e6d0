#pragma once

#include "report/PreparedReport.h"

#include <QString>

#include <vector>

namespace quorix::report {

// One cell of a page rearranged as a table.
struct TableCell {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    QString text;
    int textStyle = -1; // index into PreparedReport::textStyles, -1 none
    QRgb fill = 0;      // alpha 0: none
    int image = -1;     // index into PreparedReport::images
    int modules = -1;   // index into PreparedReport::modules
    int borders = 0;    // frame sides: left 1, right 2, top 4, bottom 8
    int borderPen = -1; // index into PreparedReport::pens
    QRectF rect;        // the box on the page, report pixels
};

// A piece of one table row: a cell that starts here, the continuation of a cell that started
// in a row above (covered), or an empty gap.
struct RowSegment {
    int column = 0;
    int columnSpan = 1;
    const TableCell *cell = nullptr; // null: an empty gap
    bool covered = false;            // the cell started in an earlier row
};

struct TablePage {
    QSizeF size;                  // the page, report pixels
    std::vector<double> rowEdges; // y of the row lines; rows = rowEdges.size() - 1
    std::vector<TableCell> cells; // by row, then column
    int rowCount() const { return rowEdges.empty() ? 0 : int(rowEdges.size()) - 1; }
    // The segments of a row from the first column to the last, gaps included.
    std::vector<RowSegment> rowSegments(int row, int columnCount) const;
};

// The prepared pages for the formats without free placement (HTML, RTF, spreadsheets,
// word-processor tables): every text, picture, QR symbol and filled or framed box becomes a cell
// of a grid whose lines are the boxes' edges. The columns are shared by all pages, so that a
// column of a report stays one column in a spreadsheet.
struct TableLayout {
    std::vector<double> columnEdges; // x of the column lines
    std::vector<TablePage> pages;
    int columnCount() const { return columnEdges.empty() ? 0 : int(columnEdges.size()) - 1; }
};

TableLayout BuildTableLayout(const PreparedReport &report);

} // namespace quorix::report

namespace quorix::report {

// The picture of a cell: its image, or its QR symbol drawn with whole pixels per module (at
// least the cell's size); a null image when the cell has none.
QImage CellPicture(const PreparedReport &report, const TableCell &cell);
// The cell's picture as PNG bytes.
QByteArray CellPng(const PreparedReport &report, const TableCell &cell);

// Horizontal and vertical alignment of a text style, as the words the formats use.
enum class HAlignWord { Left, Right, Center, Justify };
enum class VAlignWord { Top, Center, Bottom };
HAlignWord HorizontalOf(const TextStyle &style);
VAlignWord VerticalOf(const TextStyle &style);

} // namespace quorix::report
