// Where the engine was started from, and the designer's debug switch.
#include "startup/ProjectFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorix;

// An executable file is made in install and linked from project as Orders.app; each case expects
// the folder and name of the link as it was reached, not those of its target, whether argv0 is
// absolute, relative to the cwd argument, or a bare name searched in the colon-separated third
// argument.
TEST(ProjectFolder, PathOfTheStartKeepsSymlinks)
{
    QTemporaryDir tmp;
    const QString real = tmp.path() + "/install";
    const QString project = tmp.path() + "/project";
    QDir().mkpath(real);
    QDir().mkpath(project);
    QFile exe(real + "/quorix");
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    exe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::link(real + "/quorix", project + "/Orders.app"));

    // In the third case the dot segments are resolved against cwd real and give project; in the
    // last, /nonexistent is passed over and quorix is found in real.
    struct Case {
        QString argv0, cwd, path, folder, file;
    } cases[] = {
        {project + "/Orders.app", "/", "", project + "/", "Orders.app"},
        {"./Orders.app", project, "", project + "/", "Orders.app"},
        {"../project/./Orders.app", real, "", project + "/", "Orders.app"},
        {"quorix", "/", "/nonexistent:" + real, real + "/", "quorix"},
    };
    for (const Case &c : cases) {
        const ExecutableLocation loc = LocateExecutable(c.argv0, c.cwd, c.path);
        EXPECT_EQ(loc.folder, c.folder) << qPrintable(c.argv0);
        EXPECT_EQ(loc.fileName, c.file) << qPrintable(c.argv0);
    }
}

// Only an exact, case-sensitive /debug as the second argument counts; arguments after it do not
// matter, and /debug in a later place is ignored.
TEST(ProjectFolder, DebugSwitchIsExact)
{
    struct Case {
        QStringList args;
        bool debug;
    } cases[] = {
        {{"quorix", "/debug"}, true},
        {{"quorix", "/debug", "more"}, true},
        {{"quorix", "/Debug"}, false},
        {{"quorix", "/debugx"}, false},
        {{"quorix", " /debug"}, false},
        {{"quorix", "-debug"}, false},
        {{"quorix"}, false},
        {{"quorix", "x", "/debug"}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsDebugSwitch(c.args), c.debug) << qPrintable(c.args.join(' '));
}
