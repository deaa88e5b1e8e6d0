// The main window's shared event handlers with the script: every event of a form or control
// calls the script procedure its sender names in the matching dbOn property, with the event's
// arguments, applies what the procedure gave back through by-reference arguments, and then
// does the engine's own follow-up (grid keys and mouse, search triggers, the number filter,
// the link look of an edit, the first search of the main window's grids). A procedure a
// script assigned to the event itself runs instead of all of that.
#pragma once

#include "actions/RecordActions.h"
#include "pascal/Value.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <vector>

class QWidget;

namespace quorix {
class Engine;
class TAForm;
} // namespace quorix

namespace quorix::script {

class ScriptHost;

class EventRouting final : public ActionRouter {
public:
    EventRouting(Engine &engine, TAForm *mainWindow);
    ~EventRouting() override;

    // No host: only the follow-ups run.
    void setHost(ScriptHost *host);
    // Runs the searches of a window's auto-executing grids (the main window's show).
    void setAutoSearch(std::function<void(QWidget *window)> search) { m_autoSearch = std::move(search); }

    // The main window's close, first step: its dbOnClose procedure with its name and dbAction.
    void MainWindowClose();

    void OnDefaultClick(QObject *sender) override;
    void OnDefaultDblClick(QObject *sender) override;
    void OnDefaultChange(QObject *sender) override;
    void OnDefaultEnter(QObject *sender) override;
    void OnDefaultExit(QObject *sender) override;
    void OnDefaultKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift) override;
    void OnDefaultKeyPress(QObject *sender, QChar &key) override;
    void OnDefaultKeyUp(QObject *sender, int &key, Qt::KeyboardModifiers shift) override;
    void OnDefaultMouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                            int y) override;
    void OnDefaultMouseEnter(QObject *sender) override;
    void OnDefaultMouseLeave(QObject *sender) override;
    void OnDefaultMouseMove(QObject *sender, Qt::KeyboardModifiers shift, int x, int y) override;
    void OnDefaultMouseUp(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                          int y) override;
    void OnDefaultResize(QObject *sender) override;
    void OnDefaultShow(QObject *sender) override;
    void OnDefaultClose(QObject *sender, CloseAction &action) override;
    void OnDefaultCloseUp(QObject *sender) override;
    void OnDefaultDropDown(QObject *sender) override;
    void OnDefaultChanging(QObject *sender, bool &allowChange) override;
    void OnDefaultLeftButtonClick(QObject *sender) override;
    void OnDefaultRightButtonClick(QObject *sender) override;

    void OnEditChange(QObject *sender) override;
    void OnEditDblClick(QObject *sender) override;
    void OnCheckBoxClick(QObject *sender) override;
    void OnDateTimePickerChange(QObject *sender) override;
    void OnDateTimePickerCloseUp(QObject *sender) override;
    void OnMonthCalendarOnClick(QObject *sender) override;

    void OnGridAfterSort(QObject *sender, int column) override;
    void OnGridCellClick(QObject *sender, int column, int row) override;
    void OnGridCellDoubleClick(QObject *sender, int column, int row) override;
    void OnStringGridOnClick(QObject *sender) override;
    void OnGridColumnResize(QObject *sender, int column) override;
    void OnGridFooterClick(QObject *sender, int column) override;
    void OnGridHeaderClick(QObject *sender, int column) override;
    void OnGridHeaderDoubleClick(QObject *sender, int column) override;
    void OnGridLoadProgress(QObject *sender, int first, int second) override;
    void OnGridSortColumn(QObject *sender, int column, bool ascending) override;
    void OnGridAfterEdit(QObject *sender, int column, int row, const QString &value) override;
    void DoOnGridChange(QObject *sender) override;

private:
    enum class Flow { Go, Stop };
    // The configured procedure the sender names, when its class reads that property; the
    // arguments as the procedure left them go to called.
    template<typename MakeArgs>
    Flow configured(QObject *sender, unsigned classes, const char *property, MakeArgs makeArgs,
                    std::vector<pascal::Value> *called = nullptr);
    Flow configuredNamed(QObject *sender, unsigned classes, const char *property);
    // A procedure (or nil) the script assigned to the event: true when it took the event.
    template<typename MakeArgs, typename After>
    bool assigned(QObject *sender, const char *event, MakeArgs makeArgs, After after);
    bool assignedNotify(QObject *sender, const char *event);

    // Presses the search button a control's dbIncremSearch names.
    void SearchTrigger(QObject *control);
    void Mouse(QObject *sender, const char *property, Qt::MouseButton button, Qt::KeyboardModifiers shift,
               int x, int y, bool down);
    void Key(QObject *sender, const char *property, const char *event, int &key, Qt::KeyboardModifiers shift,
             bool up);

    // A month calendar asks an assigned OnGetMonthInfo procedure for the bold days of every
    // month it turns to.
    void WatchMonthInfo(QObject *calendar);
    void MonthInfo(QObject *calendar, int month);

    ScriptHost *m_host = nullptr;
    QSet<const QObject *> m_monthInfoWatched;
    QObject m_connections; // the context of the connections this router makes
    std::function<void(QWidget *)> m_autoSearch;
};

} // namespace quorix::script
