// The engine as a process: started through a link in a project folder, unattended.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct EngineRun {
    int exitCode = -1;
    QString stderrText;
};

EngineRun runEngine(const QString &projectFolder, const QStringList &extraEnv = {})
{
    const QString link = projectFolder + "/engine";
    QFile::remove(link);
    EXPECT_TRUE(QFile::link(QStringLiteral(QUORIX_ENGINE_BINARY), link));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUORIX_QUIT_AFTER_START", "1");
    env.insert("QUORIX_NONINTERACTIVE", "1");
    env.insert("LANG", "en_US.UTF-8");
    env.remove("LANGUAGE");
    env.remove("LC_ALL");
    env.remove("LC_MESSAGES");
    for (const QString &kv : extraEnv)
        env.insert(kv.section('=', 0, 0), kv.section('=', 1));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QDir::rootPath()); // the working folder must not matter
    p.start(link, {});
    EngineRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.stderrText = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(EngineProcess, NewProjectGetsItsDatabaseAndAUiDump)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/forms.xml", "<main><frmOrders Caption=\"Orders\"/></main>");
    const QString dump = dir.path() + "/ui.json";
    const QString shots = dir.path() + "/shots";
    const EngineRun r = runEngine(dir.path(), {"QUORIX_DUMP_UI=" + dump, "QUORIX_SCREENSHOTS=" + shots});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.stderrText);
    EXPECT_TRUE(QFile::exists(dir.path() + "/sqlite.db"));

    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject doc = QJsonDocument::fromJson(f.readAll()).object();
    QStringList forms;
    for (const QJsonValue &v : doc["forms"].toArray())
        forms << v.toObject()["name"].toString();
    for (const char *name : {"frmOrders", "frmQuorixImageViewer", "frmOptionsQuorix",
                             "frmQuorixAbout", "frmMySQLLogin"})
        EXPECT_TRUE(forms.contains(name)) << name;
    for (const QJsonValue &v : doc["forms"].toArray()) {
        const QJsonObject form = v.toObject();
        if (form["name"] == "frmOrders") {
            EXPECT_EQ(form["class"].toString(), "TfrmMainQuorix");
            EXPECT_TRUE(form["showing"].toBool());
            EXPECT_TRUE(form["properties"].toObject().contains("dbOnShow"));
        } else {
            EXPECT_FALSE(form["showing"].toBool()) << qPrintable(form["name"].toString());
        }
    }
    EXPECT_TRUE(QFile::exists(shots + "/frmOrders.png"));
}

TEST(EngineProcess, FolderWithoutFormsEndsWithExitCodeOne)
{
    QTemporaryDir dir;
    const EngineRun r = runEngine(dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.stderrText.contains(dir.path() + "/forms.xml")) << qPrintable(r.stderrText);
    EXPECT_FALSE(QFile::exists(dir.path() + "/sqlite.db"));
}

TEST(EngineProcess, UnopenableDatabaseEndsWithExitCodeOne)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/forms.xml", "<main><frmMain/></main>");
    QFile junk(dir.path() + "/sqlite.db");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(8192, 'j'));
    junk.close();
    const EngineRun r = runEngine(dir.path());
    EXPECT_EQ(r.exitCode, 1);
    // the unattended message names the file
    EXPECT_TRUE(r.stderrText.contains(dir.path() + "/sqlite.db")) << qPrintable(r.stderrText);
    // and the file is left as it was
    EXPECT_EQ(QFileInfo(dir.path() + "/sqlite.db").size(), 8192);
}

// A server setting that names a folder is no database file: the engine says so and offers the
// options, instead of ending.
TEST(EngineProcess, ServerNamingAFolderShowsTheMessageAndGoesOn)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/forms.xml", "<main><frmMain/></main>");
    ASSERT_TRUE(QDir(dir.path()).mkdir("data"));
    writeFile(dir.path() + "/settings.ini", ("[Options]\nserver=" + dir.path() + "/data\n").toUtf8());
    const EngineRun r = runEngine(dir.path());
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.stderrText);
    EXPECT_TRUE(r.stderrText.contains("The database file is not found. " + dir.path() + "/data"))
        << qPrintable(r.stderrText);
}

// Unattended, the MySQL login dialog answers like every other dialog: its default button
// (Connect) is pressed once with the saved settings; the connection error is written out and
// the start goes on without a database instead of waiting for a user.
TEST(EngineProcess, UnattendedMySqlLoginAnswersInsteadOfWaiting)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/forms.xml", "<main><frmMain/></main>");
    // port 1 on the loopback: nothing listens there
    writeFile(dir.path() + "/settings.ini",
              "[Options]\nDBMS=mysql\n[mysql]\nhost=127.0.0.1\nport=1\nusername=nobody\ndatabase=none\n");
    const EngineRun r = runEngine(dir.path(), {"XDG_CONFIG_HOME=" + dir.path() + "/config"});
    EXPECT_EQ(r.exitCode, 0) << "the run waited for a user, or ended: " << qPrintable(r.stderrText);
    EXPECT_TRUE(r.stderrText.contains("Connect:")) << qPrintable(r.stderrText);
    EXPECT_TRUE(r.stderrText.contains("Error:")) << qPrintable(r.stderrText);
    EXPECT_FALSE(QFile::exists(dir.path() + "/sqlite.db"));
}

namespace {

// Copies an example project's files into a fresh folder.
void copyExample(const QString &example, const QString &to)
{
    const QDir from(QStringLiteral(QUORIX_EXAMPLES_DIR "/") + example);
    for (const QString &name : from.entryList(QDir::Files)) {
        if (name == "quorix" || name == "sqlite.db" || name == "settings.ini")
            continue;
        ASSERT_TRUE(QFile::copy(from.filePath(name), to + "/" + name)) << qPrintable(name);
    }
}

QJsonObject readJson(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The dumped controls of one form.
QJsonArray dumpedControls(const QJsonObject &dump, const QString &form)
{
    for (const QJsonValue &v : dump["forms"].toArray()) {
        if (v.toObject()["name"].toString() == form)
            return v.toObject()["controls"].toArray();
    }
    return {};
}

QJsonObject dumpedControl(const QJsonObject &dump, const QString &form, const QString &name)
{
    for (const QJsonValue &v : dumpedControls(dump, form)) {
        if (v.toObject()["name"].toString() == name)
            return v.toObject();
    }
    return {};
}

} // namespace

// The example projects start as a newcomer would see them: their sample rows fill the main
// grid on the first start (and only then), every button shows one of the engine's icons, and
// the UI dump tells what each grid shows.
TEST(EngineProcess, ExamplesStartWithTheirSampleRowsAndIcons)
{
    struct Case {
        const char *example;
        const char *mainForm;
        const char *grid;
        int rows;
        int firstColumns; // columns the grid lists before the hidden id column
    } cases[] = {
        {"contacts", "frmMain", "gridContacts", 36, 6},
        {"orders", "frmMain", "gridOrders", 40, 5},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        copyExample(c.example, dir.path());
        const QString dump = dir.path() + "/ui.json";
        for (int run = 1; run <= 2; ++run) {
            const EngineRun r = runEngine(dir.path(), {"QUORIX_DUMP_UI=" + dump,
                                                       "XDG_CONFIG_HOME=" + dir.path() + "/config"});
            ASSERT_EQ(r.exitCode, 0) << c.example << ": " << qPrintable(r.stderrText);
            EXPECT_FALSE(r.stderrText.contains("sample rows were not loaded")) << qPrintable(r.stderrText);
            const QJsonObject ui = readJson(dump);
            const QJsonObject grid = dumpedControl(ui, c.mainForm, c.grid)["grid"].toObject();
            ASSERT_FALSE(grid.isEmpty()) << c.example << ": no grid content in the dump";
            EXPECT_EQ(grid["RowCount"].toInt(), c.rows) << c.example << " run " << run;
            EXPECT_EQ(grid["ColCount"].toInt(), c.firstColumns + 1) << c.example;
            EXPECT_EQ(grid["SelectedRow"].toInt(), -1) << c.example << ": no row is selected after the first search";
            const QJsonArray rows = grid["rows"].toArray();
            ASSERT_EQ(rows.size(), c.rows) << c.example;
            for (const QJsonValue &row : rows) {
                ASSERT_EQ(row.toArray().size(), c.firstColumns + 1);
                EXPECT_FALSE(row.toArray()[c.firstColumns].toString().isEmpty()) << "the record id column";
            }
            if (run == 1) {
                // every button of every form shows an icon the engine knows
                for (const QJsonValue &form : ui["forms"].toArray()) {
                    for (const QJsonValue &v : form.toObject()["controls"].toArray()) {
                        const QJsonObject control = v.toObject();
                        if (control["class"].toString() != "TdbButton")
                            continue;
                        EXPECT_GE(control["properties"].toObject()["ImageIndex"].toInt(), 0)
                            << c.example << ": " << qPrintable(control["name"].toString()) << " has the icon "
                            << qPrintable(control["properties"].toObject()["dbIconName"].toString());
                    }
                }
            }
        }
    }
    // the contacts sample holds pictures and a stored file
    QTemporaryDir dir;
    copyExample("contacts", dir.path());
    ASSERT_EQ(runEngine(dir.path(), {"XDG_CONFIG_HOME=" + dir.path() + "/config"}).exitCode, 0);
    QProcess sqlite;
    sqlite.start("sqlite3", {dir.path() + "/sqlite.db",
                             "SELECT count(photo), count(contract), count(*) FROM contacts; SELECT count(*) FROM calls;"});
    ASSERT_TRUE(sqlite.waitForFinished(20000));
    const QStringList lines = QString::fromUtf8(sqlite.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << qPrintable(lines.join(" / "));
    const QStringList counts = lines[0].split('|');
    EXPECT_GT(counts.value(0).toInt(), 10);
    EXPECT_GT(counts.value(1).toInt(), 3);
    EXPECT_EQ(counts.value(2).toInt(), 36);
    EXPECT_GE(lines[1].toInt(), 24);
}

// Every control carries an accessible name and description: its caption, the label before it,
// its field name, or its component name.
TEST(EngineProcess, EveryControlHasAnAccessibleNameAndDescription)
{
    QTemporaryDir dir;
    copyExample("contacts", dir.path());
    const QString dump = dir.path() + "/ui.json";
    const EngineRun r = runEngine(dir.path(), {"QUORIX_DUMP_UI=" + dump, "XDG_CONFIG_HOME=" + dir.path() + "/config"});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.stderrText);
    const QJsonObject ui = readJson(dump);
    int checked = 0;
    for (const QJsonValue &form : ui["forms"].toArray()) {
        for (const QJsonValue &v : form.toObject()["controls"].toArray()) {
            const QJsonObject control = v.toObject();
            if (!control["class"].toString().startsWith("Tdb"))
                continue;
            const QJsonObject p = control["properties"].toObject();
            // a label is announced by its text
            const QString name = control["class"].toString() == "TdbLabel" && p["accessibleName"].toString().isEmpty()
                ? p["Caption"].toString()
                : p["accessibleName"].toString();
            EXPECT_FALSE(name.isEmpty()) << qPrintable(control["name"].toString());
            EXPECT_FALSE(p["accessibleDescription"].toString().isEmpty()) << qPrintable(control["name"].toString());
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
    struct Expected {
        const char *form, *control, *name, *description;
    } cases[] = {
        {"frmMain", "edFindName", "Name", "contacts.name"},       // the label on its left
        {"frmMain", "cbFindCity", "City", nullptr},
        {"frmMain", "btnSearch", "Search", nullptr},              // its caption
        {"frmContact", "chkVip", "VIP", "contacts.vip"},
        {"frmContact", "imgPhoto", "photo", "contacts.photo"},    // no label: the field
        {"frmMain", "gridContacts", "gridContacts", nullptr},     // nothing else: the name
    };
    for (const Expected &e : cases) {
        const QJsonObject p = dumpedControl(ui, e.form, e.control)["properties"].toObject();
        EXPECT_EQ(p["accessibleName"].toString(), e.name) << e.control;
        if (e.description)
            EXPECT_EQ(p["accessibleDescription"].toString(), e.description) << e.control;
    }
}

namespace {

double meanLightness(const QImage &image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += QColor(image.pixel(x, y)).lightnessF();
    return sum / (double(image.width()) * image.height());
}

} // namespace

// The palette follows the desktop's light or dark preference (forced here the way a desktop
// announces it), system colours of forms.xml included; and at twice the scale the windows are
// drawn at twice the pixels, not blown up from the single-scale drawing.
TEST(EngineProcess, ThemeAndScaleOfTheScreenshots)
{
    QTemporaryDir dir;
    copyExample("contacts", dir.path());
    auto shoot = [&](const QString &name, const QStringList &env) {
        const QString shots = dir.path() + "/" + name;
        QStringList all = env;
        all << "QUORIX_SCREENSHOTS=" + shots << "XDG_CONFIG_HOME=" + dir.path() + "/config";
        const EngineRun r = runEngine(dir.path(), all);
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.stderrText);
        return QImage(shots + "/frmContact.png");
    };
    const QImage dark = shoot("dark", {"QUORIX_COLOR_SCHEME=dark"});
    const QImage light = shoot("light", {"QUORIX_COLOR_SCHEME=light"});
    const QImage gtkDark = shoot("gtk", {"GTK_THEME=Adwaita:dark"});
    ASSERT_FALSE(dark.isNull());
    ASSERT_FALSE(light.isNull());
    EXPECT_LT(meanLightness(dark), 0.35);
    EXPECT_GT(meanLightness(light), 0.65);
    EXPECT_LT(meanLightness(gtkDark), 0.35);

    const QImage twice = shoot("scale2", {"QUORIX_COLOR_SCHEME=light", "QT_SCALE_FACTOR=2"});
    ASSERT_FALSE(twice.isNull());
    EXPECT_EQ(twice.size(), light.size() * 2);
    // A drawing blown up from single scale has uniform 2x2 blocks everywhere; a real
    // double-scale drawing has finer detail in many of them (text, icons, frames).
    int detailed = 0, blocks = 0;
    for (int y = 0; y + 1 < twice.height(); y += 2) {
        for (int x = 0; x + 1 < twice.width(); x += 2) {
            ++blocks;
            const QRgb a = twice.pixel(x, y);
            if (twice.pixel(x + 1, y) != a || twice.pixel(x, y + 1) != a || twice.pixel(x + 1, y + 1) != a)
                ++detailed;
        }
    }
    EXPECT_GT(detailed, blocks / 100) << detailed << " of " << blocks << " blocks have detail";
}
