#include "forms/TAForm.h"

namespace quorix {

TAForm::TAForm(QWidget *parent) : QWidget(parent, Qt::Window) {}

QObject *TAForm::calledFormObject() const
{
    return m_calledForm.data();
}

void TAForm::setCalledFormObject(QObject *form)
{
    m_calledForm = qobject_cast<TAForm *>(form);
}

} // namespace quorix
