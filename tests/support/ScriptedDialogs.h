#pragma once

#include "core/Dialogs.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace quorix::test {

// A Dialogs double: records every box, answers from queues, and runs a callback while a form
// is "shown modally" (the callback fills fields, clicks buttons, closes the form).
class ScriptedDialogs final : public Dialogs {
public:
    struct Message {
        QString text;
        QString caption;
        MessageIcon icon = MessageIcon::None;
        int buttons = 0;
        bool plain = false; // the plain message dialog (showMessage)
        QString ownerName;
        int timeoutMs = 0;
    };
    struct Modal {
        QString windowName;
    };

    // Answers, in order, for message boxes; an empty queue answers with the default button, or
    // for a box with a time-out, with ButtonTimedOut.
    std::deque<int> answers;
    // Answers for input boxes: the text entered, or nullopt-like cancel when empty string "\x01".
    std::deque<QString> inputs;
    // File names for open/save/folder dialogs; an empty queue cancels.
    std::deque<QString> fileNames;
    // Runs while a window is shown modally; its return value is the modal result.
    std::function<int(QObject *window)> onModal;

    std::vector<Message> messages;
    std::vector<Modal> modals;
    std::vector<QString> hints;
    // The filter of every open and save dialog asked for, in order.
    std::vector<QString> fileFilters;

    static QString cancelInput() { return QStringLiteral("\x01"); }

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

private:
    QString nextFileName();
};

} // namespace quorix::test
