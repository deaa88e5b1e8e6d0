// Runs every golden script under cases/<feature>/<case>.pas. Expectations are
// written in the script itself:
//   // expect: TEXT                 one line of output, in order
//   // expect error line N          compilation fails at line N
//   // expect error: TEXT           ... with a message containing TEXT
//   // expect runtime error: TEXT   running fails with a message containing TEXT
// Each script that compiles also runs from its compiled form, which must print the same.
#include "pascal/Engine.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace quorix::pascal;

namespace {

// name is the path relative to QX_CASES_DIR, such as "strings/concat.pas". It orders the cases and
// becomes the test name.
struct Case {
    QString path;
    QString name;
};

// Either error form sets compileError. errorLine 0 and empty texts mean that part is not checked.
struct Expect {
    QStringList lines;
    int errorLine = 0;
    QString errorText;
    QString runtimeError;
    bool compileError = false;
};

std::vector<Case> discover()
{
    std::vector<Case> out;
    QDirIterator it(QStringLiteral(QX_CASES_DIR), {QStringLiteral("*.pas")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString p = it.next();
        // Paths from QDir use '/', so "/include/" matches a folder named include below some
        // feature folder.
        QString rel = QDir(QStringLiteral(QX_CASES_DIR)).relativeFilePath(p);
        // Files under an "include" folder are pulled in by other cases, not run alone.
        if (rel.contains(QLatin1String("/include/"))) continue;
        out.push_back({p, rel});
    }
    std::sort(out.begin(), out.end(), [](const Case& a, const Case& b) { return a.name < b.name; });
    return out;
}

Expect parseExpect(const QString& src)
{
    Expect e;
    // The space after the colon is optional, and the capture is not trimmed. So "// expect:  a"
    // records " a", while error texts are trimmed.
    static const QRegularExpression line(QStringLiteral("// expect: ?(.*)$"));
    static const QRegularExpression errLine(QStringLiteral("// expect error line (\\d+)"));
    static const QRegularExpression errText(QStringLiteral("// expect error: (.*)$"));
    static const QRegularExpression rtErr(QStringLiteral("// expect runtime error: (.*)$"));
    // The patterns are not anchored at the start of the line, so a marker may follow code, as in
    // "WriteLn(1); // expect: 1". Because of the else-if chain, each line fills at most one field.
    for (const QString& l : src.split(u'\n')) {
        QRegularExpressionMatch m;
        if ((m = rtErr.match(l)).hasMatch()) e.runtimeError = m.captured(1).trimmed();
        else if ((m = errLine.match(l)).hasMatch()) { e.compileError = true; e.errorLine = m.captured(1).toInt(); }
        else if ((m = errText.match(l)).hasMatch()) { e.compileError = true; e.errorText = m.captured(1).trimmed(); }
        else if ((m = line.match(l)).hasMatch()) e.lines << m.captured(1);
    }
    return e;
}

// Separators and formats are fixed, so number and date output in the cases does not depend on the
// machine's locale.
FormatSettings testSettings()
{
    FormatSettings fs;
    fs.decimalSeparator = u'.';
    fs.thousandSeparator = u',';
    fs.dateSeparator = u'.';
    fs.timeSeparator = u':';
    fs.shortDateFormat = QStringLiteral("dd.mm.yyyy");
    fs.longTimeFormat = QStringLiteral("hh:nn:ss");
    return fs;
}

// write and showMessage append to the same buffer. showMessage adds a newline, so a message shows
// up as its own expected line.
void setUp(Engine& e, QString& out)
{
    e.setFormatSettings(testSettings());
    HostHooks h;
    h.write = [&out](const QString& s) { out += s; };
    h.showMessage = [&out](const QString& s) { out += s + u'\n'; };
    e.setHooks(h);
}

class Golden : public ::testing::TestWithParam<Case> {};

TEST_P(Golden, Runs)
{
    const Case& c = GetParam();
    QFile f(c.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(c.path);
    QString src = QString::fromUtf8(f.readAll());
    Expect ex = parseExpect(src);
    // Rejects a case with no expectation, which would otherwise pass without checking anything.
    ASSERT_TRUE(ex.compileError || !ex.lines.isEmpty() || !ex.runtimeError.isEmpty())
        << "case has no expectation: " << qPrintable(c.name);

    Engine e;
    QString out;
    setUp(e, out);
    e.addIncludePath(QFileInfo(c.path).absolutePath() + QStringLiteral("/include"));
    bool compiled = e.compile(src, c.path);
    if (ex.compileError) {
        ASSERT_FALSE(compiled) << "expected a compile error";
        if (ex.errorLine) {
            EXPECT_EQ(e.lastError().line, ex.errorLine) << qPrintable(e.lastError().message);
        }
        if (!ex.errorText.isEmpty()) {
            EXPECT_TRUE(e.lastError().message.contains(ex.errorText, Qt::CaseInsensitive))
                << "message: " << qPrintable(e.lastError().message);
        }
        // Every compile error must carry a column of at least 1, whether or not the case names a
        // line.
        EXPECT_GT(e.lastError().col, 0);
        return;
    }
    ASSERT_TRUE(compiled) << qPrintable(e.lastError().position()) << ": " << qPrintable(e.lastError().message);
    // The image is taken right after compile and before run. The second engine below runs from
    // this image.
    QByteArray image = e.saveCompiled();
    bool ran = e.run();
    QStringList got = out.split(u'\n');
    // The last WriteLn leaves a trailing '\n', so split yields one empty last element. Dropping it
    // makes "a\nb\n" equal to the expected lines ["a","b"].
    if (!got.isEmpty() && got.last().isEmpty()) got.removeLast();
    if (ex.runtimeError.isEmpty()) {
        ASSERT_TRUE(ran) << qPrintable(e.lastError().position()) << ": " << qPrintable(e.lastError().message);
    } else {
        ASSERT_FALSE(ran) << "expected a run-time error";
        EXPECT_TRUE(e.lastError().message.contains(ex.runtimeError, Qt::CaseInsensitive)) << qPrintable(e.lastError().message);
        EXPECT_GT(e.lastError().line, 0);
    }
    // Output is compared even when a run-time error is expected, so lines printed before the error
    // must be listed too.
    EXPECT_EQ(got.join(u'\n').toStdString(), ex.lines.join(u'\n').toStdString());

    // The compiled form, loaded into a fresh engine without the source, prints the same.
    Engine again;
    QString out2;
    setUp(again, out2);
    // The fresh engine gets only the image, with no source. Both its success flag and its raw
    // output must match the first run.
    ASSERT_TRUE(again.loadCompiled(image)) << qPrintable(again.lastError().message);
    bool ran2 = again.run();
    EXPECT_EQ(ran2, ran);
    EXPECT_EQ(out2.toStdString(), out.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(discover()),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             QString n = i.param.name;
                             // chop(4) removes ".pas", and every other non-alphanumeric character
                             // becomes '_'. So "strings/concat-2.pas" becomes "strings_concat_2",
                             // a name gtest accepts.
                             n.chop(4);
                             n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
                             return n.toStdString();
                         });

} // namespace
