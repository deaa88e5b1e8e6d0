#pragma once

#include <QString>

class QWidget;

namespace quorix {

// The control classes that forms.xml elements create.
enum class ControlKind {
    Button, Edit, EditCount, Memo, CheckBox, DateTimePicker, MonthCalendar, ComboBox,
    StringGrid, Label, Panel, GroupBox, PageControl, TabSheet, Image, ImageDataBase,
    FileToDatabase
};

// The class an element name creates; false for names that create nothing. "TdbStringGrid"
// creates a TdbStringGridEx; "TdbStringGridEx" creates nothing.
bool ControlKindOfElement(const QString &elementName, ControlKind *kind);

} // namespace quorix
