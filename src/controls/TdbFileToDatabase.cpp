/*
 * Provides a read-only field that either shows a file kept in a database column or links to a file
 * or folder on disk. The leading button chooses the file or folder. The trailing button opens a
 * popup menu, and UpdateMenu recaptions that menu from m_dbType each time it opens. RunFile,
 * SaveFile and DeleteFile branch on m_dbType. For a stored file they read the content by m_dbID
 * from m_dbTable and m_dbField; for a link they work on a path on disk. Each action that needs
 * dialogs, the shell or the database returns at once when no Engine is current. m_dbFileIsChanged
 * is set whenever a new file or folder is chosen, or the file is deleted.
 */
#include "controls/TdbFileToDatabase.h"

#include "controls/DrawnIcons.h"
#include "controls/PictureData.h"
#include "controls/StoredFile.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "core/Shell.h"
#include "db/Database.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace quorix {

namespace {

// A filter in "description|pattern" form, given to both file dialogs.
const QString kAllFiles = QStringLiteral("All files (*.*)|*.*");

// A stored file name used as a name in a folder: its name part, and never "." or "..".
QString SafeNamePart(const QString &fileName)
{
    const QString name = storedfile::NamePart(fileName);
    // An empty name would make the path the folder itself, and "." or ".." would name that folder
    // or its parent; all three get the name "file".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("file");
    return name;
}

} // namespace

TdbFileToDatabase::TdbFileToDatabase(QWidget *parent) : EditControl(parent)
{
    setReadOnly(true);
    // Both buttons sit inside the line edit and stay hidden until their visibility setters turn
    // them on.
    m_left = addAction(MakeDrawnIcon(DrawnIcon::FileChoose), QLineEdit::LeadingPosition);
    m_right = addAction(MakeDrawnIcon(DrawnIcon::FileMenu), QLineEdit::TrailingPosition);
    m_left->setObjectName(QStringLiteral("qt_left_button"));
    m_right->setObjectName(QStringLiteral("qt_right_button"));
    m_left->setVisible(false);
    m_right->setVisible(false);
    // Without an engine the hints stay empty.
    if (const Engine *engine = Engine::Current()) {
        m_leftHint = engine->Lang.Select_file_stored_in_database;
        m_rightHint = engine->Lang.Saving_or_opening_file_from_database;
    }
    // The shared handlers (the script) come first, then the field's own work.
    connect(m_left, &QAction::triggered, this, [this] {
        emit leftButtonClicked();
        LeftButtonClick(this);
    });
    connect(m_right, &QAction::triggered, this, [this] {
        emit rightButtonClicked();
        RightButtonClick(this);
    });
    updateButtonHints();

    // The menu goes with the field.
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu"));
    // Captions start empty here; UpdateMenu fills them from the language texts.
    m_runFile = m_menu->addAction(QString(), this, &TdbFileToDatabase::RunFile);
    m_runFile->setObjectName(QStringLiteral("mniRunFile"));
    m_saveFile = m_menu->addAction(QString(), this, &TdbFileToDatabase::SaveFile);
    m_saveFile->setObjectName(QStringLiteral("mniSaveFile"));
    m_menu->addSeparator();
    m_deleteFile = m_menu->addAction(QString(), this, &TdbFileToDatabase::DeleteFile);
    m_deleteFile->setObjectName(QStringLiteral("mniDeleteFile"));
    // Refreshed before every showing, so the captions follow changes to m_dbType made after
    // construction.
    connect(m_menu, &QMenu::aboutToShow, this, &TdbFileToDatabase::UpdateMenu);
    UpdateMenu();
}

void TdbFileToDatabase::UpdateMenu()
{
    // The fallback is filled only when there is no engine to supply the language.
    TLang fallback;
    const Engine *engine = Engine::Current();
    if (!engine)
        FillLang(fallback, false);
    const storedfile::MenuPlan plan = storedfile::MenuFor(m_dbType, engine ? engine->Lang : fallback);
    m_runFile->setText(plan.runCaption);
    m_saveFile->setText(plan.saveCaption);
    m_saveFile->setVisible(plan.saveVisible);
    m_deleteFile->setText(plan.deleteCaption);
}

void TdbFileToDatabase::LeftButtonClick(QObject *)
{
    Engine *engine = Engine::Current();
    if (!engine)
        return;
    if (m_dbType == tflLinkFolder) {
        // A set initial folder replaces the remembered one before the dialog opens.
        if (!m_dbInitialDir.isEmpty())
            storedfile::SetRememberedFolder(m_dbInitialDir);
        const QString folder = engine->dialogs().folderName(window(), QStringLiteral("Select Folder"),
                                                            storedfile::RememberedFolder());
        // Cancelling, or a path that is not a folder, leaves the field unchanged.
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return;
        storedfile::SetRememberedFolder(folder);
        // A folder link stores and shows the full path.
        m_dbFileName = folder;
        setText(folder);
        m_dbFileIsChanged = true;
        return;
    }
    const QString fileName = engine->dialogs().openFileName(window(), QString(), m_dbInitialDir, kAllFiles);
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    // For a file, the absolute path is stored, but only its name part is shown.
    m_dbFileName = QFileInfo(fileName).absoluteFilePath();
    setText(storedfile::NamePart(m_dbFileName));
    m_dbFileIsChanged = true;
}

void TdbFileToDatabase::RightButtonClick(QObject *)
{
    m_menu->popup(QCursor::pos());
}

void TdbFileToDatabase::ClearEx()
{
    clear();
    m_dbFileName.clear();
    // An id of -1 means there is no stored record; readStoredFile returns nothing for it.
    m_dbID = -1;
    m_dbFileIsChanged = false;
    setRightButtonEnabled(false);
}

std::optional<QByteArray> TdbFileToDatabase::readStoredFile()
{
    Engine *engine = Engine::Current();
    if (!engine || m_dbID == -1)
        return std::nullopt;
    db::Database &database = engine->database();
    // The result is either an error, or a value that may hold no file when the row has none.
    auto file = storedfile::Read(database.active(), m_dbTable, m_dbField, m_dbID);
    if (!file) {
        // A query error is shown together with the statement text, and the caller then reports
        // that there is no file.
        database.ShowStatementError(window(), this, file.error(),
                                    storedfile::FileQuery(m_dbTable, m_dbField, m_dbID, database.dialect()));
        return std::nullopt;
    }
    if (!file->has_value())
        return std::nullopt;
    // Replaces the field's name with the stored one, so RunFile and SaveFile name their copies
    // after it.
    m_dbFileName = (*file)->fileName;
    return (*file)->content;
}

QString TdbFileToDatabase::linkPath() const
{
    const Engine *engine = Engine::Current();
    // A linked file with a copy target is resolved against the database file; any other name is
    // used as it stands.
    if (m_dbType == tflLinkFile && !m_dbCopyTo.isEmpty() && engine)
        return picture::ResolveLinkPath(m_dbFileName, engine->DatabaseFile);
    return m_dbFileName;
}

void TdbFileToDatabase::reportNoFile()
{
    Engine *engine = Engine::Current();
    if (!engine)
        return;
    MessageRequest box;
    box.owner = window();
    box.caption = QStringLiteral("Error");
    box.icon = MessageIcon::Information;
    box.text = engine->Lang.There_is_no_file_to_save;
    engine->dialogs().messageBox(box);
}

void TdbFileToDatabase::RunFile()
{
    Engine *engine = Engine::Current();
    if (!engine)
        return;
    // Links to files and folders open by their path, with no database read.
    if (m_dbType != tflStore) {
        const QString path = linkPath();
        // A link to a file or folder that is gone opens nothing.
        if (!path.isEmpty() && QFileInfo::exists(path))
            engine->shell().open(path);
        return;
    }
    const std::optional<QByteArray> content = readStoredFile();
    if (!content) {
        reportNoFile();
        return;
    }
    // A copy in the temporary folder, opened there; it stays after the program ends.
    const QString path = QDir(QDir::tempPath()).filePath(SafeNamePart(m_dbFileName));
    QFile file(path);
    // A failure to open the file and a short write are both reported as errors.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*content) != content->size()) {
        MessageRequest box;
        box.owner = window();
        box.caption = QStringLiteral("Error");
        box.icon = MessageIcon::Error;
        box.text = QStringLiteral("The file could not be written to \"%1\".").arg(path);
        engine->dialogs().messageBox(box);
        return;
    }
    file.close();
    // The file is opened only after it is closed, so all its content has been written first.
    engine->shell().open(path);
}

void TdbFileToDatabase::SaveFile()
{
    Engine *engine = Engine::Current();
    if (!engine)
        return;
    // A linked file is shown in its folder instead of being saved as a copy.
    if (m_dbType == tflLinkFile) {
        const QString path = linkPath();
        if (!path.isEmpty() && QFileInfo::exists(path))
            engine->shell().showInFolder(path);
        return;
    }
    if (m_dbType != tflStore)
        return;
    const std::optional<QByteArray> content = readStoredFile();
    if (!content) {
        reportNoFile();
        return;
    }
    const QString target = engine->dialogs().saveFileName(window(), QString(), m_dbInitialDir, kAllFiles,
                                                          SafeNamePart(m_dbFileName));
    // A cancelled dialog saves nothing.
    if (target.isEmpty())
        return;
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*content) != content->size()) {
        MessageRequest box;
        box.owner = window();
        box.caption = QStringLiteral("Error");
        box.icon = MessageIcon::Error;
        box.text = QStringLiteral("The file could not be written to \"%1\".").arg(target);
        engine->dialogs().messageBox(box);
    }
}

void TdbFileToDatabase::DeleteFile()
{
    Engine *engine = Engine::Current();
    if (!engine)
        return;
    MessageRequest box;
    box.owner = window();
    box.caption = QStringLiteral("Confirm");
    box.icon = MessageIcon::Question;
    box.buttons = ButtonYes | ButtonNo;
    box.text = engine->Lang.Do_you_really_want_to_delete_the_file_from_the_database;
    // Any answer other than Yes cancels the deletion.
    if (engine->dialogs().messageBox(box) != ButtonYes)
        return;
    // ClearEx sets the flag to false, so it has to be set again after it.
    ClearEx();
    // so that the save action empties the columns
    m_dbFileIsChanged = true;
}

bool TdbFileToDatabase::leftButtonVisible() const
{
    return m_left->isVisible();
}

void TdbFileToDatabase::setLeftButtonVisible(bool on)
{
    m_left->setVisible(on);
}

bool TdbFileToDatabase::rightButtonVisible() const
{
    return m_right->isVisible();
}

void TdbFileToDatabase::setRightButtonVisible(bool on)
{
    m_right->setVisible(on);
}

bool TdbFileToDatabase::rightButtonEnabled() const
{
    return m_right->isEnabled();
}

void TdbFileToDatabase::setRightButtonEnabled(bool on)
{
    m_right->setEnabled(on);
}

void TdbFileToDatabase::updateButtonHints()
{
    // With hints turned off, both buttons get empty tooltips.
    const bool show = readShowHint();
    m_left->setToolTip(show ? m_leftHint : QString());
    m_right->setToolTip(show ? m_rightHint : QString());
}

} // namespace quorix
