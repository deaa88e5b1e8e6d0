/*
 * Holds one column's rules, by kind, for turning its stored cells into text and back. displayText
 * builds the formatted text a view shows, and valueText the plain text an editor starts from and
 * an edit returns. setValueText parses such text back into the column's number, index or text
 * storage, and keeps unreadable input as a fallback text. Both text readers check the fallback
 * before the kind, so a cell that failed to parse shows its raw text either way. compare orders
 * rows for sorting from the same stored values.
 */
#include "controls/grid/GridColumn.h"

#include "controls/grid/GridText.h"

#include <cmath>

namespace quorix {

// Number columns align right and check box and picture columns are centred; row-number and picture
// cells cannot be edited in place.
GridColumn::GridColumn(ColumnKind kind) : m_cells(kind)
{
    if (kind == ColumnKind::Number)
        alignment = Qt::AlignRight;
    if (kind == ColumnKind::CheckBox || kind == ColumnKind::Picture)
        alignment = Qt::AlignHCenter;
    editable = kind != ColumnKind::RowNumber && kind != ColumnKind::Picture;
}

QString GridColumn::itemText(int index) const
{
    // Out-of-range indexes, including the -1 of an unset list cell, give an empty text.
    if (index < 0 || size_t(index) >= Items.size())
        return {};
    return Items[size_t(index)].text;
}

QString GridColumn::displayText(int row, const FormatSettings &fs) const
{
    // Row numbers come from the position, not from stored cells: row 0 shows "1".
    if (kind() == ColumnKind::RowNumber)
        return QString::number(row + 1);
    // A text that did not parse as the kind is shown as it was typed, ahead of any formatting.
    if (m_cells.hasFallback(row))
        return m_cells.fallback(row);
    switch (kind()) {
    case ColumnKind::Text: return m_cells.texts().text(row);
    case ColumnKind::Number: {
        const double v = m_cells.number(row);
        if (std::isnan(v))
            return {};
        return textBefore + gridtext::FormatNumber(v, displayFormat, fs) + textAfter;
    }
    case ColumnKind::Date: {
        const double v = m_cells.number(row);
        // NaN marks an empty cell; with hideWhenEmpty a zero date also shows nothing.
        if (std::isnan(v) || (hideWhenEmpty && v == 0))
            return {};
        return displayFormat.isEmpty() ? gridtext::DateTimeToText(v, fs)
                                       : gridtext::FormatDateTime(displayFormat, v, fs);
    }
    case ColumnKind::Time: {
        const double v = m_cells.number(row);
        if (std::isnan(v) || (hideWhenEmpty && v == 0))
            return {};
        return gridtext::FormatDateTime(displayFormat.isEmpty() ? fs.LongTimeFormat : displayFormat,
                                        v, fs);
    }
    case ColumnKind::List: return itemText(m_cells.index(row));
    case ColumnKind::CheckBox:
    case ColumnKind::Picture:
    case ColumnKind::RowNumber: return {};
    }
    return {};
}

QString GridColumn::valueText(int row, const FormatSettings &fs) const
{
    if (kind() == ColumnKind::RowNumber)
        return QString::number(row + 1);
    if (m_cells.hasFallback(row))
        return m_cells.fallback(row);
    switch (kind()) {
    case ColumnKind::Text: return m_cells.texts().text(row);
    case ColumnKind::Number: {
        const double v = m_cells.number(row);
        // Only the number with the regional decimal separator, without displayFormat or the texts
        // around it.
        return std::isnan(v) ? QString() : gridtext::FormatGeneral(v, fs.DecimalSeparator);
    }
    case ColumnKind::Date: {
        const double v = m_cells.number(row);
        return std::isnan(v) ? QString() : gridtext::DateTimeToText(v, fs);
    }
    case ColumnKind::Time: {
        const double v = m_cells.number(row);
        return std::isnan(v) ? QString() : gridtext::FormatDateTime(fs.LongTimeFormat, v, fs);
    }
    case ColumnKind::List:
    case ColumnKind::Picture: {
        const int i = m_cells.index(row);
        return i < 0 ? QString() : QString::number(i);
    }
    case ColumnKind::CheckBox: {
        const int i = m_cells.index(row);
        // Any nonzero index reads as "True", so a stored 2 gives "True"; -1 gives an empty text.
        return i < 0 ? QString() : (i ? QStringLiteral("True") : QStringLiteral("False"));
    }
    case ColumnKind::RowNumber: break;
    }
    return {};
}

bool GridColumn::setValueText(int row, QStringView text, const FormatSettings &fs, int currentYear)
{
    if (kind() == ColumnKind::Text) {
        // Text cells keep the text untrimmed and always count as read.
        m_cells.texts().set(row, text);
        return true;
    }
    if (kind() == ColumnKind::RowNumber)
        return true;
    const QStringView trimmed = text.trimmed();
    // For the other kinds, blank or whitespace-only input empties the cell and counts as read.
    if (trimmed.isEmpty()) {
        m_cells.setEmpty(row);
        return true;
    }
    std::optional<double> number;
    std::optional<int> index;
    switch (kind()) {
    case ColumnKind::Number: number = gridtext::ParseNumber(trimmed, fs); break;
    case ColumnKind::Date: number = gridtext::ParseDateTime(trimmed, fs, currentYear); break;
    case ColumnKind::Time: number = gridtext::ParseTime(trimmed, fs); break;
    case ColumnKind::List:
    case ColumnKind::Picture: {
        bool ok = false;
        const int i = trimmed.toInt(&ok);
        // Indexes down to -1 are accepted; "-2" or "abc" is not read and ends as a fallback. The
        // index is not checked against Items.
        if (ok && i >= -1)
            index = i;
        break;
    }
    case ColumnKind::CheckBox:
        // Only true, false, 1 and 0 are read, the words in any letter case; "yes" becomes a
        // fallback text.
        if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0 || trimmed == u"1")
            index = 1;
        else if (trimmed.compare(u"false", Qt::CaseInsensitive) == 0 || trimmed == u"0")
            index = 0;
        break;
    default: break;
    }
    if (number) {
        m_cells.setNumber(row, *number);
        return true;
    }
    if (index) {
        m_cells.setIndex(row, *index);
        return true;
    }
    // Unread input empties the stored value and keeps the original, untrimmed text as the
    // fallback; false reports that it was not read as the kind.
    m_cells.setEmpty(row);
    m_cells.setFallback(row, text);
    return false;
}

QString GridColumn::inputDisplayText() const
{
    if (kind() == ColumnKind::List) {
        bool ok = false;
        // A list column's input value holds an entry index as text; a non-number shows nothing.
        const int i = InputValue.toInt(&ok);
        return ok ? itemText(i) : QString();
    }
    return InputValue;
}

int GridColumn::compare(int a, int b) const
{
    const bool emptyA = m_cells.isEmpty(a), emptyB = m_cells.isEmpty(b);
    // An empty cell sorts before a filled one: a empty and b filled gives 0 - 1 = -1; two empty
    // cells are equal.
    if (emptyA || emptyB)
        return int(emptyB) - int(emptyA);
    switch (kind()) {
    case ColumnKind::Number:
    case ColumnKind::Date:
    case ColumnKind::Time: {
        const bool fa = m_cells.hasFallback(a), fb = m_cells.hasFallback(b);
        if (fa || fb) {
            if (fa && fb)
                return m_cells.fallback(a).compare(m_cells.fallback(b), Qt::CaseInsensitive);
            return fa ? 1 : -1; // unreadable texts after the values
        }
        const double x = m_cells.number(a), y = m_cells.number(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case ColumnKind::CheckBox:
    case ColumnKind::Picture:
        // Check boxes and pictures sort by their stored index, so unchecked (0) comes before
        // checked (1).
        return m_cells.index(a) - m_cells.index(b);
    case ColumnKind::List:
        // List cells sort by their entry texts, not by their indexes, ignoring letter case.
        return itemText(m_cells.index(a)).compare(itemText(m_cells.index(b)), Qt::CaseInsensitive);
    case ColumnKind::Text:
        return m_cells.texts().text(a).compare(m_cells.texts().text(b), Qt::CaseInsensitive);
    case ColumnKind::RowNumber: return a - b;
    }
    return 0;
}

} // namespace quorix
