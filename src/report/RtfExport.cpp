// The report as a rich-text document: one table per page, rows at the heights of the page.
#include "report/TableExport.h"

#include "report/TableLayout.h"

#include <QHash>
#include <QSaveFile>

namespace quorix::report {

namespace {

// Report pixels (96 per inch) to twips (1440 per inch).
int Twips(double px) { return int(std::lround(px * 15.0)); }

QByteArray RtfText(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const char16_t u = ch.unicode();
        if (u == '\r') {
            // A CRLF pair is consumed as one break, not two lines.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += "\\line ";
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20) {
            // other control characters have no place in a document
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // \uN with a question mark for readers without Unicode; N is a signed 16-bit number
            out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
        }
    }
    return out;
}

// Builds the colour table as colours are used: each distinct colour gets a fixed index in
// first-use order, starting at 1 because the empty first entry stands for the automatic colour.
class ColorTable {
public:
    int index(QRgb color)
    {
        // Alpha is forced to full, so colours differing only in transparency share one entry; the
        // table carries only red, green and blue.
        const QRgb key = color | 0xFF000000;
        auto it = m_index.constFind(key);
        if (it != m_index.constEnd())
            return *it;
        m_colors.push_back(key);
        const int i = int(m_colors.size()); // entry 0 is the automatic colour
        m_index.insert(key, i);
        return i;
    }
    QByteArray table() const
    {
        // The semicolon right after \colortbl writes the empty entry 0 that index() skips.
        QByteArray out = "{\\colortbl;";
        for (QRgb c : m_colors)
            out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c))
                   + "\\blue" + QByteArray::number(qBlue(c)) + ';';
        return out + "}\n";
    }

private:
    std::vector<QRgb> m_colors;
    QHash<QRgb, int> m_index;
};

// Embeds a cell's image or QR symbol as hex-coded PNG: \picw and \pich give its pixel size, and
// \picwgoal and \pichgoal scale it to the cell's box in twips. Cells without a picture give
// nothing.
QByteArray PictureRtf(const PreparedReport &report, const TableCell &cell)
{
    const QImage image = CellPicture(report, cell);
    if (image.isNull())
        return {};
    const QByteArray png = CellPng(report, cell);
    return "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
           + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(Twips(cell.rect.width()))
           + "\\pichgoal" + QByteArray::number(Twips(cell.rect.height())) + ' ' + png.toHex() + '}';
}

} // namespace

// QSaveFile replaces the target only when commit succeeds; an open or commit failure returns the
// error with the file's reason. The head is built after the body because the colour table knows
// every colour only once the body has used them.
Status ExportRtf(const PreparedReport &report, const QString &fileName, const QString &title)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return Error{QStringLiteral("%1: cannot be written: %2").arg(fileName, file.errorString())};
    const TableLayout layout = BuildTableLayout(report);
    const int columns = layout.columnCount();

    // Each distinct family becomes one font entry in first-seen order, and fontOf maps a text
    // style's index to its entry. Example: styles Arial, Times, Arial give fonts {Arial, Times}
    // and fontOf {0, 1, 0}.
    QStringList fonts;
    std::vector<int> fontOf(report.textStyles.size());
    for (size_t i = 0; i < report.textStyles.size(); ++i) {
        const QString family = report.textStyles[i].family.isEmpty() ? QStringLiteral("Arial")
                                                                      : report.textStyles[i].family;
        qsizetype at = fonts.indexOf(family);
        if (at < 0) {
            at = fonts.size();
            fonts << family;
        }
        fontOf[i] = int(at);
    }
    // With no text styles the table still gets one font, so \deff0 names an existing entry.
    if (fonts.isEmpty())
        fonts << QStringLiteral("Arial");
    ColorTable colors;
    // Black is registered first, so it is always entry 1.
    colors.index(0xFF000000);

    const QSizeF pageSize = report.pages.empty() ? QSizeF(793.7, 1122.5) : report.pages.front().size;
    // The margins put the grid where it sits on the page: left at the first column line, top at
    // the first page's first row line, right at the room past the last column line.
    const double left = columns > 0 ? layout.columnEdges.front() : 0;
    const double top = layout.pages.empty() || layout.pages.front().rowEdges.empty()
                           ? 0 : layout.pages.front().rowEdges.front();
    const double right = columns > 0 ? std::max(0.0, pageSize.width() - layout.columnEdges.back()) : 0;
    // Room below the lowest row of any page, halved: text that grows a row a little must not
    // push the table onto a page of its own.
    double bottom = pageSize.height();
    for (const TablePage &page : layout.pages)
        if (!page.rowEdges.empty())
            bottom = std::min(bottom, page.size.height() - page.rowEdges.back());
    // Example: page heights 1000 with lowest rows ending at 940 and 900 leave 60 and 100; the
    // least, 60, halved gives a bottom margin of 30.
    bottom = std::max(0.0, bottom / 2);

    QByteArray body;
    for (size_t p = 0; p < layout.pages.size(); ++p) {
        const TablePage &page = layout.pages[p];
        if (p > 0)
            body += "\\page\n";
        for (int r = 0; r < page.rowCount(); ++r) {
            const double height = page.rowEdges[size_t(r) + 1] - page.rowEdges[size_t(r)];
            // \trleft0 starts the row at the left margin, which already holds the first column
            // line; the height is the distance between the row's grid lines.
            QByteArray row = "\\trowd\\trgaph30\\trleft0\\trrh" + QByteArray::number(Twips(height)) + '\n';
            QByteArray contents;
            // Definitions collect in row and paragraphs in contents, because RTF puts all of a
            // row's \cellx definitions before its cell texts; both walk the same segments, so the
            // nth definition matches the nth \cell.
            for (const RowSegment &seg : page.rowSegments(r, columns)) {
                const double rightEdge = layout.columnEdges[size_t(seg.column + seg.columnSpan)] - left;
                if (seg.cell) {
                    const TableCell &cell = *seg.cell;
                    // A cell spanning rows is written in each of them: \clvmgf in its first row,
                    // \clvmrg in the covered rows below.
                    if (cell.rowSpan > 1)
                        row += seg.covered ? "\\clvmrg" : "\\clvmgf";
                    if (cell.textStyle >= 0) {
                        const TextStyle &s = report.textStyles[size_t(cell.textStyle)];
                        row += VerticalOf(s) == VAlignWord::Bottom ? "\\clvertalb"
                               : VerticalOf(s) == VAlignWord::Center ? "\\clvertalc" : "\\clvertalt";
                    }
                    if (cell.borderPen >= 0 && size_t(cell.borderPen) < report.pens.size()) {
                        const PenStyle &pen = report.pens[size_t(cell.borderPen)];
                        // The width has a floor of 10 twips so thin pens still show; the pen's
                        // colour enters the colour table.
                        const QByteArray line = "\\brdrs\\brdrw" + QByteArray::number(std::max(10, Twips(pen.width)))
                                                + "\\brdrcf" + QByteArray::number(colors.index(pen.color));
                        if (cell.borders & 4) row += "\\clbrdrt" + line;
                        if (cell.borders & 1) row += "\\clbrdrl" + line;
                        if (cell.borders & 8) row += "\\clbrdrb" + line;
                        if (cell.borders & 2) row += "\\clbrdrr" + line;
                    }
                    // A fill with alpha 0 means none, so no shading is written.
                    if (qAlpha(cell.fill))
                        row += "\\clcbpat" + QByteArray::number(colors.index(cell.fill));
                }
                // A segment spanning several columns is one RTF cell ending at its last column's
                // line, so horizontal spans need no merge flags.
                row += "\\cellx" + QByteArray::number(Twips(rightEdge)) + '\n';

                contents += "\\pard\\intbl";
                // Only a cell's first row carries its text and picture; covered rows and gaps get
                // an empty paragraph.
                if (seg.cell && !seg.covered) {
                    const TableCell &cell = *seg.cell;
                    if (cell.textStyle >= 0) {
                        const TextStyle &s = report.textStyles[size_t(cell.textStyle)];
                        switch (HorizontalOf(s)) {
                        case HAlignWord::Left: contents += "\\ql"; break;
                        case HAlignWord::Right: contents += "\\qr"; break;
                        case HAlignWord::Center: contents += "\\qc"; break;
                        case HAlignWord::Justify: contents += "\\qj"; break;
                        }
                        // \fs counts half-points; at 96 pixels per inch a pixel is 0.75 point, so
                        // 1.5 half-points per pixel: a 16-pixel font gives \fs24.
                        contents += "{\\f" + QByteArray::number(fontOf[size_t(cell.textStyle)]) + "\\fs"
                                    + QByteArray::number(std::max(2, int(std::lround(s.pixelHeight * 1.5))))
                                    + "\\cf" + QByteArray::number(colors.index(s.color));
                        if (s.bold) contents += "\\b";
                        if (s.italic) contents += "\\i";
                        if (s.underline) contents += "\\ul";
                        if (s.strikeOut) contents += "\\strike";
                        contents += ' ' + PictureRtf(report, cell) + RtfText(cell.text) + '}';
                    } else {
                        // A cell without a text style holds only a fill, frame or picture.
                        contents += ' ' + PictureRtf(report, cell);
                    }
                } else {
                    contents += "\\plain\\fs2\\sl-20\\slmult0"; // an empty line of the least height
                }
                contents += "\\cell\n";
            }
            body += row + contents + "\\row\n";
        }
    }

    QByteArray head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        head += "{\\f" + QByteArray::number(i) + "\\fswiss " + RtfText(fonts[i]) + ";}";
    head += "}\n" + colors.table();
    head += "{\\info{\\title " + RtfText(title) + "}}\n";
    head += "\\paperw" + QByteArray::number(Twips(pageSize.width())) + "\\paperh"
            + QByteArray::number(Twips(pageSize.height())) + "\\margl" + QByteArray::number(Twips(left))
            + "\\margr" + QByteArray::number(Twips(right)) + "\\margt" + QByteArray::number(Twips(top))
            + "\\margb" + QByteArray::number(Twips(bottom));
    // A page wider than tall marks the document as landscape.
    if (pageSize.width() > pageSize.height())
        head += "\\landscape";
    head += "\n";
    file.write(head);
    file.write(body);
    file.write("}\n");
    if (!file.commit())
        return Error{QStringLiteral("%1: cannot be written: %2").arg(fileName, file.errorString())};
    return {};
}

} // namespace quorix::report
