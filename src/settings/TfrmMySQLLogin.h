#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace quorix {

// The MySQL login dialog: server, port, user, password, database.
class TfrmMySQLLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMySQLLogin(QWidget *parent = nullptr);

    QLineEdit *edServer() const { return m_edServer; }
    QLineEdit *edPort() const { return m_edPort; }
    QLineEdit *edUser() const { return m_edUser; }
    QLineEdit *edPassword() const { return m_edPassword; }
    QComboBox *cbDatabase() const { return m_cbDatabase; }
    QCheckBox *chbSavePassword() const { return m_chbSavePassword; }
    QPushButton *connectButton() const { return m_connect; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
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
