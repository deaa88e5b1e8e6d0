// main() of the widget tests: an offscreen QApplication around GoogleTest.
#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Offscreen is forced only when the caller has not picked a platform, so a run can still ask
    // for a visible one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString dir = QDir::tempPath() + QStringLiteral("/quorix-runtime");
        QDir().mkpath(dir);
        // The created runtime folder is limited to its owner, the permissions expected of an XDG
        // runtime folder.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
    }
    // QApplication takes argv before InitGoogleTest, so each strips the options it knows and
    // leaves the rest for the other.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
