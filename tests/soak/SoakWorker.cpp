// One engine process of the soak tests: the real start-up on a project folder, then a stream
// of saves made as a user makes them (the New button, a typed name, the Save button), each
// followed by the close's settings write. Every save is reported on its own line, after the
// engine has answered it:
//   ok <name> <id>      the record was stored
//   fail <name> <text>  the engine said why not
//   start <text>        a message of the start-up
#include "TestEngine.h"
#include "actions/ControlAccess.h"
#include "actions/RecordActions.h"
#include "controls/TdbButton.h"
#include "db/Database.h"
#include "forms/TAForm.h"
#include "settings/ConnectionSettings.h"
#include "settings/GridLayout.h"
#include "startup/Application.h"
#include "startup/TfrmMainQuorix.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

using namespace quorix;

namespace {

void say(const QString &line)
{
    QString flat = line;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stdout, "%s\n", flat.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FOLDER SAVES TAG (SAVES 0: until killed)\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const long saves = std::atol(argv[2]);
    const QString tag = QString::fromLocal8Bit(argv[3]);

    test::TestEngine t;
    t.engine().ProjectFolder = folder;
    t.engine().SettingsFolder = folder;
    Application run(t.engine());
    const InitOutcome started = run.Init();
    for (const auto &m : t.dialogs().messages)
        say(QStringLiteral("start ") + m.text);
    if (started != InitOutcome::Ready)
        return 3;
    t.dialogs().messages.clear();
    TfrmMainQuorix *main = run.windows().main;
    main->show();
    auto *router = dynamic_cast<ActionRouter *>(main->eventRouter());
    auto *newButton = qobject_cast<TdbButton *>(access::FindComponent(main, QStringLiteral("btnNew")));
    if (!router || !newButton) {
        say(QStringLiteral("start the project has no New button"));
        return 3;
    }
    RecordActions &actions = router->actions();

    QString name;
    t.dialogs().onModal = [&](QObject *window) {
        auto *form = qobject_cast<TAForm *>(window);
        if (!form)
            return 0;
        form->show();
        QWidget *edit = access::FindComponent(form, QStringLiteral("edName"));
        edit->setFocus();
        QTest::keyClicks(edit, name);
        QTest::mouseClick(access::FindComponent(form, QStringLiteral("btnSave")), Qt::LeftButton);
        if (form->isVisible())
            form->close();
        return 0;
    };
    t.dialogs().answers.clear();
    for (long i = 0; saves == 0 || i < saves; ++i) {
        name = tag + QLatin1Char('-') + QString::number(i);
        const int before = actions.LastSavedId;
        t.dialogs().messages.clear();
        QTest::mouseClick(newButton, Qt::LeftButton);
        if (!t.dialogs().messages.empty())
            say(QStringLiteral("fail ") + name + QLatin1Char(' ') + t.dialogs().messages.front().text);
        else if (actions.LastSavedId != before && actions.LastSavedTable == QLatin1String("items"))
            say(QStringLiteral("ok ") + name + QLatin1Char(' ') + QString::number(actions.LastSavedId));
        else
            say(QStringLiteral("fail ") + name + QStringLiteral(" nothing was saved and nothing said"));
        // the close's settings write, which a kill may interrupt as well
        t.dialogs().messages.clear();
        SaveGridColumns(t.engine(), SettingsIniPath(t.engine()), {main});
        for (const auto &m : t.dialogs().messages)
            say(QStringLiteral("settings ") + m.text);
    }
    t.engine().database().sqlite().close();
    return 0;
}
