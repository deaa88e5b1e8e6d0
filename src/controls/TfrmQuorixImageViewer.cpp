/*
 * Shows one picture in a black top-level window. TfrmQuorixImageViewer owns an ImageView that
 * fills it without margins and paints the picture centred. ShowImageViewer hands the view a copy,
 * then either sizes the window to the picture and centres it on the screen, or maximises it with
 * stretching on. A double click on the view, or releasing Esc, closes the window, and closing
 * drops the picture.
 */
#include "controls/TfrmQuorixImageViewer.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace quorix {

ImageView::ImageView(QWidget *parent) : QWidget(parent) {}

void ImageView::setPicture(const QImage &image)
{
    m_image = image;
    update();
}

void ImageView::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void ImageView::paintEvent(QPaintEvent *)
{
    // Nothing is painted for a null picture, so the window's black background shows through.
    if (m_image.isNull())
        return;
    QPainter p(this);
    QSize size = m_image.size();
    // Stretching only shrinks: a picture smaller than the view keeps its own size. Example:
    // 1000x500 in a 400x400 view becomes 400x200, drawn at (0,100).
    if (m_stretch && (size.width() > width() || size.height() > height()))
        size.scale(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_image);
}

void ImageView::mouseDoubleClickEvent(QMouseEvent *)
{
    emit doubleClicked();
}

TfrmQuorixImageViewer::TfrmQuorixImageViewer(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmQuorixImageViewer"));
    setWindowTitle(QStringLiteral("Image Viewer"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new ImageView(this);
    m_view->setObjectName(QStringLiteral("imgView"));
    m_view->setStretch(true);
    layout->addWidget(m_view);
    resize(664, 481);
    connect(m_view, &ImageView::doubleClicked, this, &QWidget::close);
}

void TfrmQuorixImageViewer::ShowImageViewer(const QImage &picture)
{
    // The view holds its own copy, so later changes to the caller's image do not show.
    m_view->setPicture(picture.copy());
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    // Example on a 1920x1080 screen: a 1930x1000 picture passes (1910 <= 1920) and opens at its
    // own size; a 1950x1000 picture fails, and the window opens maximised with the picture scaled
    // to fit.
    if (picture.width() - 20 <= screenSize.width() && picture.height() - 20 <= screenSize.height()) {
        m_view->setStretch(false);
        // Clears any maximised state left by an earlier call, so that the resize below takes
        // effect.
        setWindowState(Qt::WindowNoState);
        resize(picture.size());
        if (screen)
            move(screen->geometry().center() - rect().center());
        show();
    } else {
        m_view->setStretch(true);
        showMaximized();
    }
    raise();
    activateWindow();
}

void TfrmQuorixImageViewer::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TfrmQuorixImageViewer::closeEvent(QCloseEvent *event)
{
    // The view lets go of the picture when the window closes, so it does not hold it while hidden.
    m_view->setPicture(QImage());
    event->accept();
}

} // namespace quorix
