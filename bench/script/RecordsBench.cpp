// The script's database functions on a started project against our connection layer and the
// sqlite3 C API, in the same run:
//   1. a script walks a 100,000-row SQLQuery result with Eof, Next and FieldByName and sums a
//      column, against the same loop in C++ over db::ResultSet;
//   2. a script makes 100,000 SQLExecute('SELECT ...') scalar calls, against a C++ loop of
//      sqlite3_prepare_v2, sqlite3_step and sqlite3_finalize.
// Printed as ratios of medians.
#include "core/Engine.h"
#include "db/Database.h"
#include "script/ScriptHost.h"
#include "startup/Application.h"
#include "startup/TfrmMainQuorix.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quorix;

namespace {

constexpr int kRows = 100000;
constexpr int kCalls = 100000;
constexpr int kRuns = 5;

const char kForms[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<main><frmMain Caption="Bench" Width="300" Height="200" ScriptEnabled="True"/></main>
)";

const char kScript[] = R"(
function SumRows: Integer;
var ds: TDataSet; s: Integer;
begin
  s := 0;
  SQLQuery('SELECT id, v FROM numbers', ds);
  while not ds.Eof do
  begin
    s := s + ds.FieldByName('v').AsInteger;
    ds.Next;
  end;
  ds.Free;
  Result := s;
end;

function Scalars: Integer;
var i, s: Integer;
begin
  s := 0;
  for i := 1 to 100000 do
    s := s + SQLExecute('SELECT 2');
  Result := s;
end;

begin
end.
)";

bool WriteFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

bool FillDatabase(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    bool ok = sqlite3_exec(db, "CREATE TABLE numbers (id INTEGER PRIMARY KEY, v INTEGER); BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO numbers (v) VALUES (?)", -1, &insert, nullptr) == SQLITE_OK;
    // The loop stops at the first failed bind-and-step because ok is part of its condition; a
    // failure still reaches finalize and close.
    for (int i = 0; ok && i < kRows; ++i) {
        sqlite3_bind_int(insert, 1, i % 1000);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // Reset lets the same prepared insert be stepped again; the next bind replaces the value,
        // so the statement is compiled only once.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Runs the timed lambda kRuns times and checks every result before returning. With kRuns = 5 the
// sorted times are indexed at 5 / 2 = 2, the true middle. A wrong result exits the program at
// once, so a fast but wrong loop never yields a ratio.
double MedianMs(const std::function<qint64()> &run, qint64 expected, const char *what)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        const qint64 got = run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (got != expected) {
            std::fprintf(stderr, "%s: result %lld, expected %lld\n", what, static_cast<long long>(got),
                         static_cast<long long>(expected));
            std::exit(1);
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // Qt falls back to the offscreen platform only when the caller has not chosen one, so the
    // benchmark runs without a display but can still be pointed at a real one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QTemporaryDir config;
    // Pointing XDG_CONFIG_HOME at a throwaway folder keeps any per-user configuration read or
    // written during start-up out of the real config home; the QTemporaryDir removes it at exit.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString folder = dir.path() + QLatin1Char('/');
    if (!WriteFile(folder + "forms.xml", kForms) || !WriteFile(folder + "Script/script.pas", kScript)
        || !FillDatabase(folder + "sqlite.db")) {
        std::fprintf(stderr, "cannot prepare the project in %s\n", qPrintable(folder));
        return 1;
    }

    Engine engine;
    engine.setDatabase(std::make_shared<db::Database>(engine));
    engine.ProjectFolder = folder;
    engine.ExecutableName = QStringLiteral("quorix");
    engine.SettingsFolder = folder;
    Session session(engine);
    if (session.Start() != InitOutcome::Ready) {
        std::fprintf(stderr, "the project did not start\n");
        return 1;
    }
    pascal::Engine &script = session.application().scriptHost().script();
    auto callScript = [&script](const char *name) {
        std::vector<pascal::Value> args;
        pascal::Value result;
        if (!script.call(QLatin1String(name), args, &result)) {
            std::fprintf(stderr, "%s: %s\n", name, qPrintable(script.lastError().message));
            std::exit(1);
        }
        return qint64(result.i);
    };
    // The C++ references use the engine's own SQLite connection instead of opening a second one.
    db::SqliteConnection &connection = engine.database().sqlite();

    // v holds i % 1000, so each of the 100 blocks of 1000 rows sums to 499,500 and the expected
    // total is 100 × 499,500 = 49,950,000.
    qint64 expectedSum = 0;
    for (int i = 0; i < kRows; ++i)
        expectedSum += i % 1000;

    const double scriptLoop = MedianMs([&] { return callScript("SumRows"); }, expectedSum, "script loop");
    const double cppLoop = MedianMs(
        [&] {
            auto rows = connection.query(QStringLiteral("SELECT id, v FROM numbers"));
            // Returning -1 can never equal the expected sum, so a failed query makes MedianMs
            // report it and exit.
            if (!rows)
                return qint64(-1);
            db::ResultSet &rs = **rows;
            // The column of v is found once, by a case-insensitive name match, before the row
            // loop. If several columns match, the last one wins. If none match, the column stays
            // -1.
            int column = -1;
            for (int c = 0; c < rs.columnCount(); ++c) {
                if (rs.columnName(c).compare(QLatin1String("v"), Qt::CaseInsensitive) == 0)
                    column = c;
            }
            qint64 sum = 0;
            while (rs.next())
                sum += rs.toInt64(column);
            return sum;
        },
        expectedSum, "C++ loop");

    // Each SELECT 2 yields 2, so 100,000 calls must sum to 2 × 100,000 = 200,000.
    const double scriptScalars = MedianMs([&] { return callScript("Scalars"); }, 2LL * kCalls, "script scalars");
    const double cppScalars = MedianMs(
        [&] {
            qint64 sum = 0;
            for (int i = 0; i < kCalls; ++i) {
                sqlite3_stmt *stmt = nullptr;
                // Each iteration prepares, steps and finalizes a fresh statement, so the reference
                // pays the full per-call cost with no statement reuse.
                if (sqlite3_prepare_v2(connection.handle(), "SELECT 2", -1, &stmt, nullptr) != SQLITE_OK)
                    return qint64(-1);
                if (sqlite3_step(stmt) == SQLITE_ROW)
                    sum += sqlite3_column_int64(stmt, 0);
                sqlite3_finalize(stmt);
            }
            return sum;
        },
        2LL * kCalls, "C++ scalars");

    // The limits are only printed; the program returns 0 whatever the ratios are.
    std::printf("SQLQuery walk of %d rows (Eof, Next, FieldByName, AsInteger): script %.1f ms, C++ over db::ResultSet "
                "%.1f ms, ratio %.2f (limit 3)\n",
                kRows, scriptLoop, cppLoop, scriptLoop / cppLoop);
    std::printf("%d SQLExecute('SELECT 2') calls: script %.1f ms, C++ prepare/step/finalize %.1f ms, ratio %.2f (limit 2)\n",
                kCalls, scriptScalars, cppScalars, scriptScalars / cppScalars);
    session.mainWindow()->close();
    return 0;
}
