#pragma once

#include "controls/grid/GridTypes.h"

#include <QByteArrayView>
#include <QColor>
#include <QString>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace quorix {

// Texts of one column as UTF-8: a 32-bit offset per cell into one byte buffer whose entries
// are a length (7 bits per byte) followed by the bytes. Offset 0 is the empty text. A changed
// cell appends its new entry; the buffer is compacted when half of it is garbage.
class TextCells {
public:
    TextCells();

    int size() const { return int(m_offsets.size()); }
    void resize(int rows) { m_offsets.resize(size_t(rows), 0); }
    void reserve(int rows) { m_offsets.reserve(size_t(rows)); }
    void insert(int row, int count);
    void erase(int row, int count);
    void clear();

    void set(int row, QByteArrayView utf8);
    void set(int row, QStringView text) { set(row, QByteArrayView(text.toUtf8())); }
    QByteArrayView bytes(int row) const;
    QString text(int row) const;
    bool isEmpty(int row) const { return m_offsets[size_t(row)] == 0; }
    // Reorders the cells: new cell i is old cell order[i].
    void permute(const std::vector<int> &order);

    std::size_t memoryBytes() const;

private:
    void compact();

    std::vector<quint32> m_offsets;
    std::string m_bytes;
    std::size_t m_garbage = 0;
};

// The cells of one column, stored by the column's kind: numbers, dates and times as doubles
// (NaN for an empty cell), list and picture cells as indexes (-1 empty), check boxes as one
// byte, texts as UTF-8. A text that a typed column cannot read is kept beside the typed value
// so that nothing written into a cell is lost.
class ColumnCells {
public:
    explicit ColumnCells(ColumnKind kind);

    ColumnKind kind() const { return m_kind; }
    int size() const { return m_size; }
    void resize(int rows);
    void reserve(int rows);
    void insert(int row, int count);
    void erase(int row, int count);
    void clear() { resize(0); }
    void permute(const std::vector<int> &order);

    bool isEmpty(int row) const;
    void setEmpty(int row);

    // Text columns.
    TextCells &texts() { return m_text; }
    const TextCells &texts() const { return m_text; }
    // Number, date and time columns.
    double number(int row) const { return m_numbers[size_t(row)]; }
    void setNumber(int row, double value);
    // List and picture columns: an index, -1 for none. Check boxes: 0 or 1, -1 for none.
    int index(int row) const;
    void setIndex(int row, int value);

    // A text the column could not read as its kind, shown instead of the value.
    bool hasFallback(int row) const { return m_fallback && !m_fallback->isEmpty(row); }
    QString fallback(int row) const { return m_fallback ? m_fallback->text(row) : QString(); }
    void setFallback(int row, QStringView text);

    std::size_t memoryBytes() const;

    // The look a script gave one cell: background and text colour (invalid: the grid's),
    // font style bits (bold 1, italic 2, underline 4, strike-out 8), hint. Kept only for the
    // cells that have one; it moves with its row.
    struct CellLook {
        QColor color, textColor;
        int fontStyle = 0;
        QString hint;
    };
    const CellLook *look(int row) const;
    CellLook &lookForUpdate(int row);

private:
    void clearFallback(int row);

    ColumnKind m_kind;
    int m_size = 0;
    TextCells m_text;
    std::vector<double> m_numbers;
    std::vector<qint32> m_indexes;
    std::vector<qint8> m_flags;
    std::unique_ptr<TextCells> m_fallback;
    std::vector<qint32> m_lookIndex; // per row, -1 none; empty until a cell gets a look
    std::vector<CellLook> m_looks;
};

} // namespace quorix
