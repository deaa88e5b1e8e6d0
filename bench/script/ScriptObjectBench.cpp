// Times what a project script pays for reaching controls through the object model, each as a
// ratio to a reference in the same run:
//  1. writing then reading 100,000 grid cells through Cells[c, r] inside BeginUpdate /
//     EndUpdate, against the same writes and reads through the grid's C++ interface;
//  2. 100,000 reads of Edit.Text, against a loop of QLineEdit::text() plus the same script
//     loop calling a bare host property (a getter that only returns a text).
// Prints the medians of several rounds and the ratios.
#include "controls/TdbEdit.h"
#include "controls/TdbStringGridEx.h"
#include "core/Engine.h"
#include "forms/TAForm.h"
#include "pascal/Engine.h"
#include "script/ScriptHost.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quorix;

namespace {

constexpr int kColumns = 10;
constexpr int kRows = 10000;
constexpr int kReads = 100000;
constexpr int kRounds = 5;

const char *kScript = R"(
procedure GridCells;
var c, r: Integer; s: String;
begin
  frmMain.grid.BeginUpdate;
  for r := 0 to 9999 do
    for c := 0 to 9 do
      frmMain.grid.Cells[c, r] := 'cell';
  for r := 0 to 9999 do
    for c := 0 to 9 do
      s := frmMain.grid.Cells[c, r];
  frmMain.grid.EndUpdate;
end;

procedure EditText;
var i: Integer; s: String;
begin
  for i := 1 to 100000 do
    s := frmMain.edName.Text;
end;

begin
end.
)";

const char *kBareScript = R"(
procedure Bare;
var i: Integer; s: String;
begin
  for i := 1 to 100000 do
    s := Probe.Text;
end;
begin
end.
)";

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template<typename F>
double TimeMs(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/Script");
    {
        QFile f(dir.path() + "/Script/script.pas");
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(kScript);
    }

    Engine engine;
    engine.ProjectFolder = dir.path() + "/";
    engine.Format = FormatSettings::invariant();

    TAForm form;
    form.setObjectName("frmMain");
    auto *edit = new TdbEdit(&form);
    edit->setObjectName("edName");
    edit->writeText("some text in the edit");
    auto *grid = new TdbStringGridEx(&form);
    grid->setObjectName("grid");
    for (int c = 0; c < kColumns; ++c)
        grid->addColumn(ColumnKind::Text, QString::number(c));
    grid->addRow(kRows);

    script::ScriptContext context;
    context.engine = &engine;
    context.mainWindow = &form;
    context.forms = [&form] { return std::vector<QWidget *>{&form}; };
    script::ScriptHost host(context);
    host.RunScript();
    if (!host.ran()) {
        std::fprintf(stderr, "script did not run: %s\n", qPrintable(host.script().lastError().message));
        return 1;
    }

    // The bare host call: the same loop reading a property whose getter only returns a text.
    pascal::Engine bare;
    pascal::ClassInfo *probe = bare.addClass("TProbe", "TObject");
    const QString probeText = QStringLiteral("some text in the edit");
    bare.addProperty(probe, "Text", "String", [&](void *, const QString &, const QString &) {
        return pascal::Value::fromString(probeText);
    });
    static int probeObject = 0;
    bare.addObject("Probe", &probeObject, "TProbe");
    if (!bare.compile(kBareScript)) {
        std::fprintf(stderr, "bare script: %s\n", qPrintable(bare.lastError().message));
        return 1;
    }
    bare.run();

    std::vector<double> scriptGrid, cppGrid, scriptEdit, cppEdit, bareCalls;
    std::vector<pascal::Value> none;
    volatile qsizetype sink = 0;
    for (int round = 0; round < kRounds; ++round) {
        scriptGrid.push_back(TimeMs([&] { host.Call("GridCells", none); }));
        cppGrid.push_back(TimeMs([&] {
            grid->beginUpdate();
            const QString cell = QStringLiteral("cell");
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c)
                    grid->setCellValue(c, r, cell);
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c)
                    sink = sink + grid->cellText(c, r).size();
            grid->endUpdate();
        }));
        scriptEdit.push_back(TimeMs([&] { host.Call("EditText", none); }));
        cppEdit.push_back(TimeMs([&] {
            for (int i = 0; i < kReads; ++i)
                sink = sink + edit->text().size();
        }));
        bareCalls.push_back(TimeMs([&] { bare.call("Bare", none); }));
    }
    const double g = Median(scriptGrid), gc = Median(cppGrid);
    const double e = Median(scriptEdit), ec = Median(cppEdit), b = Median(bareCalls);
    std::printf("grid cells, 100,000 writes + 100,000 reads: script %.1f ms, C++ %.1f ms, ratio %.2f (limit 3)\n", g, gc,
                g / gc);
    std::printf("Edit.Text, 100,000 reads: script %.1f ms, QLineEdit::text() %.1f ms + bare host property %.1f ms, "
                "ratio %.2f (limit 2)\n",
                e, ec, b, e / (ec + b));
    return 0;
}
