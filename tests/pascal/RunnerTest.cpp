// quorix-script as a user runs it: output, exit codes 0/1/2, and errors on
// standard error as "file:line:col: message".
#include <QProcess>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct Result {
    int code = -1;
    std::string out, err;
};

// Writes the source into the temporary directory and runs the runner on it, waiting up to a
// minute. A crash is reported as -1.
Result runScript(const QTemporaryDir& dir, const QString& name, const QString& source)
{
    QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(source.toUtf8());
    f.close();
    QProcess p;
    p.start(QStringLiteral(QX_RUNNER), {path});
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

// An empty err means standard error must be empty. Otherwise the expected text is the script's
// path followed by err, such as "<dir>/case1.pas:3:3: bad thing\n".
struct Row {
    const char* source;
    int code;
    const char* out;
    const char* err;   // without the leading file path
};

TEST(Runner, ExitCodesOutputAndErrors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The exit code is 0 on success, 1 for a run-time error and 2 for a compile error. 5:3 prints
    // "  5" and 2.5:5:2 prints " 2.50". ShowMessage text goes to standard output with a newline.
    const Row rows[] = {
        {"begin\n  Write('a', 5:3, ' ', 2.5:5:2);\n  WriteLn;\n  ShowMessage('shown');\nend.\n", 0, "a  5  2.50\nshown\n", ""},
        {"begin\n  WriteLn('before');\n  raise Exception.Create('bad thing');\nend.\n", 1, "before\n", ":3:3: bad thing\n"},
        {"var i: Integer;\nbegin\n  i := 'x';\nend.\n", 2, "", ":3:8: Incompatible types: 'Integer' and 'Char'\n"},
        {"begin\n  WriteLn(1)\n  WriteLn(2);\nend.\n", 2, "", ":3:3: ';' expected but 'WriteLn' found\n"},
        {"begin\n  WriteLn(StrToInt('12a'));\nend.\n", 1, "", ":2:11: '12a' is not a valid integer value\n"},
    };
    int n = 0;
    for (const Row& r : rows) {
        QString name = QStringLiteral("case%1.pas").arg(n++);
        Result res = runScript(dir, name, QString::fromUtf8(r.source));
        EXPECT_EQ(res.code, r.code) << r.source;
        EXPECT_EQ(res.out, r.out) << r.source;
        // r.err[0] is zero only for an empty expectation. In that case no path is prefixed.
        std::string expectedErr = r.err[0] ? (dir.filePath(name) + QString::fromUtf8(r.err)).toStdString() : std::string();
        EXPECT_EQ(res.err, expectedErr) << r.source;
    }
}

TEST(Runner, MissingFileIsAnError)
{
    QProcess p;
    p.start(QStringLiteral(QX_RUNNER), {QStringLiteral("/nonexistent/dir/none.pas")});
    p.waitForFinished(60000);
    // A source path that cannot be read is treated like a compile failure, with exit code 2.
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_FALSE(p.readAllStandardError().isEmpty());
}

TEST(Runner, RunsItsOwnCompiledForm)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString src = dir.filePath(QStringLiteral("p.pas"));
    QFile f(src);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("var i, s: Integer;\nbegin\n  for i := 1 to 4 do s := s + i;\n  WriteLn(s);\nend.\n");
    f.close();
    QString dcu = dir.filePath(QStringLiteral("p.dcu"));
    QProcess c;
    // -c writes the compiled form to the given path. The source is removed before the second run,
    // so the output can come only from p.dcu.
    c.start(QStringLiteral(QX_RUNNER), {src, QStringLiteral("-c"), dcu});
    c.waitForFinished(60000);
    ASSERT_EQ(c.exitCode(), 0) << c.readAllStandardError().toStdString();
    QFile::remove(src);
    QProcess r;
    r.start(QStringLiteral(QX_RUNNER), {dcu});
    r.waitForFinished(60000);
    EXPECT_EQ(r.exitCode(), 0);
    // s starts at 0 as a global, so 1+2+3+4 gives 10.
    EXPECT_EQ(r.readAllStandardOutput().toStdString(), "10\n");
}

} // namespace
