#include "controls/TdbImage.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace quorix {

QImage DecodePicture(const QByteArray &data, const QString &extension, bool *known)
{
    const QString ext = extension.toLower();
    const char *format = nullptr;
    if (ext == QLatin1String("bmp"))
        format = "BMP";
    else if (ext == QLatin1String("png"))
        format = "PNG";
    else if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        format = "JPEG";
    else if (ext == QLatin1String("gif"))
        format = "GIF";
    if (known)
        *known = format != nullptr;
    if (!format)
        return {};
    return QImage::fromData(data, format);
}

TdbImage::TdbImage(QWidget *parent) : ImageControl(parent) {}

void TdbImage::LoadPicture(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    bool known = false;
    const QImage image = DecodePicture(file.readAll(), QFileInfo(fileName).suffix(), &known);
    if (known && !image.isNull())
        setPicture(image);
}

TdbImageDataBase::TdbImageDataBase(QWidget *parent) : ImageControl(parent)
{
    writeCenter(true);
    setCursor(Qt::PointingHandCursor);
}

void TdbImageDataBase::paintEvent(QPaintEvent *event)
{
    if (!picture().isNull()) {
        ImageControl::paintEvent(event);
        return;
    }
    // The empty look: button face framed by a dotted rectangle.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace quorix
