/*
 * Builds the options dialog with two tabs: where the database file lies and where settings.ini is
 * kept. Every showing reloads the controls from the stored options and the per-user store, so
 * edits left behind by Cancel are discarded. OK writes the database-location options and stores
 * the settings.ini choice in the per-user store. It then recomputes the settings folder and, when
 * a login dialog was attached, saves that dialog's connection fields. Each failed write is shown
 * without stopping the rest, and the dialog closes in every case. The file name field and its
 * browse button are enabled only while the file-name option is chosen.
 */
#include "settings/TfrmOptionsQuorix.h"

#include "core/Dialogs.h"
#include "core/Engine.h"
#include "settings/TfrmMySQLLogin.h"
#include "settings/UserStore.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quorix {

TfrmOptionsQuorix::TfrmOptionsQuorix(Engine &engine, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_engine(engine)
{
    setObjectName(QStringLiteral("frmOptionsQuorix"));
    setWindowTitle(QStringLiteral("Options"));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    m_databasePage = new QWidget;
    m_databasePage->setObjectName(QStringLiteral("tsDatabaseLocation"));
    m_rbAppFolder = new QRadioButton(QStringLiteral("Save the database file in the folder with the application."));
    m_rbAppFolder->setObjectName(QStringLiteral("rbAppFolder"));
    m_rbDBFilename = new QRadioButton(QStringLiteral("Specify the filename of the database."));
    m_rbDBFilename->setObjectName(QStringLiteral("rbDBFilename"));
    m_edFileName = new QLineEdit;
    m_edFileName->setObjectName(QStringLiteral("edFileName"));
    m_browse = new QPushButton(QStringLiteral("..."));
    m_browse->setObjectName(QStringLiteral("btnBrowse"));
    m_browse->setFixedWidth(32);
    // Backslashes are doubled for C++, so the label reads \\PCNAME\Folder\sqlite.db.
    m_note = new QLabel(QStringLiteral("You can also use a network folder (e.g. \\\\PCNAME\\Folder\\sqlite.db)"));
    m_note->setObjectName(QStringLiteral("lblNetworkNote"));
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setStyleSheet(QStringLiteral("color: gray"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_edFileName);
    fileRow->addWidget(m_browse);
    auto *dbLayout = new QVBoxLayout(m_databasePage);
    dbLayout->addWidget(m_rbAppFolder);
    dbLayout->addWidget(m_rbDBFilename);
    dbLayout->addLayout(fileRow);
    dbLayout->addWidget(m_note);
    dbLayout->addStretch();
    m_pages->addTab(m_databasePage, QStringLiteral("Database location"));

    m_settingsPage = new QWidget;
    m_settingsPage->setObjectName(QStringLiteral("tsSettings"));
    m_settingsGroup = new QGroupBox(QStringLiteral("Configuration file (settings.ini)"));
    m_settingsGroup->setObjectName(QStringLiteral("gbSettingsIni"));
    m_rbSettingsIniApp = new QRadioButton(QStringLiteral("Save the configuration file in the folder with the application."));
    m_rbSettingsIniApp->setObjectName(QStringLiteral("rbSettingsIniApp"));
    m_rbSettingsIniAppData = new QRadioButton(QStringLiteral("Save the configuration file in the folder:\n%appdata%\\Tessaro Configurations\\%projectname%"));
    m_rbSettingsIniAppData->setObjectName(QStringLiteral("rbSettingsIniAppData"));
    auto *groupLayout = new QVBoxLayout(m_settingsGroup);
    groupLayout->addWidget(m_rbSettingsIniApp);
    groupLayout->addWidget(m_rbSettingsIniAppData);
    auto *settingsLayout = new QVBoxLayout(m_settingsPage);
    settingsLayout->addWidget(m_settingsGroup);
    settingsLayout->addStretch();
    m_pages->addTab(m_settingsPage, QStringLiteral("Settings"));

    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setObjectName(QStringLiteral("bOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("bCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    resize(520, 260);

    // Both radios are connected because picking one toggles the other; either signal leads to the
    // same recheck.
    connect(m_rbAppFolder, &QRadioButton::toggled, this, &TfrmOptionsQuorix::updateFileNameEnabled);
    connect(m_rbDBFilename, &QRadioButton::toggled, this, &TfrmOptionsQuorix::updateFileNameEnabled);
    connect(m_browse, &QPushButton::clicked, this, [this] {
        const QString name = m_engine.dialogs().openFileName(
            this, QString(), QFileInfo(m_edFileName->text()).absolutePath(), QString());
        // An empty answer or a name that does not exist leaves the field unchanged.
        if (!name.isEmpty() && QFileInfo::exists(name))
            m_edFileName->setText(name);
    });
    connect(m_ok, &QPushButton::clicked, this, &TfrmOptionsQuorix::Confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Defaults before any settings are read; showEvent replaces them on each opening.
    m_rbAppFolder->setChecked(true);
    m_rbSettingsIniApp->setChecked(true);
    updateFileNameEnabled();
}

void TfrmOptionsQuorix::updateFileNameEnabled()
{
    const bool on = m_rbDBFilename->isChecked();
    m_edFileName->setEnabled(on);
    m_browse->setEnabled(on);
}

void TfrmOptionsQuorix::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Reloads after the base handling, so each opening starts from the stored values.
    LoadFromSettings();
}

void TfrmOptionsQuorix::LoadFromSettings()
{
    // Both stay off until the stored choice is known; updateFileNameEnabled below turns them back
    // on for the file-name choice.
    m_edFileName->setEnabled(false);
    m_browse->setEnabled(false);
    // A non-empty result is a stored database file name, and an empty one means the application
    // folder; m_menu carries the items set by setMenuItems.
    const QString server = ReadOptions(m_engine, m_menu);
    if (!server.isEmpty()) {
        m_rbDBFilename->setChecked(true);
        m_edFileName->setText(server);
    } else {
        m_rbAppFolder->setChecked(true);
    }
    // Called directly because setChecked on a radio that is already checked emits no toggled
    // signal, so the slot would not run.
    updateFileNameEnabled();
    // A fresh UserStore reads the per-user file as it is now; an absent flag means the application
    // folder.
    if (IsSettingsInAppData(UserStore(), m_engine.ExecutableName))
        m_rbSettingsIniAppData->setChecked(true);
    else
        m_rbSettingsIniApp->setChecked(true);
}

void TfrmOptionsQuorix::Confirm()
{
    // Shows an error box only for a failed step, so every step below runs whatever the earlier
    // ones returned.
    auto report = [this](const Status &s) {
        if (s)
            return;
        MessageRequest box;
        box.owner = this;
        box.text = s.error();
        box.caption = m_engine.Lang.Error;
        box.icon = MessageIcon::Error;
        m_engine.dialogs().messageBox(box);
    };
    report(WriteOptions(m_engine, *this));
    UserStore store;
    // Stored as "1" or "0" under the engine's key, the same value IsSettingsInAppData reads on the
    // next load.
    report(store.writeBool(EngineStoreKey(m_engine.ExecutableName), QStringLiteral("SettingsInAppData"),
                           m_rbSettingsIniAppData->isChecked()));
    // Runs after both writes above, whatever their outcome.
    ComputeSettingsFolder(m_engine, this);
    // Runs only when setLoginDialog attached a dialog; a null pointer skips saving the connection
    // fields.
    if (m_login)
        report(WriteConnectionSettings(m_engine, *m_login));
    // Reached even after failed writes, so the dialog closes once any errors have been shown.
    accept();
}

void TfrmOptionsQuorix::hideDatabasePage()
{
    const int index = m_pages->indexOf(m_databasePage);
    // indexOf returns -1 when the page is not a tab, and the call is then skipped; the tab is
    // hidden, not removed, so databasePage() stays valid.
    if (index >= 0)
        m_pages->setTabVisible(index, false);
}

void TfrmOptionsQuorix::applyRussianCaptions()
{
    setWindowTitle(QStringLiteral("Настройка"));
    // Tabs are found by page rather than by position, so this works whether or not the database
    // tab is hidden.
    m_pages->setTabText(m_pages->indexOf(m_databasePage), QStringLiteral(" Файл базы данных "));
    m_rbAppFolder->setText(QStringLiteral("Сохранять файл базы данных в папке с программой."));
    m_rbDBFilename->setText(QStringLiteral("Выбрать местоположение файла базы данных."));
    m_note->setText(QStringLiteral("Допустимо использовать базу данных в сети (пример: \\\\PCNAME\\Folder\\sqlite.db)"));
    m_cancel->setText(QStringLiteral("Отмена"));
    m_pages->setTabText(m_pages->indexOf(m_settingsPage), QStringLiteral("Настройка"));
    m_settingsGroup->setTitle(QStringLiteral("Файл настроек"));
    m_rbSettingsIniApp->setText(QStringLiteral("Файл настроек расположить в папке с программой"));
    m_rbSettingsIniAppData->setText(QStringLiteral("Файл настроек расположить в папке:\n%appdata%\\Tessaro Configurations\\%projectname%"));
}

} // namespace quorix
