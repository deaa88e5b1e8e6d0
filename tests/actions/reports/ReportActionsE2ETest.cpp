// The report buttons end to end on a small project: the real start-up builds the forms and
// opens the database (SQLite, or MariaDB in the mysql build of this file); the tests click the
// buttons with the mouse and read what the reports wrote with outside programs.

#include "actions/ControlAccess.h"
#include "actions/GridSearch.h"
#include "actions/RecordActions.h"
#include "actions/SearchAction.h"
#include "actions/SearchWiring.h"
#include "TestEngine.h"
#include "controls/TdbButton.h"
#include "controls/TdbEdit.h"
#include "controls/TdbStringGridEx.h"
#include "controls/grid/RecordGrid.h"
#include "db/Database.h"
#include "db/MariaDbConnection.h"
#include "forms/TAForm.h"
#include "report/PreviewWindow.h"
#include "report/ReportRunner.h"
#include "settings/TfrmMySQLLogin.h"
#include "startup/Application.h"
#include "startup/TfrmMainQuorix.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QToolBar>
#include <QUuid>

#include "ExpectOk.h"

#include <gtest/gtest.h>

#include <deque>

namespace quorix {
namespace {

#ifdef QUORIX_REPORTS_MYSQL
constexpr bool kMySql = true;
#else
constexpr bool kMySql = false;
#endif

// items points at the kinds dictionary through id_kinds, so reports can join kinds by its id.
const char *const Tables = R"([kinds]
isdictionary=1
-name=TEXT

[items]
-name=TEXT
_price=REAL
_active=BOOLEAN
_added=DATE
>id_kinds=kinds
)";

// btnCard's SQL combines $id, which is taken from the selected grid row, with {edFind}. btnMissing
// names a template under sub that SetUp never writes. btnItemReport on frmItem has items as both
// general and parent table, so it reports the current record.
const char *const Forms = R"(<?xml version="1.0" encoding="UTF-8"?>
<main>
  <frmMain Caption="Items" Width="800" Height="560">
    <TdbEdit Name="edFind" Left="10" Top="10" Width="150" Height="24" dbTable="items" dbField="name" dbFilter="%s%"/>
    <TdbButton Name="btnSearch" Caption="Search" Left="170" Top="10" Width="80" Height="26" dbActionType="adbSearch" dbGeneralTable="items" dbResultControl="gridItems" dbListControls="edFind" dbListFields="items.name,items.price" dbListFieldsNames="Name,Price" dbSortField="items.name" dbSortAsc="True"/>
    <TdbButton Name="btnList" Caption="List" Left="260" Top="10" Width="80" Height="26" dbActionType="adbReportNoSQL" dbGeneralTable="items" dbListControls="edFind" dbListFields="items.name,items.price,items.active,items.added" dbSortField="items.name" dbSortAsc="True" dbReportFile="list.fr3" dbReportOpenIn="rpoPDF"/>
    <TdbButton Name="btnCard" Caption="Card" Left="350" Top="10" Width="80" Height="26" dbActionType="adbReport" dbResultControl="gridItems" dbSQL="SELECT name, price, active, added FROM items WHERE id = $id AND name LIKE '%{edFind}%'" dbReportFile="list.fr3" dbReportOpenIn="rpoPDF"/>
    <TdbButton Name="btnMissing" Caption="Missing" Left="440" Top="10" Width="80" Height="26" dbActionType="adbReport" dbSQL="SELECT name FROM items" dbReportFile="sub\nothere.fr3" dbReportOpenIn="rpoPreview"/>
    <TdbButton Name="btnPreview" Caption="Preview" Left="530" Top="10" Width="80" Height="26" dbActionType="adbReport" dbSQL="SELECT name, price, active, added FROM items ORDER BY name" dbReportFile="list.fr3" dbReportOpenIn="rpoPreview"/>
    <TdbButton Name="btnPrint" Caption="Print" Left="620" Top="10" Width="80" Height="26" dbActionType="adbReportNoSQL" dbGeneralTable="items" dbListFields="items.name,items.price,items.active,items.added" dbSortField="items.name" dbReportFile="list.fr3" dbReportOpenIn="rpoPrintQuick"/>
    <TdbButton Name="btnExcel" Caption="Excel" Left="710" Top="10" Width="80" Height="26" dbActionType="adbGridToExcel" dbResultControl="gridItems"/>
    <TdbButton Name="btnJpeg" Caption="Jpeg" Left="710" Top="40" Width="80" Height="26" dbActionType="adbReport" dbSQL="SELECT name, price, active, added FROM items ORDER BY name" dbReportFile="list.fr3" dbReportOpenIn="rpoJPEG"/>
    <TdbStringGrid Name="gridItems" Left="10" Top="80" Width="700" Height="380" dbGeneralTable="items" dbListFields="items.name,items.price" dbListFieldsNames="Name,Price" dbSortField="items.name" dbSortAsc="True"/>
    <TdbButton Name="btnNew" Caption="New" Left="10" Top="480" Width="80" Height="26" dbActionType="adbNewRecord" dbFormName="frmItem"/>
  </frmMain>
  <frmItem Caption="Item" Width="400" Height="200">
    <TdbEdit Name="edName" Left="10" Top="10" Width="200" Height="24" dbTable="items" dbField="name"/>
    <TdbEdit Name="edPrice" Left="10" Top="40" Width="100" Height="24" dbTable="items" dbField="price"/>
    <TdbButton Name="btnSave" Caption="Save" Left="10" Top="80" Width="80" Height="26" dbActionType="adbSaveRecord" dbGeneralTable="items" dbListControls="edName,edPrice"/>
    <TdbButton Name="btnItemReport" Caption="Report" Left="100" Top="80" Width="80" Height="26" dbActionType="adbReportNoSQL" dbGeneralTable="items" dbParentTable="items" dbListFields="items.name,items.price,items.active,items.added" dbReportFile="list.fr3" dbReportOpenIn="rpoPDF"/>
  </frmItem>
</main>
)";

// One line per row, and the row count in the summary.
const char *const ListTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="4.9">
<Datasets><item DataSet="frxDBDataset" DataSetName="Report"/></Datasets>
<TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
<TfrxMasterData Name="MasterData1" Height="20" Top="20" Width="718" DataSet="frxDBDataset" DataSetName="Report">
<TfrxMemoView Name="m1" Left="0" Top="0" Width="700" Height="18" Text="Row [Report.&#34;name&#34;] | [Report.&#34;price&#34;] | [Report.&#34;active&#34;] | [Report.&#34;added&#34;]"/>
</TfrxMasterData>
<TfrxReportSummary Name="S" Height="20" Top="60" Width="718">
<TfrxMemoView Name="m2" Left="0" Top="0" Width="700" Height="18" Text="Rows: [COUNT(MasterData1)]"/>
</TfrxReportSummary>
</TfrxReportPage>
</TfrxReport>
)";

class ReportActionsE2E : public ::testing::Test {
protected:
    // Configuration, date format and project files must all be in place before Application::Init
    // reads them.
    void SetUp() override
    {
        // Points the XDG configuration folder at a temporary directory, so the start-up reads and
        // writes its settings there rather than in the user's home.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // The short date format dd.mm.yyyy is why the PDF shows 2024-03-01 as 01.03.2024.
        t.engine().Format.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
        t.engine().Format.DateSeparator = u'.';
        t.writeFile(QStringLiteral("tables.ini"), Tables);
        t.writeFile(QStringLiteral("forms.xml"), Forms);
        // Templates are looked up under the Report folder. The missing-template test expects the
        // same base path.
        t.writeFile(QStringLiteral("Report/list.fr3"), ListTemplate);
        if (kMySql) {
            server = test::MySqlServer::fromEnvironment();
            ASSERT_TRUE(server.available())
                << "QUORIX_TEST_MYSQL_PORT is not set: start scripts/mariadb.sh and export its settings";
            ASSERT_TRUE(admin.connect({server.host, server.port, server.user, server.password, {}}).ok());
            // Uses a name unique to each run: a fixed prefix plus the first ten characters of a
            // fresh UUID.
            databaseName = QStringLiteral("qx_reports_") + QUuid::createUuid().toString(QUuid::Id128).left(10);
            ASSERT_TRUE(admin.execute(QStringLiteral("CREATE DATABASE `%1`").arg(databaseName)).ok());
            // settings.ini holds no password. onModal types it into the login window during
            // start-up.
            t.writeFile(QStringLiteral("settings.ini"),
                        QStringLiteral("[Options]\nDBMS=mysql\n[mysql]\nhost=%1\nport=%2\nusername=%3\n")
                            .arg(server.host).arg(server.port).arg(server.user).toUtf8());
        }
        // The handler must be installed before Init, because the login window opens during
        // start-up.
        t.dialogs().onModal = [this](QObject *window) { return onModal(window); };
        app = std::make_unique<Application>(t.engine());
        ASSERT_EQ(app->Init(), InitOutcome::Ready);
        // actions points into the router owned by the main window, so it stays valid only while
        // app lives.
        auto *router = dynamic_cast<ActionRouter *>(app->windows().main->eventRouter());
        ASSERT_NE(router, nullptr);
        actions = &router->actions();
        // Wires the search buttons to gridSearch and installs the grid actions on every top-level
        // window, including frmItem.
        ConnectSearches(*actions, gridSearch, gridActions);
        actions::InstallGridActions(QApplication::topLevelWidgets(), &gridActions);
        app->windows().main->show();
        t.dialogs().modals.clear(); // the MySQL login of the start-up
        exec(QStringLiteral("INSERT INTO kinds (id, name) VALUES (1, 'Tools')"));
        // The name =SUM(A1) checks that the workbook export keeps it as text. Chisel and =SUM(A1)
        // have no added date.
        exec(QStringLiteral("INSERT INTO items (name, price, active, added, id_kinds) VALUES "
                            "('Anvil', 120.5, 1, '2024-03-01', 1), ('Bolt', 0.25, 0, '2024-03-02', 1), "
                            "('Chisel', 7, 1, NULL, 1), ('=SUM(A1)', 1, 1, NULL, 1)"));
    }

    void TearDown() override
    {
        // The application is destroyed before its MariaDB database is dropped.
        app.reset();
        if (kMySql && !databaseName.isEmpty())
            EXPECT_OK(admin.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(databaseName)));
        EXPECT_TRUE(whileModal.empty()) << "a window expected was never shown";
    }

    // The login window is filled from server and databaseName, and its own result is returned. Any
    // other window takes the oldest queued handler. The window is shown so it can be clicked and
    // is closed afterwards if the handler left it open. With an empty queue the test fails and 0
    // is returned.
    int onModal(QObject *window)
    {
        if (auto *login = qobject_cast<TfrmMySQLLogin *>(window)) {
            login->edPassword()->setText(server.password);
            login->cbDatabase()->setEditText(databaseName);
            login->Connect();
            return login->result();
        }
        if (whileModal.empty()) {
            ADD_FAILURE() << "unexpected modal window " << window->objectName().toStdString();
            return 0;
        }
        auto handler = std::move(whileModal.front());
        whileModal.pop_front();
        if (auto *w = qobject_cast<QWidget *>(window))
            w->show();
        const int result = handler(window);
        if (auto *w = qobject_cast<QWidget *>(window); w && w->isVisible())
            w->close();
        return result;
    }

    TAForm *main() { return app->windows().main; }
    TAForm *form(const char *name) { return actions->FindForm(QLatin1String(name)); }
    // A missing name is reported as a failure. click and type then skip the widget instead of
    // using a null pointer.
    QWidget *find(QWidget *form, const char *name)
    {
        QWidget *w = access::FindComponent(form, QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(QWidget *form, const char *name)
    {
        if (QWidget *b = find(form, name))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    void type(QWidget *form, const char *name, const QString &text)
    {
        if (QWidget *w = find(form, name)) {
            // Focus first, so the typed keys reach this widget.
            w->setFocus();
            QTest::keyClicks(w, text);
        }
    }
    void exec(const QString &sql)
    {
        const Status s = t.engine().database().active().execute(sql);
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
    }
    // Clicks a grid row's first cell.
    void clickRow(const char *gridName, int row)
    {
        auto *grid = access::GridOf(find(main(), gridName));
        ASSERT_NE(grid, nullptr);
        // visualRect is in viewport coordinates, so the click goes to the viewport at the cell's
        // centre.
        QWidget *viewport = grid->viewport();
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
    }
    QString pdfText(const QString &file)
    {
        QProcess p;
        // -layout keeps each report line on one text line, and - sends the text to standard
        // output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QString lastOpened()
    {
        // Returns an empty string when nothing has been opened yet.
        return t.shell().opened.isEmpty() ? QString() : t.shell().opened.back();
    }

    test::TestEngine t;
    QTemporaryDir config;
    std::unique_ptr<Application> app;
    RecordActions *actions = nullptr;
    actions::GridSearch gridSearch{t.engine()};
    // Built from gridSearch, which is declared just above it and so exists first.
    actions::SearchGridActions gridActions{gridSearch};
    // Handlers are used first in, first out, one for each modal window.
    std::deque<std::function<int(QObject *)>> whileModal;
    test::MySqlServer server;
    db::MariaDbConnection admin;
    QString databaseName;
};

TEST_F(ReportActionsE2E, ReportFromSearchSettingsGoesToATemporaryPdfWithoutAQuestion)
{
    type(main(), "edFind", QStringLiteral("l"));
    // btnList takes its condition from edFind.
    click(main(), "btnList");
    const QString pdf = lastOpened();
    ASSERT_TRUE(pdf.endsWith(QLatin1String(".pdf"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.startsWith(QDir::tempPath()));
    EXPECT_TRUE(t.dialogs().messages.empty()) << t.dialogs().messages.front().text.toStdString();
    const QString text = pdfText(pdf);
    // LIKE '%l%': Anvil, Bolt and Chisel in name order; booleans as Yes/No, dates in the short
    // date format.
    const qsizetype a = text.indexOf(QLatin1String("Row Anvil | 120.5 | Yes | 01.03.2024"));
    const qsizetype b = text.indexOf(QLatin1String("Row Bolt | 0.25 | No | 02.03.2024"));
    const qsizetype c = text.indexOf(QLatin1String("Row Chisel | 7 | Yes |"));
    EXPECT_GE(a, 0) << text.toStdString();
    EXPECT_GT(b, a);
    EXPECT_GT(c, b);
    // =SUM(A1) has no l, so three of the four items match.
    EXPECT_TRUE(text.contains(QLatin1String("Rows: 3")));
    QFile::remove(pdf);
}

TEST_F(ReportActionsE2E, ReportOnTheSelectedGridRowWithBoundPlaceholders)
{
    // Without rows, then with rows but none selected: the two messages.
    click(main(), "btnCard");
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_EQ(t.dialogs().messages[0].text, QStringLiteral("Please, select record in grid."));
    EXPECT_EQ(t.dialogs().messages[0].caption, t.engine().Lang.Info);

    click(main(), "btnSearch");
    auto *grid = access::GridOf(find(main(), "gridItems"));
    ASSERT_EQ(grid->rowCount(), 4);
    // Clears the two earlier messages so later emptiness checks see only new ones.
    t.dialogs().messages.clear();

    // Rows by name: =SUM(A1), Anvil, Bolt, Chisel. The third is Bolt.
    clickRow("gridItems", 2);
    click(main(), "btnCard");
    EXPECT_TRUE(t.dialogs().messages.empty());
    QString text = pdfText(lastOpened());
    EXPECT_TRUE(text.contains(QLatin1String("Row Bolt |"))) << text.toStdString();
    // edFind is still empty here, so LIKE '%%' matches and only the id of Bolt limits the result.
    EXPECT_TRUE(text.contains(QLatin1String("Rows: 1")));

    // A typed value is a value, never SQL: the quote ends nothing.
    type(main(), "edFind", QStringLiteral("' OR '1'='1"));
    click(main(), "btnCard");
    text = pdfText(lastOpened());
    // The whole typed text is bound as one value and no name contains it, so nothing is selected.
    EXPECT_TRUE(text.contains(QLatin1String("Rows: 0"))) << text.toStdString();
    EXPECT_TRUE(t.dialogs().messages.empty());
}

TEST_F(ReportActionsE2E, UnsavedRecordIsSavedBeforeItsReport)
{
    whileModal.push_back([this](QObject *window) {
        auto *f = qobject_cast<TAForm *>(window);
        EXPECT_EQ(f->objectName(), QStringLiteral("frmItem"));
        type(f, "edName", QStringLiteral("Drill"));
        type(f, "edPrice", QStringLiteral("55"));
        // The report is clicked before any save. Finding Drill in the PDF shows that the record
        // was saved first.
        click(f, "btnItemReport");
        return 0;
    });
    click(main(), "btnNew");
    const QString text = pdfText(lastOpened());
    // The report sees the new row, and only it (the current record of its table).
    EXPECT_TRUE(text.contains(QLatin1String("Row Drill | 55 |"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Rows: 1")));
    // Exactly one Drill row shows the report saved the record once.
    auto rows = t.engine().database().active().query(QStringLiteral("SELECT count(*) FROM items WHERE name = 'Drill'"));
    ASSERT_TRUE(rows.ok());
    ASSERT_TRUE((*rows)->next());
    EXPECT_EQ((*rows)->toInt64(0), 1);
}

TEST_F(ReportActionsE2E, MissingTemplateNamesThePathLookedFor)
{
    click(main(), "btnMissing");
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_EQ(t.dialogs().messages[0].text,
              QStringLiteral("Report file not found:\r") + t.folder() + QStringLiteral("Report/sub/nothere.fr3"));
    EXPECT_EQ(t.dialogs().messages[0].caption, t.engine().Lang.Error);
    // No preview window opens for a missing template.
    EXPECT_TRUE(t.dialogs().modals.empty());
}

TEST_F(ReportActionsE2E, PreviewNavigatesZoomsAndFinds)
{
    // Adds names Part 000 to Part 079 (three digits, zero-padded, such as Part 007). They sort
    // after Chisel, so Part 079 is the last row and the report spans at least two pages.
    for (int i = 0; i < 80; ++i)
        exec(QStringLiteral("INSERT INTO items (name, price, active) VALUES ('Part %1', %2, 1)")
                 .arg(i, 3, 10, QLatin1Char('0')).arg(i));
    whileModal.push_back([](QObject *window) {
        auto *preview = qobject_cast<report::PreviewWindow *>(window);
        EXPECT_NE(preview, nullptr);
        if (!preview)
            return 0;
        const int pages = int(preview->report().pages.size());
        EXPECT_GE(pages, 2);
        auto *bar = preview->findChild<QToolBar *>(QStringLiteral("PreviewTools"));
        EXPECT_NE(bar, nullptr);
        // Finds the action by object name and clicks the toolbar button that shows it.
        auto press = [&](const char *action) {
            auto *a = preview->findChild<QAction *>(QLatin1String(action));
            ASSERT_NE(a, nullptr) << action;
            QWidget *button = bar->widgetForAction(a);
            ASSERT_NE(button, nullptr) << action;
            QTest::mouseClick(button, Qt::LeftButton);
        };
        // Pages count from 0, so Next from the first page gives 1.
        press("actNext");
        EXPECT_EQ(preview->currentPage(), 1);
        press("actFirst");
        EXPECT_EQ(preview->currentPage(), 0);
        const double before = preview->zoom();
        press("actZoomIn");
        EXPECT_GT(preview->zoom(), before);
        press("actFitWidth");
        auto *area = preview->findChild<QWidget *>(QStringLiteral("PageArea"));
        // Fit-width passes when zoom times page width is within 10% of the PageArea width.
        EXPECT_NEAR(preview->zoom() * preview->report().pages[0].size.width(), area->width(), area->width() * 0.1);
        auto *find = preview->findChild<QLineEdit *>(QStringLiteral("FindText"));
        QTest::keyClicks(find, QStringLiteral("Part 079"));
        QTest::keyClick(find, Qt::Key_Return);
        // Part 079 is the last row, so the search lands on the last page.
        EXPECT_EQ(preview->currentPage(), pages - 1);
        return 0;
    });
    click(main(), "btnPreview");
    EXPECT_TRUE(t.dialogs().messages.empty());
}

TEST_F(ReportActionsE2E, QuickPrintGoesToThePrinterAndPicturesAskForTheirFile)
{
    const QString printed = t.folder() + QStringLiteral("printed.pdf");
    // A PDF printer stands in for the system's printer.
    app->reports().setPrinterFactory([printed] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printed);
        return printer;
    });
    click(main(), "btnPrint");
    EXPECT_TRUE(t.dialogs().modals.empty()) << "no print dialog when printing quickly";
    const QString text = pdfText(printed);
    EXPECT_TRUE(text.contains(QLatin1String("Row Anvil"))) << text.toStdString();
    // btnPrint has no list controls, so all four items are printed.
    EXPECT_TRUE(text.contains(QLatin1String("Rows: 4")));

    const QString picture = t.folder() + QStringLiteral("page.jpg");
    // The queued file name answers the JPEG report's request for a file.
    t.dialogs().fileNames.push_back(picture);
    const int opened = int(t.shell().opened.size());
    click(main(), "btnJpeg");
    EXPECT_EQ(int(t.shell().opened.size()), opened) << "pictures are not opened";
    // A page rendered at over 1000 pixels wide means the picture was written to the chosen file.
    EXPECT_TRUE(QImage(picture).width() > 1000);
}

TEST_F(ReportActionsE2E, GridGoesToAWorkbookWithTextsKept)
{
    click(main(), "btnSearch");
    click(main(), "btnExcel");
    const QString book = lastOpened();
    ASSERT_TRUE(book.endsWith(QLatin1String(".xlsx"))) << book.toStdString();
    // For each row the script prints the first cell, the cell count and the sorted set of cell
    // types. It then prints the header fill colour as six hex digits, three border styles and
    // shrink_to_fit.
    const QString script = QStringLiteral(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "for row in ws.iter_rows():\n"
        "    print('%s|%d|%s' % (row[0].value, len(row), ''.join(sorted(set(c.data_type for c in row)))))\n"
        "h = ws['A1']; c = ws['A2']\n"
        "print(h.fill.fgColor.rgb[-6:], h.border.left.style, h.border.bottom.style, c.border.top.style, c.alignment.shrink_to_fit)\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, book});
    p.waitForFinished(60000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Every cell a text, "=SUM(A1)" too; the two shown columns in order under their captions.
    EXPECT_EQ(out, QStringLiteral("Name|2|s\n=SUM(A1)|2|s\nAnvil|2|s\nBolt|2|s\nChisel|2|s\n"
                                  "C8C8C8 thin thin thin True\n"))
        << out.toStdString() << p.readAllStandardError().toStdString();

    // An empty grid still gives its header row.
    type(main(), "edFind", QStringLiteral("nothing like this"));
    click(main(), "btnSearch");
    click(main(), "btnExcel");
    QProcess q;
    q.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, lastOpened()});
    q.waitForFinished(60000);
    EXPECT_TRUE(QString::fromUtf8(q.readAllStandardOutput()).startsWith(QLatin1String("Name|2|s\nC8C8C8")));

    // Without a program for workbooks: the message, and nothing written.
    t.shell().missingHandlers << QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    const int opened = int(t.shell().opened.size());
    click(main(), "btnExcel");
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_EQ(t.dialogs().messages[0].text, QStringLiteral("Your computer does not have Excel"));
    EXPECT_EQ(int(t.shell().opened.size()), opened);
}

} // namespace
} // namespace quorix
