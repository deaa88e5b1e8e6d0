/*
 * Builds the main window's menu and client area, owns the shared event router and the adopted
 * project forms, and fires the first-show and close callbacks at most once each. The constructor
 * installs the router. The destructor detaches the router before deleting the project forms, so
 * events raised while those forms are destroyed reach no handler.
 */
#include "startup/TfrmMainQuorix.h"

#include "forms/EventRouter.h"
#include "forms/PictureArchive.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace quorix {

TfrmMainQuorix::TfrmMainQuorix(QWidget *parent) : TAForm(parent)
{
    setObjectName(QStringLiteral("frmMainQuorix"));
    setWindowTitle(QStringLiteral("Quorix"));

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MainMenu"));
    m_mniFile = m_menuBar->addMenu(QStringLiteral("File"));
    m_mniFile->setObjectName(QStringLiteral("mniFile"));
    m_mniClose = m_mniFile->addAction(QStringLiteral("Close"));
    m_mniClose->setObjectName(QStringLiteral("mniClose"));
    m_mniOptions = m_menuBar->addMenu(QStringLiteral("Options"));
    m_mniOptions->setObjectName(QStringLiteral("mniOptions"));
    m_mniSettings = m_mniOptions->addAction(QStringLiteral("Settings"));
    m_mniSettings->setObjectName(QStringLiteral("mniSettings"));
    m_mniReport = m_mniOptions->addAction(QStringLiteral("Report designer"));
    m_mniReport->setObjectName(QStringLiteral("mniReport"));
    m_mniAbout = m_menuBar->addAction(QStringLiteral("About"));
    m_mniAbout->setObjectName(QStringLiteral("mniAbout"));

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    // The layout's menu-bar slot keeps the menu above the client area with no margins or spacing.
    // nonClientSize reports the menu's height separately.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_client);

    connect(m_mniClose, &QAction::triggered, this, &QWidget::close);
    resize(800, 600);
    // Installed last, once every menu object exists. The window keeps the router in m_router and
    // gives TAForm only the raw pointer.
    setSharedHandlers(std::make_unique<EventRouter>());
}

TfrmMainQuorix::~TfrmMainQuorix()
{
    // Events raised while the windows go away reach no handler.
    setEventRouter(nullptr);
    // Each adopted form is deleted here. m_router itself goes only afterwards, when the members
    // are destroyed.
    for (TAForm *form : m_projectForms)
        delete form;
}

void TfrmMainQuorix::adoptProjectForms(const std::vector<TAForm *> &forms)
{
    // Appends to any forms adopted earlier. From then on the pointers belong to this window and
    // are deleted in its destructor.
    m_projectForms.insert(m_projectForms.end(), forms.begin(), forms.end());
}

void TfrmMainQuorix::setSharedHandlers(std::unique_ptr<EventRouter> router)
{
    // Move-assigning destroys any previous router. Passing a null router leaves the window with no
    // handlers.
    m_router = std::move(router);
    setEventRouter(m_router.get());
}

Status TfrmMainQuorix::LoadPicture(const QByteArray &picture, const QString &sName)
{
    return quorix::LoadPicture(picture, sName);
}

QSize TfrmMainQuorix::nonClientSize() const
{
    // Only the menu contributes height. A hidden menu takes no room, so the answer is then (0, 0).
    return {0, m_menuBar->isHidden() ? 0 : m_menuBar->sizeHint().height()};
}

void TfrmMainQuorix::applyRussianCaptions()
{
    m_mniFile->setTitle(QStringLiteral("Файл"));
    m_mniClose->setText(QStringLiteral("Закрыть"));
    m_mniOptions->setTitle(QStringLiteral("Инструменты"));
    m_mniSettings->setText(QStringLiteral("Настройка"));
    m_mniReport->setText(QStringLiteral("Открыть дизайнер отчетов"));
    m_mniAbout->setText(QStringLiteral("О программе"));
}

void TfrmMainQuorix::showEvent(QShowEvent *event)
{
    TAForm::showEvent(event);
    // m_shown limits the callback to the very first show. A window that is hidden and shown again
    // still runs TAForm's handling each time.
    if (!m_shown) {
        m_shown = true;
        if (m_onFirstShow)
            m_onFirstShow();
    }
}

void TfrmMainQuorix::closeEvent(QCloseEvent *event)
{
    // The close callback runs at most once, even if closing is requested again. The event is
    // always accepted, so nothing here can veto the close.
    if (!m_closed) {
        m_closed = true;
        if (m_onClose)
            m_onClose();
    }
    event->accept();
}

} // namespace quorix
