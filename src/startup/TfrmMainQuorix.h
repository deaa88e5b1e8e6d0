#pragma once

#include "core/Result.h"
#include "forms/TAForm.h"

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace quorix {

class EventRouter;

// The main window: a form like the project's others, with the menu and the area below it
// that holds the controls of the first form of forms.xml. Its behaviour lives in the modules
// that own it; the window only routes to them.
class TfrmMainQuorix : public TAForm {
    Q_OBJECT
public:
    explicit TfrmMainQuorix(QWidget *parent = nullptr);
    ~TfrmMainQuorix() override;

    // The project forms built from forms.xml; the main window releases them with itself.
    void adoptProjectForms(const std::vector<TAForm *> &forms);
    const std::vector<TAForm *> &projectForms() const { return m_projectForms; }
    // Gives a picture to the image control that a four-part archive name designates.
    Status LoadPicture(const QByteArray &picture, const QString &sName);
    // Replaces the shared event handlers (the main window owns them).
    void setSharedHandlers(std::unique_ptr<EventRouter> router);

    QWidget *clientArea() override { return m_client; }
    QMenuBar *mainMenu() const { return m_menuBar; }
    QMenu *mniFile() const { return m_mniFile; }
    QAction *mniClose() const { return m_mniClose; }
    QMenu *mniOptions() const { return m_mniOptions; }
    QAction *mniSettings() const { return m_mniSettings; }
    QAction *mniReport() const { return m_mniReport; }
    QAction *mniAbout() const { return m_mniAbout; }

    // Russian captions of the menu.
    void applyRussianCaptions();

    // Called once when the window first appears, and when it closes (the shut-down sequence).
    void setOnFirstShow(std::function<void()> handler) { m_onFirstShow = std::move(handler); }
    void setOnClose(std::function<void()> handler) { m_onClose = std::move(handler); }

protected:
    QSize nonClientSize() const override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QMenuBar *m_menuBar;
    QWidget *m_client;
    QMenu *m_mniFile;
    QAction *m_mniClose;
    QMenu *m_mniOptions;
    QAction *m_mniSettings;
    QAction *m_mniReport;
    QAction *m_mniAbout;
    std::function<void()> m_onFirstShow;
    std::function<void()> m_onClose;
    bool m_shown = false;
    bool m_closed = false;
    std::vector<TAForm *> m_projectForms;
    std::unique_ptr<EventRouter> m_router;
};

} // namespace quorix
