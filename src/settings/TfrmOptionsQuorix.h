#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QGroupBox;
class QLabel;

#include "settings/ConnectionSettings.h"

namespace quorix {

class Engine;
class TfrmMySQLLogin;

// The options dialog: where the database file lies and where settings.ini lives. Changes take
// effect at the next start.
class TfrmOptionsQuorix : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOptionsQuorix(Engine &engine, QWidget *parent = nullptr);

    // What OK writes besides the options: the login dialog's connection fields; and the menu
    // items that reading the options shows or hides.
    void setLoginDialog(TfrmMySQLLogin *login) { m_login = login; }
    void setMenuItems(const OptionMenuItems &items) { m_menu = items; }

    // Fills the dialog from the settings, as on every opening.
    void LoadFromSettings();
    // The "OK" button.
    void Confirm();

    QTabWidget *pages() const { return m_pages; }
    QWidget *databasePage() const { return m_databasePage; }
    QWidget *settingsPage() const { return m_settingsPage; }
    QRadioButton *rbAppFolder() const { return m_rbAppFolder; }
    QRadioButton *rbDBFilename() const { return m_rbDBFilename; }
    QLineEdit *edFileName() const { return m_edFileName; }
    QPushButton *browseButton() const { return m_browse; }
    QLabel *networkNote() const { return m_note; }
    QGroupBox *settingsGroup() const { return m_settingsGroup; }
    QRadioButton *rbSettingsIniApp() const { return m_rbSettingsIniApp; }
    QRadioButton *rbSettingsIniAppData() const { return m_rbSettingsIniAppData; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Hides the "Database location" page (a server has no database file).
    void hideDatabasePage();
    // Russian captions of the dialog.
    void applyRussianCaptions();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateFileNameEnabled();

    Engine &m_engine;
    TfrmMySQLLogin *m_login = nullptr;
    OptionMenuItems m_menu;
    QTabWidget *m_pages;
    QWidget *m_databasePage;
    QWidget *m_settingsPage;
    QRadioButton *m_rbAppFolder;
    QRadioButton *m_rbDBFilename;
    QLineEdit *m_edFileName;
    QPushButton *m_browse;
    QLabel *m_note;
    QGroupBox *m_settingsGroup;
    QRadioButton *m_rbSettingsIniApp;
    QRadioButton *m_rbSettingsIniAppData;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace quorix
