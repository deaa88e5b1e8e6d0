#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QGroupBox;
class QLabel;

namespace quorix {

// The options dialog: where the database file lies and where settings.ini lives.
class TfrmOptionsQuorix : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOptionsQuorix(QWidget *parent = nullptr);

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

private:
    void updateFileNameEnabled();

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
