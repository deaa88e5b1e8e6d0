#pragma once

#include "controls/AttributeValues.h"

#include <QtGlobal>

namespace quorix {

// What a grid column holds and how it shows, edits and sorts it.
enum class ColumnKind {
    Text,      // any text
    Number,    // a floating-point value with a display format and texts before and after
    Date,      // a date and time (days since 1899-12-30, the time as the fraction)
    Time,      // a time of day (the fraction of a day)
    List,      // an index into the column's item list; each item carries an integer
    CheckBox,  // checked or not
    Picture,   // an index into the column's picture list
    RowNumber, // the row's position, counted from 1; nothing stored
};

// Which grid lines are drawn. "Active" styles draw only where rows are; the others also in
// the empty area below the last row (horizontal lines there in steps of the default row
// height). Framed: the column lines and a frame around the rows, no lines between rows.
enum class GridLineStyle { Normal, ActiveHorzOnly, ActiveRows, Framed, HorizontalOnly, VerticalOnly };

// Formula of a column's footer cell.
enum class FooterFormula { None, Sum, Count, Average, Maximum, Minimum, Distinct };

// Grid options (GridOptionBits, bit n for the n-th name of the forms.xml set "Options")
// come with the attribute decoding.

// Appearance options, bit n for the n-th name of the forms.xml set "AppearanceOptions".
enum GridAppearanceOption : quint32 {
    ao3DGridLines = 1u << 0,
    aoAlphaBlendedSelection = 1u << 1,
    aoBoldTextSelection = 1u << 2,
    aoDontFillCells = 1u << 3,
    aoHideFocus = 1u << 4,
    aoHideSelection = 1u << 5,
    aoHighlightSlideCells = 1u << 6,
    aoHintMarks = 1u << 7,
    aoIndicateSelectedCell = 1u << 8,
    aoIndicateSortedColumn = 1u << 9,
};

// The option sets a new grid starts with.
constexpr quint32 DataGridDefaultOptions =
    goGrid | goHeader | goSelectFullRow | goDisableColumnMoving | goSecondClickEdit;
constexpr quint32 DataGridDefaultAppearance = aoAlphaBlendedSelection;

} // namespace quorix
