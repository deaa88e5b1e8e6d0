// A started project for the script-function tests: a button whose click runs one script
// procedure, two tables with three people, SQLite or the MariaDB test server; and the runner
// of golden script files (cases written as procedures with their expectations above them).
#pragma once

#include "ScriptProject.h"

#include "actions/ControlAccess.h"
#include "controls/TdbButton.h"
#include "db/Database.h"
#include "db/MariaDbConnection.h"
#include "settings/TfrmMySQLLogin.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <deque>

namespace quorix::test {

// frmMain runs the script; cbCity lists the cities through people.id_cities, sorted by name;
// frmPerson edits people.name.
inline const char *kFunctionsForms = R"(<?xml version="1.0" encoding="UTF-8"?>
<main>
  <frmMain Caption="Functions" Width="500" Height="360" ScriptEnabled="True">
    <TdbButton Name="btnGo" Caption="Go" Left="10" Top="10" Width="80" Height="26" TabOrder="0"/>
    <TdbComboBox Name="cbCity" Left="100" Top="10" Width="140" Height="24" TabOrder="1" dbForeignKey="people.id_cities" dbField="name" dbSort="True"/>
    <TdbLabel Name="lblCount" Caption="" Left="10" Top="50" Width="200" Height="16"/>
  </frmMain>
  <frmPerson Caption="Person" Width="300" Height="200">
    <TdbEdit Name="edName" Left="10" Top="10" Width="120" Height="24" TabOrder="0" dbTable="people" dbField="name"/>
  </frmPerson>
</main>
)";

// people refers to cities through id_cities, which cbCity and the rows inserted by start both use.
inline const char *kFunctionsTables = R"([cities]
isdictionary=1
-name=TEXT

[people]
-name=TEXT
>id_cities=cities
_amount=REAL
_born=DATETIME
_doc=FILE
)";

// One case of a golden script file.
struct GoldenCase {
    QString procedure;
    // 1-based line of the procedure header, shown in the trace of each case.
    int line = 0;
    QStringList expect;        // ShowMessage texts in order
    // Consumed front first by the dialogs, one per Yes/No box, in the order the boxes appear.
    std::deque<int> answers;   // answers to Yes/No boxes
    QStringList boxes;         // "Error" box texts
};

// Reads the cases of a golden file for one dialect ("sqlite" or "mysql").
inline std::vector<GoldenCase> ReadGoldenCases(const QString &text, const QString &dialect)
{
    // Matches lines such as "// expect: text" or "// answer mysql: yes"; the \s? eats only one
    // space after the colon, so further leading spaces stay in the value.
    static const QRegularExpression annotation(QStringLiteral("^//\\s*(expect|answer|box)(?:\\s+(sqlite|mysql))?:\\s?(.*)$"));
    static const QRegularExpression procedure(QStringLiteral("^procedure\\s+(\\w+)\\s*\\(Sender: string; var Cancel: Boolean\\);"));
    std::vector<GoldenCase> cases;
    GoldenCase pending;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (const auto m = annotation.match(line); m.hasMatch()) {
            // An annotation naming the other dialect is skipped; one with no dialect counts for
            // both.
            if (!m.captured(2).isEmpty() && m.captured(2) != dialect)
                continue;
            QString value = m.captured(3);
            // A written \r becomes a real carriage return, so expected texts can contain it; \n is
            // not translated.
            value.replace(QLatin1String("\\r"), QLatin1String("\r"));
            if (m.captured(1) == QLatin1String("expect"))
                pending.expect << value;
            else if (m.captured(1) == QLatin1String("box"))
                pending.boxes << value;
            else
                pending.answers.push_back(value == QLatin1String("yes") ? ButtonYes : ButtonNo);
            continue;
        }
        // Annotations pile up in pending until the next matching header, which turns them into one
        // case; a procedure without annotations still becomes a case, and annotations after the
        // last header are dropped.
        if (const auto m = procedure.match(line); m.hasMatch()) {
            pending.procedure = m.captured(1);
            pending.line = i + 1;
            cases.push_back(std::move(pending));
            // Reset after the move so the next case starts empty.
            pending = GoldenCase();
        }
    }
    return cases;
}

class FunctionsProject {
public:
    // The config directory is pointed at a temporary folder; the MySQL login dialog is filled with
    // the server password and the test database and connected at once, and any other modal goes to
    // onModal, or gets 0 when none is set.
    explicit FunctionsProject(bool mysql) : m_mysql(mysql)
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        t().dialogs().onModal = [this](QObject *window) {
            if (auto *login = qobject_cast<TfrmMySQLLogin *>(window)) {
                login->edPassword()->setText(m_server.password);
                login->cbDatabase()->setEditText(m_databaseName);
                login->Connect();
                return login->result();
            }
            return onModal ? onModal(window) : 0;
        };
    }
    // The project is stopped before the database is dropped, and the drop happens only when
    // prepareServer created one on the server.
    ~FunctionsProject()
    {
        p.stop();
        if (m_mysql && !m_databaseName.isEmpty())
            EXPECT_TRUE(m_admin.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_databaseName)).ok());
    }

    ScriptProject p;
    TestEngine &t() { return p.t; }
    bool mysql() const { return m_mysql; }
    QString dialect() const { return m_mysql ? QStringLiteral("mysql") : QStringLiteral("sqlite"); }

    // Starts the project with the script, then fills the tables. False (with a failure
    // recorded) when the project did not start.
    bool start(const QString &script)
    {
        // All files, including settings.ini written by prepareServer for MySQL, must exist before
        // p.start reads them.
        t().writeFile(QStringLiteral("forms.xml"), kFunctionsForms);
        t().writeFile(QStringLiteral("tables.ini"), kFunctionsTables);
        p.writeScript(script);
        if (m_mysql && !prepareServer())
            return false;
        if (p.start() != InitOutcome::Ready) {
            ADD_FAILURE() << "the project did not start";
            return false;
        }
        // Script registration errors fail the start even when the project itself came up.
        if (!p.host().registrationErrors().isEmpty()) {
            ADD_FAILURE() << qPrintable(p.host().registrationErrors().join('\n'));
            return false;
        }
        // The active connection is SQLite or MariaDB, so the same inserts fill either dialect.
        db::Connection &c = t().engine().database().active();
        const QStringList fill = {
            QStringLiteral("INSERT INTO cities (id, name) VALUES (1, 'Kyiv')"),
            QStringLiteral("INSERT INTO cities (id, name) VALUES (2, 'Lviv')"),
        };
        for (const QString &sql : fill) {
            if (Status s = c.execute(sql); !s) {
                ADD_FAILURE() << qPrintable(s.error());
                return false;
            }
        }
        struct Person {
            int id;
            const char *name;
            const char *amount;
            const char *born;
            QByteArray doc;
            const char *docName;
        };
        // born carries its own quotes, so NULL can go in bare; Bob's file name holds backslashes
        // and .., and Cid has no amount and an empty file name.
        const Person people[] = {
            {1, "Ann", "10.5", "'2024-01-02 03:04:05'", "PDF1", "ann.txt"},
            {2, "Bob", "20.25", "NULL", "x", "..\\..\\escape.txt"},
            {3, "Cid", "NULL", "NULL", "y", ""},
        };
        for (const Person &r : people) {
            const QString sql = QStringLiteral("INSERT INTO people (id, name, id_cities, amount, born, doc, doc_filename) "
                                               "VALUES (%1, '%2', 1, %3, %4, :doc, '%5')")
                                    .arg(r.id)
                                    .arg(QLatin1String(r.name), QLatin1String(r.amount), QLatin1String(r.born),
                                         QString::fromLatin1(r.docName).replace(QLatin1String("\\"), m_mysql ? QStringLiteral("\\\\") : QStringLiteral("\\")));
            // The binary doc goes in as the bound :doc parameter; the other values are spliced
            // into the text.
            if (Status s = c.execute(sql, {{QStringLiteral("doc"), r.doc}}); !s) {
                ADD_FAILURE() << qPrintable(s.error());
                return false;
            }
        }
        return true;
    }

    // Clicks btnGo with procedure as its click handler; the dialogs' record starts afresh.
    void click(const QString &procedure, std::deque<int> answers = {})
    {
        // Earlier messages are dropped so each click's record holds only its own boxes.
        t().dialogs().messages.clear();
        t().dialogs().answers = std::move(answers);
        auto *button = p.control<TdbButton>(QStringLiteral("frmMain"), QStringLiteral("btnGo"));
        ASSERT_NE(button, nullptr);
        // The handler is reassigned on every call, so the one button runs whichever procedure is
        // asked for.
        access::Set(button, "dbOnClick", procedure);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The database's own message about a statement that fails.
    QString errorOf(const QString &sql)
    {
        // A statement that fails to prepare returns its error at once; other errors appear only
        // once the first row is fetched, hence next() before reading the result's error.
        auto r = t().engine().database().active().query(sql);
        if (!r)
            return r.error();
        (*r)->next();
        return (*r)->error();
    }

    // Runs every case of a golden file; placeholders: {key} from the map, {error:SQL}.
    void runGolden(const QString &file, const QHash<QString, QString> &values = {})
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(file);
        QString text = QString::fromUtf8(f.readAll());
        // Placeholders are filled before parsing and before the start, so they reach both the
        // script code and the annotations.
        for (auto it = values.begin(); it != values.end(); ++it)
            text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
        const auto cases = ReadGoldenCases(text, dialect());
        ASSERT_FALSE(cases.empty());
        // The whole golden file is the script; every case is one of its procedures.
        if (!start(text))
            return;
        // Each {error:SQL} becomes the database's own message for that SQL; the loop matches again
        // after every replacement, so one text may hold several marks.
        static const QRegularExpression errorMark(QStringLiteral("\\{error:([^}]*)\\}"));
        for (const GoldenCase &c : cases) {
            SCOPED_TRACE(qPrintable(QStringLiteral("%1:%2 %3").arg(file).arg(c.line).arg(c.procedure)));
            click(c.procedure, c.answers);
            QStringList boxes;
            for (const auto &m : t().dialogs().messages) {
                // Plain messages are checked through p.shown() against the expect lines, not here.
                if (m.plain)
                    continue;
                // Error boxes must ask Yes/No with the error icon and belong to frmMain; a box
                // with any other caption fails the case.
                if (m.caption == QLatin1String("Error")) {
                    EXPECT_EQ(m.buttons, ButtonYes | ButtonNo);
                    EXPECT_EQ(m.icon, MessageIcon::Error);
                    EXPECT_EQ(m.ownerName, QStringLiteral("frmMain"));
                    boxes << m.text;
                } else {
                    ADD_FAILURE() << "box " << qPrintable(m.caption) << ": " << qPrintable(m.text);
                }
            }
            QStringList expectedBoxes;
            for (QString b : c.boxes) {
                for (auto m = errorMark.match(b); m.hasMatch(); m = errorMark.match(b))
                    b.replace(m.capturedStart(), m.capturedLength(), errorOf(m.captured(1)));
                expectedBoxes << b;
            }
            EXPECT_EQ(boxes, expectedBoxes);
            EXPECT_EQ(p.shown(), c.expect);
        }
    }

private:
    bool prepareServer()
    {
        m_server = MySqlServer::fromEnvironment();
        if (!m_server.available()) {
            ADD_FAILURE() << "QUORIX_TEST_MYSQL_PORT is not set: start scripts/mariadb.sh and export its settings";
            return false;
        }
        if (Status s = m_admin.connect({m_server.host, m_server.port, m_server.user, m_server.password, {}}); !s) {
            ADD_FAILURE() << qPrintable(s.error());
            return false;
        }
        // Ten characters of a fresh UUID keep parallel runs on one server from sharing a database.
        m_databaseName = QStringLiteral("qx_functions_") + QUuid::createUuid().toString(QUuid::Id128).left(10);
        if (Status s = m_admin.execute(QStringLiteral("CREATE DATABASE `%1`").arg(m_databaseName)); !s) {
            ADD_FAILURE() << qPrintable(s.error());
            return false;
        }
        // The password is left out; the login dialog handled in the constructor supplies it
        // together with the database name.
        t().writeFile(QStringLiteral("settings.ini"),
                      QStringLiteral("[Options]\nDBMS=mysql\n[mysql]\nhost=%1\nport=%2\nusername=%3\n")
                          .arg(m_server.host)
                          .arg(m_server.port)
                          .arg(m_server.user)
                          .toUtf8());
        return true;
    }

public:
    // Modal forms other than the login dialog.
    std::function<int(QObject *)> onModal;

private:
    bool m_mysql;
    QTemporaryDir m_config;
    MySqlServer m_server;
    // Separate admin connection used to create the test database and drop it in the destructor.
    db::MariaDbConnection m_admin;
    QString m_databaseName;
};

} // namespace quorix::test
