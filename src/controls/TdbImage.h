#pragma once

#include "controls/ControlEnums.h"
#include "controls/ImageControl.h"
#include "controls/TdbImageDataBase.h"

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

    // Loads the picture from a file when it exists and its extension is a known picture format;
    // picture data that cannot be read is reported and the picture stays.
    Q_INVOKABLE void LoadPicture(const QString &fileName);

private:
    QString m_dbFileName;
    QString m_dbOnClick, m_dbOnDoubleClick, m_dbOnMouseDown, m_dbOnMouseEnter, m_dbOnMouseLeave,
        m_dbOnMouseMove, m_dbOnMouseUp;
};

// The picture viewer of the run: the open one, or a new one that frees itself when closed.
class TfrmQuorixImageViewer;
TfrmQuorixImageViewer *ImageViewer();

// Reports picture data that its decoder cannot read, in a box owned by the control's window.
void ReportUnreadablePicture(QWidget *control, const QString &fileName);

// Decodes picture data by a file extension ("bmp", "png", "jpg", "jpeg", "gif", any letter case).
// A null image when the extension is unknown or the data cannot be decoded; known tells which.
QImage DecodePicture(const QByteArray &data, const QString &extension, bool *known = nullptr);

} // namespace quorix
