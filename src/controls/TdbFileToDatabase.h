#pragma once

#include "controls/ControlEnums.h"
#include "controls/EditControl.h"

#include <QMenu>

#include <optional>

class QAction;


namespace quorix {

// File field: an edit with a button at each end. The left button chooses a file or folder, the
// right one opens the field's menu: open, save or show in its folder, delete or clear.
//
// A button's click reaches the shared handlers of the main window first (the script's
// procedure), then the field runs LeftButtonClick or RightButtonClick itself.
class TdbFileToDatabase : public EditControl {
    Q_OBJECT
    Q_PROPERTY(QString dbFileName MEMBER m_dbFileName)
    Q_PROPERTY(QString dbTable MEMBER m_dbTable)
    Q_PROPERTY(QString dbField MEMBER m_dbField)
    Q_PROPERTY(int dbID MEMBER m_dbID)
    Q_PROPERTY(bool dbFileIsChanged MEMBER m_dbFileIsChanged)
    Q_PROPERTY(quorix::vcl::TTypeFileDatabase dbType MEMBER m_dbType)
    Q_PROPERTY(QString dbCopyTo MEMBER m_dbCopyTo)
    Q_PROPERTY(QString dbInitialDir MEMBER m_dbInitialDir)
    Q_PROPERTY(QString dbOnChange MEMBER m_dbOnChange)
    Q_PROPERTY(QString dbOnClick MEMBER m_dbOnClick)
    Q_PROPERTY(QString dbOnDoubleClick MEMBER m_dbOnDoubleClick)
    Q_PROPERTY(QString dbOnEnter MEMBER m_dbOnEnter)
    Q_PROPERTY(QString dbOnExit MEMBER m_dbOnExit)
    Q_PROPERTY(QString dbOnKeyDown MEMBER m_dbOnKeyDown)
    Q_PROPERTY(QString dbOnKeyPress MEMBER m_dbOnKeyPress)
    Q_PROPERTY(QString dbOnKeyUp MEMBER m_dbOnKeyUp)
    Q_PROPERTY(QString dbOnLeftButtonClick MEMBER m_dbOnLeftButtonClick)
    Q_PROPERTY(QString dbOnMouseDown MEMBER m_dbOnMouseDown)
    Q_PROPERTY(QString dbOnMouseEnter MEMBER m_dbOnMouseEnter)
    Q_PROPERTY(QString dbOnMouseLeave MEMBER m_dbOnMouseLeave)
    Q_PROPERTY(QString dbOnMouseMove MEMBER m_dbOnMouseMove)
    Q_PROPERTY(QString dbOnMouseUp MEMBER m_dbOnMouseUp)
    Q_PROPERTY(QString dbOnRightButtonClick MEMBER m_dbOnRightButtonClick)
    Q_PROPERTY(bool LeftButtonVisible READ leftButtonVisible WRITE setLeftButtonVisible)
    Q_PROPERTY(bool RightButtonVisible READ rightButtonVisible WRITE setRightButtonVisible)
    Q_PROPERTY(bool RightButtonEnabled READ rightButtonEnabled WRITE setRightButtonEnabled)
    Q_PROPERTY(QMenu *PopupMenu READ popupMenu)

public:
    explicit TdbFileToDatabase(QWidget *parent = nullptr);

    QAction *leftButton() const { return m_left; }
    QAction *rightButton() const { return m_right; }
    bool leftButtonVisible() const;
    void setLeftButtonVisible(bool on);
    bool rightButtonVisible() const;
    void setRightButtonVisible(bool on);
    bool rightButtonEnabled() const;
    void setRightButtonEnabled(bool on);
    // Button hints show only while the field shows hints.
    void updateButtonHints();

    QMenu *popupMenu() const { return m_menu; }
    // Sets the menu's captions and visible entries for the current dbType (done before it opens).
    void UpdateMenu();

    // Chooses the file (or folder) the field stores or links.
    Q_INVOKABLE void LeftButtonClick(QObject *sender = nullptr);
    // Opens the field's menu at the mouse.
    Q_INVOKABLE void RightButtonClick(QObject *sender = nullptr);
    // Empties the field: no text, no file name, no record, unchanged, right button disabled.
    Q_INVOKABLE void ClearEx();

    // The menu's actions.
    void RunFile();
    void SaveFile();
    void DeleteFile();

signals:
    void leftButtonClicked();
    void rightButtonClicked();

private:
    // The stored file of record dbID; dbFileName takes its stored name. A failing query is
    // reported; none when there is no record or file.
    std::optional<QByteArray> readStoredFile();
    // A link path made usable: relative paths count from the database's folder for linked
    // files that are copied into a folder.
    QString linkPath() const;
    void reportNoFile();

    QMenu *m_menu;
    QAction *m_runFile;
    QAction *m_saveFile;
    QAction *m_deleteFile;
    QAction *m_left;
    QAction *m_right;
    QString m_leftHint, m_rightHint;
    QString m_dbFileName, m_dbTable, m_dbField;
    int m_dbID = -1;
    bool m_dbFileIsChanged = false;
    TTypeFileDatabase m_dbType = tflStore;
    QString m_dbCopyTo, m_dbInitialDir;
    QString m_dbOnChange, m_dbOnClick, m_dbOnDoubleClick, m_dbOnEnter, m_dbOnExit, m_dbOnKeyDown,
        m_dbOnKeyPress, m_dbOnKeyUp, m_dbOnLeftButtonClick, m_dbOnMouseDown, m_dbOnMouseEnter,
        m_dbOnMouseLeave, m_dbOnMouseMove, m_dbOnMouseUp, m_dbOnRightButtonClick;
};

} // namespace quorix
