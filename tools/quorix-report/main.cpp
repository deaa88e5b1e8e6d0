// quorix-report: renders a report template over the result of a statement into a file.
#include "core/IniFile.h"
#include "db/MariaDbConnection.h"
#include "db/SqliteConnection.h"
#include "report/DbDataset.h"
#include "report/Exporters.h"
#include "report/LayoutEngine.h"
#include "report/ReportModel.h"
#include "report/UserFunctions.h"
#include "services/AmountInWords.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

using namespace quorix;

namespace {

const char *Usage =
    "Usage: quorix-report [--project DIR] [--sql STATEMENT] TEMPLATE OUTPUT\n"
    "\n"
    "Renders the report template TEMPLATE over the rows of STATEMENT, run on the database of\n"
    "the project folder DIR (default: the current folder; its settings.ini chooses SQLite or\n"
    "MySQL, the SQLite file is settings.ini's [Options] server or sqlite.db), into OUTPUT.\n"
    "The extension of OUTPUT chooses the format: .pdf .html .rtf .xlsx .odt .ods .jpg .tif\n"
    "Without --sql the template's data bands print their own row count.\n"
    "A MySQL project connects with the server, user and database of its settings.ini and the\n"
    "password in the environment variable QUORIX_MYSQL_PASSWORD.\n"
    "\n"
    "Exit status: 0 on success, 1 with a one-line error on standard error otherwise.\n";

// Newlines become spaces, so every error stays the single line the usage text promises on standard
// error.
int Fail(const QString &message)
{
    std::fprintf(stderr, "quorix-report: %s\n", qPrintable(QString(message).replace(u'\n', u' ')));
    return 1;
}

// Section names match regardless of case. The first section of that name that holds the key wins,
// and if none does the result is an empty string, which callers treat as unset.
QString IniValue(const IniFile &ini, const QString &section, const QString &key)
{
    for (const auto &s : ini.sections())
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            if (const auto *e = s.find(key))
                return e->value;
    return {};
}

} // namespace

// Qt's own notes (platform plugin, runtime folder) are not this tool's output.
void QuietQtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Only fatal messages reach standard error unless QUORIX_REPORT_DEBUG is set, in which case
    // every message is passed through.
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("QUORIX_REPORT_DEBUG"))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int main(int argc, char **argv)
{
    // The handler is installed before QGuiApplication is built, so its start-up messages are
    // filtered too.
    qInstallMessageHandler(QuietQtMessages);
    // Offscreen lets the tool render without a display, while a QT_QPA_PLATFORM set by the caller
    // still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString project = QDir::currentPath();
    QString sql;
    QStringList positional;
    // Options may appear anywhere among the positional arguments. --help or -h ends parsing at
    // once with status 0, even after other arguments.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (a == QLatin1String("--project") || a == QLatin1String("--sql")) {
            // An option at the end with no value fails. Otherwise ++i consumes the value so it is
            // not read as positional, and a repeated option keeps its last value.
            if (i + 1 >= args.size())
                return Fail(QStringLiteral("%1 needs a value (see --help)").arg(a));
            (a == QLatin1String("--project") ? project : sql) = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            // Any other argument beginning with -- is refused, so a mistyped option is never taken
            // as a file name.
            return Fail(QStringLiteral("unknown option %1 (see --help)").arg(a));
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2)
        return Fail(QStringLiteral("expected TEMPLATE and OUTPUT (see --help)"));
    const QString templateFile = positional[0];
    const QString output = positional[1];
    // The format comes from the output extension and is checked before the template or the
    // database is touched.
    const auto format = report::FormatOfFile(output);
    if (!format)
        return Fail(QStringLiteral("%1: unknown output format (use .pdf .html .rtf .xlsx .odt .ods .jpg .tif)").arg(output));
    if (!QFileInfo(project).isDir())
        return Fail(QStringLiteral("%1: no such project folder").arg(project));

    auto model = report::LoadReport(templateFile);
    if (!model)
        return Fail(model.error());

    // These three must live until export ends: dataset reads from rows, rows came from connection,
    // and the connection also goes to the user functions. Declared in this order, they are
    // destroyed in reverse.
    std::unique_ptr<db::Connection> connection;
    std::unique_ptr<db::ResultSet> rows;
    std::unique_ptr<report::DbDataset> dataset;
    // Without --sql no database is opened, and connection and dataset stay null.
    if (!sql.isEmpty()) {
        const QString settingsPath = QDir(project).filePath(QStringLiteral("settings.ini"));
        IniFile ini;
        // A missing settings.ini leaves ini empty, which selects SQLite at DIR/sqlite.db. A file
        // that exists but fails to load is an error.
        if (QFileInfo::exists(settingsPath)) {
            auto loaded = IniFile::load(settingsPath);
            if (!loaded)
                return Fail(loaded.error());
            ini = std::move(*loaded);
        }
        // Only the exact lower-case value mysql selects MariaDB. Any other value, or none, goes to
        // SQLite.
        if (IniValue(ini, QStringLiteral("Options"), QStringLiteral("DBMS")) == QLatin1String("mysql")) {
            auto mysql = std::make_unique<db::MariaDbConnection>();
            db::MySqlLogin login;
            login.host = IniValue(ini, QStringLiteral("mysql"), QStringLiteral("host"));
            bool ok = false;
            // A missing or non-numeric port, such as "" or "abc", leaves ok false and falls back
            // to 3306.
            login.port = IniValue(ini, QStringLiteral("mysql"), QStringLiteral("port")).toInt(&ok);
            if (!ok)
                login.port = 3306;
            login.user = IniValue(ini, QStringLiteral("mysql"), QStringLiteral("username"));
            login.database = IniValue(ini, QStringLiteral("mysql"), QStringLiteral("database"));
            // The password is read only from the environment, never from settings.ini.
            login.password = qEnvironmentVariable("QUORIX_MYSQL_PASSWORD");
            if (Status s = mysql->connect(login); !s)
                return Fail(QStringLiteral("MySQL: %1").arg(s.error()));
            connection = std::move(mysql);
        } else {
            // [Options] server names the SQLite file. When it is empty, sqlite.db in the project
            // folder is used.
            QString file = IniValue(ini, QStringLiteral("Options"), QStringLiteral("server"));
            if (file.isEmpty())
                file = QDir(project).filePath(QStringLiteral("sqlite.db"));
            // The report only reads: a missing database is an error, never a new empty file.
            if (!QFileInfo::exists(file))
                return Fail(QStringLiteral("%1: no such database file").arg(file));
            auto sqlite = std::make_unique<db::SqliteConnection>();
            if (Status s = sqlite->open(file); !s)
                return Fail(QStringLiteral("%1: %2").arg(file, s.error()));
            connection = std::move(sqlite);
        }
        // A failing statement ends the run before any layout is done.
        auto result = connection->query(sql);
        if (!result)
            return Fail(QStringLiteral("SQL: %1").arg(result.error()));
        rows = std::move(*result);
        // DbDataset is built over rows, which is declared before it and so outlives it.
        dataset = std::make_unique<report::DbDataset>(*rows);
    }

    report::LayoutOptions options;
    options.baseFolder = project;
    // The user functions get the connection, which is null without --sql. They also get a printer
    // that writes a failed SQLExecute's error and statement to standard error. The amount-in-words
    // callback moves language from the first argument to the last for AmountToWords.
    options.userFunction = report::MakeUserFunctions(report::UserFunctionHost{
        connection.get(),
        [](const QString &error, const QString &statement) {
            std::fprintf(stderr, "quorix-report: SQLExecute: %s\n  %s\n", qPrintable(error),
                         qPrintable(statement));
        },
        [](const QString &language, double value, const QString &currency, int decimals,
           bool fraction) {
            return services::AmountToWords(value, currency, decimals, fraction, language);
        }});
    // dataset.get() is null without --sql. The warnings printed below do not change the exit
    // status.
    auto prepared = report::PrepareReport(**model, dataset.get(), options);
    if (!prepared)
        return Fail(prepared.error());
    for (const QString &w : prepared->warnings)
        std::fprintf(stderr, "%s: %s\n", qPrintable(templateFile), qPrintable(w));
    // The template's base name is passed along, for example "invoice" for reports/invoice.xml.
    if (Status s = report::ExportReport(*prepared, *format, output, QFileInfo(templateFile).baseName()); !s)
        return Fail(s.error());
    return 0;
}
