/*
 * Writes a grid's cells to delimited text or an HTML table and reads delimited text back into a
 * grid. SaveGridText and LoadGridText are counterparts: each row is one CRLF-ended line, and line
 * breaks inside a value travel as multiLineSeparator, which the loader turns back into '\n'.
 * SaveGridHtml writes the shown columns' display texts, with optional header, footer, caption and
 * style block chosen by HtmlSettings. Both savers build the whole file in memory and hand it to
 * Write, which replaces the target file only on a successful commit.
 */
#include "controls/grid/GridFiles.h"

#include "controls/grid/DataGrid.h"

#include <QFile>
#include <QSaveFile>

namespace quorix {

namespace {

// QSaveFile writes to a temporary file and replaces fileName only at commit(), so a failed write
// leaves any existing file untouched; errors from write() surface at commit().
Status Write(const QString &fileName, const QString &text)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return Error{QStringLiteral("Cannot create %1: %2").arg(fileName, file.errorString())};
    file.write(text.toUtf8());
    if (!file.commit())
        return Error{QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString())};
    return {};
}

// Escapes &, <, > and quotes before turning line breaks into <br>, so the inserted tags are not
// escaped themselves.
QString Html(const QString &text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return out;
}

} // namespace

// Uses cellValue, the value text, so the file holds what LoadGridText can read back through
// setCellValue rather than the formatted display text.
Status SaveGridText(const DataGrid &grid, const QString &fileName, QChar separator, QChar multiLineSeparator)
{
    QString out;
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.columnCount(); ++c) {
            if (c > 0)
                out += separator;
            QString value = grid.cellValue(c, r);
            // CRLF is collapsed first so it becomes one multiLineSeparator; replacing '\n' alone
            // would leave a stray '\r'. With separator ';' and multiLineSeparator '|', "a\r\nb" is
            // written as "a|b". A lone '\r' is written unchanged.
            value.replace(QLatin1String("\r\n"), QString(multiLineSeparator));
            value.replace(QLatin1Char('\n'), multiLineSeparator);
            out += value;
        }
        // Every row, the last one included, ends with CRLF.
        out += QLatin1String("\r\n");
    }
    return Write(fileName, out);
}

Status LoadGridText(DataGrid &grid, const QString &fileName, QChar separator, QChar multiLineSeparator, int startRow)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("Cannot open %1: %2").arg(fileName, file.errorString())};
    // The whole file is decoded at once; a leading byte order mark is dropped so it does not
    // become part of the first field.
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    // A file ending in a line break yields an empty last element from split, which would otherwise
    // append an empty row.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    grid.beginUpdate();
    // Lines before startRow are skipped, for instance a header line; a negative startRow counts as
    // 0. Every remaining line, even an empty one, appends a row.
    for (int i = std::max(0, startRow); i < lines.size(); ++i) {
        QString line = lines[i];
        // Lines are split at '\n' only, so a CRLF-ended line still carries its '\r' here.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList fields = line.split(separator);
        const int row = grid.addRow(1);
        // Fields beyond the grid's columns are dropped; columns without a field keep whatever
        // value the new row starts with.
        for (int c = 0; c < fields.size() && c < grid.columnCount(); ++c) {
            QString value = fields[c];
            // When both separators are equal no field can contain multiLineSeparator after the
            // split, so there is nothing to translate.
            if (multiLineSeparator != separator)
                value.replace(multiLineSeparator, QLatin1Char('\n'));
            grid.setCellValue(c, row, value);
        }
    }
    grid.endUpdate();
    // Once the file is open the load always reports success, including for fields that
    // setCellValue could not read.
    return {};
}

Status SaveGridHtml(DataGrid &grid, const QString &fileName, const HtmlSettings &s, const QString &caption)
{
    // Shown columns are taken in index order; the same list drives the header, body and footer
    // rows so their cells line up.
    std::vector<int> columns;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (grid.isColumnShown(c))
            columns.push_back(c);
    }
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n");
    if (s.styleSheet) {
        out += QStringLiteral(
            "<style>\n"
            "table.grid { border-collapse: collapse; font-family: sans-serif; font-size: 9pt; }\n"
            "table.grid th, table.grid td { border: 1px solid #c0c0c0; padding: 2px 4px; }\n"
            "table.grid th { background: #f0f0f0; }\n"
            "table.grid tfoot td { background: #f0f0f0; font-weight: bold; }\n"
            "</style>\n");
    }
    out += QStringLiteral("</head>\n<body>\n<table class=\"grid\">\n");
    if (s.caption)
        out += QStringLiteral("<caption>") + Html(caption) + QStringLiteral("</caption>\n");
    if (s.headers) {
        out += QStringLiteral("<thead><tr>");
        for (int c : columns)
            out += QStringLiteral("<th>") + Html(grid.column(c).header) + QStringLiteral("</th>");
        out += QStringLiteral("</tr></thead>\n");
    }
    out += QStringLiteral("<tbody>\n");
    for (int r = 0; r < grid.rowCount(); ++r) {
        // Hidden rows are left out unless allRows is set.
        if (!s.allRows && grid.isRowHidden(r))
            continue;
        out += QStringLiteral("<tr>");
        for (int c : columns)
            out += QStringLiteral("<td>") + Html(grid.cellText(c, r)) + QStringLiteral("</td>");
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</tbody>\n");
    if (s.footer) {
        out += QStringLiteral("<tfoot><tr>");
        for (int c : columns)
            out += QStringLiteral("<td>") + Html(grid.footerText(c)) + QStringLiteral("</td>");
        out += QStringLiteral("</tr></tfoot>\n");
    }
    out += QStringLiteral("</table>\n</body>\n</html>\n");
    return Write(fileName, out);
}

} // namespace quorix
