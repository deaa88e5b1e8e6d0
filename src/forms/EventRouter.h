#pragma once

#include <QChar>
#include <QString>
#include <Qt>

class QObject;

namespace quorix {

// What a form's close handler may decide.
enum class CloseAction { caNone, caHide, caFree, caMinimize };

// The main window's shared event handlers: every event of every form and control reaches one
// of these entry points, with its sender and the event's arguments. Key codes are Qt key
// codes (a letter typed in another layout arrives as the Latin key at its place); coordinates
// are relative to the sender. A handler may clear key (0 or a null character) to swallow the
// key, or change it: the control then gets the changed key instead. It may clear allowChange
// to keep the current page, and set action to caNone to keep a form open. The engine's behaviour for each handler (actions, dictionary
// links, script calls) lives in the modules that subclass this; the base does nothing.
class EventRouter {
public:
    virtual ~EventRouter() = default;

    virtual void OnDefaultClick(QObject *sender);
    virtual void OnDefaultDblClick(QObject *sender);
    virtual void OnDefaultChange(QObject *sender);
    virtual void OnDefaultEnter(QObject *sender);
    virtual void OnDefaultExit(QObject *sender);
    virtual void OnDefaultKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift);
    virtual void OnDefaultKeyPress(QObject *sender, QChar &key);
    virtual void OnDefaultKeyUp(QObject *sender, int &key, Qt::KeyboardModifiers shift);
    virtual void OnDefaultMouseDown(QObject *sender, Qt::MouseButton button,
                                    Qt::KeyboardModifiers shift, int x, int y);
    virtual void OnDefaultMouseEnter(QObject *sender);
    virtual void OnDefaultMouseLeave(QObject *sender);
    virtual void OnDefaultMouseMove(QObject *sender, Qt::KeyboardModifiers shift, int x, int y);
    virtual void OnDefaultMouseUp(QObject *sender, Qt::MouseButton button,
                                  Qt::KeyboardModifiers shift, int x, int y);
    virtual void OnDefaultResize(QObject *sender);
    virtual void OnDefaultShow(QObject *sender);
    virtual void OnDefaultClose(QObject *sender, CloseAction &action);
    virtual void OnDefaultCloseUp(QObject *sender);
    virtual void OnDefaultDropDown(QObject *sender);
    virtual void OnDefaultChanging(QObject *sender, bool &allowChange);
    virtual void OnDefaultLeftButtonClick(QObject *sender);
    virtual void OnDefaultRightButtonClick(QObject *sender);

    virtual void OnButtonClick(QObject *sender);
    virtual void OnEditChange(QObject *sender);
    virtual void OnEditDblClick(QObject *sender);
    virtual void OnCheckBoxClick(QObject *sender);
    virtual void OnDateTimePickerChange(QObject *sender);
    virtual void OnDateTimePickerCloseUp(QObject *sender);
    virtual void OnMonthCalendarOnClick(QObject *sender);
    virtual void OnComboChange(QObject *sender);

    virtual void OnGridAfterSort(QObject *sender, int column);
    virtual void OnGridCellClick(QObject *sender, int column, int row);
    virtual void OnGridCellDoubleClick(QObject *sender, int column, int row);
    virtual void OnStringGridOnClick(QObject *sender);
    virtual void OnGridColumnResize(QObject *sender, int column);
    virtual void OnGridFooterClick(QObject *sender, int column);
    virtual void OnGridHeaderClick(QObject *sender, int column);
    virtual void OnGridHeaderDoubleClick(QObject *sender, int column);
    virtual void OnGridLoadProgress(QObject *sender, int first, int second);
    virtual void OnGridSortColumn(QObject *sender, int column, bool ascending);
    // A cell edit was written (no configured handler; scripts may assign their own).
    virtual void OnGridAfterEdit(QObject *sender, int column, int row, const QString &value);
    // Not bound to a widget event: a grid's two fill operations call it as their last step.
    virtual void DoOnGridChange(QObject *sender);
};

} // namespace quorix
