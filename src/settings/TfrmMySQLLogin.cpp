/*
 * Builds and runs the MySQL login dialog. The constructor lays out the fields and wires Connect
 * and Cancel. FillDatabaseList connects with whatever the fields hold and refills the editable
 * database combo; it runs from Connect and again each time the combo drops down. Connect offers
 * createDatabase when the server lists no user database, then requires the chosen name to match a
 * listed one exactly. It then selects that database on the engine's shared MySQL connection,
 * closes the dialog and saves the connection settings. Cancel, Esc and the close box all
 * disconnect that connection before closing.
 */
#include "settings/TfrmMySQLLogin.h"

#include "core/Dialogs.h"
#include "core/Engine.h"
#include "db/Database.h"
#include "settings/ConnectionSettings.h"

#include <QCheckBox>
#include <functional>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quorix {

namespace {

// A combo box that fills its list from the server when it drops down.
class DatabaseComboBox final : public QComboBox {
public:
    // Set by the dialog; when left empty the popup just opens with the items it already has.
    std::function<void()> beforePopup;
    void showPopup() override
    {
        // Runs before the list is shown, so a refill made here is what the user sees.
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

} // namespace

TfrmMySQLLogin::TfrmMySQLLogin(Engine &engine, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_engine(engine)
{
    setObjectName(QStringLiteral("frmMySQLLogin"));
    setWindowTitle(QStringLiteral("Connect"));

    m_edServer = new QLineEdit;
    m_edServer->setObjectName(QStringLiteral("edServer"));
    m_edPort = new QLineEdit(QStringLiteral("3306"));
    m_edPort->setObjectName(QStringLiteral("edPort"));
    // Limits the port to integers from 0 to 65535; the field starts with 3306, so it is not empty
    // on first showing.
    m_edPort->setValidator(new QIntValidator(0, 65535, m_edPort));
    m_edUser = new QLineEdit;
    m_edUser->setObjectName(QStringLiteral("edUser"));
    m_edPassword = new QLineEdit;
    m_edPassword->setObjectName(QStringLiteral("edPassword"));
    m_edPassword->setEchoMode(QLineEdit::Password);
    auto *databases = new DatabaseComboBox;
    // Each drop-down reconnects to the server and refreshes the list, so the names follow the host
    // and credentials currently typed.
    databases->beforePopup = [this] { FillDatabaseList(); };
    m_cbDatabase = databases;
    m_cbDatabase->setObjectName(QStringLiteral("cbDatabase"));
    m_cbDatabase->setEditable(true);
    m_chbSavePassword = new QCheckBox(QStringLiteral("Save password"));
    m_chbSavePassword->setObjectName(QStringLiteral("chbSavePassword"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Server (host)"), m_edServer);
    form->addRow(QStringLiteral("Port"), m_edPort);
    form->addRow(QStringLiteral("User"), m_edUser);
    form->addRow(QStringLiteral("Password"), m_edPassword);
    form->addRow(QStringLiteral("Database"), m_cbDatabase);
    form->addRow(QString(), m_chbSavePassword);

    m_connect = new QPushButton(QStringLiteral("Connect"));
    m_connect->setObjectName(QStringLiteral("bConnect"));
    m_connect->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("bCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_connect);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_connect, &QPushButton::clicked, this, &TfrmMySQLLogin::Connect);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmMySQLLogin::CancelLogin);
}

// Checks the fields in form order from top to bottom; when every field has text, the Connect
// button is returned to mean that none is empty.
QWidget *TfrmMySQLLogin::FirstEmptyField() const
{
    if (m_edServer->text().isEmpty())
        return m_edServer;
    if (m_edPort->text().isEmpty())
        return m_edPort;
    if (m_edUser->text().isEmpty())
        return m_edUser;
    if (m_edPassword->text().isEmpty())
        return m_edPassword;
    if (m_cbDatabase->currentText().isEmpty())
        return m_cbDatabase;
    return m_connect;
}

void TfrmMySQLLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus moves only to an empty field; with all fields filled, the focus is left where Qt
    // placed it.
    if (QWidget *field = FirstEmptyField(); field != m_connect)
        field->setFocus();
}

void TfrmMySQLLogin::showError(const QString &text)
{
    MessageRequest box;
    box.owner = this;
    box.text = text;
    box.caption = QStringLiteral("Error");
    box.icon = MessageIcon::Error;
    m_engine.dialogs().messageBox(box);
}

bool TfrmMySQLLogin::FillDatabaseList()
{
    db::MariaDbConnection &mysql = m_engine.database().mysql();
    db::MySqlLogin login;
    login.host = m_edServer->text().trimmed();
    // An empty port field gives 0 from toInt.
    login.port = m_edPort->text().trimmed().toInt();
    login.user = m_edUser->text();
    login.password = m_edPassword->text();
    // Connects without choosing a database, so the list can be read before one is picked.
    if (const Status s = mysql.connect(login); !s) {
        showError(s.error());
        return false;
    }
    auto names = mysql.databases();
    if (!names) {
        showError(names.error());
        return false;
    }
    QStringList list = *names;
    // Drops the server's system schemas, so only user databases are offered and counted by
    // Connect.
    for (const char *system : {"information_schema", "mysql", "performance_schema"})
        list.removeAll(QString::fromLatin1(system));
    // clear() also empties the edit text, so the typed name is saved and put back; a typed "shop"
    // stays in the edit even when the server has no such database.
    const QString typed = m_cbDatabase->currentText();
    m_cbDatabase->clear();
    m_cbDatabase->addItems(list);
    m_cbDatabase->setEditText(typed);
    return true;
}

bool TfrmMySQLLogin::createDatabase()
{
    MessageRequest ask;
    ask.owner = this;
    ask.text = QStringLiteral("On the server has not yet created a database. Create it now?");
    ask.caption = QStringLiteral("Error");
    ask.buttons = ButtonYes | ButtonNo;
    // Any answer but Yes returns true, so Connect goes on to its own check, which then finds no
    // listed item and reports it.
    if (m_engine.dialogs().messageBox(ask) != ButtonYes)
        return true;
    const QString proposed = QStringLiteral("tsr");
    QString name = proposed;
    if (!m_engine.dialogs().inputQuery(this, QStringLiteral("Create database"),
                                       QStringLiteral("Enter name of database"), name))
        name = proposed; // a cancelled box answers with its proposal
    // the name stands between backquotes; a backquote inside it is doubled
    QString quoted = name;
    // Example: the name a`b appears in the statement as `a``b`.
    quoted.replace(QLatin1Char('`'), QStringLiteral("``"));
    const Status s = m_engine.database().mysql().execute(
        QStringLiteral("CREATE DATABASE `") + quoted + QStringLiteral("` DEFAULT CHARACTER SET utf8;"));
    if (!s) {
        showError(s.error());
        return false;
    }
    // Refills the list so the new database is listed and can pass Connect's exact-match test.
    if (!FillDatabaseList())
        return false;
    // findText gives -1 when the name is not listed, which clears the selection; setEditText still
    // shows the name afterwards.
    m_cbDatabase->setCurrentIndex(m_cbDatabase->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    m_cbDatabase->setEditText(name);
    return true;
}

void TfrmMySQLLogin::Connect()
{
    if (!FillDatabaseList())
        return;
    // An empty list after filtering means the server has no user database; a false from
    // createDatabase (error already shown) stops here.
    if (m_cbDatabase->count() == 0 && !createDatabase())
        return;
    const QString chosen = m_cbDatabase->currentText();
    // The match is exact and case-sensitive, so "Shop" is refused when only "shop" is listed.
    if (m_cbDatabase->findText(chosen, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
        if (chosen.isEmpty()) {
            m_engine.dialogs().showMessage(this, QStringLiteral("Please select a database."));
            // Opening the popup also runs FillDatabaseList again through beforePopup.
            if (isVisible())
                m_cbDatabase->showPopup();
        } else {
            m_engine.dialogs().showMessage(this, QStringLiteral("Database ") + chosen + QStringLiteral(" not found."));
        }
        return;
    }
    if (const Status s = m_engine.database().mysql().selectDatabase(chosen); !s) {
        showError(s.error());
        return;
    }
    // The dialog is accepted before saving, so a failed save is reported but does not keep the
    // dialog open.
    accept();
    if (const Status s = WriteConnectionSettings(m_engine, *this); !s)
        showError(s.error());
}

void TfrmMySQLLogin::CancelLogin()
{
    m_engine.database().DisconnectMySQL();
    // Calls the base reject directly; calling reject() here would re-enter the override and loop.
    QDialog::reject();
}

void TfrmMySQLLogin::reject()
{
    // Esc and the window's close box leave as the Cancel button does
    CancelLogin();
}

} // namespace quorix
