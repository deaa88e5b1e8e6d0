#pragma once

#include <QImage>
#include <QWidget>

namespace quorix {

class ImageView;

// The picture viewer: one window, black, the picture centred and scaled proportionally.
// Esc (on release) or a double click on the picture closes it.
class TfrmQuorixImageViewer : public QWidget {
    Q_OBJECT
public:
    explicit TfrmQuorixImageViewer(QWidget *parent = nullptr);

    // Shows a copy of the picture: at its natural size when it fits the screen (20 pixels of
    // slack each way), otherwise maximised and scaled down.
    void ShowImageViewer(const QImage &picture);

    ImageView *imgView() const { return m_view; }

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    ImageView *m_view;
};

// The image control of the viewer: draws its picture centred, scaled down proportionally
// when stretching is on.
class ImageView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Stretch READ stretch WRITE setStretch)
public:
    explicit ImageView(QWidget *parent = nullptr);
    void setPicture(const QImage &image);
    const QImage &picture() const { return m_image; }
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    bool m_stretch = false;
};

} // namespace quorix
