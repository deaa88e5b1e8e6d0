/*
 * Implements the program's dialogs with Qt widgets: message, input and file dialogs, balloon
 * hints, and modal showing of any window. Each method either shows a Qt dialog parented to the
 * owner's top-level window, or, in unattended mode, writes one line to standard error and answers
 * at once. Texts pass through DisplayText so carriage-return breaks become newlines, and platform
 * file filters are rewritten by QtFilter. A window that is not a QDialog gets its own nested event
 * loop, which HideWatcher ends when the window hides.
 */
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <cstdio>

namespace quorix {

namespace {

QWidget *windowOf(QObject *owner)
{
    auto *w = qobject_cast<QWidget *>(owner);
    // A null or non-widget owner falls back to the active window. That may itself be null, which
    // leaves the box unparented.
    return w ? w->window() : QApplication::activeWindow();
}

QString applicationTitle()
{
    const QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// Closes the nested loop of a modal show when its window hides.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop &loop) : m_loop(loop) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returning false lets the hide event still reach the window; the watcher only ends the
        // loop.
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        return false;
    }

private:
    QEventLoop &m_loop;
};

} // namespace

QString QtDialogs::DisplayText(const QString &text)
{
    QString out = text;
    // "\r\n" pairs are replaced first, so "a\r\nb" gets one break rather than two. Lone "\r"
    // characters are converted afterwards.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString QtDialogs::QtFilter(const QString &platformFilter)
{
    const QStringList parts = platformFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read as label/pattern pairs, and a trailing label without patterns is dropped. For
    // example, "All|*.a;*.b|Odd" yields only "All (*.a *.b)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        filters << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

void QtDialogs::logUnattended(const QString &caption, const QString &text) const
{
    QString line = caption + QStringLiteral(": ") + DisplayText(text);
    // Newlines inside the text are flattened, so each message stays on one log line.
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

int QtDialogs::answerUnattended(QDialog *dialog)
{
    // As a user who only presses Enter: the default button acts once; a dialog it leaves open
    // is then closed as by Esc.
    QPushButton *byDefault = nullptr;
    // The first enabled default button in child order is chosen. A dialog with none is simply
    // rejected below.
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->isDefault() && b->isEnabled()) {
            byDefault = b;
            break;
        }
    }
    logUnattended(dialog->windowTitle(), byDefault ? QStringLiteral("answered with ") + byDefault->text()
                                                  : QStringLiteral("closed"));
    // The button's click handler may delete the dialog, so the guard is checked before the dialog
    // is touched again.
    QPointer<QDialog> guard(dialog);
    // The result is zeroed first, so a zero after the click shows that the click did not finish
    // the dialog, which is then rejected as by Esc.
    dialog->setResult(0);
    if (byDefault)
        byDefault->click();
    if (!guard)
        return 0;
    if (dialog->result() == 0)
        dialog->reject();
    return guard ? dialog->result() : 0;
}

int QtDialogs::messageBox(const MessageRequest &request)
{
    if (m_unattended) {
        logUnattended(request.caption, request.text);
        // The unattended answer is the request's default button, the same one that would have
        // focus in the shown box.
        return DefaultButtonOf(request);
    }
    QMessageBox box(windowOf(request.owner));
    box.setWindowTitle(request.caption.isEmpty() ? applicationTitle() : request.caption);
    box.setText(DisplayText(request.text));
    switch (request.icon) {
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    static const std::pair<int, QMessageBox::StandardButton> map[] = {
        {ButtonOk, QMessageBox::Ok},       {ButtonYes, QMessageBox::Yes},
        {ButtonNo, QMessageBox::No},       {ButtonAbort, QMessageBox::Abort},
        {ButtonRetry, QMessageBox::Retry}, {ButtonIgnore, QMessageBox::Ignore},
        {ButtonCancel, QMessageBox::Cancel},
    };
    QMessageBox::StandardButtons buttons;
    for (auto [ours, qt] : map) {
        if (request.buttons & ours)
            buttons |= qt;
    }
    // If the request names none of the mapped buttons, the box falls back to a lone Ok button.
    box.setStandardButtons(buttons ? buttons : QMessageBox::StandardButtons(QMessageBox::Ok));
    const int def = DefaultButtonOf(request);
    for (auto [ours, qt] : map) {
        if (ours == def)
            box.setDefaultButton(qt);
    }
    bool timedOut = false;
    QTimer timer;
    if (request.timeoutMs > 0) {
        timer.setSingleShot(true);
        // The box, the timer and the flag all live in this frame, so the reference captures stay
        // valid while exec runs. done(0) ends exec, and the flag tells a timeout apart from a
        // click.
        QObject::connect(&timer, &QTimer::timeout, &box, [&box, &timedOut] {
            timedOut = true;
            box.done(0);
        });
        timer.start(request.timeoutMs);
    }
    box.exec();
    if (timedOut)
        return ButtonTimedOut;
    const auto clicked = box.standardButton(box.clickedButton());
    for (auto [ours, qt] : map) {
        if (qt == clicked)
            return ours;
    }
    // Reached when no mapped button was clicked. The answer is then Cancel if offered, else No if
    // offered, else the default; for Yes|No that is No.
    return (request.buttons & ButtonCancel) ? ButtonCancel : (request.buttons & ButtonNo) ? ButtonNo : def;
}

void QtDialogs::showMessage(QObject *owner, const QString &text)
{
    if (m_unattended) {
        logUnattended(applicationTitle(), text);
        return;
    }
    QMessageBox box(windowOf(owner));
    box.setWindowTitle(applicationTitle());
    box.setText(DisplayText(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtDialogs::inputQuery(QObject *owner, const QString &caption, const QString &prompt,
                           QString &value)
{
    if (m_unattended) {
        logUnattended(caption, prompt);
        // Unattended, the query counts as confirmed and value is left as passed in, so the caller
        // continues with its preset text.
        return true;
    }
    bool ok = false;
    const QString answer = QInputDialog::getText(windowOf(owner), caption, DisplayText(prompt),
                                                 QLineEdit::Normal, value, &ok);
    // value changes only on OK, so a cancelled query keeps the caller's text.
    if (ok)
        value = answer;
    return ok;
}

QString QtDialogs::openFileName(QObject *owner, const QString &title, const QString &folder,
                                const QString &filter)
{
    if (m_unattended) {
        // Unattended file and folder choices answer empty, exactly as a cancelled dialog would.
        logUnattended(title, folder);
        return {};
    }
    return QFileDialog::getOpenFileName(windowOf(owner), title, folder, QtFilter(filter));
}

QString QtDialogs::saveFileName(QObject *owner, const QString &title, const QString &folder,
                                const QString &filter, const QString &fileName)
{
    if (m_unattended) {
        logUnattended(title, folder);
        return {};
    }
    // With no file name the dialog starts in the folder. With a name, the two are joined with '/'
    // so the name is preselected.
    const QString start = fileName.isEmpty() ? folder : folder + QLatin1Char('/') + fileName;
    return QFileDialog::getSaveFileName(windowOf(owner), title, start, QtFilter(filter));
}

QString QtDialogs::folderName(QObject *owner, const QString &title, const QString &folder)
{
    if (m_unattended) {
        logUnattended(title, folder);
        return {};
    }
    return QFileDialog::getExistingDirectory(windowOf(owner), title, folder);
}

void QtDialogs::balloonHint(QObject *control, const QString &title, const QString &text,
                            int hideAfterMs)
{
    auto *w = qobject_cast<QWidget *>(control);
    if (!w)
        return;
    // With a title the hint is rich text, so both parts are HTML-escaped. Without a title the text
    // is shown as plain text.
    const QString tip = title.isEmpty() ? DisplayText(text)
                                        : QStringLiteral("<b>%1</b><br>%2").arg(title.toHtmlEscaped(),
                                              DisplayText(text).toHtmlEscaped());
    // The hint is anchored at the control's bottom centre, in screen coordinates.
    const QPoint at = w->mapToGlobal(QPoint(w->width() / 2, w->height()));
    QToolTip::showText(at, tip, w, QRect(), hideAfterMs);
}

int QtDialogs::showModal(QObject *window)
{
    auto *w = qobject_cast<QWidget *>(window);
    if (!w)
        return -1;
    // A QDialog uses its own exec. Any other window is made application-modal by hand below.
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        if (m_unattended)
            return answerUnattended(dialog);
        // Qt's exec answers -1 for a dialog already in its modal loop
        return dialog->exec();
    }
    QPointer<QWidget> guard(w);
    // The previous modality is restored afterwards, so the window can later be shown non-modally.
    const Qt::WindowModality before = w->windowModality();
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(loop);
    w->installEventFilter(&watcher);
    w->show();
    // A window that is not visible after show would send no Hide event to end the loop, so the
    // loop is not entered.
    if (w->isVisible())
        loop.exec(QEventLoop::DialogExec);
    // If the window was deleted while the loop ran, its filter and property went with it, and 0 is
    // answered.
    if (!guard)
        return 0;
    w->removeEventFilter(&watcher);
    w->setWindowModality(before);
    // The window's answer is read from its ModalResult property, which gives 0 when unset.
    return w->property("ModalResult").toInt();
}

} // namespace quorix
