#pragma once

#include "controls/ControlEnums.h"
#include "controls/ImageControl.h"

#include <QPointer>

class QToolButton;

namespace quorix {

// Picture field whose picture is stored in a table column or linked by its path. Hovering shows
// a bar with open, export and delete buttons; a click opens the picture viewer.
//
// The control runs OnImageClick, OnMouseImageEnter and OnMouseImageLeave itself on its click,
// enter and leave events; the shared handlers of the main window see those events first (their
// event filter runs before the control), so the script's handler always comes before them.
class TdbImageDataBase : public ImageControl {
    Q_OBJECT
    Q_PROPERTY(QString dbTable MEMBER m_dbTable)
    Q_PROPERTY(QString dbField MEMBER m_dbField)
    Q_PROPERTY(QString dbFileName MEMBER m_dbFileName)
    Q_PROPERTY(bool dbImageIsChanged MEMBER m_dbImageIsChanged)
    Q_PROPERTY(quorix::vcl::TTypeFileDatabase dbType MEMBER m_dbType)
    Q_PROPERTY(QString dbCopyTo MEMBER m_dbCopyTo)
    Q_PROPERTY(QString dbInitialDir MEMBER m_dbInitialDir)
    Q_PROPERTY(bool dbShowButtons MEMBER m_dbShowButtons)
    Q_PROPERTY(bool EnablePreview MEMBER m_enablePreview)
    Q_PROPERTY(QString dbOnClick MEMBER m_dbOnClick)
    Q_PROPERTY(QString dbOnDoubleClick MEMBER m_dbOnDoubleClick)
    Q_PROPERTY(QString dbOnMouseDown MEMBER m_dbOnMouseDown)
    Q_PROPERTY(QString dbOnMouseEnter MEMBER m_dbOnMouseEnter)
    Q_PROPERTY(QString dbOnMouseLeave MEMBER m_dbOnMouseLeave)
    Q_PROPERTY(QString dbOnMouseMove MEMBER m_dbOnMouseMove)
    Q_PROPERTY(QString dbOnMouseUp MEMBER m_dbOnMouseUp)

public:
    explicit TdbImageDataBase(QWidget *parent = nullptr);
    ~TdbImageDataBase() override;

    // No picture shown (the empty look is drawn).
    bool isEmpty() const;

    // Loads a picture file of a known extension: shown, marked changed, dbFileName its name
    // without folder. Picture data that cannot be read is reported and nothing changes.
    Q_INVOKABLE void LoadPicture(const QString &fileName);
    // Decodes data (or, without data, the file) by the extension of fileName. Neither changes
    // dbFileName nor marks the field changed. False when nothing was shown.
    bool LoadPictureFromStream(const QByteArray *data, const QString &fileName);
    // Shows the record's stored picture (true) or its linked picture file (false). A failing
    // query is reported; a missing record or link leaves the field as it is.
    Q_INVOKABLE bool LoadFromDatabase(const QString &tableName, const QString &fieldName, int id);
    // No picture, empty, no file name.
    Q_INVOKABLE void Clear();
    // Kept for scripts; has no effect.
    Q_INVOKABLE void SavePicture(const QString &fileName);

    // A click: the viewer shows the picture when previews are on and the field is not empty.
    void OnImageClick();
    // The mouse came in: the button bar shows centred over the top of the picture.
    void OnMouseImageEnter();
    // The mouse went out: the bar hides when the mouse is near an edge or outside.
    void OnMouseImageLeave();
    // As OnMouseImageLeave, with the mouse at pos in the picture's coordinates.
    void MouseLeftAt(const QPoint &pos);

    // The button bar and its buttons (created with the first need of them).
    QWidget *buttonBar();
    QToolButton *openButton();
    QToolButton *saveButton();
    QToolButton *deleteButton();

    // The buttons' actions.
    void OpenImage();
    void ExportImage();
    void DeleteImage();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void ensureBar();
    // Shows a decoded picture with the bytes it came from.
    void showLoaded(const QImage &image, const QByteArray &data, const QByteArray &format);
    void reportUnreadable(const QString &fileName);

    QString m_dbTable, m_dbField, m_dbFileName;
    bool m_dbImageIsChanged = false;
    TTypeFileDatabase m_dbType = tflStore;
    QString m_dbCopyTo, m_dbInitialDir;
    bool m_dbShowButtons = true;
    bool m_enablePreview = true;
    QString m_dbOnClick, m_dbOnDoubleClick, m_dbOnMouseDown, m_dbOnMouseEnter, m_dbOnMouseLeave,
        m_dbOnMouseMove, m_dbOnMouseUp;

    bool m_empty = true;
    // The bytes the shown picture was decoded from, so that an export writes them unchanged.
    QByteArray m_data;
    QByteArray m_format;
    qint64 m_dataKey = 0;
    QPointer<QWidget> m_bar;
    QToolButton *m_open = nullptr;
    QToolButton *m_save = nullptr;
    QToolButton *m_delete = nullptr;
};

} // namespace quorix
