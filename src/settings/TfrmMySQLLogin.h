#pragma once

#include <QDialog>

class QCheckBox;
class QShowEvent;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace quorix {

class Engine;

// The MySQL login dialog: server, port, user, password, database. Connect opens the engine's
// MySQL connection on the chosen database and saves the connection settings.
class TfrmMySQLLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMySQLLogin(Engine &engine, QWidget *parent = nullptr);

    // Connects with the fields' values (no database chosen) and lists the server's databases
    // without the system ones; false after the error was shown.
    bool FillDatabaseList();
    // The "Connect" button.
    void Connect();
    // The "Cancel" button: disconnects and closes. Esc and the close box come here too.
    void CancelLogin();
    void reject() override;
    // The field that gets the focus on showing: the first empty one.
    QWidget *FirstEmptyField() const;

    QLineEdit *edServer() const { return m_edServer; }
    QLineEdit *edPort() const { return m_edPort; }
    QLineEdit *edUser() const { return m_edUser; }
    QLineEdit *edPassword() const { return m_edPassword; }
    QComboBox *cbDatabase() const { return m_cbDatabase; }
    QCheckBox *chbSavePassword() const { return m_chbSavePassword; }
    QPushButton *connectButton() const { return m_connect; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool createDatabase();
    void showError(const QString &text);

    Engine &m_engine;
    QLineEdit *m_edServer;
    QLineEdit *m_edPort;
    QLineEdit *m_edUser;
    QLineEdit *m_edPassword;
    QComboBox *m_cbDatabase;
    QCheckBox *m_chbSavePassword;
    QPushButton *m_connect;
    QPushButton *m_cancel;
};

} // namespace quorix
