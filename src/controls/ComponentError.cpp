/*
 * Builds and shows the message a control gives when one of its own queries fails. The text names
 * the form as the control's top-level window and joins it to the control with a dot. The Yes/No
 * box goes through the engine's dialogs, and the SQL statement follows only after Yes.
 */
#include "controls/ComponentError.h"

#include "core/Dialogs.h"
#include "core/Engine.h"

#include <QWidget>

namespace quorix {

QString ComponentQueryErrorText(const QString &error, const QObject *form, const QObject *control,
                                const QString &function)
{
    // A null form or control gives an empty name, so a control with no form reads as ".name".
    const QString formName = form ? form->objectName() : QString();
    const QString controlName = control ? control->objectName() : QString();
    // Line breaks are written as "\r".
    return QStringLiteral("Error message: \r") + error + QStringLiteral("\r\rComponent: \r") + formName
        + QLatin1Char('.') + controlName + QStringLiteral("\r\rScript:\r") + QStringLiteral("function ")
        + function + QStringLiteral("\r\rDisplay the SQL query for debugging?");
}

const QObject *FormOf(const QObject *control)
{
    const auto *widget = qobject_cast<const QWidget *>(control);
    // A non-widget object, or null, has no form; a top-level widget is its own window.
    return widget ? widget->window() : nullptr;
}

void ShowComponentQueryError(Engine &engine, const QString &error, const QObject *control,
                             const QString &function, const QString &sql)
{
    MessageRequest box;
    box.owner = nullptr;
    box.caption = QStringLiteral("Error");
    box.icon = MessageIcon::Error;
    box.buttons = ButtonYes | ButtonNo;
    box.text = ComponentQueryErrorText(error, FormOf(control), control, function);
    // Only a Yes answer shows the statement; No or closing the box shows nothing more.
    if (engine.dialogs().messageBox(box) == ButtonYes)
        engine.dialogs().showMessage(nullptr, sql);
}

} // namespace quorix
