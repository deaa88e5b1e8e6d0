/*
 * Stores the cells of one grid column in arrays chosen by the column's kind. TextCells packs texts
 * into a single growable byte buffer addressed by per-row offsets. Each structural change (resize,
 * insert, erase, permute) is applied together to the typed array, to the lazily created fallback
 * texts and to the per-row look index, so that all three stay aligned row by row. Setters clear a
 * cell's fallback text before storing a typed value, and isEmpty checks the fallback first. Rows
 * are bounds-checked only in look(), so callers must pass rows below size().
 */
#include "controls/grid/ColumnCells.h"

#include <QtDebug>

#include <cmath>
#include <limits>

namespace quorix {

namespace {

// NaN marks an empty number, date or time cell. isEmpty tests it with std::isnan because NaN never
// compares equal to anything.
constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();

template<typename T>
void insertInto(std::vector<T> &v, int row, int count, T value)
{
    // Rows at or after row move down by count. row may equal the size in order to append.
    v.insert(v.begin() + row, size_t(count), value);
}

template<typename T>
void eraseFrom(std::vector<T> &v, int row, int count)
{
    v.erase(v.begin() + row, v.begin() + row + count);
}

// Builds a new vector in which element i is old element order[i]. The result has order.size()
// elements, and each index in order must be below v.size().
template<typename T>
void permuteVector(std::vector<T> &v, const std::vector<int> &order)
{
    std::vector<T> out;
    out.reserve(order.size());
    for (int from : order)
        out.push_back(v[size_t(from)]);
    v.swap(out);
}

} // namespace

TextCells::TextCells()
{
    // The leading byte keeps offset 0 free for the empty text, so no real entry ever starts at 0.
    m_bytes.push_back('\0'); // offset 0: the empty text
}

void TextCells::insert(int row, int count)
{
    // New rows get offset 0 and so start empty; no bytes are appended.
    insertInto<quint32>(m_offsets, row, count, 0);
}

void TextCells::erase(int row, int count)
{
    for (int r = row; r < row + count; ++r) {
        // Entries of erased rows stay in the buffer and are only counted as garbage until the next
        // compaction.
        if (m_offsets[size_t(r)] != 0)
            m_garbage += bytes(r).size() + 1;
    }
    eraseFrom(m_offsets, row, count);
    // Erasing the last row frees the buffer outright instead of leaving garbage behind.
    if (m_offsets.empty())
        clear();
}

void TextCells::clear()
{
    m_offsets.clear();
    m_offsets.shrink_to_fit();
    m_bytes.assign(1, '\0');
    m_bytes.shrink_to_fit();
    m_garbage = 0;
}

void TextCells::set(int row, QByteArrayView utf8)
{
    quint32 &offset = m_offsets[size_t(row)];
    // The old entry is abandoned before the new one is appended, even when the text is unchanged.
    if (offset != 0)
        m_garbage += bytes(row).size() + 1;
    if (utf8.isEmpty()) {
        offset = 0;
    } else {
        // The text plus up to five length bytes must stay addressable by a 32-bit offset. A
        // compaction is tried first, and the write is dropped only if there is still too little
        // room after it.
        if (m_bytes.size() + size_t(utf8.size()) + 5 > std::numeric_limits<quint32>::max()) {
            compact();
            if (m_bytes.size() + size_t(utf8.size()) + 5 > std::numeric_limits<quint32>::max()) {
                qWarning("grid column text storage is full; the cell stays empty");
                offset = 0;
                return;
            }
        }
        // Offsets are positions in m_bytes. Because of the sentinel byte, the first entry is at
        // offset 1.
        offset = quint32(m_bytes.size());
        size_t length = size_t(utf8.size());
        // The length is stored in 7-bit groups, low group first, with the high bit set while more
        // groups follow: 300 is stored as 0xAC 0x02, and 5 as the single byte 0x05.
        do {
            unsigned char b = length & 0x7f;
            length >>= 7;
            if (length)
                b |= 0x80;
            m_bytes.push_back(char(b));
        } while (length);
        m_bytes.append(utf8.data(), size_t(utf8.size()));
    }
    // Compaction waits until the garbage is both above 64 KiB and more than half the buffer, so
    // small columns never compact from here.
    if (m_garbage > 65536 && m_garbage * 2 > m_bytes.size())
        compact();
}

QByteArrayView TextCells::bytes(int row) const
{
    const quint32 offset = m_offsets[size_t(row)];
    // Offset 0 returns an empty view without reading the buffer.
    if (offset == 0)
        return {};
    const char *p = m_bytes.data() + offset;
    size_t length = 0;
    int shift = 0;
    unsigned char b;
    // Decodes the length written by set: 0xAC 0x02 gives 44 + (2 << 7) = 300, and p ends on the
    // first text byte.
    do {
        b = static_cast<unsigned char>(*p++);
        length |= size_t(b & 0x7f) << shift;
        shift += 7;
    } while (b & 0x80);
    // The view points into m_bytes, so a later set on this column, which may grow or compact the
    // buffer, can leave it dangling.
    return QByteArrayView(p, qsizetype(length));
}

QString TextCells::text(int row) const
{
    const QByteArrayView b = bytes(row);
    return QString::fromUtf8(b.data(), b.size());
}

void TextCells::permute(const std::vector<int> &order)
{
    permuteVector(m_offsets, order);
}

void TextCells::compact()
{
    // Copies the live entries in row order into a fresh buffer, again starting with the sentinel
    // byte, and rewrites each offset to its new position.
    std::string packed;
    packed.reserve(m_bytes.size() - m_garbage);
    packed.push_back('\0');
    for (quint32 &offset : m_offsets) {
        if (offset == 0)
            continue;
        // entry: length bytes, then the text
        const char *start = m_bytes.data() + offset;
        const char *p = start;
        size_t length = 0;
        int shift = 0;
        unsigned char b;
        do {
            b = static_cast<unsigned char>(*p++);
            length |= size_t(b & 0x7f) << shift;
            shift += 7;
        } while (b & 0x80);
        // The entry size is the length bytes plus the text, e.g. 2 + 300 = 302 for a 300-byte
        // text.
        const size_t entry = size_t(p - start) + length;
        offset = quint32(packed.size());
        packed.append(start, entry);
    }
    m_bytes.swap(packed);
    m_garbage = 0;
}

std::size_t TextCells::memoryBytes() const
{
    // Reports reserved capacity rather than used size, so garbage and spare space count too.
    return m_offsets.capacity() * sizeof(quint32) + m_bytes.capacity();
}

ColumnCells::ColumnCells(ColumnKind kind) : m_kind(kind) {}

void ColumnCells::resize(int rows)
{
    // Only the array for this kind grows, and new cells take the kind's empty marker. RowNumber
    // columns store nothing.
    switch (m_kind) {
    case ColumnKind::Text: m_text.resize(rows); break;
    case ColumnKind::Number:
    case ColumnKind::Date:
    case ColumnKind::Time: m_numbers.resize(size_t(rows), kEmpty); break;
    case ColumnKind::List:
    case ColumnKind::Picture: m_indexes.resize(size_t(rows), -1); break;
    case ColumnKind::CheckBox: m_flags.resize(size_t(rows), -1); break;
    case ColumnKind::RowNumber: break;
    }
    if (m_fallback)
        m_fallback->resize(rows);
    // The look index grows only once some cell has a look. Until then it stays empty, and look()
    // answers nullptr.
    if (!m_lookIndex.empty())
        m_lookIndex.resize(size_t(rows), -1);
    // Shrinking to zero releases every buffer, the looks included, and drops the fallback store.
    if (rows == 0) {
        m_lookIndex = {};
        m_looks = {};
        m_text.clear();
        m_numbers = {};
        m_indexes = {};
        m_flags = {};
        m_fallback.reset();
    }
    m_size = rows;
}

void ColumnCells::reserve(int rows)
{
    switch (m_kind) {
    case ColumnKind::Text: m_text.reserve(rows); break;
    case ColumnKind::Number:
    case ColumnKind::Date:
    case ColumnKind::Time: m_numbers.reserve(size_t(rows)); break;
    case ColumnKind::List:
    case ColumnKind::Picture: m_indexes.reserve(size_t(rows)); break;
    case ColumnKind::CheckBox: m_flags.reserve(size_t(rows)); break;
    case ColumnKind::RowNumber: break;
    }
}

void ColumnCells::insert(int row, int count)
{
    switch (m_kind) {
    case ColumnKind::Text: m_text.insert(row, count); break;
    case ColumnKind::Number:
    case ColumnKind::Date:
    case ColumnKind::Time: insertInto(m_numbers, row, count, kEmpty); break;
    case ColumnKind::List:
    case ColumnKind::Picture: insertInto<qint32>(m_indexes, row, count, -1); break;
    case ColumnKind::CheckBox: insertInto<qint8>(m_flags, row, count, -1); break;
    case ColumnKind::RowNumber: break;
    }
    if (m_fallback)
        m_fallback->insert(row, count);
    if (!m_lookIndex.empty())
        insertInto<qint32>(m_lookIndex, row, count, -1);
    m_size += count;
}

void ColumnCells::erase(int row, int count)
{
    switch (m_kind) {
    case ColumnKind::Text: m_text.erase(row, count); break;
    case ColumnKind::Number:
    case ColumnKind::Date:
    case ColumnKind::Time: eraseFrom(m_numbers, row, count); break;
    case ColumnKind::List:
    case ColumnKind::Picture: eraseFrom(m_indexes, row, count); break;
    case ColumnKind::CheckBox: eraseFrom(m_flags, row, count); break;
    case ColumnKind::RowNumber: break;
    }
    if (m_fallback)
        m_fallback->erase(row, count);
    if (!m_lookIndex.empty())
        eraseFrom(m_lookIndex, row, count);
    m_size -= count;
}

void ColumnCells::permute(const std::vector<int> &order)
{
    // order must list each current row once, because m_size is left unchanged. The fallback texts
    // and the look index are reordered with the same order, so they follow their rows.
    switch (m_kind) {
    case ColumnKind::Text: m_text.permute(order); break;
    case ColumnKind::Number:
    case ColumnKind::Date:
    case ColumnKind::Time: permuteVector(m_numbers, order); break;
    case ColumnKind::List:
    case ColumnKind::Picture: permuteVector(m_indexes, order); break;
    case ColumnKind::CheckBox: permuteVector(m_flags, order); break;
    case ColumnKind::RowNumber: break;
    }
    if (m_fallback)
        m_fallback->permute(order);
    if (!m_lookIndex.empty())
        permuteVector(m_lookIndex, order);
}

const ColumnCells::CellLook *ColumnCells::look(int row) const
{
    // The size_t cast turns a negative row into a huge value, so negative rows also give nullptr.
    if (size_t(row) >= m_lookIndex.size() || m_lookIndex[size_t(row)] < 0)
        return nullptr;
    return &m_looks[size_t(m_lookIndex[size_t(row)])];
}

ColumnCells::CellLook &ColumnCells::lookForUpdate(int row)
{
    // Creates the index on first use, sized to the current rows, so that later insert, erase and
    // permute calls keep it aligned.
    if (m_lookIndex.empty())
        m_lookIndex.assign(size_t(m_size), -1);
    qint32 &i = m_lookIndex[size_t(row)];
    // A row without a look gets a new default CellLook appended. A row that already has one gets
    // it back to change in place.
    if (i < 0) {
        i = qint32(m_looks.size());
        m_looks.emplace_back();
    }
    return m_looks[size_t(i)];
}

bool ColumnCells::isEmpty(int row) const
{
    // A fallback text makes the cell non-empty, whatever its typed value holds.
    if (hasFallback(row))
        return false;
    switch (m_kind) {
    case ColumnKind::Text: return m_text.isEmpty(row);
    case ColumnKind::Number:
    case ColumnKind::Date:
    case ColumnKind::Time: return std::isnan(m_numbers[size_t(row)]);
    case ColumnKind::List:
    case ColumnKind::Picture: return m_indexes[size_t(row)] < 0;
    case ColumnKind::CheckBox: return m_flags[size_t(row)] < 0;
    case ColumnKind::RowNumber: return false;
    }
    return true;
}

void ColumnCells::setEmpty(int row)
{
    // Also clears any fallback text, so the cell is empty in both stores afterwards.
    clearFallback(row);
    switch (m_kind) {
    case ColumnKind::Text: m_text.set(row, QByteArrayView()); break;
    case ColumnKind::Number:
    case ColumnKind::Date:
    case ColumnKind::Time: m_numbers[size_t(row)] = kEmpty; break;
    case ColumnKind::List:
    case ColumnKind::Picture: m_indexes[size_t(row)] = -1; break;
    case ColumnKind::CheckBox: m_flags[size_t(row)] = -1; break;
    case ColumnKind::RowNumber: break;
    }
}

void ColumnCells::setNumber(int row, double value)
{
    clearFallback(row);
    // There is no kind check here: the column must be a number, date or time column.
    m_numbers[size_t(row)] = value;
}

int ColumnCells::index(int row) const
{
    // Check boxes read the byte array; every other kind is treated as a list or picture column.
    if (m_kind == ColumnKind::CheckBox)
        return m_flags[size_t(row)];
    return m_indexes[size_t(row)];
}

void ColumnCells::setIndex(int row, int value)
{
    clearFallback(row);
    // Any positive value is stored as 1 and any negative one as -1, so setIndex(r, 5) on a check
    // box stores 1.
    if (m_kind == ColumnKind::CheckBox)
        m_flags[size_t(row)] = qint8(value < 0 ? -1 : (value ? 1 : 0));
    else
        m_indexes[size_t(row)] = value < 0 ? -1 : value;
}

void ColumnCells::setFallback(int row, QStringView text)
{
    if (!m_fallback) {
        // The fallback store is created on first use and sized to the current rows, so its row
        // indexes match.
        m_fallback = std::make_unique<TextCells>();
        m_fallback->resize(m_size);
    }
    // The typed value is left as it was. hasFallback then makes isEmpty false, and fallback()
    // returns the text.
    m_fallback->set(row, text);
}

void ColumnCells::clearFallback(int row)
{
    // Skips the write when there is nothing to clear. Setting empty text turns the old entry into
    // garbage.
    if (m_fallback && !m_fallback->isEmpty(row))
        m_fallback->set(row, QByteArrayView());
}

std::size_t ColumnCells::memoryBytes() const
{
    // Cell looks and the look index are not counted.
    return m_text.memoryBytes() + m_numbers.capacity() * sizeof(double)
        + m_indexes.capacity() * sizeof(qint32) + m_flags.capacity()
        + (m_fallback ? m_fallback->memoryBytes() : 0);
}

} // namespace quorix
