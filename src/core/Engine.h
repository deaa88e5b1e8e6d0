#pragma once

#include "core/FormatSettings.h"
#include "i18n/Lang.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace quorix {

class Dialogs;
class Shell;
namespace db {
class Database;
}

// The process-wide start-up values and the seams, one instance per process (created in main,
// or by a test for its own run). Everything else that is process-wide hangs off it.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // The one engine of this process; null when none exists.
    static Engine *Current();

    // Start-up values.
    QString ProjectFolder;          // folder of the started executable, trailing separator
    QString ExecutableName;         // file name of the started executable, with extension
    QString SettingsFolder;         // folder holding settings.ini
    QString DatabaseFile;           // SQLite file in use
    bool UseMySQL = false;          // the project works against a MySQL server
    bool ScriptEnabled = false;     // the project script is to be run
    bool MySQLConnectDialogDisabled = false;
    bool DatabaseConnected = false; // database opened and the schema step ran
    bool DebugMode = false;         // started by the designer with "/debug"

    // Identifier quote of the active dialect: backquote on MySQL, double quote on SQLite.
    QString QuoteChar() const;

    TLang Lang;
    FormatSettings Format = FormatSettings::invariant();

    Dialogs &dialogs() const { return *m_dialogs; }
    void setDialogs(std::unique_ptr<Dialogs> dialogs);
    Shell &shell() const { return *m_shell; }
    void setShell(std::unique_ptr<Shell> shell);

    // The database layer's connection holder. The engine only keeps it: it is created above
    // this layer (start-up, or a test) and attached here.
    db::Database &database() const { return *m_database; }
    void setDatabase(std::shared_ptr<db::Database> database);

    // "Now" for everything in the engine; tests pin it with setClock.
    QDateTime now() const;
    void setClock(std::function<QDateTime()> clock);

private:
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<Shell> m_shell;
    std::shared_ptr<db::Database> m_database;
    std::function<QDateTime()> m_clock;
};

} // namespace quorix
