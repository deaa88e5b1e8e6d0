// The engine as a process: started through a link in a project folder, unattended.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
