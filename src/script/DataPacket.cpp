/*
 * Writes a query result as an XML data packet. A DATAPACKET root holds METADATA, with one FIELD
 * per column and an empty PARAMS element, and then ROWDATA, with one ROW per record whose
 * attributes are the non-null values. WriteDataPacket first copies every remaining row into
 * memory, because a column's packet type may depend on the kinds of all its values. DataPacketName
 * turns column names into XML names, and PacketValue renders each value for its field type. Output
 * goes through QSaveFile, so the target changes only once the whole file is written.
 */
#include "script/DataPacket.h"

#include "db/DateTimeText.h"
#include "pascal/DateTime.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <limits>
#include <vector>

namespace quorix::script {

namespace {

enum class FieldType { Integer, BigInteger, Real, Money, Boolean, Date, Time, DateTime, Text, Blob };

// kind says which member holds the value: integer, real, or the raw bytes for text and blobs.
struct Cell {
    db::ValueKind kind = db::ValueKind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;
};

struct Column {
    QString name;
    QString declared;
    FieldType type = FieldType::Text;
    // Set only for text columns.
    int width = 0;
};

// The declared length of "VARCHAR(40)" and the like; 0 when none.
int DeclaredWidth(const QString &declared)
{
    // Takes the first parenthesised number: "VARCHAR(40)" gives 40 and "NUMERIC(10,2)" gives 10.
    static const QRegularExpression length(QStringLiteral("\\(\\s*(\\d+)"));
    const auto m = length.match(declared);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

FieldType TypeOf(const QString &declared, const std::vector<std::vector<Cell>> &rows, int column)
{
    const QString d = declared.toUpper();
    auto has = [&d](const char *word) { return d.contains(QLatin1String(word)); };
    // These are substring tests, so the order matters: "DATETIME" and "TIMESTAMP" also contain
    // "DATE" or "TIME" and must be checked first.
    if (has("DATETIME") || has("TIMESTAMP"))
        return FieldType::DateTime;
    if (has("DATE"))
        return FieldType::Date;
    if (has("TIME"))
        return FieldType::Time;
    // Checked before the INT test, so only an exact "TINYINT(1)" is a flag; plain "TINYINT" falls
    // through to integer.
    if (has("BOOL") || d == QLatin1String("TINYINT(1)"))
        return FieldType::Boolean;
    if (has("CURRENCY") || has("DECIMAL") || has("NUMERIC"))
        return FieldType::Money;
    if (has("BLOB") || has("BINARY") || has("IMAGE") || d == QLatin1String("FILE"))
        return FieldType::Blob;
    // Declarations that decide nothing fall back on every value in the column; nulls do not count.
    bool integers = false, reals = false, texts = false, blobs = false, wide = false;
    for (const auto &row : rows) {
        const Cell &c = row[size_t(column)];
        switch (c.kind) {
        case db::ValueKind::Integer:
            integers = true;
            // A single integer outside the 32-bit range makes the column 64-bit.
            wide = wide || c.integer < std::numeric_limits<qint32>::min() || c.integer > std::numeric_limits<qint32>::max();
            break;
        case db::ValueKind::Real: reals = true; break;
        case db::ValueKind::Text: texts = true; break;
        case db::ValueKind::Blob: blobs = true; break;
        case db::ValueKind::Null: break;
        }
    }
    // A declaration containing INT, including BIGINT, gives i4 unless some value needs 64 bits. An
    // undeclared column holding only integers does the same, but a CHAR or TEXT declaration keeps
    // integer values as text.
    if (has("INT") || has("COUNTER") || (integers && !reals && !texts && !blobs && !has("CHAR") && !has("TEXT")))
        return wide ? FieldType::BigInteger : FieldType::Integer;
    // Reals alone, or integers mixed with reals, give a real column.
    if (has("REAL") || has("FLOA") || has("DOUB") || ((integers || reals) && !texts && !blobs && !has("CHAR") && !has("TEXT")))
        return FieldType::Real;
    // Blobs with no texts give a blob column; an undeclared column that is all null ends up as
    // text.
    if (blobs && !texts)
        return FieldType::Blob;
    return FieldType::Text;
}

const char *FieldTypeName(FieldType t)
{
    switch (t) {
    case FieldType::Integer: return "i4";
    case FieldType::BigInteger: return "i8";
    case FieldType::Real: return "r8";
    // Money shares r8 and is told apart by its SUBTYPE attribute.
    case FieldType::Money: return "r8";
    case FieldType::Boolean: return "boolean";
    case FieldType::Date: return "date";
    case FieldType::Time: return "time";
    case FieldType::DateTime: return "dateTime";
    case FieldType::Text: return "string";
    case FieldType::Blob: return "bin.hex";
    }
    return "string";
}

QString CellText(const Cell &c)
{
    switch (c.kind) {
    case db::ValueKind::Integer: return QString::number(c.integer);
    // 17 significant digits keep a double exact when it is read back.
    case db::ValueKind::Real: return QString::number(c.real, 'g', 17);
    default: return QString::fromUtf8(c.bytes);
    }
}

double CellNumber(const Cell &c)
{
    switch (c.kind) {
    case db::ValueKind::Integer: return double(c.integer);
    case db::ValueKind::Real: return c.real;
    // Unparsable text counts as 0.
    default: return QString::fromUtf8(c.bytes).trimmed().toDouble();
    }
}

// The packet's text of a value; dates as yyyymmdd, times as hh:nn:sszzz, joined by "T".
QString PacketValue(const Cell &c, FieldType type)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::BigInteger:
        // Non-integer values are truncated toward zero, so 2.7 gives "2" and -2.7 gives "-2".
        return c.kind == db::ValueKind::Integer ? QString::number(c.integer) : QString::number(qint64(CellNumber(c)));
    case FieldType::Real:
    case FieldType::Money: return QString::number(CellNumber(c), 'g', 17);
    case FieldType::Boolean: {
        const QString t = CellText(c).trimmed().toUpper();
        // "TRUE" or "T" is true and "FALSE" is false; anything else is true when it reads as a
        // non-zero number, so "1" gives TRUE and "yes" gives FALSE.
        const bool on = t == QLatin1String("TRUE") || t == QLatin1String("T") || (t != QLatin1String("FALSE") && CellNumber(c) != 0);
        return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        const QString text = CellText(c).trimmed();
        // Numeric cells are taken as serial days already; text goes through ParseStoredDateTime.
        const double v = c.kind == db::ValueKind::Real || c.kind == db::ValueKind::Integer ? CellNumber(c)
                                                                                             : db::ParseStoredDateTime(text);
        // A zero result counts as unreadable unless the text names the epoch date or midnight.
        if (v == 0 && !text.startsWith(QLatin1String("1899-12-30")) && !text.startsWith(QLatin1String("00:00")))
            return text; // not a date the engine reads: kept as it stands
        int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
        pascal::datetime::decodeDate(v, y, m, d);
        pascal::datetime::decodeTime(v, h, n, s, ms);
        // For example, a real cell of 0.5 gives the date "18991230" and the time "12:00:00000",
        // joined as "18991230T12:00:00000" for a DateTime field.
        const QString date = QStringLiteral("%1%2%3").arg(y, 4, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0'));
        const QString time = QStringLiteral("%1:%2:%3%4")
                                 .arg(h, 2, 10, QLatin1Char('0'))
                                 .arg(n, 2, 10, QLatin1Char('0'))
                                 .arg(s, 2, 10, QLatin1Char('0'))
                                 .arg(ms, 3, 10, QLatin1Char('0'));
        if (type == FieldType::Date)
            return date;
        if (type == FieldType::Time)
            return time;
        return date + QLatin1Char('T') + time;
    }
    case FieldType::Blob: return QString::fromLatin1(c.bytes.toBase64());
    case FieldType::Text: return CellText(c);
    }
    return CellText(c);
}

// A name may start with a letter or underscore and continue with letters, digits, '_', '-' or '.'.
bool IsNameStart(QChar ch) { return ch.isLetter() || ch == QLatin1Char('_'); }
bool IsNameChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('-') || ch == QLatin1Char('.');
}

} // namespace

QString DataPacketName(const QString &column)
{
    QString out;
    for (qsizetype i = 0; i < column.size(); ++i) {
        const QChar ch = column[i];
        const bool ok = i == 0 ? IsNameStart(ch) : IsNameChar(ch);
        // "_x" itself is escaped so that decoding is unambiguous.
        const bool escapePrefix = ch == QLatin1Char('_') && i + 1 < column.size() && column[i + 1] == QLatin1Char('x');
        if (ok && !escapePrefix)
            out += ch;
        else
            out += QStringLiteral("_x%1_").arg(QString::number(ch.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    // An empty column name becomes a single escaped space.
    return out.isEmpty() ? QStringLiteral("_x0020_") : out;
}

Status WriteDataPacket(db::ResultSet &rows, bool onRow, const QString &fileName)
{
    const int count = rows.columnCount();
    std::vector<Column> columns(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c) {
        columns[size_t(c)].name = DataPacketName(rows.columnName(c));
        columns[size_t(c)].declared = rows.declaredType(c);
    }
    std::vector<std::vector<Cell>> data;
    // onRow says whether the result set already stands on a row; when it is false, the packet has
    // fields but no rows. Reading continues until next() returns false.
    for (bool has = onRow; has; has = rows.next()) {
        std::vector<Cell> row(static_cast<size_t>(count));
        for (int c = 0; c < count; ++c) {
            Cell &cell = row[size_t(c)];
            cell.kind = rows.kind(c);
            if (cell.kind == db::ValueKind::Integer)
                cell.integer = rows.toInt64(c);
            else if (cell.kind == db::ValueKind::Real)
                cell.real = rows.toDouble(c);
            else if (cell.kind != db::ValueKind::Null)
                cell.bytes = rows.bytes(c);
        }
        data.push_back(std::move(row));
    }
    // A read error discards every row read so far, and no file is written.
    if (!rows.error().isEmpty())
        return Error{rows.error()};

    for (int c = 0; c < count; ++c) {
        Column &col = columns[size_t(c)];
        col.type = TypeOf(col.declared, data, c);
        if (col.type == FieldType::Text) {
            // The width is the declared length, or else the longest value in characters, and at
            // least 1.
            col.width = DeclaredWidth(col.declared);
            if (col.width == 0) {
                for (const auto &row : data)
                    col.width = std::max(col.width, int(CellText(row[size_t(c)]).size()));
            }
            col.width = std::max(col.width, 1);
        }
    }

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return Error{QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString())};
    QXmlStreamWriter xml(&file);
    // The declaration is marked standalone.
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (const Column &col : columns) {
        xml.writeStartElement(QStringLiteral("FIELD"));
        xml.writeAttribute(QStringLiteral("attrname"), col.name);
        xml.writeAttribute(QStringLiteral("fieldtype"), QLatin1String(FieldTypeName(col.type)));
        if (col.type == FieldType::Text)
            xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(col.width));
        if (col.type == FieldType::Money)
            xml.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Money"));
        if (col.type == FieldType::Blob)
            xml.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Binary"));
        xml.writeEndElement();
    }
    xml.writeEndElement(); // FIELDS
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement(); // METADATA
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    for (const auto &row : data) {
        xml.writeStartElement(QStringLiteral("ROW"));
        for (int c = 0; c < count; ++c) {
            const Cell &cell = row[size_t(c)];
            // Null values are left out entirely, which is how the packet shows a null.
            if (cell.kind != db::ValueKind::Null)
                xml.writeAttribute(columns[size_t(c)].name, PacketValue(cell, columns[size_t(c)].type));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement(); // ROWDATA
    xml.writeEndElement(); // DATAPACKET
    xml.writeEndDocument();
    // When the writer has failed, commit is never called, so the existing file is left untouched.
    if (xml.hasError() || !file.commit())
        return Error{QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString())};
    return {};
}

} // namespace quorix::script
