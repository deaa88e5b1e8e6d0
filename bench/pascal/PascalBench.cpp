// Runs the four workloads in our language, in Lua 5.4 and in Python 3 (all in
// one run, CPU time, best of three), each with local and with global variables,
// and prints each figure as a ratio to the other two. Usage: pascal_bench [--skip-slow]  (--skip-slow leaves out Lua's
// string appending, which takes seconds because Lua strings are immutable).
#include "pascal/Engine.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <ctime>

using namespace quorix::pascal;

namespace {

// CPU time of this process in milliseconds, not wall time, so waiting does not count; the other
// interpreters report their own times.
double cpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Runs the interpreter with the script and the workload names and reads lines of "name
// milliseconds". Returns an empty map when no interpreter was found, there are no names, or it
// runs past ten minutes (600,000 ms; it is then killed); lines that are not exactly two
// space-separated parts are ignored.
QMap<QString, double> runExternal(const QString& program, const QString& script, const QStringList& names)
{
    QMap<QString, double> out;
    if (program.isEmpty() || names.isEmpty()) return out;
    QProcess p;
    p.start(program, QStringList{script} + names);
    if (!p.waitForFinished(600000)) {
        p.kill();
        return out;
    }
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        QList<QByteArray> parts = line.trimmed().split(' ');
        // A value that does not parse reads as 0, and the ratio column then shows "-".
        if (parts.size() == 2) out[QString::fromLatin1(parts[0])] = parts[1].toDouble();
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool skipSlow = app.arguments().contains(QStringLiteral("--skip-slow"));
    // The workload folder is fixed at build time through QX_BENCH_DIR.
    const QString dir = QStringLiteral(QX_BENCH_DIR);
    QFile f(dir + QStringLiteral("/workloads.pas"));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read workloads.pas\n");
        return 1;
    }
    Engine engine;
    // The program is compiled and run once; the workloads are then called by name, and errors
    // print the position and message.
    if (!engine.compile(QString::fromUtf8(f.readAll()), f.fileName()) || !engine.run()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(engine.lastError().position()), qPrintable(engine.lastError().message));
        return 1;
    }
    // Each workload with locals, then with globals (the ...g form).
    const QStringList names = {QStringLiteral("fib"), QStringLiteral("loop"), QStringLiteral("append"), QStringLiteral("cut"),
                               QStringLiteral("fibg"), QStringLiteral("loopg"), QStringLiteral("appendg"), QStringLiteral("cutg")};
    const QStringList procs = {QStringLiteral("WorkFib"), QStringLiteral("WorkLoop"), QStringLiteral("WorkAppend"), QStringLiteral("WorkCut"),
                               QStringLiteral("WorkFibG"), QStringLiteral("WorkLoopG"), QStringLiteral("WorkAppendG"), QStringLiteral("WorkCutG")};
    QMap<QString, double> ours;
    for (int i = 0; i < names.size(); ++i) {
        double best = 1e300;
        // Best of three calls; the first call pays any warm-up.
        for (int rep = 0; rep < 3; ++rep) {
            std::vector<Value> none;
            double t0 = cpuMs();
            if (!engine.call(procs[i], none)) {
                std::fprintf(stderr, "%s failed: %s\n", qPrintable(procs[i]), qPrintable(engine.lastError().message));
                return 1;
            }
            best = std::min(best, cpuMs() - t0);
        }
        ours[names[i]] = best;
    }
    QStringList luaNames = names;
    // Only Lua leaves out the two append workloads; Python still runs all eight.
    if (skipSlow) {
        luaNames.removeAll(QStringLiteral("append"));
        luaNames.removeAll(QStringLiteral("appendg"));
    }
    QString lua = QStandardPaths::findExecutable(QStringLiteral("lua5.4"));
    // /usr/bin/python3 is preferred over whatever python3 comes first on the search path.
    QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                           : QStandardPaths::findExecutable(QStringLiteral("python3"));
    QMap<QString, double> luaMs = runExternal(lua, dir + QStringLiteral("/workloads.lua"), luaNames);
    QMap<QString, double> pyMs = runExternal(python, dir + QStringLiteral("/workloads.py"), names);

    std::printf("%-8s %12s %12s %12s %10s %10s\n", "workload", "ours ms", "lua ms", "python ms", "x lua", "x python");
    for (const QString& n : names) {
        auto cell = [](const QMap<QString, double>& m, const QString& k) {
            // A workload the interpreter did not report shows as "-".
            return m.contains(k) ? QString::number(m[k], 'f', 1) : QStringLiteral("-");
        };
        auto ratio = [&](const QMap<QString, double>& m) {
            // Ours over the other: below 1 means ours is faster, so 50 ms against 100 ms prints
            // 0.50; a missing or zero time prints "-".
            return m.contains(n) && m[n] > 0 ? QString::number(ours[n] / m[n], 'f', 2) : QStringLiteral("-");
        };
        std::printf("%-8s %12s %12s %12s %10s %10s\n", qPrintable(n), qPrintable(QString::number(ours[n], 'f', 1)),
                    qPrintable(cell(luaMs, n)), qPrintable(cell(pyMs, n)), qPrintable(ratio(luaMs)), qPrintable(ratio(pyMs)));
    }
    return 0;
}
