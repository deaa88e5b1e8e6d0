// The form actions: new record (saving the calling record first when the new one is to be
// linked to it), show form and close form.

#include "actions/ControlAccess.h"
#include "actions/RecordActions.h"
#include "controls/NumberText.h"
#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImageDataBase.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/grid/RecordGrid.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "db/Database.h"
#include "forms/TAForm.h"

#include <QPointer>

namespace quorix {

namespace {

// Table and component names are compared here without regard to letter case.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Opens the target form for a new record, first saving the calling record if needed, then
// refreshes the caller's grids. It returns false when that save fails or inserts nothing, and also
// when the button has been deleted.
bool RecordActions::NewRecord(TdbButton &button)
{
    // OnButtonClick and the modal form run user events that may delete this button, so it is
    // checked through the guard afterwards.
    QPointer<TdbButton> guard(&button);
    TAForm *form = access::FormOf(&button);

    // 1. The calling record is saved first when the new one is to be linked to it.
    if (form && form != m_main && access::Text(&button, "dbParentTable").isEmpty()) {
        // The first save button in component order is the one used.
        TdbButton *save = nullptr;
        for (QWidget *w : access::Components(form)) {
            auto *b = qobject_cast<TdbButton *>(w);
            if (b && b->dbActionType() == adbSaveRecord) {
                save = b;
                break;
            }
        }
        // A dbGeneralTableId of -1 is the value ResetForm and ShowForm give save buttons, so only
        // an unsaved calling record is saved here.
        if (save && save->dbGeneralTableId() == -1) {
            // dbDoCloseForm is set to false so that saving does not close the calling form.
            access::Set(save, "dbDoCloseForm", false);
            const Expected<int> last = m_engine.database().GetLastInsertId();
            // The last insert id before saving is kept so that it can be compared afterwards. It
            // is -1 when it cannot be read.
            const int before = last ? *last : -1;
            const QString previousTable = LastSavedTable;
            // LastSavedId is reset first, so a save that does not set it leaves -1 and the action
            // stops.
            LastSavedId = -1;
            const QString saveTable = access::Text(save, "dbGeneralTable");
            OnButtonClick(save);
            if (!guard || LastSavedId == -1)
                return false;
            // An unchanged id counts as nothing saved when the table is the same as before or no
            // table was recorded. Example: before = 17, LastSavedId = 17, same table, so the
            // action returns false.
            if (LastSavedId == before && (sameName(saveTable, previousTable) || LastSavedTable.isEmpty()))
                return false;
            // The calling form is filled again from the record just saved, using its new id and
            // the save button's table.
            FillForm2(LastSavedId, form, saveTable);
        }
    }

    // 2. The target form gets its defaults.
    TAForm *target = FindForm(access::Text(&button, "dbFormName"));
    // Having no target form is not a failure; the action simply reports success.
    if (!target)
        return true;
    ResetForm(*target, button);

    // 3. Open it.
    target->setProperty("Hint", QString());
    // Hint was cleared just before, so after the modal closes a non-empty Hint can be read as the
    // table the target saved into.
    target->setDbAction(QStringLiteral("NewRecord"));
    target->setCalledForm(form);
    QPointer<TAForm> targetGuard(target);
    // An already visible form is not shown again, and execution continues at once.
    if (!target->isVisible())
        m_engine.dialogs().showModal(target);
    // This returns false if the button is gone. If only the target form is gone, it returns true.
    if (!guard || !targetGuard)
        return guard;

    // 4. The calling form's grids of the saved table list the new record.
    const QString saved = access::Text(target, "Hint");
    if (saved.isEmpty() || !form)
        return true;
    // Grids of the saved table are updated. Auto-executing ones run again, while the others take
    // the button's parent link and are refreshed.
    for (QWidget *w : access::Components(form)) {
        RecordGrid *grid = access::GridOf(w);
        if (!grid || !sameName(grid->dbGeneralTable(), saved))
            continue;
        if (grid->dbAutoExecute()) {
            GridExecute(grid);
        } else {
            access::Set(grid, "dbParentTable", access::Text(&button, "dbParentTable"));
            access::Set(grid, "dbParentTableId", access::Int(&button, "dbParentTableId", -1));
            RefreshGrid(grid, true);
        }
    }
    return true;
}

// Each component is reset by its type. The first cast that matches decides what happens to it.
void RecordActions::ResetForm(TAForm &form, TdbButton &newRecordButton)
{
    for (QWidget *w : access::Components(&form)) {
        if (auto *edit = qobject_cast<TdbEdit *>(w)) {
            const QString value = access::Text(edit, "dbDefaultValue");
            if (edit->dbCurrency()) {
                // Currency edits parse the default with '.' as separator and go through setValue
                // and Refresh. Other edits take the text as it stands.
                edit->setValue(number::ParseOrZero(value, QLatin1Char('.')));
                edit->Refresh();
            } else {
                edit->setText(value);
            }
        } else if (auto *memo = qobject_cast<TdbMemo *>(w)) {
            memo->setPlainText(access::Text(memo, "dbDefaultValue"));
        } else if (auto *combo = qobject_cast<TdbComboBox *>(w)) {
            // Combos that depend on a parent combo are cleared. The others get dbDefaultID, which
            // is used as an entry index.
            if (!access::Text(combo, "dbParentCombo").isEmpty())
                access::ComboClear(combo);
            else
                combo->setCurrentIndex(access::Int(combo, "dbDefaultID"));
        } else if (RecordGrid *grid = access::GridOf(w)) {
            access::ResetGridCaptions(grid);
            if (grid->dbAutoExecute())
                GridExecute(grid);
        } else if (auto *b = qobject_cast<TdbButton *>(w)) {
            // New-record buttons lose their parent table. Report and save buttons are marked with
            // -1, and save buttons take the new-record button's parent link so that the next save
            // is linked.
            switch (b->dbActionType()) {
            case adbNewRecord:
                access::Set(b, "dbParentTable", QString());
                break;
            case adbReport:
            case adbReportNoSQL:
                b->setDbGeneralTableId(-1);
                break;
            case adbSaveRecord:
                b->setDbGeneralTableId(-1);
                access::Set(b, "dbParentTable", access::Text(&newRecordButton, "dbParentTable"));
                access::Set(b, "dbParentTableId", access::Int(&newRecordButton, "dbParentTableId", -1));
                break;
            default:
                break;
            }
        } else if (auto *check = qobject_cast<TdbCheckBox *>(w)) {
            check->writeState(check->dbDefaultState());
        } else if (auto *picker = qobject_cast<TdbDateTimePicker *>(w)) {
            // Now is called while the picker is checked. The default checked state is applied
            // afterwards.
            picker->writeChecked(true);
            picker->Now();
            picker->writeChecked(access::Flag(picker, "dbDefaultChecked"));
        } else if (auto *calendar = qobject_cast<TdbMonthCalendar *>(w)) {
            calendar->setSelectedDate(m_engine.now().date());
        } else if (auto *picture = qobject_cast<TdbImageDataBase *>(w)) {
            picture->Clear();
            access::Set(picture, "dbImageIsChanged", false);
        } else if (auto *file = qobject_cast<TdbFileToDatabase *>(w)) {
            file->ClearEx();
        } else if (auto *counter = qobject_cast<TdbEditCount *>(w)) {
            const QString table = access::Text(counter, "dbTable");
            if (!table.isEmpty()) {
                // The counter shows the next value the database gives for its table, starting from
                // dbBeginValue. If that fails, the old text stays.
                const Expected<int> next =
                    m_engine.database().NextCounterValue(table, access::Int(counter, "dbBeginValue"));
                if (next)
                    counter->setText(QString::number(*next));
            }
        }
    }
}

// Re-runs the target's auto-executing grids, marks its save buttons unsaved with -1, and records
// the action and the calling form before showing it. It returns false only when the button was
// deleted meanwhile.
bool RecordActions::ShowForm(TdbButton &button)
{
    TAForm *target = FindForm(access::Text(&button, "dbFormName"));
    if (!target)
        return true;
    for (QWidget *w : access::Components(target)) {
        if (RecordGrid *grid = access::GridOf(w); grid && grid->dbAutoExecute())
            GridExecute(grid);
        else if (auto *b = qobject_cast<TdbButton *>(w); b && b->dbActionType() == adbSaveRecord)
            b->setDbGeneralTableId(-1);
    }
    target->setDbAction(QStringLiteral("ShowForm"));
    target->setCalledForm(access::FormOf(&button));
    QPointer<TdbButton> guard(&button);
    // A visible form is raised and activated, and this returns without waiting.
    if (target->isVisible()) {
        // An open form cannot become modal; it comes to the front instead.
        target->raise();
        target->activateWindow();
    } else {
        m_engine.dialogs().showModal(target);
    }
    return !guard.isNull();
}

// Closing can run handlers that delete the button, so the result tells whether the button still
// exists. Having no form counts as success.
bool RecordActions::CloseForm(TdbButton &button)
{
    TAForm *form = access::FormOf(&button);
    if (!form)
        return true;
    QPointer<TdbButton> guard(&button);
    form->setDbAction(QStringLiteral("CloseForm"));
    form->close();
    return !guard.isNull();
}

} // namespace quorix
