// quorix-report as a user runs it: arguments, exit status, one-line errors, the written file.
#include "ReportTestSupport.h"

#include "db/SqliteConnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace quorix;
using namespace quorix::report::test;

namespace {

// The tool path and the fixture folder come from compile definitions of the test build.
const QString Tool = QStringLiteral(QUORIX_REPORT_TOOL);
const QString Fixture = QStringLiteral(QUORIX_REPORT_FIXTURES "/all_bands.fr3");

class ToolFixture : public ::testing::Test {
protected:
    // Each test gets its own temporary folder holding sqlite.db with three customers. Tests pass
    // this folder as --project so the tool finds the database there.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        db::SqliteConnection db;
        ASSERT_TRUE(db.open(path(QStringLiteral("sqlite.db"))).ok());
        ASSERT_TRUE(db.execute(QStringLiteral(
            "CREATE TABLE customers(name TEXT, city TEXT, amount REAL);"
            "INSERT INTO customers VALUES('Ann','Rome',10),('Bob','Rome',20),('Cy','Oslo',5);")).ok());
    }
    // Paths inside the test's temporary folder.
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    ToolRun run(const QStringList &args) { return RunTool(Tool, args); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ToolFixture, HelpExitsZero)
{
    const ToolRun r = run({QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.startsWith(QLatin1String("Usage: quorix-report [--project DIR] [--sql STATEMENT] TEMPLATE OUTPUT")));
}

TEST_F(ToolFixture, RendersTheStatementIntoThePdf)
{
    const QString out = path(QStringLiteral("list.pdf"));
    // ORDER BY city DESC puts Rome before Oslo. Rome sums 10 + 20 = 30 over 2 rows and Oslo 5 over
    // 1 row, which is what the footer texts below state.
    const ToolRun r = run({QStringLiteral("--project"), m_dir.path(), QStringLiteral("--sql"),
                           QStringLiteral("SELECT name, city, amount FROM customers ORDER BY city DESC, name"),
                           Fixture, out});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    // The PDF text is read through pdftotext writing to standard output ("-"), so that program
    // must be on the PATH.
    const ToolRun text = RunTool(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
    EXPECT_TRUE(text.out.contains(QLatin1String("City: Rome")));
    EXPECT_TRUE(text.out.contains(QLatin1String("Total Rome: 30 in 2 rows")));
    EXPECT_TRUE(text.out.contains(QLatin1String("Total Oslo: 5 in 1 rows")));
    EXPECT_TRUE(text.out.contains(QLatin1String("Page 1 of 1")));
}

TEST_F(ToolFixture, FailuresExitOneWithOneLine)
{
    struct Case {
        QStringList args;
        QString message;
    };
    const QString out = path(QStringLiteral("x.pdf"));
    const QString sql = QStringLiteral("SELECT * FROM customers");
    // Each case is one bad command line and the text its error must contain. The last two differ
    // only in whether the project folder exists.
    const std::vector<Case> cases = {
        {{}, QStringLiteral("expected TEMPLATE and OUTPUT")},
        {{QStringLiteral("--bogus"), Fixture, out}, QStringLiteral("unknown option --bogus")},
        {{QStringLiteral("--sql")}, QStringLiteral("--sql needs a value")},
        {{Fixture, path(QStringLiteral("x.doc"))}, QStringLiteral("unknown output format")},
        {{path(QStringLiteral("none.fr3")), out}, QStringLiteral("none.fr3: cannot be read")},
        {{QStringLiteral("--project"), m_dir.path(), QStringLiteral("--sql"), QStringLiteral("SELEC nonsense"), Fixture, out},
         QStringLiteral("SQL: ")},
        {{QStringLiteral("--project"), path(QStringLiteral("nowhere")), QStringLiteral("--sql"), sql, Fixture, out},
         QStringLiteral("no such project folder")},
        {{QStringLiteral("--project"), path(QStringLiteral("empty")), QStringLiteral("--sql"), sql, Fixture, out},
         QStringLiteral("no such database file")},
    };
    // Created before the loop so the "empty" case finds the folder and fails on the missing
    // database instead of on the folder.
    QDir().mkpath(path(QStringLiteral("empty")));
    for (const Case &c : cases) {
        const ToolRun r = run(c.args);
        // Every failure must exit with 1 and write exactly one line to stderr, prefixed with the
        // tool name.
        EXPECT_EQ(r.exitCode, 1) << qPrintable(c.args.join(u' '));
        EXPECT_TRUE(r.err.startsWith(QLatin1String("quorix-report: "))) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(c.message)) << qPrintable(r.err);
        EXPECT_EQ(r.err.count(u'\n'), 1) << qPrintable(r.err);
    }
    // No failing run leaves an output file, and trying to open the missing database must not
    // create it.
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("empty/sqlite.db"))));
}

TEST_F(ToolFixture, MalformedTemplateNamesLineAndColumn)
{
    QFile bad(path(QStringLiteral("bad.fr3")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<TfrxReport>\n<TfrxReportPage Name=\"P\">\n  <TfrxMasterData Name=\"M\" Height=\"x></TfrxReportPage>\n");
    bad.close();
    const ToolRun r = run({bad.fileName(), path(QStringLiteral("o.pdf"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("bad.fr3:3:38: "))) << qPrintable(r.err);
}

TEST_F(ToolFixture, TheOutputExtensionChoosesTheFormat)
{
    struct Case {
        QString extension;
        QByteArray start; // the first bytes of a file of the format
        QByteArray inside; // bytes the file holds somewhere
    };
    // PK\x03\x04 opens a zip archive, the container of xlsx, odt and ods. The ODF cases expect the
    // mimetype entry name directly followed by its content.
    const std::vector<Case> cases = {
        {QStringLiteral("pdf"), "%PDF-", "Total Rome"},
        {QStringLiteral("html"), "<!DOCTYPE html>", "Total Rome: 30 in 2 rows"},
        {QStringLiteral("rtf"), "{\\rtf1", "Total Rome: 30 in 2 rows"},
        {QStringLiteral("xlsx"), "PK\x03\x04", "xl/worksheets/sheet1.xml"},
        {QStringLiteral("odt"), "PK\x03\x04", "mimetypeapplication/vnd.oasis.opendocument.text"},
        {QStringLiteral("ods"), "PK\x03\x04", "mimetypeapplication/vnd.oasis.opendocument.spreadsheet"},
        {QStringLiteral("jpg"), "\xFF\xD8\xFF", ""},
        {QStringLiteral("tif"), "II*", ""},
    };
    for (const Case &c : cases) {
        const QString out = path(QStringLiteral("list.") + c.extension);
        const ToolRun r = run({QStringLiteral("--project"), m_dir.path(), QStringLiteral("--sql"),
                               QStringLiteral("SELECT name, city, amount FROM customers ORDER BY city DESC"), Fixture, out});
        EXPECT_EQ(r.exitCode, 0) << qPrintable(c.extension) << qPrintable(r.err);
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(c.extension);
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith(c.start)) << qPrintable(c.extension);
        // For pdf only the opening bytes are checked. The image formats name no inner bytes.
        if (c.extension != QLatin1String("pdf"))
            EXPECT_TRUE(bytes.contains(c.inside)) << qPrintable(c.extension);
    }
}
