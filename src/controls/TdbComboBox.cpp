#include "controls/TdbComboBox.h"

#include "forms/AttributeValues.h"

namespace quorix {

TdbComboBox::TdbComboBox(QWidget *parent) : QComboBox(parent), Control(this)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
}

void TdbComboBox::writeStyle(int style)
{
    m_style = style;
    setEditable(style == csDropDown || style == csSimple);
}

void TdbComboBox::showPopup()
{
    emit dropDown();
    QComboBox::showPopup();
}

void TdbComboBox::hidePopup()
{
    QComboBox::hidePopup();
    emit closeUp();
}

} // namespace quorix
