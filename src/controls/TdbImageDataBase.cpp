/*
 * Picture field of a record. Pictures come from files (LoadPicture, OpenImage) or from bytes or
 * linked paths (LoadPictureFromStream, reached by LoadFromDatabase). Each successful decode passes
 * through showLoaded, which keeps the source bytes, their format and the picture's cache key so
 * that ExportImage can write the bytes back unchanged. On the first hover a button bar is built as
 * a sibling inside the picture's parent, and its buttons run OpenImage, ExportImage and
 * DeleteImage.
 */
#include "controls/TdbImageDataBase.h"

#include "controls/ComponentError.h"
#include "controls/DrawnIcons.h"
#include "controls/PictureData.h"
#include "controls/StoredFile.h"
#include "controls/TdbImage.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "db/Database.h"
#include "controls/TfrmQuorixImageViewer.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace quorix {

namespace {

constexpr int kButtonSide = 26;
constexpr int kIconSide = 24;
// How close to an edge the mouse may leave the picture and still be going for the bar.
constexpr int kLeaveMargin = 5;

// The open list's first pattern list ends in ";" and the save list's does not; each is
// passed on as written.
const QString kOpenPictureFilter = QStringLiteral(
    "All (*.gif;*.png;*.jpg;*.jpeg;*.bmp)|*.gif;*.png;*.jpg;*.jpeg;*.bmp;|GIF Image (*.gif)|*.gif|"
    "Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
const QString kSavePictureFilter = QStringLiteral(
    "All (*.gif;*.png;*.jpg;*.jpeg;*.bmp)|*.gif;*.png;*.jpg;*.jpeg;*.bmp|GIF Image (*.gif)|*.gif|"
    "Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");

} // namespace

TdbImageDataBase::TdbImageDataBase(QWidget *parent) : ImageControl(parent)
{
    writeCenter(true);
    setCursor(Qt::PointingHandCursor);
}

// The QPointer is null if the parent has already deleted the bar, so the delete then does nothing.
TdbImageDataBase::~TdbImageDataBase()
{
    // The bar belongs to the form; it goes with the picture it serves.
    delete m_bar.data();
}

bool TdbImageDataBase::isEmpty() const
{
    // A picture put in from outside (the show-record step) counts as shown.
    return m_empty && picture().isNull();
}

// Called only after a successful decode; the cache key read back from picture() is what
// ExportImage later compares against.
void TdbImageDataBase::showLoaded(const QImage &image, const QByteArray &data, const QByteArray &format)
{
    setPicture(image);
    m_data = data;
    m_format = format;
    m_dataKey = picture().cacheKey();
    m_empty = false;
}

void TdbImageDataBase::reportUnreadable(const QString &fileName)
{
    ReportUnreadablePicture(this, fileName);
}

// The extension is checked first: "notes.txt", which has no picture format, returns silently with
// no report, and so does a missing file.
void TdbImageDataBase::LoadPicture(const QString &fileName)
{
    const QByteArray format = picture::FormatOfFile(fileName);
    if (format.isEmpty() || !QFileInfo::exists(fileName))
        return;
    QFile file(fileName);
    // A file that exists but cannot be opened is reported in the same way as data that cannot be
    // decoded.
    if (!file.open(QIODevice::ReadOnly)) {
        reportUnreadable(fileName);
        return;
    }
    const QByteArray data = file.readAll();
    const picture::Decoded decoded = picture::Decode(data, fileName);
    if (!decoded.loaded()) {
        reportUnreadable(fileName);
        return;
    }
    // Reached only on success; the flag set here is what OpenImage checks to learn whether the
    // load worked.
    showLoaded(decoded.image, data, format);
    m_dbImageIsChanged = true;
    m_dbFileName = QFileInfo(fileName).fileName();
}

bool TdbImageDataBase::LoadPictureFromStream(const QByteArray *data, const QString &fileName)
{
    // Without bytes the path must exist. A file that exists but fails to open leaves the bytes
    // empty, and they go to the decoder as they are.
    if (!data && !QFileInfo::exists(fileName))
        return false;
    QByteArray bytes;
    if (data) {
        bytes = *data;
    } else {
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    const picture::Decoded decoded = picture::Decode(bytes, fileName);
    switch (decoded.outcome) {
    case picture::Decoded::Outcome::Loaded:
        showLoaded(decoded.image, bytes, picture::FormatOfFile(fileName));
        return true;
    // This case gives no report. Afterwards isEmpty is false, so paintEvent stops drawing the
    // empty look, although the picture itself is not replaced.
    case picture::Decoded::Outcome::UnknownExtension:
        // Content of a kind no decoder takes: the field holds something, shown or not.
        m_empty = false;
        update();
        return false;
    case picture::Decoded::Outcome::Unreadable:
        break;
    }
    reportUnreadable(fileName);
    return false;
}

// Reads the data from column 0 and the file name from column 1. A missing engine or field returns
// false without a report.
bool TdbImageDataBase::LoadFromDatabase(const QString &tableName, const QString &fieldName, int id)
{
    Engine *engine = Engine::Current();
    if (!engine)
        return false;
    db::Database &database = engine->database();
    if (!database.schema().FieldExists(tableName, fieldName))
        return false;
    const QString sql = storedfile::PictureQuery(tableName, fieldName, id, database.dialect());
    auto query = database.active().query(sql);
    if (!query) {
        ShowComponentQueryError(*engine, query.error(), this, QStringLiteral("LoadFromDatabase"), sql);
        return false;
    }
    db::ResultSet &rs = **query;
    // With no row, a report comes only when the result set carries an error; an absent record
    // leaves the field untouched.
    if (!rs.next()) {
        if (!rs.error().isEmpty())
            ShowComponentQueryError(*engine, rs.error(), this, QStringLiteral("LoadFromDatabase"), sql);
        return false;
    }
    const bool nameNull = rs.columnCount() < 2 || rs.isNull(1);
    if (storedfile::IsBlobColumn(rs, 0) && !rs.isNull(0)) {
        // With a null name the name already held stays, and its extension picks the decoder.
        if (!nameNull)
            m_dbFileName = rs.text(1);
        const QByteArray bytes = rs.bytes(0);
        return LoadPictureFromStream(&bytes, m_dbFileName);
    }
    // A linked picture has no bytes but a name, which ResolveLinkPath turns into a path using the
    // database file; this branch returns false whether or not the picture shows.
    if (rs.isNull(0) && !nameNull) {
        // a linked picture
        const QString path = picture::ResolveLinkPath(rs.text(1), engine->DatabaseFile);
        LoadPictureFromStream(nullptr, path);
    }
    return false;
}

void TdbImageDataBase::Clear()
{
    setPicture(QImage());
    m_data.clear();
    m_format.clear();
    m_empty = true;
    m_dbFileName.clear();
    // Takes the bar back into the picture's current parent if that parent has changed; Qt's
    // setParent leaves the bar hidden.
    if (m_bar && parentWidget() && m_bar->parentWidget() != parentWidget())
        m_bar->setParent(parentWidget());
    update();
}

void TdbImageDataBase::SavePicture(const QString &) {}

void TdbImageDataBase::OnImageClick()
{
    if (!m_enablePreview || isEmpty())
        return;
    ImageViewer()->ShowImageViewer(picture());
}

void TdbImageDataBase::OnMouseImageEnter()
{
    if (!m_dbShowButtons)
        return;
    ensureBar();
    if (!m_bar)
        return;
    // Export and delete need a file name, the same test their actions make before doing anything.
    const bool hasFile = !m_dbFileName.isEmpty();
    m_save->setEnabled(hasFile);
    m_delete->setEnabled(hasFile);
    m_bar->adjustSize();
    // Centred in parent coordinates: for a picture at x 40 and width 200, the 78-wide bar of three
    // 26-pixel buttons goes to 40 + 100 − 39 = 101, one pixel below the picture's top.
    m_bar->move(x() + width() / 2 - m_bar->width() / 2, y() + 1);
    m_bar->show();
    m_bar->raise();
}

void TdbImageDataBase::OnMouseImageLeave()
{
    MouseLeftAt(mapFromGlobal(QCursor::pos()));
}

void TdbImageDataBase::MouseLeftAt(const QPoint &pos)
{
    if (!m_dbShowButtons || !m_bar)
        return;
    // Moving onto the bar, which lies over the picture, fires a leave while the mouse is still
    // inside. At y 10 in a 100 by 100 picture no edge is near, so the bar stays; at x 97, past 100
    // − 5, it hides.
    const bool nearEdgeOrOutside = pos.x() < kLeaveMargin || pos.x() > width() - kLeaveMargin
        || pos.y() < kLeaveMargin || pos.y() > height() - kLeaveMargin;
    if (nearEdgeOrOutside)
        m_bar->hide();
}

void TdbImageDataBase::ensureBar()
{
    QWidget *host = parentWidget();
    // Without a parent no bar is made, and the button accessors then return null.
    if (m_bar || !host)
        return;
    auto *bar = new QWidget(host);
    bar->setObjectName(QStringLiteral("qt_picture_bar"));
    bar->hide();
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const TLang *lang = Engine::Current() ? &Engine::Current()->Lang : nullptr;
    auto makeButton = [&](DrawnIcon icon, const QString &hint, void (TdbImageDataBase::*action)()) {
        auto *button = new QToolButton(bar);
        button->setFixedSize(kButtonSide, kButtonSide);
        button->setIconSize(QSize(kIconSide, kIconSide));
        button->setIcon(MakeDrawnIcon(icon));
        button->setAutoRaise(true);
        button->setToolTip(hint);
        connect(button, &QToolButton::clicked, this, action);
        layout->addWidget(button);
        return button;
    };
    m_open = makeButton(DrawnIcon::PictureOpen, lang ? lang->Open_image_to_save_the_database : QString(),
                        &TdbImageDataBase::OpenImage);
    m_save = makeButton(DrawnIcon::PictureSave, lang ? lang->Export_image_from_database : QString(),
                        &TdbImageDataBase::ExportImage);
    m_delete = makeButton(DrawnIcon::PictureDelete, lang ? lang->Delete_Image : QString(),
                          &TdbImageDataBase::DeleteImage);
    m_open->setObjectName(QStringLiteral("qt_open"));
    m_save->setObjectName(QStringLiteral("qt_save"));
    m_delete->setObjectName(QStringLiteral("qt_delete"));
    bar->adjustSize();
    m_bar = bar;
}

QWidget *TdbImageDataBase::buttonBar()
{
    ensureBar();
    return m_bar;
}

QToolButton *TdbImageDataBase::openButton()
{
    ensureBar();
    return m_open;
}

QToolButton *TdbImageDataBase::saveButton()
{
    ensureBar();
    return m_save;
}

QToolButton *TdbImageDataBase::deleteButton()
{
    ensureBar();
    return m_delete;
}

void TdbImageDataBase::OpenImage()
{
    Engine *engine = Engine::Current();
    if (!engine)
        return;
    const QString fileName = engine->dialogs().openFileName(window(), QString(), m_dbInitialDir, kOpenPictureFilter);
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return;
    // The flag is cleared first so that LoadPicture setting it to true is the only sign of
    // success; on failure the old flag and name come back.
    const QString before = m_dbFileName;
    const bool wasChanged = m_dbImageIsChanged;
    m_dbImageIsChanged = false;
    LoadPicture(fileName);
    if (!m_dbImageIsChanged) {
        // not a picture that could be shown: the field stays as it was
        m_dbImageIsChanged = wasChanged;
        m_dbFileName = before;
        return;
    }
    // Kept as a full path, unlike the bare name that LoadPicture sets.
    m_dbFileName = QFileInfo(fileName).absoluteFilePath();
}

void TdbImageDataBase::ExportImage()
{
    Engine *engine = Engine::Current();
    if (!engine || m_dbFileName.isEmpty() || isEmpty())
        return;
    const QString proposed = storedfile::NamePart(m_dbFileName);
    QString target = engine->dialogs().saveFileName(window(), QString(), QString(), kSavePictureFilter, proposed);
    if (target.isEmpty())
        return;
    // The default extension is the one of the picture's name.
    const QString extension = QFileInfo(proposed).suffix();
    // Example: when the proposed name ends in ".png", a chosen "C:/out/photo" becomes
    // "C:/out/photo.png"; a chosen name that has its own suffix is kept as it is.
    if (QFileInfo(target).suffix().isEmpty() && !extension.isEmpty())
        target += QLatin1Char('.') + extension;
    bool written = false;
    // Raw bytes are written only while the shown picture keeps the cache key taken in showLoaded.
    // Otherwise the image is encoded in the remembered format, or in PNG when no format is known.
    if (!m_data.isEmpty() && picture().cacheKey() == m_dataKey) {
        // the picture in its own format: the bytes it was read from
        QFile file(target);
        written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(m_data) == m_data.size();
    } else {
        written = picture().save(target, m_format.isEmpty() ? "PNG" : m_format.constData());
    }
    if (!written) {
        MessageRequest box;
        box.owner = window();
        box.caption = QStringLiteral("Error");
        box.icon = MessageIcon::Error;
        box.text = QStringLiteral("The picture could not be written to \"%1\".").arg(target);
        engine->dialogs().messageBox(box);
    }
}

void TdbImageDataBase::DeleteImage()
{
    Engine *engine = Engine::Current();
    // Asks only when there is a file name; any answer but Yes leaves the field as it is.
    if (!engine || m_dbFileName.isEmpty())
        return;
    MessageRequest box;
    box.owner = window();
    box.caption = QStringLiteral("Confirm");
    box.icon = MessageIcon::Information;
    box.buttons = ButtonYes | ButtonNo;
    box.text = engine->Lang.Are_you_sure_you_want_to_delete_the_image_from_the_database;
    if (engine->dialogs().messageBox(box) != ButtonYes)
        return;
    // Clear empties the name, so the changed flag is set after it to mark the removal.
    Clear();
    m_dbImageIsChanged = true;
}

void TdbImageDataBase::paintEvent(QPaintEvent *event)
{
    if (!isEmpty()) {
        ImageControl::paintEvent(event);
        return;
    }
    if (width() <= 0 || height() <= 0)
        return;
    // The empty look: button face framed by a dotted rectangle.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    // The rectangle is shrunk by one so its right and bottom lines fall inside: a width of 100
    // draws columns 0 to 99.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TdbImageDataBase::resizeEvent(QResizeEvent *event)
{
    ImageControl::resizeEvent(event);
    if (m_bar && parentWidget() && m_bar->parentWidget() != parentWidget())
        m_bar->setParent(parentWidget());
}

void TdbImageDataBase::enterEvent(QEnterEvent *event)
{
    ImageControl::enterEvent(event);
    OnMouseImageEnter();
}

void TdbImageDataBase::leaveEvent(QEvent *event)
{
    ImageControl::leaveEvent(event);
    OnMouseImageLeave();
}

void TdbImageDataBase::mouseReleaseEvent(QMouseEvent *event)
{
    ImageControl::mouseReleaseEvent(event);
    // The click counts only if the button is released inside the picture, so dragging out cancels
    // it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OnImageClick();
}

} // namespace quorix
