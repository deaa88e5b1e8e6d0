// The script's global functions, constants and dispatch on a started project: golden script
// files run by clicks on a real button against a real SQLite file (or the MariaDB server in the
// mysql build of this file), real files in a temporary tree, archives unpacked again, and the
// XML data packet read back by Python.
#include "FunctionsProject.h"

#include "controls/TdbComboBox.h"
#include "controls/TdbEdit.h"
#include "db/SqliteConnection.h"
#include "forms/PictureArchive.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace quorix;
using namespace quorix::test;

namespace {

#ifdef QX_RECORDS_MYSQL
constexpr bool kMySql = true;
#else
constexpr bool kMySql = false;
#endif

const QString kCases = QStringLiteral(QX_RECORD_CASES);

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

class ScriptFunctionsTest : public ::testing::Test {
protected:
    FunctionsProject p{kMySql};
    TestEngine &t() { return p.t(); }
};

// Also: SaveFileFromDataBase writes below the temporary folder only, under the last part of
// the stored name.
TEST_F(ScriptFunctionsTest, DatabaseFunctionsGolden)
{
    QTemporaryDir temp;
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    p.runGolden(kCases + "/database.pas");
    qunsetenv("TMPDIR");
    EXPECT_EQ(ReadAll(temp.filePath("ann.txt")), "PDF1");
    EXPECT_EQ(ReadAll(temp.filePath("escape.txt")), "x");
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"ann.txt", "escape.txt"}));
}

// The XML data packet of a result set, read back by Python's XML parser: field names, types,
// widths, and each row's values (NULL leaves its attribute out).
TEST_F(ScriptFunctionsTest, DataSetToXmlIsReadBackByPython)
{
    QTemporaryDir out;
    const QString xml = out.filePath("people.xml");
    ASSERT_TRUE(p.start(QStringLiteral(
        "procedure Export(Sender: string; var Cancel: Boolean);\n"
        "var ds: TDataSet;\n"
        "begin\n"
        "  SQLQuery('SELECT p.id, p.name, p.amount, p.born, p.doc, c.name AS \"city name\", count(*) AS n '\n"
        "    + 'FROM people p LEFT JOIN cities c ON c.id = p.id_cities GROUP BY p.id, p.name, p.amount, p.born, p.doc, c.name ORDER BY p.id', ds);\n"
        "  ShowMessage(BoolToStr(DataSetToXML(ds, '%1'), True) + ' ' + BoolToStr(ds.Eof, True));\n"
        "  ds.Free;\n"
        "end;\n"
        "begin end.\n").arg(xml)));
    p.click("Export");
    EXPECT_EQ(p.p.shown(), QStringList({"True True"}));
    const char *reader = R"PY(
import sys, base64, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == 'DATAPACKET'
fields = root.find('METADATA/FIELDS')
names = []
for f in fields:
    names.append(f.get('attrname'))
    print('FIELD', f.get('attrname'), f.get('fieldtype'), f.get('WIDTH') or '-', f.get('SUBTYPE') or '-')
for r in root.find('ROWDATA'):
    vals = []
    for n in names:
        v = r.get(n)
        if v is not None and n == 'doc':
            v = base64.b64decode(v).decode()
        vals.append('<null>' if v is None else v)
    print('ROW', '|'.join(vals))
)PY";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", QString::fromUtf8(reader), xml});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, QStringList({
                         "FIELD id i4 - -",
                         "FIELD name string 3 -",
                         "FIELD amount r8 - -",
                         // SQLite keeps dates in TEXT columns: the packet says what the column is.
                         kMySql ? "FIELD born dateTime - -" : "FIELD born string 19 -",
                         "FIELD doc bin.hex - Binary",
                         "FIELD city_x0020_name string 4 -",
                         "FIELD n i4 - -",
                         kMySql ? "ROW 1|Ann|10.5|20240102T03:04:05000|PDF1|Kyiv|1" : "ROW 1|Ann|10.5|2024-01-02 03:04:05|PDF1|Kyiv|1",
                         "ROW 2|Bob|20.25|<null>|x|Kyiv|1",
                         "ROW 3|Cid|<null>|<null>|y|Kyiv|1",
                     }));
}

// A transaction commits through CommitSQLiteTransaction; one left open when the host ends is
// rolled back, never left holding the file. Another connection on the file sees the result.
TEST_F(ScriptFunctionsTest, SqliteTransactionsCommitOrRollBackWhenTheHostEnds)
{
    ASSERT_TRUE(p.start(QStringLiteral(
        "var t: TDBXSqliteTransaction;\n"
        "procedure Begin1(Sender: string; var Cancel: Boolean);\n"
        "begin t := BeginSQLiteTransaction; end;\n"
        "procedure Commit1(Sender: string; var Cancel: Boolean);\n"
        "begin CommitSQLiteTransaction(t); end;\n"
        "begin end.\n")));
    p.click("Begin1");
    p.click("Commit1");
    db::SqliteConnection &sqlite = t().engine().database().sqlite();
    ASSERT_TRUE(sqlite.isOpen()) << "Begin opens the project's SQLite file also in a MySQL project";
    db::SqliteConnection other;
    ASSERT_TRUE(other.open(sqlite.fileName()).ok());
    ASSERT_TRUE(other.execute("CREATE TABLE IF NOT EXISTS probe (v INTEGER)").ok());
    auto count = [&other]() {
        auto r = other.query("SELECT count(*) FROM probe");
        return r && (*r)->next() ? int((*r)->toInt64(0)) : -1;
    };

    p.click("Begin1");
    ASSERT_TRUE(sqlite.execute("INSERT INTO probe (v) VALUES (1)").ok());
    EXPECT_EQ(count(), 0) << "uncommitted";
    p.click("Commit1");
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(p.p.boxes("Script run-time error").empty());

    p.click("Begin1");
    ASSERT_TRUE(sqlite.execute("INSERT INTO probe (v) VALUES (2)").ok());
    p.click("Begin1"); // a second one while the first is open: a script error, the first stays
    ASSERT_EQ(p.p.boxes("Script run-time error").size(), 1u);
    EXPECT_TRUE(p.p.boxes("Script run-time error")[0].text.contains("transaction")) << qPrintable(p.p.boxes("Script run-time error")[0].text);
    p.p.stop();
    EXPECT_EQ(count(), 1) << "left open: rolled back when the host ended";
    EXPECT_TRUE(other.execute("INSERT INTO probe (v) VALUES (3)").ok()) << "the file is not locked";
}

// ShowRecord as a global procedure and as the form method: a call on the form (also inside
// "with") runs the method, never the global of the same name.
TEST_F(ScriptFunctionsTest, ShowRecordGlobalAndFormMethod)
{
    QStringList shownNames;
    p.onModal = [&](QObject *window) {
        auto *form = qobject_cast<TAForm *>(window);
        auto *edit = form ? form->findChild<TdbEdit *>("edName") : nullptr;
        shownNames << (edit ? form->objectName() + ":" + edit->text() : QString("?"));
        return 0;
    };
    ASSERT_TRUE(p.start(QStringLiteral(
        "procedure Global(Sender: string; var Cancel: Boolean);\n"
        "begin ShowRecord(frmPerson, 'people', 2); end;\n"
        "procedure Method(Sender: string; var Cancel: Boolean);\n"
        "begin frmPerson.ShowRecord('people', 1); end;\n"
        "procedure InWith(Sender: string; var Cancel: Boolean);\n"
        "begin with frmPerson do ShowRecord('people', 3); end;\n"
        "begin end.\n")));
    for (const char *proc : {"Global", "Method", "InWith"})
        p.click(proc);
    EXPECT_EQ(shownNames, QStringList({"frmPerson:Bob", "frmPerson:Ann", "frmPerson:Cid"}));
    EXPECT_TRUE(p.p.boxes("Script run-time error").empty());
}

// UpdateDatabase refills the combo boxes whose dictionary is the table.
TEST_F(ScriptFunctionsTest, UpdateDatabaseRefillsTheDictionary)
{
    ASSERT_TRUE(p.start(QStringLiteral(
        "procedure Insert(Sender: string; var Cancel: Boolean);\n"
        "begin SQLExecute('INSERT INTO cities (name) VALUES (''Odesa'')'); end;\n"
        "procedure Refresh(Sender: string; var Cancel: Boolean);\n"
        "begin UpdateDatabase('cities'); end;\n"
        "begin end.\n")));
    auto *combo = p.p.control<QComboBox>("frmMain", "cbCity");
    ASSERT_NE(combo, nullptr);
    p.click("Refresh");
    const int before = combo->count();
    EXPECT_NE(combo->findText("Lviv"), -1);
    p.click("Insert");
    EXPECT_EQ(combo->findText("Odesa"), -1) << "not refilled yet";
    p.click("Refresh");
    EXPECT_NE(combo->findText("Odesa"), -1);
    EXPECT_EQ(combo->count(), before + 1);
}

// Every registered constant with its value, the enumerations' positions and the two objects.
TEST_F(ScriptFunctionsTest, ConstantsEnumerationsAndGlobalObjects)
{
    const struct {
        const char *name;
        qint64 value;
    } constants[] = {
        {"MB_OK", 0}, {"MB_OKCANCEL", 1}, {"MB_ABORTRETRYIGNORE", 2}, {"MB_YESNOCANCEL", 3}, {"MB_YESNO", 4},
        {"MB_RETRYCANCEL", 5}, {"MB_HELP", 0x4000}, {"MB_ICONHAND", 16}, {"MB_ICONSTOP", 16}, {"MB_ICONERROR", 16},
        {"MB_ICONQUESTION", 32}, {"MB_ICONEXCLAMATION", 48}, {"MB_ICONWARNING", 48}, {"MB_ICONASTERISK", 64},
        {"MB_ICONINFORMATION", 64}, {"MB_DEFBUTTON1", 0}, {"MB_DEFBUTTON2", 256}, {"MB_DEFBUTTON3", 512},
        {"MB_DEFBUTTON4", 768}, {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5},
        {"IDYES", 6}, {"IDNO", 7}, {"IDTRYAGAIN", 10}, {"IDCONTINUE", 11}, {"IDTIMEOUT", 32000},
        {"SWP_NOSIZE", 1}, {"SWP_NOMOVE", 2}, {"SWP_NOZORDER", 4}, {"SWP_NOREDRAW", 8}, {"SWP_NOACTIVATE", 16},
        {"SWP_FRAMECHANGED", 32}, {"SWP_DRAWFRAME", 32}, {"SWP_SHOWWINDOW", 64}, {"SWP_HIDEWINDOW", 128},
        {"SWP_NOCOPYBITS", 256}, {"SWP_NOOWNERZORDER", 512}, {"SWP_NOREPOSITION", 512}, {"SWP_NOSENDCHANGING", 1024},
        {"SWP_DEFERERASE", 0x2000}, {"SWP_ASYNCWINDOWPOS", 0x4000}, {"HWND_TOP", 0}, {"HWND_BOTTOM", 1},
        {"LANG_NEUTRAL", 0}, {"LANG_INVARIANT", 127}, {"LANG_ENGLISH", 9}, {"LANG_RUSSIAN", 25},
        {"LANG_UKRAINIAN", 34}, {"LANG_GERMAN", 7}, {"LANG_FRENCH", 12}, {"LANG_SPANISH", 10}, {"LANG_CHINESE", 4},
        {"LANG_SERBIAN", 26}, {"LANG_CROATIAN", 26}, {"LANG_VIETNAMESE", 42}, {"LANG_AFRIKAANS", 54},
        {"LANG_FAEROESE", 56}, {"LANG_BELARUSIAN", 35}, {"LANG_POLISH", 21},
        {"HKEY_CLASSES_ROOT", 0x80000000LL}, {"HKEY_CURRENT_USER", 0x80000001LL}, {"HKEY_LOCAL_MACHINE", 0x80000002LL},
        {"HKEY_USERS", 0x80000003LL}, {"HKEY_PERFORMANCE_DATA", 0x80000004LL}, {"HKEY_CURRENT_CONFIG", 0x80000005LL},
        {"HKEY_DYN_DATA", 0x80000006LL}, {"KEY_ALL_ACCESS", 983103}, {"KEY_READ", 131097}, {"KEY_WRITE", 0x20006},
        // enumeration values: their positions
        {"Ord(adbGridToExcel)", 11}, {"Ord(fkCustom)", 7}, {"Ord(taVerticalCenter)", 2}, {"Ord(hsVista)", 6},
        {"Ord(maParent)", 2}, {"Ord(stUnicodeAlphabetic)", 7}, {"Ord(dtWaveAudio)", 12}, {"Ord(nvFailure)", 3},
        {"Ord(paSpace)", 4}, {"Ord(sb2)", 2}, {"Ord(roIgnorePatternSpace)", 6}, {"Ord(bdRightToLeftReadingOnly)", 3},
        {"Ord(skDescending)", 1}, {"Ord(hoVertical)", 1}, {"Ord(bfHeader)", 2}, {"Ord(wkWordWrap)", 3},
    };
    QString script = "var s: string;\nbegin\n";
    QStringList expected;
    for (const auto &c : constants) {
        script += QStringLiteral("  s := s + IntToStr(%1) + ';';\n").arg(c.name);
        expected << QString::number(c.value);
    }
    script += "  ShowMessage(s);\n"
              "  ShowMessage(BoolToStr(goGrid in [goHeader, goGrid], True) + ' ' + BoolToStr(goFooter in [goGrid], True) + ' '\n"
              "    + BoolToStr(roMultiLine in [roIgnoreCase, roMultiLine], True) + ' ' + BoolToStr(pbNoEmail in [pbPrint], True));\n"
              "  ShowMessage(Screen.ClassName + ' ' + MediaPlayer.ClassName + ' ' + BoolToStr(frmMain.MediaPlayer <> nil, True));\n"
              "end.\n";
    p.p.writeForms(kScriptForms);
    p.p.writeScript(script);
    ASSERT_EQ(p.p.start(), InitOutcome::Ready);
    EXPECT_TRUE(p.p.host().registrationErrors().isEmpty()) << qPrintable(p.p.host().registrationErrors().join('\n'));
    EXPECT_TRUE(p.p.boxes("Script error").empty());
    const QStringList shown = p.p.shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], expected.join(';') + ';');
    EXPECT_EQ(shown[1], "True False True False");
    EXPECT_EQ(shown[2], "TScreen TMediaPlayer True");
}

// Files and folders on a real temporary tree, then what the functions left on disk.
TEST_F(ScriptFunctionsTest, FileFunctionsGolden)
{
    QTemporaryDir root;
    const QString tree = root.filePath("tree");
    Write(tree + "/a.txt", "alpha\n");
    Write(tree + "/b.dat", "");
    Write(tree + "/.hidden", "h");
    Write(tree + "/sub/c.txt", "gamma\n");
    Write(tree + "/sub/deep/d.txt", "delta\n");
    {
        QFile a(tree + "/a.txt");
        ASSERT_TRUE(a.open(QIODevice::ReadWrite));
        ASSERT_TRUE(a.setFileTime(QDateTime(QDate(2021, 6, 1), QTime(12, 30)), QFileDevice::FileModificationTime));
        ASSERT_TRUE(a.setFileTime(QDateTime(QDate(2021, 6, 2), QTime(8, 0)), QFileDevice::FileAccessTime));
    }
    t().dialogs().fileNames = {tree + "/sub"};
    p.runGolden(kCases + "/files.pas", {{"tmp", tree}});

    // Two lines, CR LF, in the ANSI code page of an English locale.
    EXPECT_EQ(ReadAll(tree + "/log.txt"), QByteArray("first caf\xe9\r\nsecond\r\n"));
    // OpenFile went through the shell: the document, then the program with the document.
    EXPECT_EQ(t().shell().opened, QStringList({tree + "/a.txt"}));
    EXPECT_EQ(t().shell().openedWith, QStringList({"gedit|" + tree + "/a.txt"}));
    // The archive of the tree holds its files under "\"-joined relative names, depth first.
    QStringList names;
    ASSERT_TRUE(ReadPictureArchive(ReadAll(root.filePath("tree.dll")), "tree.dll", [&](const PictureArchiveEntry &e) {
                    names << e.name;
                    return Status{};
                }).ok());
    QStringList original;
    for (const QString &n : names) {
        if (QStringList({".hidden", "a.txt", "b.dat", "sub\\c.txt", "sub\\deep\\d.txt"}).contains(n))
            original << n;
    }
    EXPECT_EQ(original, QStringList({".hidden", "a.txt", "b.dat", "sub\\c.txt", "sub\\deep\\d.txt"})) << qPrintable(names.join(','));
}

// Archive edge cases: an empty folder gives an archive without entries; an entry whose name
// leaves the target folder is refused and nothing is written outside it.
TEST_F(ScriptFunctionsTest, ArchiveEdges)
{
    QTemporaryDir root;
    QDir().mkpath(root.filePath("empty"));
    Write(root.filePath("src/evil.txt"), "evil");
    ASSERT_TRUE(BuildPictureArchive({root.filePath("src/evil.txt")}, {"..\\outside.txt"}, root.filePath("evil.dll")).ok());
    ASSERT_TRUE(p.start(QStringLiteral(
        "procedure Empty(Sender: string; var Cancel: Boolean);\n"
        "begin\n"
        "  CompressDirectory('%1\\empty', '%1\\empty.dll');\n"
        "  DecompressFiles('%1\\empty.dll', '%1\\out');\n"
        "  ShowMessage('[' + GetFilesList('%1\\out') + ']');\n"
        "end;\n"
        "procedure Evil(Sender: string; var Cancel: Boolean);\n"
        "begin\n"
        "  try\n"
        "    DecompressFiles('%1/evil.dll', '%1/target');\n"
        "  except\n"
        "    on E: Exception do ShowMessage(E.ClassName + ': ' + E.Message);\n"
        "  end;\n"
        "end;\n"
        "begin end.\n").arg(root.path())));
    p.click("Empty");
    EXPECT_EQ(p.p.shown(), QStringList({"[]"}));
    EXPECT_EQ(ReadAll(root.filePath("empty.dll")), QByteArray(4, '\0'));
    p.click("Evil");
    ASSERT_EQ(p.p.shown().size(), 1);
    EXPECT_TRUE(p.p.shown()[0].startsWith("EInOutError: ")) << qPrintable(p.p.shown()[0]);
    EXPECT_TRUE(p.p.shown()[0].contains("leaves the folder")) << qPrintable(p.p.shown()[0]);
    EXPECT_FALSE(QFile::exists(root.filePath("outside.txt")));
}

} // namespace
