/*
 * Gives every shared handler of EventRouter an empty body, so a router with no overrides takes
 * every form and control event and acts on none of them. The in-out arguments (key, character,
 * close action, allowChange) are left as the caller set them, and the callers read an unchanged
 * value as no decision.
 */
#include "forms/EventRouter.h"

namespace quorix {

// The base routes nowhere: the modules that own each behaviour override these.
void EventRouter::OnDefaultClick(QObject *) {}
void EventRouter::OnDefaultDblClick(QObject *) {}
void EventRouter::OnDefaultChange(QObject *) {}
void EventRouter::OnDefaultEnter(QObject *) {}
void EventRouter::OnDefaultExit(QObject *) {}
// Leaving key as it came makes EventBridge::handleKey find it equal to the routed key and let the
// original event reach the control.
void EventRouter::OnDefaultKeyDown(QObject *, int &, Qt::KeyboardModifiers) {}
// An unchanged character likewise lets the typed text through unaltered.
void EventRouter::OnDefaultKeyPress(QObject *, QChar &) {}
void EventRouter::OnDefaultKeyUp(QObject *, int &, Qt::KeyboardModifiers) {}
void EventRouter::OnDefaultMouseDown(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void EventRouter::OnDefaultMouseEnter(QObject *) {}
void EventRouter::OnDefaultMouseLeave(QObject *) {}
void EventRouter::OnDefaultMouseMove(QObject *, Qt::KeyboardModifiers, int, int) {}
void EventRouter::OnDefaultMouseUp(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void EventRouter::OnDefaultResize(QObject *) {}
void EventRouter::OnDefaultShow(QObject *) {}
// EventBridge presets action to caHide and stops a close only on caNone, so with this base every
// closed form goes on closing.
void EventRouter::OnDefaultClose(QObject *, CloseAction &) {}
void EventRouter::OnDefaultCloseUp(QObject *) {}
void EventRouter::OnDefaultDropDown(QObject *) {}
// allowChange keeps the value it arrived with, so the base never holds the current page.
void EventRouter::OnDefaultChanging(QObject *, bool &) {}
void EventRouter::OnDefaultLeftButtonClick(QObject *) {}
void EventRouter::OnDefaultRightButtonClick(QObject *) {}
void EventRouter::OnButtonClick(QObject *) {}
void EventRouter::OnEditChange(QObject *) {}
void EventRouter::OnEditDblClick(QObject *) {}
void EventRouter::OnCheckBoxClick(QObject *) {}
void EventRouter::OnDateTimePickerChange(QObject *) {}
void EventRouter::OnDateTimePickerCloseUp(QObject *) {}
void EventRouter::OnMonthCalendarOnClick(QObject *) {}
void EventRouter::OnComboChange(QObject *) {}
void EventRouter::OnGridAfterSort(QObject *, int) {}
void EventRouter::OnGridCellClick(QObject *, int, int) {}
void EventRouter::OnGridCellDoubleClick(QObject *, int, int) {}
void EventRouter::OnStringGridOnClick(QObject *) {}
void EventRouter::OnGridColumnResize(QObject *, int) {}
void EventRouter::OnGridFooterClick(QObject *, int) {}
void EventRouter::OnGridHeaderClick(QObject *, int) {}
void EventRouter::OnGridHeaderDoubleClick(QObject *, int) {}
void EventRouter::OnGridLoadProgress(QObject *, int, int) {}
void EventRouter::OnGridSortColumn(QObject *, int, bool) {}
void EventRouter::OnGridAfterEdit(QObject *, int, int, const QString &) {}
void EventRouter::DoOnGridChange(QObject *) {}

} // namespace quorix
