// quorix-script FILE.pas: runs a script with a console host.
// Exit codes: 0 ran, 1 run-time error, 2 compile error (or unreadable file).
#include "pascal/Engine.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using quorix::pascal::Engine;
using quorix::pascal::HostHooks;

// Writes the UTF-8 bytes to stdout with no newline of its own. Script output and the message hooks
// all go through it.
static void out(const QString& s)
{
    QByteArray b = s.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // args[1] is the script. args[2] may be -d, or -c followed by the output path in args[3].
    QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: quorix-script FILE.pas\n");
        return 2;
    }
    QString path = args[1];
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot open: %s\n", qPrintable(path), qPrintable(f.errorString()));
        return 2;
    }
    QByteArray data = f.readAll();
    Engine engine;
    HostHooks hooks;
    hooks.write = out;
    hooks.showMessage = [](const QString& s) { out(s + u'\n'); };
    // Message dialogs are printed and answered with 1 without waiting, and input queries always
    // report a cancel.
    hooks.messageDlg = [](const QString& s, int, int) { out(s + u'\n'); return 1; };
    hooks.inputQuery = [](const QString&, const QString&, QString&) { return false; };
    engine.setHooks(hooks);
    // Includes are searched in the script's own folder.
    engine.addIncludePath(QFileInfo(path).absolutePath());
    // Data beginning with the QXPS tag is loaded as compiled form. Anything else is compiled as
    // UTF-8 source under its path, so errors name that path.
    bool ok = data.startsWith("QXPS") ? engine.loadCompiled(data) : engine.compile(QString::fromUtf8(data), path);
    // stdout is flushed first so the error follows any script output. The error's own file is
    // printed when it has one, otherwise the script path.
    auto report = [&] {
        const auto& e = engine.lastError();
        std::fflush(stdout);
        std::fprintf(stderr, "%s:%d:%d: %s\n", qPrintable(e.file.isEmpty() ? path : e.file), e.line, e.col, qPrintable(e.message));
    };
    if (!ok) {
        report();
        return 2;
    }
    // -d prints the disassembly and exits with 0 without running the script.
    if (args.size() >= 3 && args[2] == QLatin1String("-d")) {
        out(engine.disassembly());
        return 0;
    }
    // "-c OUT" writes the compiled form beside running nothing.
    if (args.size() >= 4 && args[2] == QLatin1String("-c")) {
        QFile o(args[3]);
        // A failed open or write gives status 2, the same status as a compile error.
        if (!o.open(QIODevice::WriteOnly) || o.write(engine.saveCompiled()) < 0) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(args[3]));
            return 2;
        }
        return 0;
    }
    // A run-time error is reported in the same file:line:col form as a compile error, but exits
    // with 1.
    if (!engine.run()) {
        report();
        return 1;
    }
    std::fflush(stdout);
    return 0;
}
