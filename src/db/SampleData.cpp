#include "db/SampleData.h"

#include "core/Dialogs.h"
#include "core/Engine.h"
#include "db/Connection.h"

#include <QFile>

namespace quorix::db {

QString SampleDataFileName()
{
    return QStringLiteral("sample.sql");
}

void LoadSampleDataAtStartup(Engine &engine, Connection &connection, QObject *owner)
{
    const QString path = engine.ProjectFolder + SampleDataFileName();
    QFile file(path);
    if (!file.exists())
        return;
    auto report = [&](const QString &error) {
        engine.dialogs().showMessage(owner, path + QStringLiteral(": the sample rows were not loaded: ") + error);
    };
    if (!file.open(QIODevice::ReadOnly)) {
        report(file.errorString());
        return;
    }
    const QString sql = QString::fromUtf8(file.readAll());
    if (Status s = connection.execute(QStringLiteral("BEGIN")); !s) {
        report(s.error());
        return;
    }
    if (Status s = connection.execute(sql); !s) {
        // The failed statement's error is the one reported; the rollback's own is not.
        (void)connection.execute(QStringLiteral("ROLLBACK"));
        report(s.error());
        return;
    }
    if (Status s = connection.execute(QStringLiteral("COMMIT")); !s) {
        // The failed statement's error is the one reported; the rollback's own is not.
        (void)connection.execute(QStringLiteral("ROLLBACK"));
        report(s.error());
    }
}

} // namespace quorix::db
