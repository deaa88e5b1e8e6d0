/*
 * Decodes pictures for the plain picture control and holds two helpers that TdbImageDataBase.cpp
 * also calls: finding or making the run's single viewer window, and reporting unreadable picture
 * data in the engine's message box.
 */
#include "controls/TdbImage.h"

#include "controls/PictureData.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "controls/TfrmQuorixImageViewer.h"

#include <QApplication>
#include <QFileInfo>

namespace quorix {

QImage DecodePicture(const QByteArray &data, const QString &extension, bool *known)
{
    // The extension becomes a name such as ".png", so Decode picks its decoder by it; known may be
    // null.
    const picture::Decoded decoded = picture::Decode(data, QLatin1Char('.') + extension);
    if (known)
        *known = decoded.outcome != picture::Decoded::Outcome::UnknownExtension;
    return decoded.image;
}

TdbImage::TdbImage(QWidget *parent) : ImageControl(parent) {}

void TdbImage::LoadPicture(const QString &fileName)
{
    // A missing file is skipped without a report, and an unknown extension is neither reported nor
    // loaded.
    if (!QFileInfo::exists(fileName))
        return;
    const picture::Decoded decoded = picture::DecodeFile(fileName);
    if (decoded.outcome == picture::Decoded::Outcome::Unreadable)
        ReportUnreadablePicture(this, fileName);
    if (decoded.loaded())
        setPicture(decoded.image);
}

TfrmQuorixImageViewer *ImageViewer()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *viewer = qobject_cast<TfrmQuorixImageViewer *>(w))
            return viewer;
    }
    auto *viewer = new TfrmQuorixImageViewer;
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    return viewer;
}

void ReportUnreadablePicture(QWidget *control, const QString &fileName)
{
    Engine *engine = Engine::Current();
    if (!engine)
        return;
    MessageRequest box;
    box.owner = control ? control->window() : nullptr;
    box.caption = QStringLiteral("Error");
    box.icon = MessageIcon::Error;
    box.text = picture::UnreadableMessage(fileName);
    engine->dialogs().messageBox(box);
}

} // namespace quorix
