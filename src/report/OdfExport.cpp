// The report as OpenDocument text (a table per page) or spreadsheet (one sheet, the pages one
// under another), written as ODF XML into a zip package with libzip.
#include "report/TableExport.h"

#include "report/TableLayout.h"

#include <zip.h>

#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <memory>

namespace quorix::report {

namespace {

// Converts report pixels at 96 per inch to centimetres with three decimals, so 96 px gives
// "2.540cm". These strings are also the keys that decide when two widths or heights share one
// automatic style.
QString Cm(double px) { return QString::number(px * 2.54 / 96.0, 'f', 3) + QLatin1String("cm"); }
// Converts pixels to points at 72/96 = 0.75, so a 16 px font height becomes "12.00pt".
QString Pt(double px) { return QString::number(px * 0.75, 'f', 2) + QLatin1String("pt"); }
// QColor::name gives "#rrggbb" and drops the alpha, so a transparent colour comes out as its
// opaque RGB.
QString Hex(QRgb c) { return QColor::fromRgb(c).name(); }

// One file of the package. `stored` asks for no compression.
struct Entry {
    QString name;
    QByteArray data;
    bool stored = false;
};

// The package: the entries in order, "mimetype" first and stored as the format asks.
Expected<QByteArray> Zip(const std::vector<Entry> &entries)
{
    // The error record is needed only while the archive is opened. Later failures are read from
    // the archive itself.
    zip_error_t error;
    zip_error_init(&error);
    // The archive is built in an empty, growable memory buffer rather than a file, so the bytes
    // can be handed to QSaveFile afterwards.
    zip_source_t *target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) {
        zip_error_fini(&error);
        return Error{QStringLiteral("cannot make a zip archive in memory")};
    }
    // The extra reference keeps the buffer alive after zip_close, which would otherwise free it
    // with the archive. That is why every path after this point frees `target` itself.
    zip_source_keep(target);
    zip_t *archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(target);
        return Error{QStringLiteral("cannot make a zip archive")};
    }
    // libzip leaves the archive open when adding or closing fails. The archive is discarded, and
    // the kept buffer reference is released.
    auto fail = [&](const QString &what) -> Expected<QByteArray> {
        zip_discard(archive);
        zip_source_free(target);
        return Error{what};
    };
    for (const Entry &e : entries) {
        // A freep of 0 means libzip neither copies nor frees the entry's bytes. They are only read
        // during zip_close, and `entries` lives in the caller until Zip returns.
        zip_source_t *source = zip_source_buffer(archive, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        if (!source)
            return fail(QStringLiteral("cannot add %1 to the package").arg(e.name));
        const QByteArray name = e.name.toUtf8();
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        // A source that zip_file_add rejects still belongs to the caller, so it is freed here. On
        // success the archive owns it.
        if (index < 0) {
            zip_source_free(source);
            return fail(QStringLiteral("cannot add %1 to the package").arg(e.name));
        }
        // The compression is set per index after the file is added. "mimetype" is stored and the
        // rest are deflated.
        zip_set_file_compression(archive, zip_uint64_t(index), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // The entries are compressed and written into `target` only at this point.
    if (zip_close(archive) != 0)
        return fail(QStringLiteral("cannot write the package: %1").arg(QString::fromUtf8(zip_strerror(archive))));
    QByteArray out;
    // The finished package is read back from the kept buffer in 64 KiB chunks until
    // zip_source_read returns 0 at the end or a negative value on error.
    if (zip_source_open(target) != 0) {
        zip_source_free(target);
        return Error{QStringLiteral("cannot read back the package written")};
    }
    char buffer[65536];
    zip_int64_t got;
    while ((got = zip_source_read(target, buffer, sizeof buffer)) > 0)
        out.append(buffer, qsizetype(got));
    zip_source_close(target);
    zip_source_free(target);
    // A negative last read means the copy is incomplete, even though the buffer has already been
    // freed.
    if (got < 0)
        return Error{QStringLiteral("cannot read back the package written")};
    return out;
}

// These are the namespace URIs of ODF 1.2 and XLink that content.xml and styles.xml use. The
// prefixes paired with them in Namespaces are the ones Inner's tag strings expect.
const char *const OfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const char *const StyleNs = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
const char *const TextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
const char *const TableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
const char *const FoNs = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
const char *const SvgNs = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";
const char *const DrawNs = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
const char *const XlinkNs = "http://www.w3.org/1999/xlink";
const char *const NumberNs = "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0";

// QXmlStreamWriter attaches declarations made before a start element to that element. Calling this
// just before the outermost element puts every prefix there once, and inner elements carry none.
void Namespaces(QXmlStreamWriter &w)
{
    w.writeNamespace(QString::fromLatin1(OfficeNs), QStringLiteral("office"));
    w.writeNamespace(QString::fromLatin1(StyleNs), QStringLiteral("style"));
    w.writeNamespace(QString::fromLatin1(TextNs), QStringLiteral("text"));
    w.writeNamespace(QString::fromLatin1(TableNs), QStringLiteral("table"));
    w.writeNamespace(QString::fromLatin1(FoNs), QStringLiteral("fo"));
    w.writeNamespace(QString::fromLatin1(SvgNs), QStringLiteral("svg"));
    w.writeNamespace(QString::fromLatin1(DrawNs), QStringLiteral("draw"));
    w.writeNamespace(QString::fromLatin1(XlinkNs), QStringLiteral("xlink"));
    w.writeNamespace(QString::fromLatin1(NumberNs), QStringLiteral("number"));
}

// Pastes the name onto "Ns", so NS(Style) is StyleNs as a QString.
#define NS(prefix) QString::fromLatin1(prefix##Ns)

// Writes one prepared report as ODF XML. Every automatic style is created lazily the first time
// the body needs it: it is written into `m_autoStyles` and remembered by a key, so content() must
// produce the body before the styles can be joined in front of it.
class OdfWriter {
public:
    // The table layout is computed once here and shared by every page and both XML parts.
    // `m_autoStyles` writes into `m_autoXml`, which is declared before it and so is constructed
    // first.
    OdfWriter(const PreparedReport &report, bool spreadsheet)
        : m_report(report), m_sheet(spreadsheet), m_layout(BuildTableLayout(report)), m_autoStyles(&m_autoXml)
    {
    }

    // Order matters here. "mimetype" must be the first entry and stored, and content() must run
    // before the pictures and the manifest are listed, because it is what collects `m_pictures`.
    Expected<QByteArray> package(const QString &title)
    {
        std::vector<Entry> entries;
        const QByteArray mime = m_sheet ? "application/vnd.oasis.opendocument.spreadsheet"
                                        : "application/vnd.oasis.opendocument.text";
        entries.push_back({QStringLiteral("mimetype"), mime, true});
        const QByteArray body = content();
        entries.push_back({QStringLiteral("content.xml"), body});
        entries.push_back({QStringLiteral("styles.xml"), styles()});
        entries.push_back({QStringLiteral("meta.xml"), meta(title)});
        for (size_t i = 0; i < m_pictures.size(); ++i)
            entries.push_back({QStringLiteral("Pictures/p%1.png").arg(i + 1), m_pictures[i]});
        entries.push_back({QStringLiteral("META-INF/manifest.xml"), manifest(mime)});
        return Zip(entries);
    }

private:
    // Widths that round to the same 0.001 cm share one style. The names run co1, co2, … in order
    // of first use. For example, two columns of 100 px both map to "2.646cm" and get "co1".
    QString columnStyle(double width)
    {
        const QString cm = Cm(width);
        auto it = m_columnStyles.constFind(cm);
        if (it != m_columnStyles.constEnd())
            return *it;
        const QString name = QStringLiteral("co%1").arg(m_columnStyles.size() + 1);
        m_columnStyles.insert(cm, name);
        m_autoStyles.writeStartElement(NS(Style), QStringLiteral("style"));
        m_autoStyles.writeAttribute(NS(Style), QStringLiteral("name"), name);
        m_autoStyles.writeAttribute(NS(Style), QStringLiteral("family"), QStringLiteral("table-column"));
        // The attribute that follows lands on this empty element. QXmlStreamWriter keeps an empty
        // element open for attributes until the next write.
        m_autoStyles.writeEmptyElement(NS(Style), QStringLiteral("table-column-properties"));
        m_autoStyles.writeAttribute(NS(Style), QStringLiteral("column-width"), cm);
        m_autoStyles.writeEndElement();
        return name;
    }

    // The key adds 'b' or '-' to the height, so a 20 px row gets "0.529cm-" normally and
    // "0.529cmb" as the first row of a later sheet page. The two need different styles because
    // only one breaks the page.
    QString rowStyle(double height, bool pageBreak)
    {
        const QString key = Cm(height) + (pageBreak ? u'b' : u'-');
        auto it = m_rowStyles.constFind(key);
        if (it != m_rowStyles.constEnd())
            return *it;
        const QString name = QStringLiteral("ro%1").arg(m_rowStyles.size() + 1);
        m_rowStyles.insert(key, name);
        m_autoStyles.writeStartElement(NS(Style), QStringLiteral("style"));
        m_autoStyles.writeAttribute(NS(Style), QStringLiteral("name"), name);
        m_autoStyles.writeAttribute(NS(Style), QStringLiteral("family"), QStringLiteral("table-row"));
        m_autoStyles.writeEmptyElement(NS(Style), QStringLiteral("table-row-properties"));
        // Spreadsheet rows get a fixed height with optimal height switched off, so the application
        // does not resize them. Text-document rows only get a minimum and may grow with their
        // content.
        if (m_sheet) {
            m_autoStyles.writeAttribute(NS(Style), QStringLiteral("row-height"), Cm(height));
            m_autoStyles.writeAttribute(NS(Style), QStringLiteral("use-optimal-row-height"), QStringLiteral("false"));
            if (pageBreak)
                m_autoStyles.writeAttribute(NS(Fo), QStringLiteral("break-before"), QStringLiteral("page"));
        } else {
            m_autoStyles.writeAttribute(NS(Style), QStringLiteral("min-row-height"), Cm(height));
        }
        m_autoStyles.writeEndElement();
        return name;
    }

    // Writes a text-properties element for `s`. The family used, Arial when none is set, is
    // recorded so content() can declare a font face for it.
    void textProperties(QXmlStreamWriter &w, const TextStyle &s)
    {
        w.writeEmptyElement(NS(Style), QStringLiteral("text-properties"));
        const QString family = s.family.isEmpty() ? QStringLiteral("Arial") : s.family;
        m_fonts.insert(family);
        w.writeAttribute(NS(Style), QStringLiteral("font-name"), family);
        w.writeAttribute(NS(Fo), QStringLiteral("font-size"), Pt(s.pixelHeight));
        w.writeAttribute(NS(Fo), QStringLiteral("color"), Hex(s.color));
        if (s.bold)
            w.writeAttribute(NS(Fo), QStringLiteral("font-weight"), QStringLiteral("bold"));
        if (s.italic)
            w.writeAttribute(NS(Fo), QStringLiteral("font-style"), QStringLiteral("italic"));
        if (s.underline) {
            w.writeAttribute(NS(Style), QStringLiteral("text-underline-style"), QStringLiteral("solid"));
            w.writeAttribute(NS(Style), QStringLiteral("text-underline-width"), QStringLiteral("auto"));
            w.writeAttribute(NS(Style), QStringLiteral("text-underline-color"), QStringLiteral("font-color"));
        }
        if (s.strikeOut)
            w.writeAttribute(NS(Style), QStringLiteral("text-line-through-style"), QStringLiteral("solid"));
    }

    // Maps the report's horizontal alignment to ODF's writing-direction words, so left becomes
    // "start". The return after the switch covers values outside the enumeration.
    static QString AlignWord(const TextStyle &s)
    {
        switch (HorizontalOf(s)) {
        case HAlignWord::Left: return QStringLiteral("start");
        case HAlignWord::Right: return QStringLiteral("end");
        case HAlignWord::Center: return QStringLiteral("center");
        case HAlignWord::Justify: return QStringLiteral("justify");
        }
        return QStringLiteral("start");
    }

    // The paragraph style of a text style (text documents).
    QString paragraphStyle(int textStyle)
    {
        // A negative index means the cell has no text style. The empty name makes writeCell leave
        // out the paragraph's style attribute.
        if (textStyle < 0)
            return {};
        auto it = m_paragraphStyles.constFind(textStyle);
        if (it != m_paragraphStyles.constEnd())
            return *it;
        // The styles are named P1, P2, … by report text-style index, so every cell using that
        // style shares the paragraph style. The top and bottom margins are zeroed so paragraphs
        // add no height.
        const QString name = QStringLiteral("P%1").arg(m_paragraphStyles.size() + 1);
        m_paragraphStyles.insert(textStyle, name);
        const TextStyle &s = m_report.textStyles[size_t(textStyle)];
        m_autoStyles.writeStartElement(NS(Style), QStringLiteral("style"));
        m_autoStyles.writeAttribute(NS(Style), QStringLiteral("name"), name);
        m_autoStyles.writeAttribute(NS(Style), QStringLiteral("family"), QStringLiteral("paragraph"));
        m_autoStyles.writeEmptyElement(NS(Style), QStringLiteral("paragraph-properties"));
        m_autoStyles.writeAttribute(NS(Fo), QStringLiteral("text-align"), AlignWord(s));
        m_autoStyles.writeAttribute(NS(Fo), QStringLiteral("margin-top"), QStringLiteral("0cm"));
        m_autoStyles.writeAttribute(NS(Fo), QStringLiteral("margin-bottom"), QStringLiteral("0cm"));
        textProperties(m_autoStyles, s);
        m_autoStyles.writeEndElement();
        return name;
    }

    // The number style showing a number with this many decimals.
    QString numberStyle(int decimals)
    {
        // The name follows from the count alone, such as N2 for two decimals, so the set only
        // records which number styles were already written.
        const QString name = QStringLiteral("N%1").arg(decimals);
        if (!m_numberStyles.contains(decimals)) {
            m_numberStyles.insert(decimals);
            m_autoStyles.writeStartElement(NS(Number), QStringLiteral("number-style"));
            m_autoStyles.writeAttribute(NS(Style), QStringLiteral("name"), name);
            m_autoStyles.writeEmptyElement(NS(Number), QStringLiteral("number"));
            // Equal decimal and minimum decimal places keep trailing zeros, so "12.50" still shows
            // as 12.50 rather than 12.5.
            m_autoStyles.writeAttribute(NS(Number), QStringLiteral("decimal-places"), QString::number(decimals));
            m_autoStyles.writeAttribute(NS(Number), QStringLiteral("min-decimal-places"), QString::number(decimals));
            m_autoStyles.writeAttribute(NS(Number), QStringLiteral("min-integer-digits"), QStringLiteral("1"));
            m_autoStyles.writeEndElement();
        }
        return name;
    }

    // decimals: the digits after the point of a number cell, -1 for a text cell
    QString cellStyle(const TableCell &cell, int decimals = -1)
    {
        // Cells equal in text style, fill, border mask, pen and decimals share one style. For
        // example, text style 3, fill 0, borders 15, pen 0 and a text cell give the key
        // "3/0/15/0/-1".
        const QString key = QStringLiteral("%1/%2/%3/%4/%5").arg(cell.textStyle).arg(cell.fill).arg(cell.borders).arg(cell.borderPen).arg(decimals);
        auto it = m_cellStyles.constFind(key);
        if (it != m_cellStyles.constEnd())
            return *it;
        const QString name = QStringLiteral("ce%1").arg(m_cellStyles.size() + 1);
        m_cellStyles.insert(key, name);
        // Any number style is written before this style's start element. numberStyle also writes
        // to `m_autoStyles`, and called later it would end up nested inside the cell style.
        const QString dataStyle = decimals >= 0 ? numberStyle(decimals) : QString();
        // Unlike paragraphStyle, an index out of range is tolerated here. It simply gives no
        // alignment, wrap or text properties.
        const TextStyle *s = cell.textStyle >= 0 && size_t(cell.textStyle) < m_report.textStyles.size()
                                 ? &m_report.textStyles[size_t(cell.textStyle)] : nullptr;
        m_autoStyles.writeStartElement(NS(Style), QStringLiteral("style"));
        m_autoStyles.writeAttribute(NS(Style), QStringLiteral("name"), name);
        m_autoStyles.writeAttribute(NS(Style), QStringLiteral("family"), QStringLiteral("table-cell"));
        if (!dataStyle.isEmpty())
            m_autoStyles.writeAttribute(NS(Style), QStringLiteral("data-style-name"), dataStyle);
        m_autoStyles.writeEmptyElement(NS(Style), QStringLiteral("table-cell-properties"));
        m_autoStyles.writeAttribute(NS(Fo), QStringLiteral("padding"), QStringLiteral("0.03cm"));
        const VAlignWord v = s ? VerticalOf(*s) : VAlignWord::Top;
        m_autoStyles.writeAttribute(NS(Style), QStringLiteral("vertical-align"),
                                    v == VAlignWord::Top ? QStringLiteral("top") : v == VAlignWord::Center ? QStringLiteral("middle") : QStringLiteral("bottom"));
        // A fill with zero alpha counts as no fill, leaving the cell without a background.
        if (qAlpha(cell.fill))
            m_autoStyles.writeAttribute(NS(Fo), QStringLiteral("background-color"), Hex(cell.fill));
        if (m_sheet && s)
            m_autoStyles.writeAttribute(NS(Fo), QStringLiteral("wrap-option"), s->wordWrap ? QStringLiteral("wrap") : QStringLiteral("no-wrap"));
        QString border = QStringLiteral("none");
        if (cell.borderPen >= 0 && size_t(cell.borderPen) < m_report.pens.size()) {
            const PenStyle &pen = m_report.pens[size_t(cell.borderPen)];
            // The border width is at least 0.5 px. For example, a 1 px black solid pen gives
            // "0.75pt solid #000000". Pen styles other than dash and dot are drawn solid.
            border = QStringLiteral("%1 %2 %3").arg(Pt(std::max(0.5, pen.width)),
                                                    pen.style == Qt::DashLine ? QStringLiteral("dashed") : pen.style == Qt::DotLine ? QStringLiteral("dotted") : QStringLiteral("solid"),
                                                    Hex(pen.color));
        }
        // The bits of `borders` select the sides. For example, 5 gives left and top, and the
        // others get "none".
        const std::pair<int, const char *> sides[] = {{1, "border-left"}, {2, "border-right"}, {4, "border-top"}, {8, "border-bottom"}};
        for (const auto &[bit, attr] : sides)
            m_autoStyles.writeAttribute(NS(Fo), QLatin1String(attr), (cell.borders & bit) ? border : QStringLiteral("none"));
        // Only spreadsheets carry the alignment and font in the cell style. Text documents get
        // them from the paragraph style that writeCell sets.
        if (m_sheet && s) {
            m_autoStyles.writeEmptyElement(NS(Style), QStringLiteral("paragraph-properties"));
            m_autoStyles.writeAttribute(NS(Fo), QStringLiteral("text-align"), AlignWord(*s));
            textProperties(m_autoStyles, *s);
        }
        m_autoStyles.writeEndElement();
        return name;
    }

    // Text with its line breaks and runs of spaces as ODF elements.
    static void WriteText(QXmlStreamWriter &w, const QString &text)
    {
        // ODF collapses runs of white space and ignores raw newlines, so these become elements.
        // Plain characters collect in `run` and are flushed before each element so their order is
        // kept.
        QString run;
        auto flush = [&] {
            if (!run.isEmpty())
                w.writeCharacters(run);
            run.clear();
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text[i];
            if (ch == u'\r' || ch == u'\n') {
                // CR LF is one line break, not two.
                if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
                flush();
                w.writeEmptyElement(NS(Text), QStringLiteral("line-break"));
            } else if (ch == u'\t') {
                flush();
                w.writeEmptyElement(NS(Text), QStringLiteral("tab"));
            } else if (ch == u' ' && i + 1 < text.size() && text[i + 1] == u' ') {
                int n = 0;
                while (i + 1 < text.size() && text[i + 1] == u' ') {
                    ++n;
                    ++i;
                }
                run += u' ';
                flush();
                w.writeEmptyElement(NS(Text), QStringLiteral("s"));
                w.writeAttribute(NS(Text), QStringLiteral("c"), QString::number(n));
            } else if (ch.unicode() >= 0x20 || ch == u'\t') {
                run += ch;
            }
        }
        flush();
    }

    void picture(QXmlStreamWriter &w, const TableCell &cell)
    {
        // An empty result means the cell has nothing to draw, and then no frame is written.
        const QByteArray png = CellPng(m_report, cell);
        if (png.isEmpty())
            return;
        m_pictures.push_back(png);
        w.writeStartElement(NS(Draw), QStringLiteral("frame"));
        // The picture's number is its position after the push. It must match the "Pictures/pN.png"
        // name that package() and manifest() derive from the same index.
        w.writeAttribute(NS(Draw), QStringLiteral("name"), QStringLiteral("Picture%1").arg(m_pictures.size()));
        // In text documents the frame sits in the cell's paragraph as a character. In spreadsheets
        // it is placed at the cell's top-left corner.
        if (!m_sheet)
            w.writeAttribute(NS(Text), QStringLiteral("anchor-type"), QStringLiteral("as-char"));
        else {
            w.writeAttribute(NS(Svg), QStringLiteral("x"), QStringLiteral("0cm"));
            w.writeAttribute(NS(Svg), QStringLiteral("y"), QStringLiteral("0cm"));
        }
        w.writeAttribute(NS(Svg), QStringLiteral("width"), Cm(cell.rect.width()));
        w.writeAttribute(NS(Svg), QStringLiteral("height"), Cm(cell.rect.height()));
        w.writeAttribute(NS(Draw), QStringLiteral("z-index"), QStringLiteral("1"));
        w.writeEmptyElement(NS(Draw), QStringLiteral("image"));
        w.writeAttribute(NS(Xlink), QStringLiteral("href"), QStringLiteral("Pictures/p%1.png").arg(m_pictures.size()));
        w.writeAttribute(NS(Xlink), QStringLiteral("type"), QStringLiteral("simple"));
        w.writeAttribute(NS(Xlink), QStringLiteral("show"), QStringLiteral("embed"));
        w.writeAttribute(NS(Xlink), QStringLiteral("actuate"), QStringLiteral("onLoad"));
        w.writeEndElement();
    }

    void writeCell(QXmlStreamWriter &w, const TableCell &cell)
    {
        // A plain decimal: an optional minus, an integer without leading zeros of at most 15
        // digits, and at most 10 decimals. "12.50" matches, while "007", "1e5" and "1,5" stay
        // text.
        static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]{1,10})?$"));
        const bool isNumber = m_sheet && number.match(cell.text).hasMatch();
        const qsizetype point = cell.text.indexOf(u'.');
        w.writeStartElement(NS(Table), QStringLiteral("table-cell"));
        // The decimal count is the number of characters after the point. For "12.50" that is 5 - 2
        // - 1 = 2, giving number style N2. A number without a point gets N0, and text gets -1.
        w.writeAttribute(NS(Table), QStringLiteral("style-name"),
                         cellStyle(cell, !isNumber ? -1 : point < 0 ? 0 : int(cell.text.size() - point - 1)));
        if (cell.columnSpan > 1)
            w.writeAttribute(NS(Table), QStringLiteral("number-columns-spanned"), QString::number(cell.columnSpan));
        if (cell.rowSpan > 1)
            w.writeAttribute(NS(Table), QStringLiteral("number-rows-spanned"), QString::number(cell.rowSpan));
        if (isNumber) {
            w.writeAttribute(NS(Office), QStringLiteral("value-type"), QStringLiteral("float"));
            // The text itself is the value, so the spreadsheet computes with exactly the digits
            // shown.
            w.writeAttribute(NS(Office), QStringLiteral("value"), cell.text);
        } else {
            w.writeAttribute(NS(Office), QStringLiteral("value-type"), QStringLiteral("string"));
        }
        // In spreadsheets the frame is a child of the cell before its paragraph. In text documents
        // picture() runs inside the paragraph instead.
        if (m_sheet)
            picture(w, cell);
        w.writeStartElement(NS(Text), QStringLiteral("p"));
        if (!m_sheet) {
            const QString p = paragraphStyle(cell.textStyle);
            if (!p.isEmpty())
                w.writeAttribute(NS(Text), QStringLiteral("style-name"), p);
            picture(w, cell);
        }
        WriteText(w, cell.text);
        w.writeEndElement(); // p
        w.writeEndElement(); // table-cell
    }

    // The styles of empty cells in text documents: no padding, a paragraph of the least height.
    QString emptyStyles()
    {
        // Both styles are written only once, when the first empty cell of a text document needs
        // them. The 1 pt font and 0.02 cm line height let the row style's minimum height decide
        // the row's height.
        if (!m_emptyStyles) {
            m_emptyStyles = true;
            m_autoStyles.writeStartElement(NS(Style), QStringLiteral("style"));
            m_autoStyles.writeAttribute(NS(Style), QStringLiteral("name"), QStringLiteral("ceEmpty"));
            m_autoStyles.writeAttribute(NS(Style), QStringLiteral("family"), QStringLiteral("table-cell"));
            m_autoStyles.writeEmptyElement(NS(Style), QStringLiteral("table-cell-properties"));
            m_autoStyles.writeAttribute(NS(Fo), QStringLiteral("padding"), QStringLiteral("0cm"));
            m_autoStyles.writeAttribute(NS(Fo), QStringLiteral("border"), QStringLiteral("none"));
            m_autoStyles.writeEndElement();
            m_autoStyles.writeStartElement(NS(Style), QStringLiteral("style"));
            m_autoStyles.writeAttribute(NS(Style), QStringLiteral("name"), QStringLiteral("Pempty"));
            m_autoStyles.writeAttribute(NS(Style), QStringLiteral("family"), QStringLiteral("paragraph"));
            m_autoStyles.writeEmptyElement(NS(Style), QStringLiteral("paragraph-properties"));
            m_autoStyles.writeAttribute(NS(Fo), QStringLiteral("margin-top"), QStringLiteral("0cm"));
            m_autoStyles.writeAttribute(NS(Fo), QStringLiteral("margin-bottom"), QStringLiteral("0cm"));
            m_autoStyles.writeAttribute(NS(Fo), QStringLiteral("line-height"), QStringLiteral("0.02cm"));
            m_autoStyles.writeEmptyElement(NS(Style), QStringLiteral("text-properties"));
            m_autoStyles.writeAttribute(NS(Fo), QStringLiteral("font-size"), QStringLiteral("1pt"));
            m_autoStyles.writeEndElement();
        }
        return QStringLiteral("ceEmpty");
    }

    // Stands for the columns that a spanning cell to its left, or a cell above, already occupies.
    // A single element with a repeat count covers several of them.
    void covered(QXmlStreamWriter &w, int count)
    {
        w.writeEmptyElement(NS(Table), QStringLiteral("covered-table-cell"));
        if (count > 1)
            w.writeAttribute(NS(Table), QStringLiteral("number-columns-repeated"), QString::number(count));
    }

    // Each ODF row must account for every column of the layout. A cell spanning three columns is
    // therefore followed by two covered cells, and runs with no cell become blank cells repeated
    // across their span.
    void writeRows(QXmlStreamWriter &w, const TablePage &page, bool breakBefore)
    {
        const int columns = m_layout.columnCount();
        for (int r = 0; r < page.rowCount(); ++r) {
            w.writeStartElement(NS(Table), QStringLiteral("table-row"));
            w.writeAttribute(NS(Table), QStringLiteral("style-name"),
                             rowStyle(page.rowEdges[size_t(r) + 1] - page.rowEdges[size_t(r)], breakBefore && r == 0));
            for (const RowSegment &seg : page.rowSegments(r, columns)) {
                if (!seg.cell) {
                    w.writeStartElement(NS(Table), QStringLiteral("table-cell"));
                    if (seg.columnSpan > 1)
                        w.writeAttribute(NS(Table), QStringLiteral("number-columns-repeated"), QString::number(seg.columnSpan));
                    // Spreadsheet blank cells get no style or paragraph at all.
                    if (!m_sheet) {
                        // an empty paragraph in the default font would make a thin row tall
                        w.writeAttribute(NS(Table), QStringLiteral("style-name"), emptyStyles());
                        w.writeEmptyElement(NS(Text), QStringLiteral("p"));
                        w.writeAttribute(NS(Text), QStringLiteral("style-name"), QStringLiteral("Pempty"));
                    }
                    w.writeEndElement();
                } else if (seg.covered) {
                    covered(w, seg.columnSpan);
                } else {
                    writeCell(w, *seg.cell);
                    if (seg.columnSpan > 1)
                        covered(w, seg.columnSpan - 1);
                }
            }
            w.writeEndElement();
        }
    }

    void writeColumns(QXmlStreamWriter &w)
    {
        // Every page uses the same column widths, since the layout is shared.
        for (int c = 0; c < m_layout.columnCount(); ++c) {
            w.writeEmptyElement(NS(Table), QStringLiteral("table-column"));
            w.writeAttribute(NS(Table), QStringLiteral("style-name"),
                             columnStyle(m_layout.columnEdges[size_t(c) + 1] - m_layout.columnEdges[size_t(c)]));
        }
    }

    QByteArray content()
    {
        // The body is written first: the automatic styles it needs are collected on the way.
        QByteArray bodyXml;
        {
            // declared before the start tag, the namespaces belong to it
            Namespaces(m_autoStyles);
            // The automatic-styles element is opened before any body is written. Style methods
            // called while writing cells append to it, and each one must land inside this element.
            m_autoStyles.writeStartElement(NS(Office), QStringLiteral("automatic-styles"));

            QXmlStreamWriter w(&bodyXml);
            Namespaces(w);
            w.writeStartElement(NS(Office), QStringLiteral("body"));
            w.writeStartElement(NS(Office), m_sheet ? QStringLiteral("spreadsheet") : QStringLiteral("text"));
            // The full table width spans from the first to the last column edge, and is 0 when the
            // layout has no columns.
            const double width = m_layout.columnCount() > 0 ? m_layout.columnEdges.back() - m_layout.columnEdges.front() : 0;
            // A spreadsheet is one table named "Report", with each page after the first starting
            // at a break row. A text document gets one table per page, named Page1, Page2, …, each
            // after the first breaking the page before it.
            if (m_sheet) {
                w.writeStartElement(NS(Table), QStringLiteral("table"));
                w.writeAttribute(NS(Table), QStringLiteral("name"), QStringLiteral("Report"));
                w.writeAttribute(NS(Table), QStringLiteral("style-name"), tableStyle(width, false));
                writeColumns(w);
                for (size_t p = 0; p < m_layout.pages.size(); ++p)
                    writeRows(w, m_layout.pages[p], p > 0);
                w.writeEndElement();
            } else {
                for (size_t p = 0; p < m_layout.pages.size(); ++p) {
                    w.writeStartElement(NS(Table), QStringLiteral("table"));
                    w.writeAttribute(NS(Table), QStringLiteral("name"), QStringLiteral("Page%1").arg(p + 1));
                    w.writeAttribute(NS(Table), QStringLiteral("style-name"), tableStyle(width, p > 0));
                    writeColumns(w);
                    writeRows(w, m_layout.pages[p], false);
                    w.writeEndElement();
                }
                // Without pages, office:text would be empty, so a blank paragraph stands in its
                // place.
                if (m_layout.pages.empty())
                    w.writeEmptyElement(NS(Text), QStringLiteral("p"));
            }
            w.writeEndElement();
            w.writeEndElement();
            // Both writers have to be finished before their buffers are cut apart below.
            m_autoStyles.writeEndElement();
            m_autoStyles.writeEndDocument();
        }
        // Cut the outer elements' start tags off the two fragments and join them in one document.
        QByteArray out;
        // The head writer is never ended. The document element is closed by the literal end tag
        // after the two fragments are appended.
        QXmlStreamWriter head(&out);
        head.writeStartDocument();
        Namespaces(head);
        head.writeStartElement(NS(Office), QStringLiteral("document-content"));
        head.writeAttribute(NS(Office), QStringLiteral("version"), QStringLiteral("1.2"));
        head.writeStartElement(NS(Office), QStringLiteral("font-face-decls"));
        // `m_fonts` is complete only now that the body and its styles have been written, which is
        // why the head is written last and placed first.
        for (const QString &font : std::as_const(m_fonts)) {
            head.writeEmptyElement(NS(Style), QStringLiteral("font-face"));
            head.writeAttribute(NS(Style), QStringLiteral("name"), font);
            head.writeAttribute(NS(Svg), QStringLiteral("font-family"), font);
        }
        head.writeEndElement();
        head.writeCharacters(QString()); // closes the open start tag
        // Both fragments declared the same prefixes on their outer element. Dropping those
        // declarations leaves the prefixes to the document-content element declared above.
        out += Inner(m_autoXml, "office:automatic-styles", true);
        out += Inner(bodyXml, "office:body", true);
        out += "</office:document-content>\n";
        return out;
    }

    // The element named `tag` of a fragment written with the full namespace declarations, its
    // declarations dropped (the document element declares them).
    static QByteArray Inner(const QByteArray &xml, const char *tag, bool keepElement)
    {
        // Finds the first start tag of `tag`. Everything after its '>' is kept, including the
        // element's end tag and the rest of the fragment.
        const QByteArray open = QByteArray("<") + tag;
        qsizetype start = xml.indexOf(open);
        if (start < 0)
            return {};
        qsizetype endOfTag = xml.indexOf('>', start);
        const QByteArray inner = xml.mid(endOfTag + 1);
        if (!keepElement)
            return inner;
        // An element written with no children comes out self-closed, as when there are no
        // automatic styles. In that case it is returned as an empty element.
        const bool selfClosed = xml[endOfTag - 1] == '/';
        if (selfClosed)
            return QByteArray("<") + tag + "/>";
        // For example, "<office:body xmlns:office=…><office:text>…" becomes
        // "<office:body><office:text>…".
        return QByteArray("<") + tag + ">" + inner;
    }

    // Like rowStyle, the key is the width plus a break marker, so later text-document pages get a
    // different style from the first page.
    QString tableStyle(double width, bool pageBreak)
    {
        const QString key = Cm(width) + (pageBreak ? u'b' : u'-');
        auto it = m_tableStyles.constFind(key);
        if (it != m_tableStyles.constEnd())
            return *it;
        const QString name = QStringLiteral("ta%1").arg(m_tableStyles.size() + 1);
        m_tableStyles.insert(key, name);
        m_autoStyles.writeStartElement(NS(Style), QStringLiteral("style"));
        m_autoStyles.writeAttribute(NS(Style), QStringLiteral("name"), name);
        m_autoStyles.writeAttribute(NS(Style), QStringLiteral("family"), QStringLiteral("table"));
        // Spreadsheet tables point at the master page that styles() names "Default". Text-document
        // tables get a fixed width, left alignment and an optional page break instead.
        if (m_sheet)
            m_autoStyles.writeAttribute(NS(Style), QStringLiteral("master-page-name"), QStringLiteral("Default"));
        m_autoStyles.writeEmptyElement(NS(Style), QStringLiteral("table-properties"));
        if (!m_sheet) {
            m_autoStyles.writeAttribute(NS(Style), QStringLiteral("width"), Cm(width));
            m_autoStyles.writeAttribute(NS(Table), QStringLiteral("align"), QStringLiteral("left"));
            if (pageBreak)
                m_autoStyles.writeAttribute(NS(Fo), QStringLiteral("break-before"), QStringLiteral("page"));
        } else {
            m_autoStyles.writeAttribute(NS(Table), QStringLiteral("display"), QStringLiteral("true"));
        }
        m_autoStyles.writeEndElement();
        return name;
    }

    QByteArray styles() const
    {
        QByteArray out;
        QXmlStreamWriter w(&out);
        w.writeStartDocument();
        Namespaces(w);
        w.writeStartElement(NS(Office), QStringLiteral("document-styles"));
        w.writeAttribute(NS(Office), QStringLiteral("version"), QStringLiteral("1.2"));
        // The page size comes from the first prepared page. Without pages it falls back to 793.7 ×
        // 1122.5 px, which is 21.0 × 29.7 cm at 96 px per inch.
        const QSizeF size = m_report.pages.empty() ? QSizeF(793.7, 1122.5) : m_report.pages.front().size;
        // The left margin is where the first column starts, or 38 px ("1.005cm") without columns.
        const double left = m_layout.columnCount() > 0 ? m_layout.columnEdges.front() : 38;
        double top = size.height();
        double bottom = size.height();
        // The top margin is the smallest first-row edge over all pages. The bottom margin is the
        // smallest space left below the last row.
        for (const TablePage &page : m_layout.pages)
            if (!page.rowEdges.empty()) {
                top = std::min(top, page.rowEdges.front());
                bottom = std::min(bottom, page.size.height() - page.rowEdges.back());
            }
        // If no page has any rows, `top` is still the page height, and both margins fall back to
        // 38 px.
        if (top >= size.height())
            top = bottom = 38;
        w.writeStartElement(NS(Office), QStringLiteral("automatic-styles"));
        w.writeStartElement(NS(Style), QStringLiteral("page-layout"));
        w.writeAttribute(NS(Style), QStringLiteral("name"), QStringLiteral("pm1"));
        w.writeEmptyElement(NS(Style), QStringLiteral("page-layout-properties"));
        w.writeAttribute(NS(Fo), QStringLiteral("page-width"), Cm(size.width()));
        w.writeAttribute(NS(Fo), QStringLiteral("page-height"), Cm(size.height()));
        w.writeAttribute(NS(Style), QStringLiteral("print-orientation"),
                         size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        w.writeAttribute(NS(Fo), QStringLiteral("margin-left"), Cm(left));
        // The right margin is never wider than 38 px. The bottom margin is half the space measured
        // below the last row, and not less than 0.
        w.writeAttribute(NS(Fo), QStringLiteral("margin-right"), Cm(std::min(left, 38.0)));
        w.writeAttribute(NS(Fo), QStringLiteral("margin-top"), Cm(top));
        w.writeAttribute(NS(Fo), QStringLiteral("margin-bottom"), Cm(std::max(0.0, bottom / 2)));
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(NS(Office), QStringLiteral("master-styles"));
        w.writeEmptyElement(NS(Style), QStringLiteral("master-page"));
        // The name must match what tableStyle writes as master-page-name for spreadsheets. Text
        // documents use "Standard".
        w.writeAttribute(NS(Style), QStringLiteral("name"), m_sheet ? QStringLiteral("Default") : QStringLiteral("Standard"));
        w.writeAttribute(NS(Style), QStringLiteral("page-layout-name"), QStringLiteral("pm1"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndDocument();
        return out;
    }

    static QByteArray meta(const QString &title)
    {
        QByteArray out;
        QXmlStreamWriter w(&out);
        w.writeStartDocument();
        w.writeNamespace(NS(Office), QStringLiteral("office"));
        w.writeNamespace(QStringLiteral("http://purl.org/dc/elements/1.1/"), QStringLiteral("dc"));
        w.writeNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:meta:1.0"), QStringLiteral("meta"));
        w.writeStartElement(NS(Office), QStringLiteral("document-meta"));
        w.writeAttribute(NS(Office), QStringLiteral("version"), QStringLiteral("1.2"));
        w.writeStartElement(NS(Office), QStringLiteral("meta"));
        w.writeTextElement(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:meta:1.0"), QStringLiteral("generator"), QStringLiteral("Quorix"));
        // The title is written only when one is given. The generator line is always written.
        if (!title.isEmpty())
            w.writeTextElement(QStringLiteral("http://purl.org/dc/elements/1.1/"), QStringLiteral("title"), title);
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndDocument();
        return out;
    }

    QByteArray manifest(const QByteArray &mime) const
    {
        const QString ns = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
        QByteArray out;
        QXmlStreamWriter w(&out);
        w.writeStartDocument();
        w.writeNamespace(ns, QStringLiteral("manifest"));
        w.writeStartElement(ns, QStringLiteral("manifest"));
        w.writeAttribute(ns, QStringLiteral("version"), QStringLiteral("1.2"));
        auto entry = [&](const QString &path, const QString &type) {
            w.writeEmptyElement(ns, QStringLiteral("file-entry"));
            w.writeAttribute(ns, QStringLiteral("full-path"), path);
            w.writeAttribute(ns, QStringLiteral("media-type"), type);
        };
        // The "/" entry declares the package type. Every other part written by package() is
        // listed, with pictures numbered as picture() named them; "mimetype" itself is not listed.
        entry(QStringLiteral("/"), QString::fromLatin1(mime));
        entry(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
        entry(QStringLiteral("styles.xml"), QStringLiteral("text/xml"));
        entry(QStringLiteral("meta.xml"), QStringLiteral("text/xml"));
        for (size_t i = 0; i < m_pictures.size(); ++i)
            entry(QStringLiteral("Pictures/p%1.png").arg(i + 1), QStringLiteral("image/png"));
        w.writeEndElement();
        w.writeEndDocument();
        return out;
    }

    // The report is held by reference, so it must outlive the writer.
    const PreparedReport &m_report;
    bool m_sheet;
    TableLayout m_layout;
    // The bytes written so far by `m_autoStyles`. The writer holds this buffer's address, so the
    // declaration order of these two members matters.
    QByteArray m_autoXml;
    QXmlStreamWriter m_autoStyles;
    // Maps from each style's key to its generated name, one map per style family. The map's size
    // gives the number in the next name.
    QHash<QString, QString> m_columnStyles, m_rowStyles, m_cellStyles, m_tableStyles;
    QHash<int, QString> m_paragraphStyles;
    QSet<int> m_numberStyles;
    QSet<QString> m_fonts;
    // The PNG bytes in order of use. Index i is stored as "Pictures/p(i+1).png".
    std::vector<QByteArray> m_pictures;
    bool m_emptyStyles = false;
};

// QSaveFile writes to a temporary file and replaces `fileName` only on commit, so a failed export
// leaves any existing file untouched. Every error message starts with the file name.
Status WriteOdf(const PreparedReport &report, const QString &fileName, const QString &title, bool sheet)
{
    OdfWriter writer(report, sheet);
    auto bytes = writer.package(title);
    if (!bytes)
        return Error{QStringLiteral("%1: %2").arg(fileName, bytes.error())};
    QSaveFile file(fileName);
    // A short write counts as failure even when open succeeded.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        return Error{QStringLiteral("%1: cannot be written: %2").arg(fileName, file.errorString())};
    return {};
}

} // namespace

// Writes an OpenDocument text, with one table per page.
Status ExportOdt(const PreparedReport &report, const QString &fileName, const QString &title)
{
    return WriteOdf(report, fileName, title, false);
}

// Writes an OpenDocument spreadsheet, with all pages stacked in one sheet.
Status ExportOds(const PreparedReport &report, const QString &fileName, const QString &title)
{
    return WriteOdf(report, fileName, title, true);
}

} // namespace quorix::report
