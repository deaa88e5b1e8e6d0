// The report as one HTML file of tables.
#include "report/TableExport.h"

#include "report/TableLayout.h"

#include <QSaveFile>

namespace quorix::report {

namespace {

// The CSS color is #rrggbb; any alpha is dropped.
QString Css(QRgb color) { return QColor::fromRgb(color).name(); }

// Escapes HTML first, then turns line breaks into <br>. CRLF is replaced before the single
// characters so that it gives one break, not two.
QString HtmlText(const QString &text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    out.replace(u'\n', QLatin1String("<br>"));
    out.replace(u'\r', QLatin1String("<br>"));
    return out;
}

// Builds the rule for class "sN", where N is the style's index in report.textStyles; cells point
// to it through their class attribute. Quotes and '<' are removed from the family so it cannot end
// the quoted name. The %5 and %6 placeholders stay open until the alignment switches below fill
// them.
QString StyleRule(int index, const TextStyle &s)
{
    QString rule = QStringLiteral(".s%1{font-family:'%2';font-size:%3px;color:%4;text-align:%5;vertical-align:%6")
                       .arg(index)
                       .arg(QString(s.family).remove(u'\'').remove(u'<'))
                       .arg(s.pixelHeight)
                       .arg(Css(s.color));
    switch (HorizontalOf(s)) {
    case HAlignWord::Left: rule = rule.arg(QLatin1String("left")); break;
    case HAlignWord::Right: rule = rule.arg(QLatin1String("right")); break;
    case HAlignWord::Center: rule = rule.arg(QLatin1String("center")); break;
    case HAlignWord::Justify: rule = rule.arg(QLatin1String("justify")); break;
    }
    switch (VerticalOf(s)) {
    case VAlignWord::Top: rule = rule.arg(QLatin1String("top")); break;
    case VAlignWord::Center: rule = rule.arg(QLatin1String("middle")); break;
    case VAlignWord::Bottom: rule = rule.arg(QLatin1String("bottom")); break;
    }
    if (s.bold)
        rule += QLatin1String(";font-weight:bold");
    if (s.italic)
        rule += QLatin1String(";font-style:italic");
    // With both flags set, the decoration reads "underline line-through".
    if (s.underline || s.strikeOut)
        rule += QStringLiteral(";text-decoration:%1%2").arg(s.underline ? "underline " : "", s.strikeOut ? "line-through" : "");
    if (!s.wordWrap)
        rule += QLatin1String(";white-space:nowrap");
    return rule + u'}';
}

QString Border(const PreparedReport &report, const TableCell &cell, int side, const char *name)
{
    // Side bits are 1 left, 2 right, 4 top and 8 bottom. A cell without that bit, or with a pen
    // index outside report.pens, gets no border on that side.
    if (!(cell.borders & side) || cell.borderPen < 0 || size_t(cell.borderPen) >= report.pens.size())
        return {};
    const PenStyle &pen = report.pens[size_t(cell.borderPen)];
    const char *line = pen.style == Qt::DashLine ? "dashed" : pen.style == Qt::DotLine ? "dotted" : "solid";
    // The width is at least 1px. Dash and dot styles map to CSS words, and every other pen style
    // is drawn solid.
    return QStringLiteral("border-%1:%2px %3 %4;").arg(QLatin1String(name)).arg(std::max(1.0, pen.width)).arg(QLatin1String(line), Css(pen.color));
}

} // namespace

Status ExportHtml(const PreparedReport &report, const QString &fileName, const QString &title)
{
    // QSaveFile writes to a temporary file and replaces fileName only on commit, so a failed
    // export leaves any earlier file in place.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return Error{QStringLiteral("%1: cannot be written: %2").arg(fileName, file.errorString())};
    // One layout gives shared column edges, so every page table gets the same colgroup.
    const TableLayout layout = BuildTableLayout(report);
    const int columns = layout.columnCount();

    QString head = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
        "body{background:#e8e8e8;margin:16px}\n"
        "table.page{border-collapse:collapse;table-layout:fixed;background:#fff;margin:0 auto 16px auto;page-break-after:always}\n"
        "table.page td{padding:0 2px;overflow:hidden;vertical-align:top}\n"
        "img.qr{image-rendering:pixelated}\n")
                       .arg(title.toHtmlEscaped());
    for (size_t i = 0; i < report.textStyles.size(); ++i)
        head += StyleRule(int(i), report.textStyles[i]) + u'\n';
    head += QLatin1String("</style>\n</head>\n<body>\n");
    file.write(head.toUtf8());

    // The table width runs from the first column edge to the last; a layout with no columns gives
    // width 0.
    const double left = columns > 0 ? layout.columnEdges.front() : 0;
    const double width = columns > 0 ? layout.columnEdges.back() - left : 0;
    for (size_t p = 0; p < layout.pages.size(); ++p) {
        const TablePage &page = layout.pages[p];
        QString out = QStringLiteral("<table class=\"page\" id=\"page%1\" style=\"width:%2px\">\n<colgroup>")
                          .arg(p + 1)
                          .arg(qRound(width));
        // Each width is the difference of two rounded edges, so rounding errors do not add up
        // across columns.
        for (int c = 0; c < columns; ++c)
            out += QStringLiteral("<col style=\"width:%1px\">")
                       .arg(qRound(layout.columnEdges[size_t(c) + 1]) - qRound(layout.columnEdges[size_t(c)]));
        out += QLatin1String("</colgroup>\n");
        for (int r = 0; r < page.rowCount(); ++r) {
            out += QStringLiteral("<tr style=\"height:%1px\">")
                       .arg(qRound(page.rowEdges[size_t(r) + 1]) - qRound(page.rowEdges[size_t(r)]));
            // Covered segments lie under a cell that spans rows or columns and are skipped,
            // because that cell's colspan or rowspan fills them. Empty segments become empty cells
            // that keep their span.
            for (const RowSegment &seg : page.rowSegments(r, columns)) {
                if (seg.covered)
                    continue;
                if (!seg.cell) {
                    out += seg.columnSpan > 1 ? QStringLiteral("<td colspan=\"%1\"></td>").arg(seg.columnSpan)
                                              : QStringLiteral("<td></td>");
                    continue;
                }
                const TableCell &cell = *seg.cell;
                out += QLatin1String("<td");
                if (cell.columnSpan > 1)
                    out += QStringLiteral(" colspan=\"%1\"").arg(cell.columnSpan);
                if (cell.rowSpan > 1)
                    out += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowSpan);
                if (cell.textStyle >= 0)
                    out += QStringLiteral(" class=\"s%1\"").arg(cell.textStyle);
                QString style;
                // A background is written only for a fill with non-zero alpha.
                if (qAlpha(cell.fill))
                    style += QStringLiteral("background:%1;").arg(Css(cell.fill));
                style += Border(report, cell, 1, "left") + Border(report, cell, 2, "right")
                         + Border(report, cell, 4, "top") + Border(report, cell, 8, "bottom");
                if (!style.isEmpty())
                    out += QStringLiteral(" style=\"%1\"").arg(style);
                out += u'>';
                // Picture cells embed their PNG as a base64 data URI ahead of the cell text. Cells
                // with modules >= 0 get the "qr" class, which keeps their scaling pixelated.
                const QByteArray png = CellPng(report, cell);
                if (!png.isEmpty())
                    out += QStringLiteral("<img%1 width=\"%2\" height=\"%3\" alt=\"\" src=\"data:image/png;base64,%4\">")
                               .arg(cell.modules >= 0 ? QStringLiteral(" class=\"qr\"") : QString())
                               .arg(qRound(cell.rect.width()))
                               .arg(qRound(cell.rect.height()))
                               .arg(QString::fromLatin1(png.toBase64()));
                out += HtmlText(cell.text);
                out += QLatin1String("</td>");
            }
            out += QLatin1String("</tr>\n");
        }
        out += QLatin1String("</table>\n");
        // A failed write stops writing further pages; QSaveFile remembers the failure, so the
        // commit below fails and the error is returned.
        if (file.write(out.toUtf8()) < 0)
            break;
    }
    file.write("</body>\n</html>\n");
    if (!file.commit())
        return Error{QStringLiteral("%1: cannot be written: %2").arg(fileName, file.errorString())};
    return {};
}

} // namespace quorix::report
