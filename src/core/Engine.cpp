/*
 * Holds the single process-wide Engine, registered in a file-level pointer from construction to
 * destruction. Until real seams are installed it uses silent ones. The silent dialogs answer
 * message boxes with the default button, accept input boxes with the value unchanged, return empty
 * file names and return 0 from modal shows. The silent shell reports every action as failed. The
 * database and clock are attached later through their setters.
 */
#include "core/Engine.h"

#include "core/Dialogs.h"
#include "core/Shell.h"

#include <QtGlobal>

namespace quorix {

namespace {

Engine *g_current = nullptr;

// Until a real seam is installed, dialogs answer with their defaults and the shell does
// nothing; this keeps a bare Engine usable in tests of modules that never show anything.
class SilentDialogs final : public Dialogs {
public:
    int messageBox(const MessageRequest &request) override { return DefaultButtonOf(request); }
    void showMessage(QObject *, const QString &) override {}
    bool inputQuery(QObject *, const QString &, const QString &, QString &) override { return true; }
    QString openFileName(QObject *, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(QObject *, const QString &, const QString &, const QString &,
                         const QString &) override { return {}; }
    QString folderName(QObject *, const QString &, const QString &) override { return {}; }
    void balloonHint(QObject *, const QString &, const QString &, int) override {}
    int showModal(QObject *) override { return 0; }
};

class SilentShell final : public Shell {
public:
    bool open(const QString &) override { return false; }
    bool openWith(const QString &, const QString &) override { return false; }
    bool showInFolder(const QString &) override { return false; }
    bool playSound(const QString &) override { return false; }
    void playSystemSound(SystemSound) override {}
    void playTone(int, int) override {}
};

} // namespace

Engine::Engine()
    : m_dialogs(std::make_unique<SilentDialogs>())
    , m_shell(std::make_unique<SilentShell>())
{
    // A second live Engine trips this assert in debug builds; in release builds the newer engine
    // simply replaces the pointer.
    Q_ASSERT_X(!g_current, "Engine", "one engine per process");
    g_current = this;
    FillLang(Lang, false);
}

Engine::~Engine()
{
    // The database is released while Current() still names this engine, so code run by its
    // teardown can still reach the engine.
    m_database.reset();
    // Clears the pointer only if it still names this engine, so destroying a replaced engine does
    // not unregister the current one.
    if (g_current == this)
        g_current = nullptr;
}

Engine *Engine::Current()
{
    return g_current;
}

QString Engine::QuoteChar() const
{
    return UseMySQL ? QStringLiteral("`") : QStringLiteral("\"");
}

void Engine::setDialogs(std::unique_ptr<Dialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

void Engine::setDatabase(std::shared_ptr<db::Database> database)
{
    m_database = std::move(database);
}

void Engine::setShell(std::unique_ptr<Shell> shell)
{
    m_shell = std::move(shell);
}

QDateTime Engine::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void Engine::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

} // namespace quorix
