/*
 * Logs every Dialogs call into the public vectors and answers it from the front of a queue, so a
 * test loads answers in the order the code under test will ask. Open, save and folder dialogs all
 * draw from the one fileNames queue through nextFileName, so their order across kinds matters. A
 * queue that runs dry falls back to a default instead of failing the test.
 */
#include "ScriptedDialogs.h"

namespace quorix::test {

int ScriptedDialogs::messageBox(const MessageRequest &request)
{
    messages.push_back({request.text, request.caption, request.icon, request.buttons, false,
                        request.owner ? request.owner->objectName() : QString(), request.timeoutMs});
    // With no scripted answer, a box with timeoutMs 100 returns ButtonTimedOut, while one with
    // timeoutMs 0 returns DefaultButtonOf(request).
    if (answers.empty())
        return request.timeoutMs > 0 ? int(ButtonTimedOut) : DefaultButtonOf(request);
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedDialogs::showMessage(QObject *owner, const QString &text)
{
    // Recorded with plain set, only the Ok button and the default time-out of 0.
    messages.push_back({text, QString(), MessageIcon::None, ButtonOk, true,
                        owner ? owner->objectName() : QString()});
}

bool ScriptedDialogs::inputQuery(QObject *owner, const QString &caption, const QString &prompt,
                                 QString &value)
{
    messages.push_back({prompt, caption, MessageIcon::None, ButtonOk | ButtonCancel, false,
                        owner ? owner->objectName() : QString()});
    // An empty queue accepts and leaves value as passed in. The cancelInput marker returns false
    // and also leaves value untouched.
    if (inputs.empty())
        return true;
    const QString answer = inputs.front();
    inputs.pop_front();
    if (answer == cancelInput())
        return false;
    value = answer;
    return true;
}

QString ScriptedDialogs::nextFileName()
{
    // An empty string is how a cancelled open, save or folder dialog answers.
    if (fileNames.empty())
        return {};
    QString name = fileNames.front();
    fileNames.pop_front();
    return name;
}

QString ScriptedDialogs::openFileName(QObject *, const QString &, const QString &, const QString &filter)
{
    fileFilters.push_back(filter);
    return nextFileName();
}

QString ScriptedDialogs::saveFileName(QObject *, const QString &, const QString &,
                                      const QString &filter, const QString &)
{
    fileFilters.push_back(filter);
    return nextFileName();
}

QString ScriptedDialogs::folderName(QObject *, const QString &, const QString &)
{
    return nextFileName();
}

void ScriptedDialogs::balloonHint(QObject *control, const QString &, const QString &text, int)
{
    hints.push_back((control ? control->objectName() : QString()) + QStringLiteral(": ") + text);
}

int ScriptedDialogs::showModal(QObject *window)
{
    modals.push_back({window ? window->objectName() : QString()});
    // Without onModal the modal result is 0.
    return onModal ? onModal(window) : 0;
}

} // namespace quorix::test
