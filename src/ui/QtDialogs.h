#pragma once

#include "core/Dialogs.h"

#include <QStringList>

class QDialog;

namespace quorix {

// Dialogs shown with Qt widgets. In unattended mode (QUORIX_NONINTERACTIVE) message and input
// boxes are not shown: each answers with its default and is written to standard error as one
// line "caption: text"; a modal dialog is answered by its default button, then closed.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(bool unattended = false) : m_unattended(unattended) {}

    int messageBox(const MessageRequest &request) override;
    void showMessage(QObject *owner, const QString &text) override;
    bool inputQuery(QObject *owner, const QString &caption, const QString &prompt,
                    QString &value) override;
    QString openFileName(QObject *owner, const QString &title, const QString &folder,
                         const QString &filter) override;
    QString saveFileName(QObject *owner, const QString &title, const QString &folder,
                         const QString &filter, const QString &fileName) override;
    QString folderName(QObject *owner, const QString &title, const QString &folder) override;
    void balloonHint(QObject *control, const QString &title, const QString &text,
                     int hideAfterMs) override;
    int showModal(QObject *window) override;

    // "All|*.a;*.b|Text|*.txt" -> "All (*.a *.b);;Text (*.txt)"
    static QString QtFilter(const QString &platformFilter);
    // Message texts are written with "\r" line breaks; widgets want "\n".
    static QString DisplayText(const QString &text);

private:
    int answerUnattended(QDialog *dialog);
    void logUnattended(const QString &caption, const QString &text) const;
    bool m_unattended;
};

} // namespace quorix
