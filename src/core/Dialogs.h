#pragma once

#include <QString>

class QObject;

namespace quorix {

enum class MessageIcon { None, Information, Warning, Error, Question };

// Buttons of a message box, combinable; a box answers with one of them.
enum MessageButton : int {
    ButtonNone = 0,
    ButtonOk = 0x01,
    ButtonCancel = 0x02,
    ButtonYes = 0x04,
    ButtonNo = 0x08,
    ButtonAbort = 0x10,
    ButtonRetry = 0x20,
    ButtonIgnore = 0x40,
    ButtonTimedOut = 0x100, // the answer of a box that closed itself after its time-out
};

struct MessageRequest {
    QObject *owner = nullptr;   // window the box belongs to (may be null)
    QString text;               // "\r" separates lines, as the message texts are written
    QString caption;
    MessageIcon icon = MessageIcon::None;
    int buttons = ButtonOk;
    int defaultButton = ButtonNone; // none: the first button in Ok, Yes, No, Cancel... order
    int timeoutMs = 0;              // > 0: the box closes itself after this long (ButtonTimedOut)
};

// The button a box answers with when the user just presses Enter.
int DefaultButtonOf(const MessageRequest &request);

// Every message box, input box, file dialog, balloon hint and modal form show goes through
// this interface. The application shows Qt dialogs; tests answer from a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual int messageBox(const MessageRequest &request) = 0;
    // The platform's plain message dialog: application title as caption, OK only.
    virtual void showMessage(QObject *owner, const QString &text) = 0;
    // Input box; returns false when cancelled (value is left as it was).
    virtual bool inputQuery(QObject *owner, const QString &caption, const QString &prompt,
                            QString &value) = 0;
    // File dialogs take the platform filter form "Description|*.a;*.b|...".
    // An empty result means cancelled.
    virtual QString openFileName(QObject *owner, const QString &title, const QString &folder,
                                 const QString &filter) = 0;
    virtual QString saveFileName(QObject *owner, const QString &title, const QString &folder,
                                 const QString &filter, const QString &fileName) = 0;
    virtual QString folderName(QObject *owner, const QString &title, const QString &folder) = 0;
    // A short hint bubble pointing at a control, hidden after hideAfterMs.
    virtual void balloonHint(QObject *control, const QString &title, const QString &text,
                             int hideAfterMs) = 0;
    // Shows a form window modally and returns its modal result (0 when closed without one);
    // -1 when the window cannot be shown modally (none given, or already in its modal loop).
    virtual int showModal(QObject *window) = 0;
};

} // namespace quorix
