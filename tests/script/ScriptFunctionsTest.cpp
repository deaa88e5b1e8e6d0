// Golden scripts for the global functions (text, dates, web, mail, system): every
// functions/<case>.pas runs as the project script of a real project started through the
// engine's start-up. The expectations are written in the script:
//   // expect: TEXT                ShowMessage texts, in order
//   // expect box: CAPTION | TEXT  message boxes, in order (TEXT starting "~": contained in it);
//                                  a third part " | buttons=B icon=I timeout=T" checks those too
//   // answer: N                   answers of the message boxes, in order (Dialogs button bits)
//   // expect opened: TEXT         what the desktop shell was asked to open, in order
//   // expect sound: TEXT          what it was asked to play, in order (RecordingShell's form)
//   // expect clipboard: TEXT      the text on the application's clipboard at the end
//   // expect file: NAME | TEXT    a file below {TMP} holds exactly TEXT
//   // expect no file: NAME        no such file below {TMP}
//   // expect files: A, B          {TMP} holds exactly these files at the end
//   // expect mail: TEXT           the mails received by the test SMTP server, as web_peers.py
//                                  describes them, in order
// Placeholders in the script: {TMP} (a fresh folder, with a trailing "/"), {USER} and {HOST}
// (as id -un and hostname print them), {FSID} (the file system id of the project folder as
// stat -f prints it, as one decimal number), {HTTP}, {HTTPS},
// {UNTRUSTED} (an HTTPS server whose certificate no trusted CA signed), {SMTP_PORT}. The
// servers (web_peers.py) start once, when the first case uses them; the test CA is trusted
// through SSL_CERT_FILE.
#include "ScriptProject.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

using namespace quorix;
using namespace quorix::test;

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The servers of web_peers.py, shared by all cases of the run.
class WebPeers {
public:
    static WebPeers &instance()
    {
        static WebPeers peers;
        return peers;
    }
    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    QString value(const char *key) const { return m_ready.value(QLatin1String(key)).toVariant().toString(); }
    // The mails received since the last call, one description line each.
    QStringList takeMails()
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(QUORIX_WEB_PEERS), QStringLiteral("--describe"), m_dir.path()});
        p.waitForFinished(30000);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    ~WebPeers()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

private:
    WebPeers()
    {
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QUORIX_WEB_PEERS), m_dir.path()});
        if (!m_server.waitForStarted(10000)) {
            m_error = QStringLiteral("cannot start web_peers.py: ") + m_server.errorString();
            return;
        }
        const QString readyFile = m_dir.filePath(QStringLiteral("ready.json"));
        QDeadlineTimer deadline(60000);
        while (!QFile::exists(readyFile)) {
            if (deadline.hasExpired() || m_server.state() != QProcess::Running) {
                m_error = QStringLiteral("web_peers.py did not come up");
                return;
            }
            QThread::msleep(20);
        }
        m_ready = QJsonDocument::fromJson(ReadAll(readyFile)).object();
        qputenv("SSL_CERT_FILE", value("ca").toLocal8Bit());
    }

    QTemporaryDir m_dir;
    QProcess m_server;
    QJsonObject m_ready;
    QString m_error;
};

struct Expectations {
    QStringList shown;
    QStringList boxes;   // "CAPTION | TEXT"
    std::deque<int> answers;
    QStringList opened;
    QStringList sounds;
    std::optional<QString> clipboard;
    QList<QPair<QString, QString>> files;   // name, content
    QStringList missingFiles;
    std::optional<QStringList> allFiles;
    QStringList mails;
    bool checksMail = false;
};

Expectations Parse(const QString &source)
{
    Expectations e;
    static const QRegularExpression rule(QStringLiteral("// (expect|expect box|answer|expect opened|expect file|"
                                                        "expect no file|expect files|expect mail|expect sound|"
                                                        "expect clipboard): ?(.*)$"));
    for (const QString &line : source.split(QLatin1Char('\n'))) {
        const auto m = rule.match(line);
        if (!m.hasMatch())
            continue;
        const QString kind = m.captured(1), text = m.captured(2);
        if (kind == QLatin1String("expect")) {
            e.shown << text;
        } else if (kind == QLatin1String("expect box")) {
            e.boxes << text.trimmed();
        } else if (kind == QLatin1String("answer")) {
            e.answers.push_back(text.trimmed().toInt());
        } else if (kind == QLatin1String("expect opened")) {
            e.opened << text.trimmed();
        } else if (kind == QLatin1String("expect file")) {
            const int bar = text.indexOf(QLatin1String(" | "));
            e.files.append({text.left(bar).trimmed(), text.mid(bar + 3)});
        } else if (kind == QLatin1String("expect no file")) {
            e.missingFiles << text.trimmed();
        } else if (kind == QLatin1String("expect files")) {
            QStringList names;
            for (const QString &name : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
                names << name.trimmed();
            names.sort();
            e.allFiles = names;
        } else if (kind == QLatin1String("expect sound")) {
            e.sounds << text;
        } else if (kind == QLatin1String("expect clipboard")) {
            e.clipboard = text;
        } else if (kind == QLatin1String("expect mail")) {
            e.mails << text;
            e.checksMail = true;
        }
    }
    return e;
}

// The output of an outside tool, trimmed.
QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QStringList Cases()
{
    QStringList out;
    QDirIterator it(QStringLiteral(QUORIX_FUNCTION_CASES), {QStringLiteral("*.pas")}, QDir::Files);
    while (it.hasNext())
        out << QFileInfo(it.next()).completeBaseName();
    out.sort();
    return out;
}

class ScriptFunctionsTest : public ::testing::TestWithParam<QString> {};

TEST_P(ScriptFunctionsTest, Case)
{
    QString source = QString::fromUtf8(ReadAll(QStringLiteral(QUORIX_FUNCTION_CASES "/") + GetParam() + ".pas"));
    ASSERT_FALSE(source.isEmpty());

    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    source.replace(QLatin1String("{TMP}"), tmp.path() + QLatin1Char('/'));
    if (source.contains(QLatin1String("{HTTP")) || source.contains(QLatin1String("{UNTRUSTED}"))
        || source.contains(QLatin1String("{SMTP_PORT}"))) {
        WebPeers &peers = WebPeers::instance();
        ASSERT_TRUE(peers.ok()) << qPrintable(peers.error());
        source.replace(QLatin1String("{HTTP}"), QStringLiteral("http://127.0.0.1:") + peers.value("http"));
        source.replace(QLatin1String("{HTTPS}"), QStringLiteral("https://127.0.0.1:") + peers.value("https"));
        source.replace(QLatin1String("{UNTRUSTED}"), QStringLiteral("https://127.0.0.1:") + peers.value("untrusted"));
        source.replace(QLatin1String("{SMTP_PORT}"), peers.value("smtp"));
        peers.takeMails();
    }

    ScriptProject p;
    source.replace(QLatin1String("{USER}"), RunTool(QStringLiteral("id"), {QStringLiteral("-un")}));
    source.replace(QLatin1String("{HOST}"), RunTool(QStringLiteral("hostname"), {}));
    if (source.contains(QLatin1String("{FSID}"))) {
        // stat prints the two 32-bit words of the id in order; f_fsid holds the second above.
        bool ok = false, ok2 = false;
        const QString hex = RunTool(QStringLiteral("stat"), {QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("%i"),
                                                        p.t.folder()});
        ASSERT_EQ(hex.size(), 16) << qPrintable(hex);
        const quint64 fsid = (hex.mid(8).toULongLong(&ok, 16) << 32) | hex.left(8).toULongLong(&ok2, 16);
        ASSERT_TRUE(ok && ok2) << qPrintable(hex);
        source.replace(QLatin1String("{FSID}"), QString::number(fsid));
    }
    const Expectations expected = Parse(source);
    p.writeForms();
    p.writeScript(source);
    p.t.dialogs().answers = expected.answers;
    ASSERT_EQ(p.start(), InitOutcome::Ready);
    EXPECT_TRUE(p.host().registrationErrors().isEmpty()) << qPrintable(p.host().registrationErrors().join('\n'));

    EXPECT_EQ(p.shown(), expected.shown);
    QStringList boxes;
    for (const auto &m : p.t.dialogs().messages) {
        if (!m.plain)
            boxes << m.caption + QStringLiteral(" | ") + m.text
                         + QStringLiteral(" | buttons=%1 icon=%2 timeout=%3").arg(m.buttons).arg(int(m.icon)).arg(m.timeoutMs);
    }
    ASSERT_EQ(boxes.size(), expected.boxes.size()) << qPrintable(boxes.join('\n'));
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const QString &want = expected.boxes[i];
        const int bar = want.indexOf(QLatin1String(" | "));
        const bool detailed = want.indexOf(QLatin1String(" | "), bar + 3) >= 0;
        const QString got = detailed ? boxes[i] : boxes[i].left(boxes[i].lastIndexOf(QLatin1String(" | ")));
        if (bar >= 0 && want.mid(bar + 3).startsWith(QLatin1Char('~'))) {
            EXPECT_TRUE(got.startsWith(want.left(bar + 3)) && got.contains(want.mid(bar + 4)))
                << qPrintable(got) << "\nwanted: " << qPrintable(want);
        } else {
            EXPECT_EQ(got, want);
        }
    }
    EXPECT_EQ(p.t.shell().opened, expected.opened);
    EXPECT_EQ(p.t.shell().sounds, expected.sounds);
    if (expected.clipboard) {
        EXPECT_EQ(QGuiApplication::clipboard()->text(), *expected.clipboard);
    }
    for (const auto &[name, content] : expected.files) {
        EXPECT_TRUE(QFile::exists(tmp.filePath(name))) << qPrintable(name);
        EXPECT_EQ(QString::fromUtf8(ReadAll(tmp.filePath(name))), content) << qPrintable(name);
    }
    for (const QString &name : expected.missingFiles) {
        EXPECT_FALSE(QFile::exists(tmp.filePath(name))) << qPrintable(name);
    }
    if (expected.allFiles) {
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), *expected.allFiles);
    }
    if (expected.checksMail) {
        EXPECT_EQ(WebPeers::instance().takeMails(), expected.mails);
    }
}

std::string CaseName(const ::testing::TestParamInfo<QString> &param)
{
    return param.param.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Functions, ScriptFunctionsTest, ::testing::ValuesIn(Cases()), CaseName);

} // namespace

namespace {

// FindWindow, SetParent and SetWindowPos act on the engine's own windows; the handles are
// their native window ids.
TEST(ScriptWindowFunctionsTest, FindReparentAndPlaceTheEnginesWindows)
{
    ScriptProject p;
    p.writeForms();
    p.writeScript(
        "var hMain, hA, hB: Integer;\n"
        "begin\n"
        "  hMain := FindWindow('', '');\n"
        "  hA := FindWindow('TAForm', 'A');\n"
        "  hB := FindWindow('0', 'B');\n"
        "  ShowMessage(IntToStr(hMain) + ' ' + IntToStr(FindWindow('TfrmMainQuorix', '0')) + ' ' +\n"
        "              IntToStr(FindWindow('0', 'Script test')));\n"
        "  ShowMessage(IntToStr(hA) + ' ' + IntToStr(hB));\n"
        "  ShowMessage(IntToStr(FindWindow('TAForm', 'no such title')) + ' ' + IntToStr(FindWindow('TNoClass', '')));\n"
        "  ShowMessage(IntToStr(SetParent(hB, hMain)) + ' ' + IntToStr(FindWindow('TAForm', 'B')));\n"
        "  ShowMessage(IntToStr(SetParent(hB, 12345)) + ' ' + IntToStr(SetParent(hMain, hMain)));\n"
        "  ShowMessage(BoolToStr(SetWindowPos(hA, 0, 15, 25, 320, 210, $40), True) + ' ' +\n"
        "              BoolToStr(SetWindowPos(hA, -1, 0, 0, 0, 0, 1 or 2), True) + ' ' +\n"
        "              BoolToStr(SetWindowPos(0, 0, 0, 0, 0, 0, 0), True));\n"
        "end.\n");
    ASSERT_EQ(p.start(), InitOutcome::Ready);
    const QStringList shown = p.shown();
    ASSERT_EQ(shown.size(), 6) << qPrintable(shown.join('\n'));
    QWidget *formA = p.form("FormA");
    QWidget *formB = p.form("FormB");
    const QString main = QString::number(p.main()->winId());
    EXPECT_EQ(shown[0], main + ' ' + main + ' ' + main);
    EXPECT_EQ(shown[1], QString::number(formA->winId()) + ' ' + QString::number(formB->winId()));
    EXPECT_NE(formA->winId(), p.main()->winId());
    EXPECT_EQ(shown[2], "0 0");
    // The desktop (-1) was FormB's parent; inside the main window it is no top-level window.
    EXPECT_EQ(shown[3], "-1 0");
    EXPECT_EQ(formB->parentWidget(), p.main());
    EXPECT_FALSE(formB->isWindow());
    // An unknown parent, and a window into itself, fail.
    EXPECT_EQ(shown[4], "0 0");
    EXPECT_EQ(shown[5], "True True False");
    EXPECT_TRUE(formA->isVisible());
    EXPECT_EQ(formA->pos(), QPoint(15, 25));
    EXPECT_EQ(formA->size(), QSize(320, 210));
    EXPECT_TRUE(formA->windowFlags() & Qt::WindowStaysOnTopHint);
}

} // namespace
