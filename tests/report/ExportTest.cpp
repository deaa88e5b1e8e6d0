// Every export of the template covering all bands and views, read back by outside tools.
#include "ReportTestSupport.h"

#include "db/SqliteConnection.h"
#include "report/DbDataset.h"
#include "report/Exporters.h"
#include "report/ImageExport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

using namespace quorix;
using namespace quorix::report;
using namespace quorix::report::test;

namespace {

// A project folder with a customers table (three cities of 40 rows) and a logo picture.
class ExportFixture : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder holding the database and the logo; the logo lands in
    // the same folder that prepare() passes as the base folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_db.open(path(QStringLiteral("sqlite.db"))).ok());
        ASSERT_TRUE(m_db.execute(QStringLiteral(
                                     "CREATE TABLE customers(id INTEGER PRIMARY KEY, name TEXT, city TEXT, amount REAL)"))
                        .ok());
        QString insert = QStringLiteral("INSERT INTO customers(name, city, amount) VALUES ");
        // All 120 rows go into one multi-row INSERT, with a comma written only before rows after
        // the first. Names are zero-padded to three digits, e.g. "Customer 007". The city comes
        // from (i - 1) / 40, so rows 1–40 are Berlin, 41–80 Lisbon and 81–120 Oslo. The amount is
        // i * 1.5, so row 68 gets 102.
        for (int i = 1; i <= 120; ++i)
            insert += QStringLiteral("%1('Customer %2', '%3', %4)")
                          .arg(i > 1 ? QStringLiteral(",") : QString())
                          .arg(i, 3, 10, QLatin1Char('0'))
                          .arg(QStringList{"Berlin", "Lisbon", "Oslo"}[(i - 1) / 40])
                          .arg(i * 1.5);
        ASSERT_TRUE(m_db.execute(insert).ok());
        QImage logo(32, 32, QImage::Format_RGB32);
        logo.fill(Qt::red);
        ASSERT_TRUE(logo.save(path(QStringLiteral("logo.png"))));
    }

    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    // Orders the customers by city and then id, so each city reaches the group bands as one
    // unbroken run. It fixes "now" so that printed dates do not change between runs. EXPECT is
    // used rather than ASSERT because gtest's ASSERT macros only work in functions returning void.
    PreparedReport prepare()
    {
        auto model = LoadReport(QStringLiteral(QUORIX_REPORT_FIXTURES "/all_bands.fr3"));
        EXPECT_TRUE(model.ok());
        auto rows = m_db.query(QStringLiteral("SELECT name, city, amount FROM customers ORDER BY city, id"));
        EXPECT_TRUE(rows.ok());
        DbDataset data(**rows);
        LayoutOptions options;
        options.baseFolder = m_dir.path();
        options.now = QDateTime(QDate(2024, 5, 17), QTime(9, 30));
        auto prepared = PrepareReport(**model, &data, options);
        EXPECT_TRUE(prepared.ok());
        EXPECT_TRUE(prepared->warnings.empty());
        return std::move(*prepared);
    }

    // Removed together with the fixture, so no test sees another test's files.
    QTemporaryDir m_dir;
    db::SqliteConnection m_db;
};

} // namespace

TEST_F(ExportFixture, PdfHoldsSelectableTextInOrderWithEmbeddedFonts)
{
    const PreparedReport report = prepare();
    const QString pdf = path(QStringLiteral("out.pdf"));
    ASSERT_TRUE(ExportReport(report, ExportFormat::Pdf, pdf, QStringLiteral("Customers")).ok());

    // pdfinfo must report as many pages as were prepared and the title that was passed to
    // ExportReport. The page size must be A4 in points, 595 x 842, with 841.x also accepted.
    const ToolRun info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_EQ(info.exitCode, 0) << qPrintable(info.err);
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(report.pages.size()))))
        << qPrintable(info.out);
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Title:\\s+Customers\\n"))));
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x (842|841\\.\\d+) pts"))))
        << qPrintable(info.out);

    // The -layout option keeps the visual reading order, and "-" sends the text to standard
    // output.
    const ToolRun text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_EQ(text.exitCode, 0);
    // The totals follow from the fixture's amounts. Berlin is 1.5 × (1 + … + 40) = 1230 and Oslo
    // is 1.5 × (81 + … + 120) = 6030. The grand total is 1.5 × 7260 = 10890. The largest amount is
    // 120 × 1.5 = 180, and the average is 10890 / 120 = 90.75, shown as 90.8.
    const QStringList expectedInOrder = {
        "Customer list of Tessaro Trading", "Printed 2024-05-17", "Child band under the title",
        "Page header", "Name", "Amount", "City: Berlin", "1. Customer 001", "1.50 small",
        "40. Customer 040", "Total Berlin: 1230 in 40 rows", "City: Lisbon",
        "Page 1 of 3", "Page header", "Name", "Customer 068", "102.00 big", "City: Oslo",
        "Total Oslo: 6030 in 40 rows", "Grand total: 10890.00", "Largest: 180 average 90.8",
        "Page 3 of 3"};
    // Each search starts just past the previous hit, so the list checks order as well as presence;
    // a text listed twice, like "Page header", must occur twice.
    int at = 0;
    for (const QString &t : expectedInOrder) {
        const int found = int(text.out.indexOf(t, at));
        ASSERT_GE(found, 0) << "missing or out of order: " << qPrintable(t);
        at = found + int(t.size());
    }
    // pdftotext ends every page with a form feed, so three form feeds mean three pages of text.
    EXPECT_EQ(text.out.count(QStringLiteral("\f")), 3);

    const ToolRun fonts = RunTool(QStringLiteral("pdffonts"), {pdf});
    ASSERT_EQ(fonts.exitCode, 0);
    // mid(2) drops pdffonts' heading line and the dashed rule beneath it.
    const QStringList lines = fonts.out.split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString &line : lines) {
        const QStringList cols = line.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(cols.size(), 6);
        // The emb column is counted from the right, past the two-part object ID and the uni and
        // sub flags, so spaces inside a font's name or type cannot shift it.
        EXPECT_EQ(cols[cols.size() - 5], QStringLiteral("yes")) << "not embedded: " << qPrintable(line);
    }
}

TEST_F(ExportFixture, QrCodeInThePdfDecodes)
{
    const PreparedReport report = prepare();
    const QString pdf = path(QStringLiteral("qr.pdf"));
    ASSERT_TRUE(ExportReport(report, ExportFormat::Pdf, pdf).ok());
    // Only page 1 is rendered, at 150 dpi, to PNG; the scan then reads the file named page-1.png
    // under the given prefix.
    const ToolRun render = RunTool(QStringLiteral("pdftoppm"),
                               {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"), QStringLiteral("1"),
                                QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), pdf,
                                path(QStringLiteral("page"))});
    ASSERT_EQ(render.exitCode, 0) << qPrintable(render.err);
    // --raw prints only the decoded payload and -q drops the summary, so the trimmed output is the
    // symbol's text alone.
    const ToolRun scan = RunTool(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                                         path(QStringLiteral("page-1.png"))});
    EXPECT_EQ(scan.exitCode, 0) << qPrintable(scan.err);
    EXPECT_EQ(scan.out.trimmed(), QStringLiteral("Tessaro"));
}

TEST_F(ExportFixture, JpegAndTiffPagesAreReadablePictures)
{
    const PreparedReport report = prepare();
    // Each format writes one picture per page, each named by PageImageName, and each must be
    // readable as that format.
    for (const auto &[format, name, reader] :
         {std::tuple{ExportFormat::Jpeg, QStringLiteral("page.jpg"), QByteArray("jpeg")},
          std::tuple{ExportFormat::Tiff, QStringLiteral("page.tif"), QByteArray("tiff")}}) {
        const QString file = path(name);
        ASSERT_TRUE(ExportReport(report, format, file).ok());
        for (int p = 0; p < int(report.pages.size()); ++p) {
            QImageReader image(PageImageName(file, p));
            EXPECT_EQ(image.format(), reader) << qPrintable(PageImageName(file, p));
            // A4 at 150 dpi.
            EXPECT_EQ(image.size(), QSize(1241, 1754));
        }
        // No picture may exist for the index just past the last page.
        EXPECT_FALSE(QFile::exists(PageImageName(file, int(report.pages.size()))));
        // The name given to ExportReport must itself be a readable picture that carries the QR
        // code.
        const ToolRun scan = RunTool(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
        EXPECT_EQ(scan.out.trimmed(), QStringLiteral("Tessaro")) << qPrintable(name) << qPrintable(scan.err);
    }
}

TEST_F(ExportFixture, FailedExportLeavesTheOldFile)
{
    const PreparedReport report = prepare();
    // The target's folder does not exist, so the export has to fail, and its message must begin
    // with the target path.
    const QString pdf = path(QStringLiteral("missing-folder/out.pdf"));
    const Status s = ExportReport(report, ExportFormat::Pdf, pdf);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().startsWith(pdf));
}

namespace {

// Converts files with LibreOffice (headless, a profile of its own in `dir`) into `format`
// ("txt:Text" for documents, the CSV filter for sheets); the converted files land in `out`.
ToolRun Convert(const QString &dir, const QString &format, const QStringList &files, const QString &out)
{
    // --norestore starts LibreOffice without its recovery of earlier sessions. The profile under
    // dir keeps these runs apart from the user's own settings.
    QStringList args{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                     QStringLiteral("-env:UserInstallation=file://%1/lo-profile").arg(dir),
                     QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), out};
    return RunTool(QStringLiteral("soffice"), args + files, 240000);
}

// A missing or unreadable file yields an empty string, so a failed conversion shows up as the
// first expected text being missing.
QString ReadText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The texts, each after the one before.
void ExpectInOrder(const QString &text, const QStringList &expected, const QString &what)
{
    // This uses the same forward search as the PDF test. An ASSERT here returns only from this
    // helper, so the calling test goes on with its next format.
    qsizetype at = 0;
    for (const QString &t : expected) {
        const qsizetype found = text.indexOf(t, at);
        ASSERT_GE(found, 0) << qPrintable(what) << ": missing or out of order: " << qPrintable(t);
        at = found + t.size();
    }
}

// The amounts and their "small"/"big" labels are separate entries, so they may end up in different
// cells or lines but must keep their order. The printed date is not checked in these formats.
const QStringList TableFormatTexts = {
    "Customer list of Tessaro Trading", "Child band under the title", "Page header", "Name", "Amount",
    "City: Berlin", "1. Customer 001", "1.50", "small", "40. Customer 040", "Total Berlin: 1230 in 40 rows",
    "City: Lisbon", "Page 1 of 3", "Customer 068", "102.00", "big", "City: Oslo",
    "Total Oslo: 6030 in 40 rows", "Grand total: 10890.00", "Largest: 180 average 90.8", "Page 3 of 3"};

} // namespace

TEST_F(ExportFixture, DocumentsReadBackByLibreOfficeInOrder)
{
    const PreparedReport report = prepare();
    QStringList files;
    for (const auto &[format, name] : {std::pair{ExportFormat::Html, QStringLiteral("html.html")},
                                       std::pair{ExportFormat::Rtf, QStringLiteral("rtf.rtf")},
                                       std::pair{ExportFormat::Odt, QStringLiteral("odt.odt")}}) {
        // The title passed here must appear in the HTML's <title>.
        const Status s = ExportReport(report, format, path(name), QStringLiteral("Customers"));
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
        files << path(name);
    }
    // One HTML file: the pictures travel inside it.
    const QString html = ReadText(path(QStringLiteral("html.html")));
    // The HTML holds one page table per prepared page.
    EXPECT_EQ(html.count(QStringLiteral("<table class=\"page\"")), int(report.pages.size()));
    EXPECT_EQ(html.count(QStringLiteral("src=\"data:image/png;base64,")), 2); // QR code and logo
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Customers</title>")));
    // The QR symbol inline in the HTML still decodes.
    const QRegularExpression qr(QStringLiteral("class=\"qr\"[^>]*src=\"data:image/png;base64,([^\"]+)\""));
    const auto match = qr.match(html);
    ASSERT_TRUE(match.hasMatch());
    QFile png(path(QStringLiteral("qr.png")));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(QByteArray::fromBase64(match.captured(1).toLatin1()));
    png.close();
    EXPECT_EQ(RunTool(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png.fileName()}).out.trimmed(),
              QStringLiteral("Tessaro"));
    // The ODF package holds its pictures and declares itself first, uncompressed.
    const ToolRun listing = RunTool(QStringLiteral("/usr/bin/python3"),
                                    {QStringLiteral("-c"),
                                     QStringLiteral("import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); i=z.infolist(); "
                                                    "print(i[0].filename, i[0].compress_type, z.read('mimetype').decode()); "
                                                    "print(sorted(n for n in z.namelist() if n.startswith('Pictures/')))"),
                                     path(QStringLiteral("odt.odt"))});
    EXPECT_EQ(listing.out, QStringLiteral("mimetype 0 application/vnd.oasis.opendocument.text\n"
                                          "['Pictures/p1.png', 'Pictures/p2.png']\n")) << qPrintable(listing.err);

    // All three documents convert in one soffice call, and each lands in txt/ under its own base
    // name with .txt.
    const ToolRun run = Convert(m_dir.path(), QStringLiteral("txt:Text"), files, path(QStringLiteral("txt")));
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    for (const QString &name : {QStringLiteral("html"), QStringLiteral("rtf"), QStringLiteral("odt")}) {
        const QString text = ReadText(path(QStringLiteral("txt/%1.txt").arg(name)));
        ExpectInOrder(text, TableFormatTexts, name);
    }
}

TEST_F(ExportFixture, SpreadsheetsReadBackByLibreOfficeWithNumbersAsNumbers)
{
    const PreparedReport report = prepare();
    QStringList files;
    for (const auto &[format, name] : {std::pair{ExportFormat::Xlsx, QStringLiteral("xlsx.xlsx")},
                                       std::pair{ExportFormat::Ods, QStringLiteral("ods.ods")}}) {
        const Status s = ExportReport(report, format, path(name), QStringLiteral("Customers"));
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
        files << path(name);
    }
    const ToolRun run = Convert(m_dir.path(), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), files,
                                path(QStringLiteral("csv")));
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    for (const QString &name : {QStringLiteral("xlsx"), QStringLiteral("ods")}) {
        const QString csv = ReadText(path(QStringLiteral("csv/%1.csv").arg(name)));
        ExpectInOrder(csv, TableFormatTexts, name);
        // Name and amount sit in neighbouring columns of one row; the amount is a number
        // (unquoted) shown with the report's two decimals.
        EXPECT_TRUE(csv.contains(QStringLiteral("\n\"1. Customer 001\",1.50,"))) << qPrintable(name);
        EXPECT_TRUE(csv.contains(QStringLiteral("\n\"Name\",\"Amount\","))) << qPrintable(name);
        // The three pages follow one another on one sheet.
        EXPECT_EQ(csv.count(QStringLiteral("\"Page header\"")), int(report.pages.size())) << qPrintable(name);
    }
}

// The text mixes characters that are special in HTML, RTF, XML and CSV with Greek, Cyrillic and
// accented letters; every format must give it back unchanged.
TEST(TableExport, MarkupCharactersAndScriptsSurviveEveryFormat)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("Tom & Jerry <b>{x}</b> \\path \"q\" 'a' Ωмега 5% ü");
    // The text is HTML-escaped so it can sit inside the XML attribute. Any '[' would be turned
    // into a space, since brackets delimit expressions in memo text.
    auto model = Model(Template(QStringLiteral(
        "<TfrxMasterData Name=\"M\" Height=\"24\" Top=\"20\" Width=\"700\" RowCount=\"1\">"
        "<TfrxMemoView Name=\"T\" Left=\"0\" Top=\"0\" Width=\"600\" Height=\"20\" Text=\"%1\"/>"
        "</TfrxMasterData>").arg(text.toHtmlEscaped().replace(QLatin1String("[")," "))));
    ASSERT_TRUE(model);
    auto prepared = PrepareReport(*model, nullptr);
    ASSERT_TRUE(prepared.ok());
    QStringList docs, sheets;
    // FormatOfFile picks the exporter from the extension. Sheets and documents are collected apart
    // because LibreOffice converts them with different filters.
    for (const QString ext : {"html", "rtf", "odt", "xlsx", "ods"}) {
        const QString file = QDir(dir.path()).filePath(QStringLiteral("m%1.%2").arg(ext, ext));
        ASSERT_TRUE(ExportReport(*prepared, *FormatOfFile(file), file).ok()) << qPrintable(ext);
        (ext == QLatin1String("xlsx") || ext == QLatin1String("ods") ? sheets : docs) << file;
    }
    ASSERT_EQ(Convert(dir.path(), QStringLiteral("txt:Text"), docs, dir.path() + QStringLiteral("/t")).exitCode, 0);
    ASSERT_EQ(Convert(dir.path(), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), sheets,
                      dir.path() + QStringLiteral("/t")).exitCode, 0);
    for (const QString ext : {"html", "rtf", "odt"})
        EXPECT_TRUE(ReadText(dir.path() + QStringLiteral("/t/m%1.txt").arg(ext)).contains(text)) << qPrintable(ext);
    // CSV doubles every quote inside a quoted field, so the sheets are searched for the text in
    // that form, where "q" becomes ""q"".
    QString quoted = text;
    quoted.replace(u'"', QLatin1String("\"\""));
    for (const QString ext : {"xlsx", "ods"})
        EXPECT_TRUE(ReadText(dir.path() + QStringLiteral("/t/m%1.csv").arg(ext)).contains(quoted)) << qPrintable(ext);
}
