// The click handler of every project button: script hooks, dispatch by action kind, and the
// after-click step; the forms the actions look up and the shared helpers of the actions.

#include "actions/ControlAccess.h"
#include "actions/RecordActions.h"
#include "actions/ScriptCall.h"
#include "controls/TdbButton.h"
#include "controls/TdbComboBox.h"
#include "controls/grid/RecordGrid.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "forms/TAForm.h"

#include <QPointer>

namespace quorix {

RecordActions::RecordActions(Engine &engine, TAForm *mainWindow)
    : m_engine(engine), m_main(mainWindow)
{
}

RecordActions::~RecordActions() = default;

// The main window comes first, then each form from m_forms that is neither null nor the main
// window again. This order decides which form FindForm returns.
std::vector<TAForm *> RecordActions::OpenForms() const
{
    std::vector<TAForm *> forms;
    if (m_main)
        forms.push_back(m_main);
    if (m_forms) {
        for (TAForm *f : m_forms()) {
            if (f && f != m_main)
                forms.push_back(f);
        }
    }
    return forms;
}

// Names are compared exactly. When two open forms share a name, the first in OpenForms order is
// returned, so the main window wins.
TAForm *RecordActions::FindForm(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (TAForm *f : OpenForms()) {
        if (f->objectName() == name)
            return f;
    }
    return nullptr;
}

// NotCalled means that no procedure was named or no script bridge is set. This is distinct from
// Failed, which OnButtonClick treats as stopping the click.
ScriptCallOutcome RecordActions::CallScript(const QString &procedure, QVariantList &args)
{
    if (procedure.isEmpty() || !m_script)
        return ScriptCallOutcome::NotCalled;
    return m_script->CallProcedure(procedure, args);
}

// icon is cast straight to MessageIcon, and the dialog service's result is passed back unchanged.
int RecordActions::Message(QObject *owner, const QString &text, const QString &caption, int icon,
                           int buttons)
{
    MessageRequest box;
    box.owner = owner;
    box.text = text;
    box.caption = caption;
    box.icon = static_cast<MessageIcon>(icon);
    box.buttons = buttons;
    return m_engine.dialogs().messageBox(box);
}

void RecordActions::OnButtonClick(TdbButton *sender)
{
    if (!sender)
        return;
    // Modal forms opened by the action, and the script, may remove the button meanwhile.
    QPointer<TdbButton> button(sender);

    const QString onClick = access::Text(button, "dbOnClick");
    if (!onClick.isEmpty()) {
        // The second argument is a flag the script can set to cancel the click. For example, if
        // the script sets it to True, toString gives "true", the case-insensitive compare matches,
        // and the method returns before any action.
        QVariantList args{button->objectName(), false};
        // A script error stops the click: no action, no after-click hook.
        if (CallScript(onClick, args) == ScriptCallOutcome::Failed || !button || args.value(1).toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return;
    }

    // done starts true, so a search always reaches the after-click step. adbNone returns before it
    // and never runs the after-click hook.
    bool done = true;
    switch (button->dbActionType()) {
    case adbNone:
        return;
    case adbSearch:
        // a search never stops the click: a failed statement was reported, and a button
        // naming no grid fills nothing; the after-click step runs either way
        if (m_hooks.search)
            m_hooks.search(*button);
        break;
    case adbNewRecord:
        done = NewRecord(*button);
        break;
    case adbSaveRecord:
        done = SaveRecord(*button);
        break;
    case adbShowRecord:
        done = ShowRecordAction(*button);
        break;
    case adbDelete:
        done = DeleteRecord(*button);
        break;
    case adbSQL:
        done = FreeSql(*button);
        break;
    case adbReportNoSQL:
    case adbReport:
    case adbGridToExcel:
        done = ReportAction(*button);
        break;
    case adbShowForm:
        done = ShowForm(*button);
        break;
    case adbCloseForm:
        done = CloseForm(*button);
        break;
    }
    // The after-click step runs only when the action reported success and the button still exists
    // after any modal form or script.
    if (done && button)
        AfterClick(*button);
}

void RecordActions::AfterClick(TdbButton &button)
{
    QPointer<TdbButton> guard(&button);
    const QString onAfterClick = access::Text(&button, "dbOnAfterClick");
    if (!onAfterClick.isEmpty()) {
        QVariantList args{button.objectName()};
        CallScript(onAfterClick, args);
    }
    // Only save-record buttons reset their general-table id after the click.
    if (!guard || button.dbActionType() != adbSaveRecord)
        return;
    // dbDontResetID skips the reset for one click only; it is cleared on every pass, so the next
    // save resets the id again.
    if (!access::Flag(&button, "dbDontResetID"))
        button.setDbGeneralTableId(-1);
    access::Set(&button, "dbDontResetID", false);
}

void RecordActions::RefreshGrid(QObject *grid, bool preferSql)
{
    if (!grid)
        return;
    // A non-empty dbSQL with preferSql set goes only to the SQL hook. If that hook is unset,
    // nothing is refreshed and GridExecute is not tried.
    if (preferSql && !access::Text(grid, "dbSQL").isEmpty()) {
        if (m_hooks.gridSqlExecute)
            m_hooks.gridSqlExecute(*grid);
        return;
    }
    GridExecute(grid);
}

bool RecordActions::GridExecute(QObject *grid)
{
    if (!grid)
        return false;
    // An installed gridExecute hook takes precedence. Otherwise the grid's own dbExecute runs, and
    // the method returns false when the object holds no RecordGrid.
    if (m_hooks.gridExecute)
        return m_hooks.gridExecute(*grid);
    RecordGrid *g = access::GridOf(grid);
    return g && g->dbExecute();
}

ActionRouter::ActionRouter(Engine &engine, TAForm *mainWindow)
    : m_actions(std::make_unique<RecordActions>(engine, mainWindow))
{
}

ActionRouter::~ActionRouter() = default;

void ActionRouter::OnButtonClick(QObject *sender)
{
    // qobject_cast yields null for a sender that is not a TdbButton, and OnButtonClick returns at
    // once on null.
    m_actions->OnButtonClick(qobject_cast<TdbButton *>(sender));
}

void ActionRouter::OnComboChange(QObject *sender)
{
    m_actions->OnComboChange(qobject_cast<TdbComboBox *>(sender));
}

} // namespace quorix
