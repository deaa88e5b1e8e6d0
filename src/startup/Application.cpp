#include "startup/Application.h"

#include "actions/GridSearch.h"
#include "actions/RecordActions.h"
#include "actions/SearchWiring.h"
#include "actions/SearchAction.h"
#include "controls/DrawnIcons.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "core/FileReplace.h"
#include "core/ReportRequest.h"
#include "db/Database.h"
#include "db/SampleData.h"
#include "db/SchemaStartup.h"
#include "forms/Accessibility.h"
#include "forms/AnsiText.h"
#include "forms/EventRouter.h"
#include "forms/FormBuilder.h"
#include "forms/PictureArchive.h"
#include "forms/TfrmQuorixAbout.h"
#include "report/ReportRunner.h"
#include "services/AmountInWords.h"
#include "controls/TfrmQuorixImageViewer.h"
#include "script/EventRouting.h"
#include "script/ScriptHost.h"
#include "services/DesignerHandoff.h"
#include "settings/ConnectionSettings.h"
#include "settings/GridLayout.h"
#include "settings/TfrmMySQLLogin.h"
#include "settings/TfrmOptionsQuorix.h"
#include "startup/Diagnostics.h"
#include "startup/ProjectFolder.h"
#include "startup/TfrmMainQuorix.h"
#include "ui/ColorScheme.h"
#include "ui/QtDialogs.h"
#include "ui/QtShell.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QTimer>

#include <cstdio>

namespace quorix {

Application::Application(Engine &engine) : m_engine(engine)
{
    m_windows.main = new TfrmMainQuorix;
    m_windows.main->setAttribute(Qt::WA_DeleteOnClose, false);
    m_windows.imageViewer = new TfrmQuorixImageViewer;
    m_windows.options = new TfrmOptionsQuorix(engine);
    m_windows.about = new TfrmQuorixAbout;
    m_windows.mysqlLogin = new TfrmMySQLLogin(engine);
    m_windows.options->setLoginDialog(m_windows.mysqlLogin);
    m_windows.options->setMenuItems(menuItems());

    TfrmMainQuorix *main = m_windows.main;
    QObject::connect(main->mniAbout(), &QAction::triggered, main,
                     [this] { m_engine.dialogs().showModal(m_windows.about); });
    QObject::connect(main->mniSettings(), &QAction::triggered, main,
                     [this] { m_engine.dialogs().showModal(m_windows.options); });
    main->setOnClose([this] { FormClose(); });
    // Every event of every form reaches the script through the shared handlers; buttons and
    // dictionary combo boxes act through the record actions.
    auto router = std::make_unique<script::EventRouting>(engine, main);
    router->actions().setProjectForms([main] { return main->projectForms(); });

    // FormCreate: the one script host; the record actions call the script through it.
    script::ScriptContext context;
    context.engine = &engine;
    context.mainWindow = main;
    context.forms = [this] { return allForms(); };
    context.actions = &router->actions();
    // OpenErrorHandoff: only in the designer's test run, and only when its window is there.
    if (engine.DebugMode)
        m_designerHandoff = services::DesignerHandoff::open([main] { return uint32_t(main->winId()); });
    context.reportToDesigner = [this](const QString &text, int line, int column) {
        if (m_designerHandoff)
            m_designerHandoff->reportScriptError(ToAnsi(text), line, column);
    };
    m_script = std::make_unique<script::ScriptHost>(std::move(context));
    router->actions().setScriptCall(m_script.get());
    router->setHost(m_script.get());

    // Reports: the report buttons hand their request over; the report calls the script's
    // frxReportBeforePrint before it prints (a script without it is no error).
    report::ReportRunner::Services reportServices;
    reportServices.amountInWords = [](const QString &language, double value, const QString &currency,
                                      int decimals, bool fraction) {
        return services::AmountToWords(value, currency, decimals, fraction, language);
    };
    script::ScriptHost *host = m_script.get();
    reportServices.beforePrint = [host, &engine] {
        if (!engine.ScriptEnabled)
            return;
        QVariantList args{QStringLiteral("frxReport")};
        host->CallProcedure(QStringLiteral("frxReportBeforePrint"), args);
    };
    m_reports = std::make_unique<report::ReportRunner>(engine, std::move(reportServices));
    report::ReportRunner *reports = m_reports.get();
    router->actions().hooks().runReport = [reports](const ReportRequest &request) { return reports->Run(request); };
    // mniReportClick
    QObject::connect(main->mniReport(), &QAction::triggered, main, [reports, main] { reports->OpenDesigner(main); });
    main->setSharedHandlers(std::move(router));
}

std::vector<QWidget *> Application::allForms() const
{
    std::vector<QWidget *> forms{m_windows.main, m_windows.imageViewer, m_windows.options, m_windows.about,
                                 m_windows.mysqlLogin};
    for (TAForm *f : m_windows.main->projectForms())
        forms.push_back(f);
    return forms;
}

void Application::runScript()
{
    if (m_engine.ScriptEnabled)
        m_script->RunScript();
}

Application::~Application()
{
    // The handlers stop calling the script before the host goes.
    if (auto *router = dynamic_cast<script::EventRouting *>(m_windows.main->eventRouter())) {
        router->actions().setScriptCall(nullptr);
        router->setHost(nullptr);
    }
    m_script.reset();
    m_reports.reset();
    // CloseErrorHandoff
    m_designerHandoff.reset();
    // the windows have no Qt parent; they go with the run, the main window last
    delete m_windows.mysqlLogin;
    delete m_windows.about;
    delete m_windows.options;
    delete m_windows.imageViewer;
    delete m_windows.main;
}

void Application::fillMessageTable()
{
    const bool russian = UseRussianTexts(UserDefaultLanguageId());
    FillLang(m_engine.Lang, russian);
    if (russian) {
        m_windows.main->applyRussianCaptions();
        m_windows.options->applyRussianCaptions();
    }
}

InitOutcome Application::openSqlite()
{
    Engine &e = m_engine;
    e.DatabaseFile = e.ProjectFolder + QStringLiteral("sqlite.db");

    const QString server = ReadOptions(e, menuItems());
    if (!server.isEmpty()) {
        // a folder is no database file: the same path as a missing one, so the user can fix it
        const QFileInfo named(server);
        if (named.exists() && !named.isDir()) {
            e.DatabaseFile = server;
        } else {
            MessageRequest box;
            box.owner = m_windows.main;
            box.text = e.Lang.The_database_file_is_not_found + QLatin1Char('\r') + server;
            box.caption = e.Lang.Error;
            box.icon = MessageIcon::Information;
            e.dialogs().messageBox(box);
            m_windows.options->show();
            return InitOutcome::Stopped;
        }
    }

    // 9.3 Whether the file is new: opening creates a missing one.
    const bool existed = QFileInfo::exists(e.DatabaseFile);
    const Status opened = e.database().OpenSqlite(e.DatabaseFile);
    if (!opened) {
        // The platform would end with its report of an unhandled error; ours names the file.
        MessageRequest box;
        box.owner = m_windows.main;
        box.text = QStringLiteral("The database file cannot be opened:\r") + e.DatabaseFile
            + QStringLiteral("\r\r") + opened.error();
        box.caption = e.Lang.Error;
        box.icon = MessageIcon::Error;
        e.dialogs().messageBox(box);
        return InitOutcome::Fatal;
    }
    reportReadOnlyDatabase();
    // A file without any of the project's tables is new as well: an interrupted first start.
    const Expected<bool> needsTables = db::NeedsTables(e, e.database().sqlite(), existed);

    // 9.5 The project script: after connecting, before the tables of a new file exist.
    runScript();

    // 9.6 The tables of a new file, all or none.
    bool tablesMade = true;
    if (needsTables && *needsTables) {
        tablesMade = db::CreateTablesAtStartup(e, e.database().sqlite(), m_windows.main);
        // an example project's rows, once, into the new tables
        if (tablesMade)
            db::LoadSampleDataAtStartup(e, e.database().sqlite(), m_windows.main);
    }

    e.DatabaseConnected = true;
    auto probe = e.database().sqlite().query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = \"table\""));
    QString probeError = probe ? QString() : probe.error();
    if (probe) {
        while ((*probe)->next()) {
        }
        probeError = (*probe)->error();
    }
    if (probeError.isEmpty() && !needsTables)
        probeError = needsTables.error();
    if (!tablesMade) {
        // said once above; no search or dictionary should follow with "no such table"
        e.DatabaseConnected = false;
    } else if (!probeError.isEmpty()) {
        e.DatabaseConnected = false;
        MessageRequest box;
        box.owner = m_windows.main;
        box.text = QStringLiteral("Exception raised with message: \r") + probeError;
        box.caption = QStringLiteral("Error");
        box.icon = MessageIcon::Error;
        e.dialogs().messageBox(box);
    }
    return InitOutcome::Ready;
}

void Application::reportReadOnlyDatabase()
{
    // Said once, now, rather than at the first save or at close; reading still works.
    Engine &e = m_engine;
    QStringList notes;
    const QString dbFolder = QFileInfo(e.DatabaseFile).absolutePath();
    if (e.database().sqlite().readOnly()) {
        notes << QStringLiteral("The database cannot be changed (the file may only be read):\r")
                + QDir::toNativeSeparators(e.DatabaseFile);
    } else if (const Status folder = FolderWritable(dbFolder); !folder) {
        // SQLite keeps its journal beside the file
        notes << QStringLiteral("The database cannot be changed:\r") + folder.error();
    }
    const QString settingsFolder = QFileInfo(SettingsIniPath(e)).absolutePath();
    const bool databaseLocked = !notes.isEmpty();
    if (QFileInfo::exists(settingsFolder) && (QFileInfo(settingsFolder) != QFileInfo(dbFolder) || !databaseLocked)) {
        if (const Status folder = FolderWritable(settingsFolder); !folder)
            notes << QStringLiteral("settings.ini cannot be written; grid column widths are not kept:\r")
                    + folder.error();
    }
    if (notes.isEmpty())
        return;
    MessageRequest box;
    box.owner = m_windows.main;
    box.text = notes.join(QStringLiteral("\r\r"));
    if (databaseLocked)
        box.text += QStringLiteral("\r\rRecords can be searched and shown, but not saved or deleted.");
    box.caption = e.Lang.Error;
    box.icon = MessageIcon::Warning;
    e.dialogs().messageBox(box);
}

OptionMenuItems Application::menuItems() const
{
    TfrmMainQuorix *main = m_windows.main;
    return {main->mniOptions()->menuAction(), main->mniReport(), main->mniSettings()};
}

InitOutcome Application::openMySql()
{
    Engine &e = m_engine;
    // a server has no database file
    m_windows.options->hideDatabasePage();
    // the directive counts only for a project whose script runs (and connects by itself)
    if (e.ScriptEnabled && e.MySQLConnectDialogDisabled) {
        // 10.2 The script is expected to connect by itself.
        runScript();
        return InitOutcome::Ready;
    }
    // A login dialog that cannot be shown is the one error here; Cancel is none.
    int shown = -1;
    try {
        shown = e.dialogs().showModal(m_windows.mysqlLogin);
    } catch (...) {
        shown = -1;
    }
    if (shown < 0) {
        e.dialogs().showMessage(m_windows.main, QStringLiteral("Can't connect to MySQL server"));
        return InitOutcome::Stopped;
    }
    // 10.4
    runScript();
    if (e.database().mysql().isOpen() && !e.database().mysql().databaseName().isEmpty())
        e.DatabaseConnected = true;
    // 10.5 The tables, at every start: missing ones are created, existing ones left alone.
    if (e.DatabaseConnected)
        db::CreateTablesAtStartup(e, e.database().mysql(), m_windows.main);
    return InitOutcome::Ready;
}

namespace {

// Step 5: the forms and controls of forms.xml. A missing or malformed file, or a component
// name that is no identifier or repeats, is reported with the file, line and column.
bool buildProjectForms(Engine &e, TfrmMainQuorix *main)
{
    std::vector<TAForm *> forms;
    const Status built = LoadForms(main, e.ProjectFolder + QStringLiteral("forms.xml"), e, &forms);
    main->adoptProjectForms(forms);
    if (built)
        return true;
    MessageRequest box;
    box.owner = main;
    box.text = built.error();
    box.caption = e.Lang.Error.isEmpty() ? QStringLiteral("Error") : e.Lang.Error;
    box.icon = MessageIcon::Error;
    e.dialogs().messageBox(box);
    return false;
}

void loadPictureArchive(Engine &e, TfrmMainQuorix *main)
{
    const QString path = e.ProjectFolder + QStringLiteral("graphics.dll");
    if (!QFileInfo::exists(path))
        return;
    const QStringList problems = LoadPictureArchive(
        path, QString(), [main](const QByteArray &picture, const QString &name) { return main->LoadPicture(picture, name); });
    if (problems.isEmpty())
        return;
    MessageRequest box;
    box.owner = main;
    box.text = problems.join(QLatin1Char('\r'));
    box.caption = e.Lang.Error.isEmpty() ? QStringLiteral("Error") : e.Lang.Error;
    box.icon = MessageIcon::Warning;
    e.dialogs().messageBox(box);
}

} // namespace

InitOutcome Application::Init()
{
    Engine &e = m_engine;
    // 1. ProjectFolder is set by the process entry (or the test) before the run.
    // 2. The message table, before anything can show a message.
    fillMessageTable();
    // 3, 4. The settings folder: the project folder, or the per-user one.
    e.SettingsFolder = e.ProjectFolder;
    ComputeSettingsFolder(e, m_windows.main);
    // Temporaries that a killed run left beside the files it replaces.
    for (const QString &folder : {e.SettingsFolder, e.ProjectFolder})
        RemoveStaleTemporaries(folder, QStringLiteral("settings.ini"));

    // 5. The forms and controls; the program cannot go on without them.
    if (!buildProjectForms(e, m_windows.main))
        return InitOutcome::Fatal;

    // 6. The grids' saved column layout (the grids exist once the forms are built).
    LoadGridColumns(SettingsIniPath(e), projectForms());

    // 7. The pictures of the forms' image controls. A damaged archive or picture is reported
    // with its entry; the program goes on without those pictures.
    loadPictureArchive(e, m_windows.main);

    // 8. The dialect of the project; for MySQL the login dialog is filled.
    ReadConnectionSettings(e, *m_windows.mysqlLogin);

    const InitOutcome outcome = e.UseMySQL ? openMySql() : openSqlite();
    if (outcome != InitOutcome::Ready)
        return outcome;

    // 11. The schema into memory.
    db::LoadSchemaAtStartup(e, m_windows.main);

    // 14. The dictionary combo boxes of every form.
    if (e.DatabaseConnected)
        if (auto *router = dynamic_cast<ActionRouter *>(m_windows.main->eventRouter()))
            router->actions().FillDictionaries(QString());

    // 15.
    if (e.ScriptEnabled)
        m_windows.main->setDbAction(QStringLiteral("Start"));
    return InitOutcome::Ready;
}

QList<QWidget *> Application::projectForms() const
{
    QList<QWidget *> forms{m_windows.main};
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != m_windows.main && w->inherits("quorix::TAForm"))
            forms << w;
    }
    return forms;
}

void Application::FormClose()
{
    // 1. The script's close handler of the main window; it cannot keep the window open.
    if (auto *router = dynamic_cast<script::EventRouting *>(m_windows.main->eventRouter()))
        router->MainWindowClose();
    SaveGridColumns(m_engine, SettingsIniPath(m_engine), projectForms());
    m_engine.database().DisconnectMySQL();
    m_engine.database().FreeReportResults();
    m_engine.database().schema().Clear();
}

namespace {

QIcon ApplicationIcon()
{
    return MakeDrawnIcon(DrawnIcon::Application);
}

bool envFlag(const char *name)
{
    const QByteArray v = qgetenv(name);
    return !v.isEmpty() && v != "0";
}

// After the main window is shown: the UI dump, the screenshots, and the unattended close.
void runDiagnostics(TfrmMainQuorix *main)
{
    const QString dump = qEnvironmentVariable("QUORIX_DUMP_UI");
    if (!dump.isEmpty()) {
        if (Status s = WriteUiDump(dump); !s)
            std::fprintf(stderr, "QUORIX_DUMP_UI: %s\n", qPrintable(s.error()));
    }
    const QString shots = qEnvironmentVariable("QUORIX_SCREENSHOTS");
    if (!shots.isEmpty()) {
        if (Status s = SaveScreenshots(shots); !s)
            std::fprintf(stderr, "QUORIX_SCREENSHOTS: %s\n", qPrintable(s.error()));
    }
    if (envFlag("QUORIX_QUIT_AFTER_START"))
        main->close();
}

} // namespace

Session::Session(Engine &engine)
    : m_engine(engine),
      m_gridSearch(std::make_unique<actions::GridSearch>(engine)),
      m_gridActions(std::make_unique<actions::SearchGridActions>(*m_gridSearch)),
      m_run(std::make_unique<Application>(engine))
{
}

Session::~Session()
{
    // The windows go first: the grids hold the search actions.
    m_run.reset();
}

TfrmMainQuorix *Session::mainWindow() const { return m_run->windows().main; }

InitOutcome Session::Start()
{
    TfrmMainQuorix *main = m_run->windows().main;
    const InitOutcome outcome = m_run->Init();
    if (outcome == InitOutcome::Fatal)
        return outcome;

    actions::GridSearch &gridSearch = *m_gridSearch;
    gridSearch.setGridChanged([main](QObject *grid) {
        if (EventRouter *router = main->eventRouter())
            router->DoOnGridChange(grid);
    });
    actions::InstallGridActions(QApplication::topLevelWidgets(), m_gridActions.get());
    Engine *engine = &m_engine;
    if (auto *router = dynamic_cast<script::EventRouting *>(main->eventRouter())) {
        ConnectSearches(router->actions(), gridSearch, *m_gridActions);
        // Every showing of the main window runs the searches of its auto-executing grids.
        router->setAutoSearch([&gridSearch, engine](QWidget *window) {
            actions::RunAutoExecuteSearches(window, gridSearch, *engine);
        });
    }
    main->setOnFirstShow([main] { QTimer::singleShot(0, main, [main] { runDiagnostics(main); }); });
    Application *run = m_run.get();
    main->setOnClose([run] { run->FormClose(); });
    main->show();
    return outcome;
}

int RunEngine(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // light or dark as the desktop is, before any window takes its colours
    ApplyColorScheme(DesktopColorScheme());
    QApplication::setWindowIcon(ApplicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("quorix"));
    AssignAccessibleTextsWhenAccessibilityStarts();
    const QStringList arguments = QCoreApplication::arguments();

    Engine engine;
    engine.setDatabase(std::make_shared<db::Database>(engine));
    const ExecutableLocation where = LocateExecutable(
        argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString(), QDir::currentPath(),
        qEnvironmentVariable("PATH"));
    engine.ProjectFolder = where.folder;
    engine.ExecutableName = where.fileName;
    engine.DebugMode = IsDebugSwitch(arguments);
    engine.Format = FormatSettings::fromLocale(QLocale::system());
    engine.setDialogs(std::make_unique<QtDialogs>(envFlag("QUORIX_NONINTERACTIVE")));
    engine.setShell(std::make_unique<QtShell>());
    QApplication::setApplicationName(QFileInfo(where.fileName).completeBaseName());

    Session session(engine);
    if (session.Start() == InitOutcome::Fatal)
        return 1;
    Application *run = &session.application();
    session.mainWindow()->setOnClose([run] {
        run->FormClose();
        QCoreApplication::exit(0);
    });
    return QApplication::exec();
}

} // namespace quorix
