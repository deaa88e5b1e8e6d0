#pragma once

#include "forms/ControlKind.h"

class QWidget;

namespace quorix {

class TAForm;

// Connects every event of a control to the main window's shared handler for it; the events
// each class connects and the handler of each are fixed per class.
void ConnectControlEvents(QWidget *control, ControlKind kind, TAForm *mainWindow);
// Connects a form's events; the main window keeps its own close handling.
void ConnectFormEvents(TAForm *form, TAForm *mainWindow);

} // namespace quorix
