#pragma once

#include "controls/ControlEnums.h"
#include "controls/ImageControl.h"

namespace quorix {

// Picture on a form; pictures come from the picture archive or from LoadPicture.
class TdbImage : public ImageControl {
    Q_OBJECT
    Q_PROPERTY(QString dbFileName MEMBER m_dbFileName)
    Q_PROPERTY(QString dbOnClick MEMBER m_dbOnClick)
    Q_PROPERTY(QString dbOnDoubleClick MEMBER m_dbOnDoubleClick)
    Q_PROPERTY(QString dbOnMouseDown MEMBER m_dbOnMouseDown)
    Q_PROPERTY(QString dbOnMouseEnter MEMBER m_dbOnMouseEnter)
    Q_PROPERTY(QString dbOnMouseLeave MEMBER m_dbOnMouseLeave)
    Q_PROPERTY(QString dbOnMouseMove MEMBER m_dbOnMouseMove)
    Q_PROPERTY(QString dbOnMouseUp MEMBER m_dbOnMouseUp)

public:
    explicit TdbImage(QWidget *parent = nullptr);

    // Loads the picture from a file when it exists and its extension is a known picture format.
    Q_INVOKABLE void LoadPicture(const QString &fileName);

private:
    QString m_dbFileName;
    QString m_dbOnClick, m_dbOnDoubleClick, m_dbOnMouseDown, m_dbOnMouseEnter, m_dbOnMouseLeave,
        m_dbOnMouseMove, m_dbOnMouseUp;
};

// Picture field whose picture is stored in a table column or linked by its path.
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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_dbTable, m_dbField, m_dbFileName;
    bool m_dbImageIsChanged = false;
    TTypeFileDatabase m_dbType = tflStore;
    QString m_dbCopyTo, m_dbInitialDir;
    bool m_dbShowButtons = true;
    bool m_enablePreview = true;
    QString m_dbOnClick, m_dbOnDoubleClick, m_dbOnMouseDown, m_dbOnMouseEnter, m_dbOnMouseLeave,
        m_dbOnMouseMove, m_dbOnMouseUp;
};

// Decodes picture data by a file extension ("bmp", "png", "jpg", "jpeg", "gif", any letter case).
// A null image when the extension is unknown or the data cannot be decoded; known tells which.
QImage DecodePicture(const QByteArray &data, const QString &extension, bool *known = nullptr);

} // namespace quorix
