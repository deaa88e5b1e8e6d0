/*
 * Builds a fixed-size about dialog at absolute positions: a logo painted at run time, a linked
 * title line, version and description text, a separator and an OK button that accepts the dialog.
 */
#include "forms/TfrmQuorixAbout.h"

#include "core/Engine.h"
#include "core/Shell.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace quorix {

QString TfrmQuorixAbout::ProductUrl()
{
    return QStringLiteral("https://quorix.dev/");
}

QPixmap TfrmQuorixAbout::Logo(qreal dpr)
{
    const QSize logical(180, 180);
    // The pixmap is allocated at the device pixel ratio and tagged with it, so the 180x180 logical
    // drawing stays sharp; at ratio 2 it holds 360x360 pixels.
    QPixmap pm(logical * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, logical.height());
    g.setColorAt(0, QColor(0x2b, 0x6c, 0xb0));
    g.setColorAt(1, QColor(0x1a, 0x36, 0x5d));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(4, 4, 172, 172), 28, 28);
    // a "Q" made of a ring and a tail, with three table rows inside
    p.setPen(QPen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(38, 34, 104, 104));
    p.drawLine(QPointF(112, 112), QPointF(146, 148));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(62, 62 + i * 18, 56, 10), 3, 3);
    return pm;
}

TfrmQuorixAbout::TfrmQuorixAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmQuorixAbout"));
    setWindowTitle(QStringLiteral("About"));
    // The fixed size and MSWindowsFixedSizeDialogHint keep the dialog from being resized.
    setFixedSize(591, 408);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    const QPixmap pm = Logo(devicePixelRatioF());
    logo->setPixmap(pm);
    logo->setGeometry(9, 8, 180, 180);

    auto *link = new QLabel(this);
    link->setObjectName(QStringLiteral("lblLink"));
    link->setText(QStringLiteral("<a href=\"%1\">Quorix</a> &mdash; run-time engine for desktop "
                                 "database applications").arg(ProductUrl()));
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The link is not opened by the label; the handler below passes it to the engine's shell, and
    // does nothing when there is no current engine.
    link->setOpenExternalLinks(false);
    link->move(200, 28);
    link->adjustSize();
    connect(link, &QLabel::linkActivated, this, [](const QString &url) {
        if (Engine *engine = Engine::Current())
            engine->shell().open(url);
    });

    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("lblText"));
    // QUORIX_VERSION_TEXT must expand to a string literal, since QStringLiteral wraps it.
    text->setText(QStringLiteral("Version %1\n\nRuns the forms, tables, reports and script of a "
                                 "project folder\nmade with the application designer.")
                      .arg(QStringLiteral(QUORIX_VERSION_TEXT)));
    text->move(200, 51);
    text->adjustSize();

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Bevel1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(200, 358, 369, 2);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setGeometry(494, 371, 75, 25);
    // As the default button, OK is pressed by Enter and closes the dialog through accept.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace quorix
