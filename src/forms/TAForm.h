#pragma once

#include <QPointer>
#include <QWidget>

namespace quorix {

// Base of every project form and of the main window. The dbOn properties hold the names of
// the script procedures that handle the form's events; dbAction says why the form was last
// opened or closed.
class TAForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString dbAction MEMBER m_dbAction)
    Q_PROPERTY(QObject *CalledForm READ calledFormObject WRITE setCalledFormObject)
    Q_PROPERTY(QString dbOnClick MEMBER m_dbOnClick)
    Q_PROPERTY(QString dbOnClose MEMBER m_dbOnClose)
    Q_PROPERTY(QString dbOnDoubleClick MEMBER m_dbOnDoubleClick)
    Q_PROPERTY(QString dbOnKeyDown MEMBER m_dbOnKeyDown)
    Q_PROPERTY(QString dbOnKeyPress MEMBER m_dbOnKeyPress)
    Q_PROPERTY(QString dbOnKeyUp MEMBER m_dbOnKeyUp)
    Q_PROPERTY(QString dbOnMouseDown MEMBER m_dbOnMouseDown)
    Q_PROPERTY(QString dbOnMouseEnter MEMBER m_dbOnMouseEnter)
    Q_PROPERTY(QString dbOnMouseLeave MEMBER m_dbOnMouseLeave)
    Q_PROPERTY(QString dbOnMouseMove MEMBER m_dbOnMouseMove)
    Q_PROPERTY(QString dbOnMouseUp MEMBER m_dbOnMouseUp)
    Q_PROPERTY(QString dbOnResize MEMBER m_dbOnResize)
    Q_PROPERTY(QString dbOnShow MEMBER m_dbOnShow)
    Q_PROPERTY(int ModalResult MEMBER m_modalResult)

public:
    explicit TAForm(QWidget *parent = nullptr);

    QString dbAction() const { return m_dbAction; }
    void setDbAction(const QString &action) { m_dbAction = action; }
    TAForm *CalledForm() const { return m_calledForm; }
    void setCalledForm(TAForm *form) { m_calledForm = form; }

    // The widget that holds the form's controls: the form itself, or the area below a menu.
    virtual QWidget *clientArea() { return this; }

private:
    QObject *calledFormObject() const;
    void setCalledFormObject(QObject *form);

    QString m_dbAction;
    QPointer<TAForm> m_calledForm;
    QString m_dbOnClick, m_dbOnClose, m_dbOnDoubleClick, m_dbOnKeyDown, m_dbOnKeyPress,
        m_dbOnKeyUp, m_dbOnMouseDown, m_dbOnMouseEnter, m_dbOnMouseLeave, m_dbOnMouseMove,
        m_dbOnMouseUp, m_dbOnResize, m_dbOnShow;
    int m_modalResult = 0;
};

} // namespace quorix
