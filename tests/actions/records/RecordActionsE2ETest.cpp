// The record actions end to end on the example contacts project: the real start-up builds its
// forms and opens the database (SQLite, or MariaDB in the mysql build of this file), then the
// tests type and click like a user on the widgets found by name and check the rows with SQL.
// Forms "shown modally" run the handler queued for their name.

#include "actions/ControlAccess.h"
#include "actions/RecordActions.h"
#include "actions/GridSearch.h"
#include "actions/ScriptCall.h"
#include "actions/SearchWiring.h"
#include "TestEngine.h"
#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImage.h"
#include "controls/TdbMemo.h"
#include "controls/TdbStringGridEx.h"
#include "db/Database.h"
#include "db/MariaDbConnection.h"
#include "db/SqliteConnection.h"
#include "forms/TAForm.h"
#include "settings/TfrmMySQLLogin.h"
#include "startup/Application.h"
#include "startup/TfrmMainQuorix.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include "ExpectOk.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <ostream>

// Lets GoogleTest print a QString in a failed expectation as quoted UTF-8 text rather than as raw
// bytes. GoogleTest finds PrintTo by argument-dependent lookup on the value's type, so it stays
// outside the quorix namespace, next to QString.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quorix {
namespace {

#ifdef QUORIX_RECORDS_MYSQL
// Chooses the back end when the file is compiled. When true, SetUp makes a fresh MariaDB database
// and a settings.ini that points at it, TearDown drops that database, and the SQLite file-lock
// test skips itself.
constexpr bool kMySql = true;
#else
constexpr bool kMySql = false;
#endif

// The script double: records every call, and answers Cancel for the procedures listed.
class RecordingScript final : public ScriptCall {
public:
    // One recorded invocation. The arguments are copied before CallProcedure sets the Cancel flag,
    // so a recorded flag shows the value the action passed in (false in the hook test).
    struct Call {
        QString procedure;
        QVariantList args;
    };
    // Every call, in the order the actions made them; tests clear it to count the calls of one
    // click.
    std::vector<Call> calls;
    // Names of the procedures whose second argument is set to true, which the actions take as
    // Cancel.
    QStringList cancelIn;
    // Runs inside each call, after it is recorded and before any Cancel is set. A test uses it to
    // read the actions' state at the moment a procedure runs.
    std::function<void(const QString &)> during;

    // Records the call and runs the callback first. Only then does it set Cancel, and only for a
    // listed name with at least two arguments. A call that carries just the button name, as the
    // after-click hooks do, is never cancelled. The outcome is Done in every case.
    ScriptCallOutcome CallProcedure(const QString &name, QVariantList &args) override
    {
        calls.push_back({name, args});
        if (during)
            during(name);
        if (cancelIn.contains(name) && args.size() > 1)
            args[1] = true;
        return ScriptCallOutcome::Done;
    }
};

// Members are built in declaration order. So t exists before gridSearch is built from t.engine(),
// and gridSearch exists before gridActions is built from it. Moving t below them would hand them
// an engine that has not been constructed.
class RecordActionsE2E : public ::testing::Test {
protected:
    // The steps follow the start-up order. The decimal separator and the configuration folder must
    // be set before Application is built. The project files must be in place before Init reads
    // them.
    void SetUp() override
    {
        // Only the comma-locale subclass sets this, and it must happen before Init so that
        // start-up reads numbers with the comma.
        if (commaLocale)
            t.engine().Format.DecimalSeparator = QLatin1Char(',');
        // Points the per-user configuration folder at the temporary directory, so no test reads or
        // leaves settings in the real user's folder.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        // Each test then starts from the example project's forms.xml and tables.ini.
        for (const char *name : {"forms.xml", "tables.ini"}) {
            QFile::remove(t.folder() + QLatin1String(name));
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUORIX_EXAMPLES_DIR "/contacts/") + QLatin1String(name),
                                    t.folder() + QLatin1String(name)));
        }
        if (kMySql) {
            // MySqlServer::fromEnvironment reads the connection details the MariaDB helper script
            // exports. The assertion below stops the test with a hint when they are absent.
            server = test::MySqlServer::fromEnvironment();
            ASSERT_TRUE(server.available())
                << "QUORIX_TEST_MYSQL_PORT is not set: start scripts/mariadb.sh and export its settings";
            ASSERT_TRUE(admin.connect({server.host, server.port, server.user, server.password, {}}).ok());
            // Createuuid with Id128 gives 32 hex digits; the first 10 follow the prefix, for
            // example qx_records_ plus ten hex characters. Runs that share one server therefore
            // each get their own database.
            databaseName = QStringLiteral("qx_records_") + QUuid::createUuid().toString(QUuid::Id128).left(10);
            ASSERT_TRUE(admin.execute(QStringLiteral("CREATE DATABASE `%1`").arg(databaseName)).ok());
            // The password and the database name are left out of settings.ini. Start-up then shows
            // the login dialog, and onModal fills both in.
            t.writeFile(QStringLiteral("settings.ini"),
                        QStringLiteral("[Options]\nDBMS=mysql\n[mysql]\nhost=%1\nport=%2\nusername=%3\n")
                            .arg(server.host).arg(server.port).arg(server.user).toUtf8());
        }
        // The hook is installed before Application is created, so modal windows opened during
        // Init, such as the MySQL login, already reach onModal.
        t.dialogs().onModal = [this](QObject *window) { return onModal(window); };
        app = std::make_unique<Application>(t.engine());
        ASSERT_EQ(app->Init(), InitOutcome::Ready);
        ASSERT_TRUE(t.engine().DatabaseConnected);
        // The record actions are reached through the main window's event router. A null cast means
        // start-up wired the main window to something other than an ActionRouter.
        router = dynamic_cast<ActionRouter *>(app->windows().main->eventRouter());
        ASSERT_NE(router, nullptr) << "the main window routes to the record actions";
        actions = &router->actions();
        // The grids' searches as the engine's run joins them.
        ConnectSearches(*actions, gridSearch, gridActions);
        // Runs after Init, when every form built from forms.xml already exists as a top-level
        // widget.
        actions::InstallGridActions(QApplication::topLevelWidgets(), &gridActions);
        app->windows().main->show();
    }

    void TearDown() override
    {
        // The application is destroyed first, so its forms and database connection are gone before
        // the test database is dropped.
        app.reset();
        if (kMySql && !databaseName.isEmpty())
            EXPECT_OK(admin.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(databaseName)));
        // Every queued handler must have been used up. A whenShown for a form that never opened
        // fails the test here. The empty entries that onModal creates for unexpected names pass
        // this check.
        for (const auto &[name, queue] : handlers)
            EXPECT_TRUE(queue.empty()) << "form never shown: " << name.toStdString();
    }

    // Handles each modal window. The MySQL login is filled in and connected, and its own result is
    // returned. Any other window must be a TAForm with a handler waiting under its object name.
    // Otherwise the test fails and 0 is returned.
    int onModal(QObject *window)
    {
        if (auto *login = qobject_cast<TfrmMySQLLogin *>(window)) {
            login->edPassword()->setText(server.password);
            login->cbDatabase()->setEditText(databaseName);
            login->Connect();
            return login->result();
        }
        auto *form = qobject_cast<TAForm *>(window);
        const QString name = window ? window->objectName() : QString();
        // operator[] creates an empty queue for a name seen for the first time, which the check
        // below then reports as unexpected.
        auto &queue = handlers[name];
        if (!form || queue.empty()) {
            ADD_FAILURE() << "unexpected modal form " << name.toStdString();
            return 0;
        }
        // The handler is taken off the queue before it runs. A form shown again from inside the
        // handler therefore gets the next handler queued for its name, not this one.
        auto handler = std::move(queue.front());
        queue.pop_front();
        // The form is shown so that the handler's checks of isVisible reflect what the actions did
        // to it.
        form->show();
        handler(*form);
        // A handler that did not close the form leaves it open; closing it here means the next
        // showing starts from a closed form.
        if (form->isVisible())
            form->close();
        return 0;
    }

    // What the user does while the named form is open (once per showing).
    void whenShown(const QString &formName, std::function<void(TAForm &)> handler)
    {
        // Handlers for one name run first in, first out, one per showing. A test queues as many as
        // the form will be shown.
        handlers[formName].push_back(std::move(handler));
    }

    // Looks the form up through the record actions, the same way the actions find a form by name.
    TAForm *form(const char *name) { return actions->FindForm(QLatin1String(name)); }
    TAForm *main() { return app->windows().main; }

    template<typename T>
    T *find(QWidget *form, const char *name)
    {
        // qobject_cast gives null when the control is missing or has another type. The failure is
        // recorded, but null is still returned, so callers that dereference it crash the test
        // instead of carrying on.
        auto *w = qobject_cast<T *>(access::FindComponent(form, QLatin1String(name)));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void click(QWidget *form, const char *name)
    {
        // A real mouse click, so the button's own click handling, and through it the record
        // action, runs as it does for a user.
        if (auto *b = find<TdbButton>(form, name))
            QTest::mouseClick(b, Qt::LeftButton);
    }

    void type(QWidget *form, const char *name, const QString &text)
    {
        if (QWidget *w = access::FindComponent(form, QLatin1String(name))) {
            w->setFocus();
            // keyClicks inserts at the cursor without clearing, so tests clear a field before
            // typing a replacement.
            QTest::keyClicks(w, text);
        } else {
            ADD_FAILURE() << "no control " << name;
        }
    }

    // Chooses an entry with the arrow keys, as the keyboard does on a closed list.
    void choose(QWidget *form, const char *name, const QString &text)
    {
        // Moves one entry at a time with Down or Up until the wanted index is current. For
        // example, from index 0 to index 2 it presses Down twice. If a key press does not change
        // the index, the assertion ends this helper instead of looping forever.
        auto *combo = find<TdbComboBox>(form, name);
        if (!combo)
            return;
        combo->setFocus();
        const int wanted = combo->findText(text);
        // An assertion here returns only from this helper; the test body goes on with the combo
        // box unchanged.
        ASSERT_GE(wanted, 0) << "no entry " << text.toStdString() << " in " << name;
        while (combo->currentIndex() != wanted) {
            const int before = combo->currentIndex();
            QTest::keyClick(combo, before < wanted ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(combo->currentIndex(), before) << "the list does not move";
        }
    }

    QStringList entries(QWidget *form, const char *name)
    {
        // The texts in list order, including an empty first entry where the control has one; a
        // missing control gives an empty list.
        QStringList out;
        if (auto *combo = find<TdbComboBox>(form, name))
            for (int i = 0; i < combo->count(); ++i)
                out << combo->itemText(i);
        return out;
    }

    // One row of a query, each value as text ("<null>" for NULL).
    QStringList row(const QString &sql)
    {
        QStringList out;
        // Only the first row is read. A failed query or an empty result gives an empty list, so
        // size checks catch both. The "<null>" text keeps NULL apart from an empty string.
        auto result = t.engine().database().active().query(sql);
        EXPECT_OK(result);
        if (!result || !(*result)->next())
            return out;
        for (int c = 0; c < (*result)->columnCount(); ++c)
            out << ((*result)->isNull(c) ? QStringLiteral("<null>") : (*result)->text(c));
        return out;
    }
    // The first column of the first row, or an empty string when there is no row.
    QString value(const QString &sql) { return row(sql).value(0); }
    QByteArray bytes(const QString &sql)
    {
        auto result = t.engine().database().active().query(sql);
        // Unlike row, this records no failure. A failed query and an empty column both give an
        // empty array, so callers compare with the expected bytes.
        return result && (*result)->next() ? (*result)->bytes(0) : QByteArray();
    }
    void exec(const QString &sql)
    {
        const Status s = t.engine().database().active().execute(sql);
        // The assertion names the failing statement and its error. As with any assertion in a
        // helper, it returns only from exec.
        ASSERT_TRUE(s.ok()) << s.error().toStdString() << " in " << sql.toStdString();
    }

    // Countries and cities, listed again by the combo boxes.
    void seedPlaces()
    {
        // Fixed ids let the tests compare stored foreign keys: France is 1 with Paris 1 and Lyon
        // 2; Italy is 2 with Rome 3.
        exec(QStringLiteral("INSERT INTO countries (id, name) VALUES (1, 'France'), (2, 'Italy')"));
        exec(QStringLiteral("INSERT INTO cities (id, name, id_countries) VALUES (1, 'Paris', 1), "
                            "(2, 'Lyon', 1), (3, 'Rome', 2)"));
        // The lists were loaded at start-up, when these tables were still empty. They are refilled
        // here so the combo boxes show the new rows.
        actions->FillDictionaries(QStringLiteral("countries"));
        actions->FillDictionaries(QStringLiteral("cities"));
    }

    QString writePicture(const QString &name, QColor color)
    {
        // A small solid picture of a known 8 by 6 size. Tests decode the stored bytes and compare
        // only that size. The format follows the file's extension.
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(color);
        const QString path = files.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Picks a picture or file the way the controls' own buttons do after their file dialog.
    void pickPicture(TdbImageDataBase *picture, const QString &file)
    {
        // When the control declares a LoadPicture(QString) slot, that slot loads the file.
        // Otherwise the picture and the changed flag are set directly. Either way dbFileName is
        // set to the full path, which the save stores as the file name.
        if (picture->metaObject()->indexOfMethod("LoadPicture(QString)") >= 0) {
            QMetaObject::invokeMethod(picture, "LoadPicture", Q_ARG(QString, file));
        } else {
            picture->setPicture(QImage(file));
            access::Set(picture, "dbImageIsChanged", true);
        }
        access::Set(picture, "dbFileName", file);
    }
    void pickFile(TdbFileToDatabase *field, const QString &file)
    {
        // The full path goes into dbFileName while the control shows only the file name, as a
        // showing later displays it. The changed flag makes the save read the file's bytes.
        access::Set(field, "dbFileName", file);
        field->setText(QFileInfo(file).fileName());
        access::Set(field, "dbFileIsChanged", true);
    }

    // Read by SetUp before start-up; the comma-locale subclass sets it to true before calling the
    // base SetUp.
    bool commaLocale = false;
    QTemporaryDir config;
    // Holds the pictures and files the tests pick, apart from the engine's project folder.
    QTemporaryDir files;
    test::TestEngine t;
    test::MySqlServer server;
    db::MariaDbConnection admin;
    QString databaseName;
    actions::GridSearch gridSearch{t.engine()};
    actions::SearchGridActions gridActions{gridSearch};
    std::unique_ptr<Application> app;
    ActionRouter *router = nullptr;
    RecordActions *actions = nullptr;
    // Handlers waiting per form object name, filled by whenShown and consumed by onModal.
    std::map<QString, std::deque<std::function<void(TAForm &)>>> handlers;
};

// The ids a grid lists, in its row order.
QList<int> gridIds(TdbStringGridEx *grid)
{
    // Ids in row order through the grid's row-to-id map. A null grid gives an empty list because
    // the loop checks the grid first.
    QList<int> ids;
    for (int r = 0; grid && r < grid->rowCount(); ++r)
        ids << grid->dbIndexToID(r);
    return ids;
}

// Clicks the first cell of the row showing the record.
void clickRecord(TdbStringGridEx *grid, int id)
{
    // Fails when the record is not listed. Otherwise it clicks the centre of the row's first cell
    // on the viewport, where item views take their mouse events, and checks that the grid now
    // reports that id as selected.
    const int row = gridIds(grid).indexOf(id);
    ASSERT_GE(row, 0) << "record " << id << " is not listed";
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(grid->dbItemID(), id);
}

// Holds a single quote, double quotes and a backslash, so saving and reading back show whether the
// values were quoted correctly in SQL.
const QString kName = QStringLiteral("O'Brien \"Jr\" \\ Ann");

TEST_F(RecordActionsE2E, NewContactWithPictureFileAndLinkedCitiesThenShowEditSave)
{
    seedPlaces();
    // The blank first entry lets the search run without a city. The cities follow it by name.
    EXPECT_EQ(entries(main(), "cbFindCity"), (QStringList{QString(), "Lyon", "Paris", "Rome"}));
    const QString photo = writePicture(QStringLiteral("photo.png"), Qt::red);
    const QString contract = files.path() + QStringLiteral("/contract.txt");
    {
        QFile f(contract);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file holds the same quote and backslash characters, so the stored bytes can be
        // compared exactly.
        f.write("terms: 'all' \\ \"none\"\n");
    }

    whenShown(QStringLiteral("frmContact"), [&](TAForm &f) {
        EXPECT_EQ(f.dbAction(), QStringLiteral("NewRecord"));
        // Until a country is chosen, the linked city box lists no city.
        EXPECT_TRUE(entries(&f, "cbCity").isEmpty()) << "a child lists nothing before its parent";
        type(&f, "edName", kName);
        type(&f, "edPhone", QStringLiteral("+33 1"));
        choose(&f, "cbCountry", QStringLiteral("France"));
        // Choosing France (id 1) limits the cities to those with id_countries 1.
        EXPECT_EQ(entries(&f, "cbCity"), (QStringList{"Lyon", "Paris"}));
        choose(&f, "cbCity", QStringLiteral("Paris"));
        auto *birthday = find<TdbDateTimePicker>(&f, "dtBirthday");
        // The picker starts without a value. The click on its check box gives it one, so the date
        // set next is stored.
        QTest::mouseClick(birthday->checkBox(), Qt::LeftButton);
        birthday->setDate(QDate(1990, 5, 17));
        auto *vip = find<TdbCheckBox>(&f, "chkVip");
        vip->setFocus();
        // Space toggles the focused check box, as a user's keyboard would.
        QTest::keyClick(vip, Qt::Key_Space);
        pickPicture(find<TdbImageDataBase>(&f, "imgPhoto"), photo);
        pickFile(find<TdbFileToDatabase>(&f, "fdContract"), contract);
        type(&f, "mmNotes", QStringLiteral("first 'line'"));
        click(&f, "btnSave");
        EXPECT_FALSE(f.isVisible()) << "the save closes the form";
    });
    click(main(), "btnNew");

    // Ten columns are read. record_count is filled by the form's counter and only has to be
    // non-NULL here.
    const QStringList saved = row(QStringLiteral(
        "SELECT id, name, phone, id_cities, birthday, vip, notes, photo_filename, contract_filename, "
        "record_count FROM contacts"));
    ASSERT_EQ(saved.size(), 10);
    const int id = saved[0].toInt();
    EXPECT_EQ(saved[1], kName);
    EXPECT_EQ(saved[2], QStringLiteral("+33 1"));
    EXPECT_EQ(saved[3], QStringLiteral("1"));
    // Checked by prefix, because a back end may return the date with a time part.
    EXPECT_TRUE(saved[4].startsWith(QLatin1String("1990-05-17"))) << saved[4].toStdString();
    EXPECT_EQ(saved[5], QStringLiteral("1"));
    EXPECT_EQ(saved[6], QStringLiteral("first 'line'"));
    EXPECT_EQ(saved[7], photo);
    EXPECT_EQ(saved[8], contract);
    EXPECT_NE(saved[9], QStringLiteral("<null>"));
    // Decoding the stored bytes back to an 8 by 6 image shows the picture itself was stored, not
    // only its file name.
    EXPECT_EQ(QImage::fromData(bytes(QStringLiteral("SELECT photo FROM contacts"))).size(), QSize(8, 6));
    EXPECT_EQ(bytes(QStringLiteral("SELECT contract FROM contacts")), QByteArray("terms: 'all' \\ \"none\"\n"));
    EXPECT_EQ(actions->LastSavedId, id);
    EXPECT_EQ(actions->LastSavedTable, QStringLiteral("contacts"));
    EXPECT_EQ(gridIds(find<TdbStringGridEx>(main(), "gridContacts")), QList<int>{id})
        << "the calling form's list shows the new record";
    // After the save, the form's save button is back to -1, the new-record state, while a showing
    // sets it to the record's id.
    EXPECT_EQ(find<TdbButton>(form("frmContact"), "btnSave")->dbGeneralTableId(), -1);

    // Showing it fills every control, the linked boxes included; the edit is an UPDATE.
    whenShown(QStringLiteral("frmContact"), [&](TAForm &f) {
        EXPECT_EQ(f.dbAction(), QStringLiteral("ShowRecord"));
        EXPECT_EQ(find<TdbEdit>(&f, "edName")->text(), kName);
        EXPECT_EQ(find<TdbComboBox>(&f, "cbCountry")->currentText(), QStringLiteral("France"));
        EXPECT_EQ(find<TdbComboBox>(&f, "cbCity")->currentText(), QStringLiteral("Paris"));
        EXPECT_EQ(entries(&f, "cbCity"), (QStringList{"Lyon", "Paris"}));
        auto *birthday = find<TdbDateTimePicker>(&f, "dtBirthday");
        EXPECT_TRUE(birthday->hasValue());
        EXPECT_EQ(birthday->date(), QDate(1990, 5, 17));
        EXPECT_EQ(find<TdbCheckBox>(&f, "chkVip")->readState(), cbChecked);
        EXPECT_EQ(find<TdbImageDataBase>(&f, "imgPhoto")->picture().size(), QSize(8, 6));
        EXPECT_EQ(find<TdbFileToDatabase>(&f, "fdContract")->text(), QStringLiteral("contract.txt"));
        EXPECT_EQ(find<TdbMemo>(&f, "mmNotes")->toPlainText(), QStringLiteral("first 'line'"));
        EXPECT_EQ(find<TdbButton>(&f, "btnSave")->dbGeneralTableId(), id);

        // Cleared first because type appends to the existing text.
        find<TdbEdit>(&f, "edPhone")->clear();
        type(&f, "edPhone", QStringLiteral("it's \\ \"new\""));
        choose(&f, "cbCountry", QStringLiteral("Italy"));
        // Switching to Italy (id 2) refills the city list to that country's only city.
        EXPECT_EQ(entries(&f, "cbCity"), (QStringList{"Rome"}));
        choose(&f, "cbCity", QStringLiteral("Rome"));
        // A second click on the check box removes the value, so the update stores NULL for
        // birthday.
        QTest::mouseClick(find<TdbDateTimePicker>(&f, "dtBirthday")->checkBox(), Qt::LeftButton);
        click(&f, "btnSave");
    });
    // The form is closed, so this opens it modally, and the handler queued just above runs inside
    // the call.
    actions->ShowRecord(form("frmContact"), QStringLiteral("contacts"), id);

    // Phone, city and birthday are changed; the name was not edited and keeps its quotes and
    // backslash.
    EXPECT_EQ(row(QStringLiteral("SELECT phone, id_cities, birthday, name FROM contacts")),
              (QStringList{"it's \\ \"new\"", "3", "<null>", kName}));
    EXPECT_EQ(QImage::fromData(bytes(QStringLiteral("SELECT photo FROM contacts"))).size(), QSize(8, 6))
        << "an unchanged picture stays";
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM contacts")), QStringLiteral("1"));
}

TEST_F(RecordActionsE2E, SearchShowAndDeleteThroughTheGrid)
{
    seedPlaces();
    // The doubled quote is how SQL writes the apostrophe in O'Neil. Cid has no birthday, so no
    // date range matches him.
    exec(QStringLiteral("INSERT INTO contacts (id, name, birthday, id_cities) VALUES "
                        "(1, 'Ann O''Neil', '1980-02-03 00:00:00.000', 1), "
                        "(2, 'Bob', '1995-07-08 00:00:00.000', 3), (3, 'Cid', NULL, 2)"));
    auto *grid = find<TdbStringGridEx>(main(), "gridContacts");
    ASSERT_NE(grid, nullptr);
    const auto search = [&] { click(main(), "btnSearch"); };

    // The apostrophe in the search text must reach the query intact; only Ann's name contains O'N.
    type(main(), "edFindName", QStringLiteral("O'N"));
    search();
    EXPECT_EQ(gridIds(grid), QList<int>{1});
    find<TdbEdit>(main(), "edFindName")->clear();

    auto *from = find<TdbDateTimePicker>(main(), "dtFrom");
    auto *to = find<TdbDateTimePicker>(main(), "dtTo");
    // With only a lower bound of 1990, Bob (1995) matches; Ann (1980) is too early and Cid has no
    // date.
    QTest::mouseClick(from->checkBox(), Qt::LeftButton);
    from->setDate(QDate(1990, 1, 1));
    search();
    EXPECT_EQ(gridIds(grid), QList<int>{2});
    // The range 1970 to 1990 now keeps only Ann's 1980 birthday.
    from->setDate(QDate(1970, 1, 1));
    QTest::mouseClick(to->checkBox(), Qt::LeftButton);
    to->setDate(QDate(1990, 1, 1));
    search();
    EXPECT_EQ(gridIds(grid), QList<int>{1});
    // Unchecking both pickers removes the date conditions before the city search.
    QTest::mouseClick(from->checkBox(), Qt::LeftButton);
    QTest::mouseClick(to->checkBox(), Qt::LeftButton);

    // Lyon is city 2, where only Cid lives.
    choose(main(), "cbFindCity", QStringLiteral("Lyon"));
    search();
    EXPECT_EQ(gridIds(grid), QList<int>{3});
    // The empty entry removes the city condition, so all three contacts are listed again.
    choose(main(), "cbFindCity", QString());
    search();
    EXPECT_EQ(gridIds(grid), (QList<int>{1, 2, 3}));

    // Open the selected record, edit it, save: the list shows the change.
    clickRecord(grid, 2);
    whenShown(QStringLiteral("frmContact"), [&](TAForm &f) {
        EXPECT_EQ(find<TdbEdit>(&f, "edName")->text(), QStringLiteral("Bob"));
        EXPECT_EQ(find<TdbComboBox>(&f, "cbCountry")->currentText(), QStringLiteral("Italy"));
        EXPECT_EQ(find<TdbComboBox>(&f, "cbCity")->currentText(), QStringLiteral("Rome"));
        EXPECT_EQ(find<TdbDateTimePicker>(&f, "dtBirthday")->date(), QDate(1995, 7, 8));
        type(&f, "edEmail", QStringLiteral("bob@example.org"));
        click(&f, "btnSave");
    });
    click(main(), "btnOpen");
    // The row count is checked along with the value, so the edit did not add a row.
    EXPECT_EQ(value(QStringLiteral("SELECT email FROM contacts WHERE id=2")), QStringLiteral("bob@example.org"));
    EXPECT_EQ(gridIds(grid).size(), 3);

    // Delete asks first; No keeps the record, Yes removes it from the table and the list.
    clickRecord(grid, 3);
    // The dialog double answers the next question from this list; No keeps the record.
    t.dialogs().answers = {ButtonNo};
    click(main(), "btnDelete");
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_EQ(t.dialogs().messages[0].caption, QStringLiteral("Confirm"));
    EXPECT_EQ(t.dialogs().messages[0].text, QStringLiteral("Are you sure you want to delete the record?"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM contacts")), QStringLiteral("3"));
    t.dialogs().answers = {ButtonYes};
    click(main(), "btnDelete");
    // Both the table and the grid lose record 3; the grid keeps the others in their order.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE id=3")), QStringLiteral("0"));
    EXPECT_EQ(gridIds(grid), (QList<int>{1, 2}));

    // An empty list has nothing to delete or open.
    type(main(), "edFindName", QStringLiteral("nobody"));
    search();
    // A search matching no name leaves the grid empty, so neither button has a selected record.
    ASSERT_EQ(grid->rowCount(), 0);
    t.dialogs().messages.clear();
    click(main(), "btnDelete");
    click(main(), "btnOpen");
    // Each button reports its own missing selection instead of acting.
    ASSERT_EQ(t.dialogs().messages.size(), 2u);
    EXPECT_EQ(t.dialogs().messages[0].text, QStringLiteral("No record selected to delete."));
    EXPECT_EQ(t.dialogs().messages[1].text, QStringLiteral("No record selected for editing."));
}

TEST_F(RecordActionsE2E, DictionariesKeepTheChoiceAndAChangeCanSearch)
{
    seedPlaces();
    exec(QStringLiteral("INSERT INTO contacts (id, name, id_cities) VALUES (1, 'Ann', 1), (2, 'Bob', 3)"));
    // Lyon is city 2. The refill below must keep this choice by id, although new rows come before
    // it in the list.
    choose(main(), "cbFindCity", QStringLiteral("Lyon"));
    exec(QStringLiteral("INSERT INTO cities (id, name, id_countries) VALUES (4, 'Aix', 1)"));
    // The table is named in capitals; the refill still reaches the city lists, as the expected
    // entries show.
    actions->FillDictionaries(QStringLiteral("CITIES"));
    EXPECT_EQ(entries(main(), "cbFindCity"), (QStringList{QString(), "Aix", "Lyon", "Paris", "Rome"}));
    EXPECT_EQ(find<TdbComboBox>(main(), "cbFindCity")->dbItemID(), 2) << "the refill keeps the choice";

    // A country saved in its own form is listed at once by the open contact form, whose
    // choice stays.
    TAForm *contactForm = form("frmContact");
    // Shown directly, not modally, so no queued handler is involved and the form stays open while
    // the country form saves.
    contactForm->show();
    choose(contactForm, "cbCountry", QStringLiteral("Italy"));
    whenShown(QStringLiteral("frmCountry"), [&](TAForm &f) {
        type(&f, "edCountryName", QStringLiteral("Cote d'Ivoire"));
        click(&f, "btnSaveCountry");
    });
    // The country form opens modally and runs the handler above, saving a new country.
    click(main(), "btnNewCountry");
    // The new country is listed by the already open contact form, in name order after the blank
    // entry, while Italy stays chosen.
    EXPECT_EQ(entries(contactForm, "cbCountry"), (QStringList{QString(), "Cote d'Ivoire", "France", "Italy"}));
    EXPECT_EQ(find<TdbComboBox>(contactForm, "cbCountry")->currentText(), QStringLiteral("Italy"));
    contactForm->close();

    // A combo box naming a search button searches on every change of choice.
    access::Set(find<TdbComboBox>(main(), "cbFindCity"), "dbIncremSearch", QStringLiteral("btnSearch"));
    choose(main(), "cbFindCity", QStringLiteral("Rome"));
    EXPECT_EQ(gridIds(find<TdbStringGridEx>(main(), "gridContacts")), QList<int>{2});

    // A form already open is filled in place: not opened again, nothing reported as saved.
    TAForm *contact = form("frmContact");
    contact->show();
    // The modal count is taken before the call to show that ShowRecord opens no new window for a
    // form already shown.
    const std::size_t modals = t.dialogs().modals.size();
    actions->ShowRecord(contact, QStringLiteral("contacts"), 1);
    EXPECT_EQ(t.dialogs().modals.size(), modals);
    EXPECT_EQ(find<TdbEdit>(contact, "edName")->text(), QStringLiteral("Ann"));
    EXPECT_EQ(find<TdbComboBox>(contact, "cbCity")->currentText(), QStringLiteral("Paris"));
    // Ann's city is Paris in France. The list holds France's cities, including Aix added earlier.
    EXPECT_EQ(entries(contact, "cbCity"), (QStringList{"Aix", "Lyon", "Paris"}));
}

TEST_F(RecordActionsE2E, RequiredFieldShowsTheHintAndWritesNothing)
{
    // No name is typed, so the save stops at the required field.
    whenShown(QStringLiteral("frmContact"), [&](TAForm &f) {
        type(&f, "edPhone", QStringLiteral("123"));
        click(&f, "btnSave");
        ASSERT_EQ(t.dialogs().hints.size(), 1u);
        // The hint joins the control's name and the message.
        EXPECT_EQ(t.dialogs().hints[0],
                  QStringLiteral("edName: This field is required. Please enter a value for the field."));
        EXPECT_TRUE(f.isVisible()) << "the form stays open";
        click(&f, "btnClose");
        // The close button runs the CloseForm action, which the form's dbAction reports.
        EXPECT_EQ(f.dbAction(), QStringLiteral("CloseForm"));
    });
    click(main(), "btnNew");
    // Nothing was inserted by the refused save or by the close.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM contacts")), QStringLiteral("0"));
}

TEST_F(RecordActionsE2E, ConstraintViolationShowsTheStatementErrorAndKeepsTheButtonNew)
{
    // An order line saved without its order breaks the NOT NULL reference.
    TAForm *line = form("frmOrderLine");
    // The order-line form is shown without an order, so the line has no order id to store.
    line->show();
    type(line, "edProduct", QStringLiteral("Bolt"));
    // No declines the offer to show the SQL. The failed save must leave the form open, the button
    // in the new-record state and no id reported as saved.
    t.dialogs().answers = {ButtonNo};
    click(line, "btnSaveLine");
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_TRUE(t.dialogs().messages[0].text.contains(QLatin1String("Display the SQL query for debugging?")));
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(find<TdbButton>(line, "btnSaveLine")->dbGeneralTableId(), -1);
    EXPECT_EQ(actions->LastSavedId, -1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM order_lines")), QStringLiteral("0"));
}

TEST_F(RecordActionsE2E, OrderWithLinesSavesTheNewOrderFirstAndLinksEachLine)
{
    // Order 50 belongs to the other contact and has one line. The child grid must not list that
    // line, and the queries below exclude it by id.
    exec(QStringLiteral("INSERT INTO contacts (id, name) VALUES (7, 'Buyer'), (8, 'Other')"));
    exec(QStringLiteral("INSERT INTO orders (id, id_contacts, title) VALUES (50, 8, 'Old')"));
    exec(QStringLiteral("INSERT INTO order_lines (id_orders, product, quantity) VALUES (50, 'Nut', 1)"));

    // Counts line-form showings, so the test sees that both queued handlers ran.
    int lineWindows = 0;
    // Queues a line-form handler. The texts are captured by value because the handler runs after
    // enterLine has returned; the counter and the fixture are captured by reference.
    const auto enterLine = [&](const QString &product, const QString &quantity, const QString &price) {
        whenShown(QStringLiteral("frmOrderLine"), [&, product, quantity, price](TAForm &f) {
            ++lineWindows;
            type(&f, "edProduct", product);
            type(&f, "edQuantity", quantity);
            type(&f, "edPrice", price);
            click(&f, "btnSaveLine");
        });
    };
    // Handlers are nested as the windows open. The contact shown for id 7 opens an order, and the
    // order opens two line forms, each queue entry used once.
    whenShown(QStringLiteral("frmContact"), [&](TAForm &contact) {
        whenShown(QStringLiteral("frmOrder"), [&](TAForm &order) {
            // The contact that opened the order is linked as the order's parent, id 7.
            EXPECT_EQ(find<TdbButton>(&order, "btnSaveOrder")->property("dbParentTableId").toInt(), 7);
            type(&order, "edTitle", QStringLiteral("First 'order'"));
            enterLine(QStringLiteral("Bolt 'M4'"), QStringLiteral("3.9"), QStringLiteral("2.5"));
            // Adding a line to an unsaved order first saves the order, so its id is known before
            // the line form opens. The new-line button then carries that id as its parent.
            click(&order, "btnNewLine");
            const int orderId = find<TdbButton>(&order, "btnSaveOrder")->dbGeneralTableId();
            EXPECT_NE(orderId, -1) << "the new order was saved before its line";
            EXPECT_EQ(find<TdbButton>(&order, "btnNewLine")->property("dbParentTableId").toInt(), orderId);
            // The expected rows show the fraction dropped toward zero: 3.9 becomes 3 and -3.9
            // becomes -3, where rounding would give 4 and -4. An empty price is stored as NULL.
            enterLine(QStringLiteral("Washer"), QStringLiteral("-3.9"), QString());
            click(&order, "btnNewLine");
            if (auto *grid = find<TdbStringGridEx>(&order, "gridLines"))
                EXPECT_EQ(grid->rowCount(), 2) << "the child grid lists this order's lines only";
            click(&order, "btnCloseOrder");
        });
        click(&contact, "btnNewOrder");
        click(&contact, "btnClose");
    });
    actions->ShowRecord(form("frmContact"), QStringLiteral("contacts"), 7);

    EXPECT_EQ(lineWindows, 2);
    const QStringList order = row(QStringLiteral("SELECT id, id_contacts, title FROM orders WHERE id <> 50"));
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(order.mid(1), (QStringList{"7", "First 'order'"}));
    auto result = t.engine().database().active().query(
        QStringLiteral("SELECT id_orders, product, quantity, price FROM order_lines WHERE id_orders <> 50 "
                       "ORDER BY product"));
    ASSERT_TRUE(result.ok());
    QStringList lines;
    while ((*result)->next())
        lines << QStringLiteral("%1|%2|%3|%4").arg((*result)->text(0), (*result)->text(1), (*result)->text(2),
                                                   (*result)->isNull(3) ? QStringLiteral("<null>")
                                                                        : QString::number((*result)->toDouble(3)));
    // Sorted by product, so Bolt comes before Washer; both are linked to the new order's id.
    EXPECT_EQ(lines, (QStringList{order[0] + "|Bolt 'M4'|3|2.5", order[0] + "|Washer|-3|<null>"}));
}

class RecordActionsCommaLocale : public RecordActionsE2E {
protected:
    void SetUp() override
    {
        // Set before the base SetUp so the engine's separator is a comma when start-up builds the
        // forms.
        commaLocale = true;
        RecordActionsE2E::SetUp();
    }
};

TEST_F(RecordActionsCommaLocale, NumbersTypedWithADecimalCommaAreStoredWithAPoint)
{
    exec(QStringLiteral("INSERT INTO contacts (id, name) VALUES (7, 'Buyer')"));
    // The order already exists. The line added through its form must link to 50, and the order
    // must not be inserted again.
    exec(QStringLiteral("INSERT INTO orders (id, id_contacts, title) VALUES (50, 7, 'Shown')"));
    whenShown(QStringLiteral("frmOrder"), [&](TAForm &order) {
        whenShown(QStringLiteral("frmOrderLine"), [&](TAForm &line) {
            type(&line, "edProduct", QStringLiteral("Gear"));
            // Typed with decimal commas, and stored with a point: 3,9 as quantity 3, and 2,5 as
            // price 2.5.
            type(&line, "edQuantity", QStringLiteral("3,9"));
            type(&line, "edPrice", QStringLiteral("2,5"));
            // The control keeps the text as typed; only the stored value is converted.
            EXPECT_EQ(find<TdbEdit>(&line, "edPrice")->text(), QStringLiteral("2,5"));
            click(&line, "btnSaveLine");
        });
        click(&order, "btnNewLine");
        EXPECT_EQ(gridIds(find<TdbStringGridEx>(&order, "gridLines")).size(), 1);
    });
    actions->ShowRecord(form("frmOrder"), QStringLiteral("orders"), 50);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM orders")), QStringLiteral("1")) << "a shown order is not saved again";
    const QStringList line = row(QStringLiteral("SELECT id_orders, quantity, price FROM order_lines"));
    ASSERT_EQ(line.size(), 3);
    EXPECT_EQ(line[0], QStringLiteral("50"));
    EXPECT_EQ(line[1], QStringLiteral("3"));
    // Compared as a number, so 2.5 matches whichever decimal text the back end returns.
    EXPECT_DOUBLE_EQ(line[2].toDouble(), 2.5);
}

TEST_F(RecordActionsE2E, FreeSqlFillsPlaceholdersSafely)
{
    seedPlaces();
    // Lyon (id 2) is chosen, and the button's statement renames the chosen city to the typed text.
    choose(main(), "cbFindCity", QStringLiteral("Lyon"));
    const QString name = QStringLiteral("L'Haÿ \"les\" \\ Roses");
    type(main(), "edCityName", name);
    click(main(), "btnRenameCity");
    // The name's quote, double quotes, backslash and accented letter are stored intact, with no
    // message.
    EXPECT_TRUE(t.dialogs().messages.empty());
    EXPECT_EQ(value(QStringLiteral("SELECT name FROM cities WHERE id=2")), name);

    // A text standing outside quotes stops the action with a message; nothing runs.
    auto *button = find<TdbButton>(main(), "btnRenameCity");
    // The placeholder now stands outside quotes, where the typed text would be read as SQL. 2 OR
    // 1=1 is refused with a message naming the control, and city 1 keeps country 1.
    access::Set(button, "dbSQL", QStringLiteral("UPDATE cities SET id_countries={edCityName} WHERE id=1"));
    find<TdbEdit>(main(), "edCityName")->setText(QStringLiteral("2 OR 1=1"));
    click(main(), "btnRenameCity");
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_TRUE(t.dialogs().messages[0].text.contains(QLatin1String("edCityName")));
    EXPECT_EQ(value(QStringLiteral("SELECT id_countries FROM cities WHERE id=1")), QStringLiteral("1"));
}

TEST_F(RecordActionsE2E, SaveEdgeCases)
{
    whenShown(QStringLiteral("frmContact"), [&](TAForm &f) {
        type(&f, "edName", QStringLiteral("Grey"));
        auto *vip = find<TdbCheckBox>(&f, "chkVip");
        // Allowing the third state before setting it lets the box take the grayed state, which is
        // saved as NULL.
        vip->writeAllowGrayed(true);
        vip->writeState(cbGrayed);
        auto *birthday = find<TdbDateTimePicker>(&f, "dtBirthday");
        // The month-and-year kind stores the first day of the month: 17 May 1990 is stored as
        // 1990-05-01.
        birthday->setDbKind(QStringLiteral("dtkMonthYear"));
        birthday->writeChecked(true);
        birthday->setDate(QDate(1990, 5, 17));
        // An opener linked the save to a country, a table contacts has no column for.
        auto *save = find<TdbButton>(&f, "btnSave");
        // The parent is set to countries with id 5, a table contacts has no column for. The save
        // still succeeds and leaves id_cities NULL.
        access::Set(save, "dbParentTable", QStringLiteral("countries"));
        access::Set(save, "dbParentTableId", 5);
        click(&f, "btnSave");
    });
    click(main(), "btnNew");
    EXPECT_EQ(row(QStringLiteral("SELECT name, vip, id_cities FROM contacts")),
              (QStringList{"Grey", "<null>", "<null>"}));
    EXPECT_TRUE(value(QStringLiteral("SELECT birthday FROM contacts")).startsWith(QLatin1String("1990-05-01")));

    // A save list naming no control has nothing to add.
    TAForm *line = form("frmOrderLine");
    line->show();
    // Neither name in the list is a control on the form, so the save has no values and reports
    // that.
    access::Set(find<TdbButton>(line, "btnSaveLine"), "dbListControls", QStringLiteral("nothing,edMissing"));
    click(line, "btnSaveLine");
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_EQ(t.dialogs().messages[0].text, QStringLiteral("No data to add."));
}

TEST_F(RecordActionsE2E, LinkedPictureIsCopiedBesideTheDatabaseUnderAFreeName)
{
    const QString photo = writePicture(QStringLiteral("photo.jpg"), Qt::blue);
    for (const char *name : {"First", "Second"}) {
        whenShown(QStringLiteral("frmContact"), [&, name](TAForm &f) {
            type(&f, "edName", QLatin1String(name));
            auto *picture = find<TdbImageDataBase>(&f, "imgPhoto");
            // A linked-file picture keeps only a file name in the row; the picture column stays
            // NULL.
            access::Set(picture, "dbType", QVariant::fromValue(tflLinkFile));
            // The file is copied into the img folder beside the database. The second copy of the
            // same name gets (1) before its extension, and the stored name is the relative path
            // with backslashes.
            access::Set(picture, "dbCopyTo", QStringLiteral("img"));
            pickPicture(picture, photo);
            click(&f, "btnSave");
        });
        click(main(), "btnNew");
    }
    EXPECT_EQ(value(QStringLiteral("SELECT photo_filename FROM contacts WHERE name='First'")),
              QStringLiteral("\\img\\photo.jpg"));
    EXPECT_EQ(value(QStringLiteral("SELECT photo_filename FROM contacts WHERE name='Second'")),
              QStringLiteral("\\img\\photo(1).jpg"));
    EXPECT_EQ(value(QStringLiteral("SELECT photo FROM contacts WHERE name='Second'")), QStringLiteral("<null>"));
    EXPECT_TRUE(QFile::exists(t.folder() + QStringLiteral("img/photo.jpg")));
    EXPECT_TRUE(QFile::exists(t.folder() + QStringLiteral("img/photo(1).jpg")));
}

TEST_F(RecordActionsE2E, ScriptHooksCancelAndFollowTheClick)
{
    RecordingScript script;
    // The script double is attached for this test only and detached at the end. The actions
    // outlive this local object until TearDown.
    actions->setScriptCall(&script);
    TAForm *contact = form("frmContact");
    auto *save = find<TdbButton>(contact, "btnSave");
    access::Set(save, "dbOnClick", QStringLiteral("BeforeSave"));
    access::Set(save, "dbOnAfterClick", QStringLiteral("AfterSave"));
    int idDuringAfterClick = 0;
    // Reads the save button's id while AfterSave runs, before the click returns the button to the
    // new-record state.
    script.during = [&](const QString &procedure) {
        if (procedure == QLatin1String("AfterSave"))
            idDuringAfterClick = save->dbGeneralTableId();
    };
    contact->show();
    type(contact, "edName", QStringLiteral("Hooked"));

    // The Cancel answer from BeforeSave stops the save. Only that one call is made and no row is
    // written.
    script.cancelIn = {QStringLiteral("BeforeSave")};
    click(contact, "btnSave");
    ASSERT_EQ(script.calls.size(), 1u);
    EXPECT_EQ(script.calls[0].procedure, QStringLiteral("BeforeSave"));
    // The recorded Cancel flag is false because it was copied before the double set it.
    EXPECT_EQ(script.calls[0].args, (QVariantList{QStringLiteral("btnSave"), false}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM contacts")), QStringLiteral("0"));

    script.cancelIn.clear();
    click(contact, "btnSave");
    // The second click makes calls 1 and 2, BeforeSave and then AfterSave; AfterSave gets only the
    // button name.
    ASSERT_EQ(script.calls.size(), 3u);
    EXPECT_EQ(script.calls[2].procedure, QStringLiteral("AfterSave"));
    EXPECT_EQ(script.calls[2].args, (QVariantList{QStringLiteral("btnSave")}));
    const QString id = value(QStringLiteral("SELECT id FROM contacts"));
    EXPECT_EQ(QString::number(idDuringAfterClick), id) << "the after-click hook sees the new id";
    EXPECT_EQ(save->dbGeneralTableId(), -1) << "and the click ends in the new-record state";

    // A button without an action runs its click hook but never the after-click one.
    auto *close = find<TdbButton>(contact, "btnClose");
    // With no action type, the close button calls OnClose but never AfterClose, so exactly one
    // call is added.
    close->setDbActionType(adbNone);
    access::Set(close, "dbOnClick", QStringLiteral("OnClose"));
    access::Set(close, "dbOnAfterClick", QStringLiteral("AfterClose"));
    click(contact, "btnClose");
    ASSERT_EQ(script.calls.size(), 4u);
    EXPECT_EQ(script.calls[3].procedure, QStringLiteral("OnClose"));
    actions->setScriptCall(nullptr);
}

// A search runs its after-click procedure whatever the search found: also when its statement
// fails or when the button names no grid to fill.
TEST_F(RecordActionsE2E, SearchRunsItsAfterClickEvenWhenTheSearchFails)
{
    RecordingScript script;
    actions->setScriptCall(&script);
    auto *search = find<TdbButton>(main(), "btnSearch");
    // The cases run in order and set properties cumulatively. The third case still has the missing
    // table from the second, as well as a missing grid.
    access::Set(search, "dbOnAfterClick", QStringLiteral("AfterSearch"));
    struct Case {
        const char *what;
        const char *property;
        QString value;
    } cases[] = {
        {"a working search", nullptr, {}},
        {"a statement that fails", "dbGeneralTable", QStringLiteral("no_such_table")},
        {"no grid to fill", "dbResultControl", QStringLiteral("gridThatIsNotThere")},
    };
    for (const Case &c : cases) {
        if (c.property)
            access::Set(search, c.property, c.value);
        // Cleared each round, so every case must make exactly one AfterSearch call with the button
        // name.
        script.calls.clear();
        click(main(), "btnSearch");
        ASSERT_EQ(script.calls.size(), 1u) << c.what;
        EXPECT_EQ(script.calls[0].procedure, QStringLiteral("AfterSearch")) << c.what;
        EXPECT_EQ(script.calls[0].args, (QVariantList{QStringLiteral("btnSearch")})) << c.what;
    }
    actions->setScriptCall(nullptr);
}

// A search that loads many rows reports its progress: the grid's load-progress event after
// every thousand rows and once at the end, with the number of columns and of rows loaded.
TEST_F(RecordActionsE2E, SearchReportsItsLoadProgress)
{
    QStringList rows;
    // 2500 rows in one INSERT give three progress reports: at 1000, at 2000, and once at the end
    // with all 2500. The first argument is the column count, the second the rows loaded.
    for (int i = 1; i <= 2500; ++i)
        rows << QStringLiteral("('Person %1')").arg(i);
    const Status inserted = t.engine().database().active().execute(
        QStringLiteral("INSERT INTO contacts (name) VALUES ") + rows.join(QLatin1Char(',')));
    ASSERT_TRUE(inserted.ok()) << qPrintable(inserted.error());
    auto *grid = find<TdbStringGridEx>(main(), "gridContacts");
    // The spy records each loadProgress emission with its arguments, in order.
    QSignalSpy progress(grid, &DataGrid::loadProgress);
    click(main(), "btnSearch");
    ASSERT_EQ(grid->rowCount(), 2500);
    ASSERT_EQ(progress.size(), 3);
    EXPECT_EQ(progress[0][1].toInt(), 1000);
    EXPECT_EQ(progress[1][1].toInt(), 2000);
    EXPECT_EQ(progress[2][0].toInt(), grid->columnCount());
    EXPECT_EQ(progress[2][1].toInt(), 2500);
}

// The counter's next number cannot be read (the designer named a table that is not there):
// the save stops with the statement error dialog naming the counter, and no record is
// written with an empty number.
TEST_F(RecordActionsE2E, CounterThatCannotBeReadStopsTheSave)
{
    TAForm *contact = form("frmContact");
    // The counter is pointed at a table that does not exist, so reading its next number fails
    // before any insert.
    access::Set(find<TdbEditCount>(contact, "ecNumber"), "dbTable", QStringLiteral("contact_numbers"));
    whenShown(QStringLiteral("frmContact"), [&](TAForm &f) {
        type(&f, "edName", QStringLiteral("Numbered"));
        t.dialogs().messages.clear();
        // No declines the offer to show the SQL; the message must still name the control as
        // form.control and the missing table.
        t.dialogs().answers = {ButtonNo};
        click(&f, "btnSave");
        EXPECT_TRUE(f.isVisible()) << "the form stays open for another try";
    });
    click(main(), "btnNew");
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    const QString said = t.dialogs().messages[0].text;
    EXPECT_TRUE(said.contains(QLatin1String("Display the SQL query for debugging?"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("frmContact.ecNumber"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("contact_numbers"))) << said.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM contacts")), QStringLiteral("0"));
    EXPECT_EQ(actions->LastSavedId, -1);
}

// Another process holds the file's write lock beyond the busy time-out: the save says so and
// writes nothing (the number and the record are taken under one lock, or not at all).
TEST_F(RecordActionsE2E, SaveDuringAnotherProcesssWriteLockWritesNothing)
{
    // SQLite only: the lock is a file lock taken by a second connection.
    if (kMySql)
        GTEST_SKIP() << "the file lock of SQLite";
    db::SqliteConnection other;
    ASSERT_TRUE(other.open(t.engine().DatabaseFile).ok());
    // BEGIN IMMEDIATE takes the database's write lock at once and holds it until the ROLLBACK
    // below. The save waits out its busy time-out and then fails.
    ASSERT_TRUE(other.execute(QStringLiteral("BEGIN IMMEDIATE")).ok());
    whenShown(QStringLiteral("frmContact"), [&](TAForm &f) {
        type(&f, "edName", QStringLiteral("Locked out"));
        t.dialogs().messages.clear();
        t.dialogs().answers = {ButtonNo};
        click(&f, "btnSave");
    });
    click(main(), "btnNew");
    // Released before the checks, so a failed assertion does not leave the file locked for the
    // second save.
    ASSERT_TRUE(other.execute(QStringLiteral("ROLLBACK")).ok());
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_TRUE(t.dialogs().messages[0].text.contains(QLatin1String("locked"))) << t.dialogs().messages[0].text.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM contacts")), QStringLiteral("0"));

    // the lock gone, the same save numbers and stores the record
    whenShown(QStringLiteral("frmContact"), [&](TAForm &f) {
        type(&f, "edName", QStringLiteral("Let in"));
        click(&f, "btnSave");
    });
    click(main(), "btnNew");
    // The counter's first number is 1000 here as well, so the refused save took no number.
    EXPECT_EQ(row(QStringLiteral("SELECT name, record_count FROM contacts")), (QStringList{"Let in", "1000"}));
}

// A NUL character pasted into a field cannot travel in the statement's text: the save names
// the control and writes nothing; the rest of the text is not silently cut off.
TEST_F(RecordActionsE2E, NulCharacterInATypedValueIsRefusedNamingTheControl)
{
    // The first case puts the NUL before text that would end the statement. Refusing the whole
    // value is checked by the row count staying 0.
    struct Case {
        const char *control;
        QString text;
    } cases[] = {
        {"edName", QStringLiteral("Ann") + QChar(0) + QStringLiteral("'; DROP TABLE contacts; --")},
        {"mmNotes", QStringLiteral("line") + QChar(0)},
    };
    for (const Case &c : cases) {
        whenShown(QStringLiteral("frmContact"), [&](TAForm &f) {
            // A name is typed first, so the required-name check passes in the memo case and the
            // NUL is what stops the save. In the name case the paste replaces it.
            type(&f, "edName", QStringLiteral("Named"));
            QWidget *target = access::FindComponent(&f, QLatin1String(c.control));
            ASSERT_NE(target, nullptr);
            // Pasted from the clipboard, because select-all then paste replaces the field's text
            // with the NUL included, which typing keys would not produce.
            QApplication::clipboard()->setText(c.text);
            target->setFocus();
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            t.dialogs().messages.clear();
            click(&f, "btnSave");
            EXPECT_TRUE(f.isVisible()) << c.control;
        });
        click(main(), "btnNew");
        ASSERT_EQ(t.dialogs().messages.size(), 1u) << c.control;
        const QString said = t.dialogs().messages[0].text;
        // The message names the control as form.control together with the word NUL, and the form
        // stays open.
        EXPECT_TRUE(said.contains(QLatin1String("frmContact.") + QLatin1String(c.control))) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String("NUL"))) << said.toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM contacts")), QStringLiteral("0")) << c.control;
    }
}

} // namespace
} // namespace quorix
