// Starts a small project through the engine's start-up, then routes 100,000 key presses of an
// edit through the main window's shared key-press handler into the script procedure the edit
// names (which changes Key), against calling the same procedure by name on the script engine
// with the same arguments, in the same run. Prints the ratio of medians.
#include "controls/TdbEdit.h"
#include "core/Engine.h"
#include "db/Database.h"
#include "pascal/Engine.h"
#include "script/EventRouting.h"
#include "script/ScriptHost.h"
#include "startup/Application.h"
#include "startup/TfrmMainQuorix.h"
#include "ui/QtDialogs.h"
#include "ui/QtShell.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace quorix;

namespace {

constexpr int kEvents = 100000;

// The edit names EdKeyPress as its key-press procedure. This is the link the routed loop goes
// through.
const char *kForms = R"(<?xml version="1.0" encoding="UTF-8"?>
<main>
  <frmMain Caption="Bench" Width="300" Height="200" ScriptEnabled="True">
    <TdbEdit Name="edKeys" Left="10" Top="10" Width="120" Height="24" TabOrder="0" dbOnKeyPress="EdKeyPress"/>
  </frmMain>
</main>
)";

// The handler counts its calls and turns 'a' into 'b' through the var parameter, so a changed key
// shows the write-back reached the caller.
const char *kScript = R"(var Count: Integer;

procedure EdKeyPress(Sender: String; var Key: Char);
begin
  Count := Count + 1;
  if Key = 'a' then Key := 'b';
end;

begin
  Count := 0;
end.
)";

bool write(const QString &path, const QByteArray &content)
{
    // The parent folder is created first so that Script/script.pas can be written into a folder
    // that does not exist yet.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// Takes the vector by value and sorts the copy. For the default 7 rounds it returns index 3, the
// true middle. For an even count it returns the upper of the two middle values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !write(dir.filePath("forms.xml"), kForms) || !write(dir.filePath("Script/script.pas"), kScript)) {
        std::fprintf(stderr, "cannot write the project folder\n");
        return 1;
    }
    Engine engine;
    engine.setDatabase(std::make_shared<db::Database>(engine));
    engine.ProjectFolder = dir.path() + QLatin1Char('/');
    engine.ExecutableName = QStringLiteral("bench");
    engine.setDialogs(std::make_unique<QtDialogs>(true));
    engine.setShell(std::make_unique<QtShell>());

    Session session(engine);
    if (session.Start() != InitOutcome::Ready) {
        std::fprintf(stderr, "the project did not start\n");
        return 1;
    }
    // dynamic_cast yields null if the window's router is not an EventRouting; the check below then
    // stops the run.
    auto *router = dynamic_cast<script::EventRouting *>(session.mainWindow()->eventRouter());
    auto *edit = session.mainWindow()->findChild<TdbEdit *>(QStringLiteral("edKeys"));
    script::ScriptHost &host = session.application().scriptHost();
    if (!router || !edit || !host.ran()) {
        std::fprintf(stderr, "no routing, edit or script\n");
        return 1;
    }

    // atoi returns 0 for a non-numeric argument and std::max clamps it to 1, so "abc" gives one
    // round and no argument gives 7.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    std::vector<double> routed, direct;
    int changed = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kEvents; ++i) {
            // Odd i gives 'a' and even i gives 'c', so exactly 50,000 of each loop's keys should
            // come back as 'b'.
            QChar key = QLatin1Char((i & 1) ? 'a' : 'c');
            router->OnDefaultKeyPress(edit, key);
            changed += key == QLatin1Char('b');
        }
        // Raw nanoseconds are stored; dividing by kEvents at print time gives the cost per event.
        routed.push_back(double(timer.nsecsElapsed()));

        timer.restart();
        for (int i = 0; i < kEvents; ++i) {
            // The arguments are built anew on every iteration, so the var Key slot always starts
            // from the original character rather than from the previous call's 'b'.
            std::vector<pascal::Value> args{pascal::Value::fromString(edit->objectName()),
                                            pascal::Value::fromString(QString(QLatin1Char((i & 1) ? 'a' : 'c')))};
            host.script().call(QStringLiteral("EdKeyPress"), args);
            // The engine may hand the var parameter back as a String or as a Char, and both forms
            // count as a change to 'b'.
            changed += args[1].type == pascal::VType::String ? args[1].str() == QLatin1String("b")
                                                             : args[1].type == pascal::VType::Char && args[1].ch == u'b';
        }
        direct.push_back(double(timer.nsecsElapsed()));
    }
    const long expected = long(rounds) * kEvents; // half of each loop's keys were changed
    if (changed != expected) {
        std::fprintf(stderr, "the handler changed %d keys, expected %ld\n", changed, expected);
        return 1;
    }
    const double ours = median(routed), reference = median(direct);
    std::printf("%d key presses, %d rounds (medians): routed %.0f ns/event, direct Engine::call %.0f ns/event\n",
                kEvents, rounds, ours / kEvents, reference / kEvents);
    // The 1.50x goal is printed, not checked; only a wrong change count makes the exit code
    // nonzero.
    std::printf("routed / direct call: %.2fx; goal <= 1.50x\n", ours / reference);
    session.mainWindow()->close();
    return 0;
}
