#pragma once

#include "controls/grid/ColumnCells.h"
#include "controls/grid/GridTypes.h"
#include "core/FormatSettings.h"

#include <QColor>
#include <QPixmap>

#include <optional>
#include <QString>

#include <vector>

namespace quorix {

// An entry of a list column: the text shown and the integer it carries (a record id).
struct GridListItem {
    QString text;
    int id = -1;
};

// One grid column: its look, its footer, its input-line value, the engine's field metadata,
// and its cells. The cell texts a view shows are made here, only for the cells asked for.
class GridColumn {
public:
    explicit GridColumn(ColumnKind kind);

    ColumnKind kind() const { return m_cells.kind(); }

    // Look and behaviour.
    QString header;                      // caption; "\n" breaks it into lines
    int width = 75;
    bool visible = true;
    bool editable = false;               // cells may be edited in place
    bool sortable = true;                // a header click sorts by this column
    Qt::Alignment alignment = Qt::AlignLeft;
    QString displayFormat;               // numbers: "#,##0.00"; dates and times: "dd.mm.yyyy"
    QString textBefore, textAfter;       // number columns: around the formatted value
    bool hideWhenEmpty = false;          // date and time columns: a zero date shows nothing

    // Footer cell.
    FooterFormula footerFormula = FooterFormula::None;
    QString footerTextBefore, footerTextAfter;
    QString footerFormat;
    Qt::Alignment footerAlignment = Qt::AlignLeft;
    // A value set from outside in place of the formula's (until the footer is calculated).
    std::optional<double> footerFixed;
    // Background of the column's cells that have no colour of their own; invalid: the grid's.
    QColor color;

    // Input line: the value typed for a new record, and a hint shown while it is empty.
    QString InputValue;
    QString inputCaption;

    // List columns: the entries; pictures of picture columns.
    std::vector<GridListItem> Items;
    std::vector<QPixmap> pictures;

    // The engine's field metadata.
    QString TableName, FieldName, ForeignKey, ForeignKeyFull, FieldType;

    ColumnCells &cells() { return m_cells; }
    const ColumnCells &cells() const { return m_cells; }

    // The text a cell shows: formatted numbers with their texts around, dates in the regional
    // form, the entry text of a list cell, the row's position in a row-number column.
    QString displayText(int row, const FormatSettings &fs) const;
    // The text an editor starts from, and the value text an edit gives: numbers without their
    // format, the entry index of a list cell, "True"/"False" of a check box.
    QString valueText(int row, const FormatSettings &fs) const;
    // Stores a value text as the column's kind. A text the kind cannot read is kept as it is
    // (shown, not computed with); the result says whether it was read as the kind.
    bool setValueText(int row, QStringView text, const FormatSettings &fs, int currentYear);
    // The display text of a list entry index, and of the input line's value.
    QString itemText(int index) const;
    QString inputDisplayText() const;

    // Compares two cells for sorting: numbers and dates as such, texts without letter case;
    // empty cells first.
    int compare(int rowA, int rowB) const;

private:
    ColumnCells m_cells;
};

} // namespace quorix
