// The search of a grid over 100,000 orders with a LEFT OUTER JOIN to a 1,000-row dictionary of
// clients: building the statement, running it and filling a real grid control (typed columns,
// the dictionary's list column, the hidden id column), against the floor: stepping the same
// statement through the sqlite3 C API and converting each value to text. Printed as a ratio
// of medians measured in this run, with the process's peak memory after each part.
#include "actions/GridSearch.h"
#include "actions/SearchStatement.h"
#include "controls/TdbStringGridEx.h"
#include "core/Engine.h"
#include "db/Database.h"
#include "db/TableCreation.h"
#include "forms/TAForm.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using namespace quorix;

namespace {

// Sizes of the two tables, and the number of timed passes on each side; with five passes the
// median is the third value after sorting.
constexpr int kOrders = 100000;
constexpr int kClients = 1000;
constexpr int kRuns = 5;

// Written to tables.ini in the temporary project folder, where both CreateTables and LoadSchema
// read it, so the tables on disk and the engine's schema come from the same text; the orders
// section names clients in its id_clients line.
const char kTables[] = "[clients]\n"
                       "isdictionary=1\n"
                       "-name=TEXT\n"
                       "_city=TEXT\n"
                       "[orders]\n"
                       "-title=TEXT\n"
                       "_qty=INTEGER\n"
                       "_price=CURRENCY\n"
                       "_day=DATE\n"
                       ">id_clients=clients\n";

// ru_maxrss is the peak resident size of the process, in kilobytes on Linux; it never goes down,
// so the three readings in main show only growth.
long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs SQL that returns no rows; on failure prints the statement and SQLite's message (or "?" when
// there is none), frees that message and returns false so fillTables can stop.
bool exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error ? error : "?");
        sqlite3_free(error);
        return false;
    }
    return true;
}

// Fills both tables inside one transaction from a fixed seed, so every run builds the same data:
// clients with ids 1 to 1,000, orders with ids 1 to 100,000.
bool fillTables(sqlite3 *db)
{
    std::mt19937 random(7);
    // Without BEGIN and COMMIT each insert would be its own transaction in SQLite's autocommit
    // mode and the fill would be far slower.
    if (!exec(db, "BEGIN"))
        return false;
    sqlite3_stmt *client = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO clients (id, name, city) VALUES (?, ?, ?)", -1, &client, nullptr);
    for (int i = 1; i <= kClients; ++i) {
        const std::string name = "Client " + std::to_string(random() % 100000);
        // Only 97 distinct cities, so city values repeat across clients.
        const std::string city = "City " + std::to_string(i % 97);
        sqlite3_bind_int(client, 1, i);
        // SQLITE_TRANSIENT makes SQLite copy the text; name and city are destroyed at the end of
        // each iteration.
        sqlite3_bind_text(client, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(client, 3, city.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(client);
        // Reset lets the same prepared statement run again; the next iteration binds over every
        // parameter.
        sqlite3_reset(client);
    }
    sqlite3_finalize(client);
    sqlite3_stmt *order = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO orders (id, title, qty, price, day, id_clients) VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &order, nullptr);
    // Two of the words are not ASCII, so the text conversion on both sides handles multibyte
    // UTF-8.
    const char *words[] = {"apple", "pear", "Grüße", "walnut", "fig", "Ёлка", "cherry", "plum"};
    for (int i = 1; i <= kOrders; ++i) {
        const std::string title = std::string(words[random() % 8]) + " " + std::to_string(random() % 10000);
        char day[32];
        // Year 2000 to 2024, month 1 to 12, day 1 to 28, so every date is valid; draws of 7, 3 and
        // 14 give "2007-04-15 00:00:00.000".
        std::snprintf(day, sizeof day, "20%02d-%02d-%02d 00:00:00.000", int(random() % 25),
                      int(random() % 12) + 1, int(random() % 28) + 1);
        sqlite3_bind_int(order, 1, i);
        sqlite3_bind_text(order, 2, title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(order, 3, int(random() % 1000));
        // Prices run from 0.00 to 9999.99.
        sqlite3_bind_double(order, 4, double(random() % 1000000) / 100.0);
        sqlite3_bind_text(order, 5, day, -1, SQLITE_TRANSIENT);
        // Every tenth order (ids 10, 20, ...), 10,000 rows in all, has no client, so the LEFT
        // OUTER JOIN has to keep rows whose client columns are NULL.
        if (i % 10 == 0)
            sqlite3_bind_null(order, 6);
        else
            sqlite3_bind_int(order, 6, int(random() % kClients) + 1);
        sqlite3_step(order);
        sqlite3_reset(order);
    }
    sqlite3_finalize(order);
    return exec(db, "COMMIT");
}

// The floor: every row stepped, every value converted to text.
qint64 stepAsText(sqlite3 *db, const QByteArray &sql, int &rows)
{
    // Returns -1 when the statement does not prepare; otherwise the total text bytes of all cells,
    // with the row count passed back through rows.
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        return -1;
    qint64 bytes = 0;
    rows = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            // Asking for the text first makes SQLite convert numbers to text, so the byte count
            // that follows is the length of that text rather than of the stored number.
            sqlite3_column_text(stmt, c);
            bytes += sqlite3_column_bytes(stmt, c);
        }
    }
    sqlite3_finalize(stmt);
    return bytes;
}

// Takes a copy, so the caller's vector keeps its order; it must not be empty, and with an even
// count it returns the upper of the two middle values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // Lets the benchmark run without a display unless a platform is already set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The temporary folder and everything in it are removed when dir goes out of scope at the end
    // of main.
    QTemporaryDir dir;
    Engine engine;
    // Ends with a slash because every path below is built by appending a file name.
    engine.ProjectFolder = dir.path() + QLatin1Char('/');
    engine.setDialogs(std::make_unique<QtDialogs>(true));
    engine.Format = FormatSettings::invariant();
    {
        QFile ini(engine.ProjectFolder + QStringLiteral("tables.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        ini.write(kTables);
    }
    db::Database &database = engine.database();
    const QString file = engine.ProjectFolder + QStringLiteral("sqlite.db");
    // Short-circuit order matters: the file must be open before tables are created, the tables
    // must exist before they are filled, and the schema is loaded for building the search
    // statement; any failure exits with 1.
    if (!database.OpenSqlite(file).ok()
        || !db::CreateTables(database.active(), engine.ProjectFolder + QStringLiteral("tables.ini")).ok()
        || !database.schema().LoadSchema(engine.ProjectFolder + QStringLiteral("tables.ini")).ok()
        || !fillTables(database.sqlite().handle()))
        return 1;
    engine.DatabaseConnected = true;

    TAForm form;
    form.setObjectName(QStringLiteral("frmBench"));
    // The form is the grid's parent, so the grid is deleted with the form.
    auto *grid = new TdbStringGridEx(&form);
    grid->setObjectName(QStringLiteral("grdOrders"));
    grid->setDbGeneralTable(QStringLiteral("orders"));
    // clients.name is the dictionary column that makes the statement join clients to orders.
    grid->setProperty("dbListFields",
                      QStringLiteral("orders.title,orders.qty,orders.price,orders.day,clients.name"));
    actions::GridSearch search(engine);

    // The statement is built once from the grid's search settings, and these exact bytes are what
    // the floor steps and what is printed.
    const QByteArray sql = actions::BuildSearchStatement(search.ReadSearchSpec(grid), database.schema(),
                                                         database.dialect())
                               .sql.toUtf8();
    std::printf("statement: %s\n", sql.constData());
    const long startKiB = peakKiB();

    std::vector<double> floorMs, gridMs;
    int rows = 0;
    qint64 textBytes = 0;
    // warm the page cache once
    textBytes = stepAsText(database.sqlite().handle(), sql, rows);
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        textBytes = stepAsText(database.sqlite().handle(), sql, rows);
        floorMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const long floorPeakKiB = peakKiB();
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        // Each pass runs the search and refills the grid; a failure exits with 1.
        if (!search.dbExecute(grid))
            return 1;
        gridMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const long gridPeakKiB = peakKiB();

    const double floor = median(floorMs);
    const double filled = median(gridMs);
    // The floor's row count and the grid's row count are printed side by side, so a difference
    // between them shows at once.
    std::printf("rows: %d (grid %d), columns %d, text bytes per pass %lld\n", rows, grid->rowCount(),
                grid->columnCount(), static_cast<long long>(textBytes));
    std::printf("floor (sqlite3 step + text): median %.1f ms\n", floor);
    // The ratio is grid median over floor median: 40 ms for the floor and 100 ms for the grid
    // print 2.50x.
    std::printf("search into the grid:        median %.1f ms  ratio %.2fx\n", filled, filled / floor);
    std::printf("peak memory: %ld KiB before, %ld KiB after the floor, %ld KiB after the grid fills\n",
                startKiB, floorPeakKiB, gridPeakKiB);
    std::printf("grid cells: %.1f MiB (%.1f bytes per cell)\n", double(grid->cellMemoryBytes()) / 1048576.0,
                double(grid->cellMemoryBytes()) / double(std::max(1, grid->rowCount() * grid->columnCount())));
    return 0;
}
