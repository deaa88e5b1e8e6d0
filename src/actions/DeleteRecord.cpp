// The delete action: removes the record selected in the result grid after asking.

#include "actions/ControlAccess.h"
#include "actions/RecordActions.h"
#include "controls/TdbButton.h"
#include "controls/grid/RecordGrid.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "db/Database.h"
#include "forms/TAForm.h"

namespace quorix {

bool RecordActions::DeleteRecord(TdbButton &button)
{
    TAForm *form = access::FormOf(&button);
    const TLang &lang = m_engine.Lang;
    // Reset to -1 before any check so that an early return leaves no id from an earlier delete on
    // the button.
    button.setDbGeneralTableId(-1);
    // A name that is no grid of the form is reported as a grid without a selection.
    RecordGrid *grid = access::GridOf(access::FindComponent(form, access::Text(&button, "dbResultControl")));
    // An empty grid is treated the same as no selection.
    if (!grid || grid->rowCount() == 0) {
        Message(form, lang.Entry_to_be_deleted_is_not_selected, lang.Info, int(MessageIcon::Information));
        return false;
    }
    const int id = grid->dbItemID();
    // An id of -1 means the grid could not tell which record is selected.
    if (id == -1) {
        Message(form, lang.Unable_to_determine_the_record_ID, lang.Error, int(MessageIcon::Information));
        return false;
    }
    button.setDbGeneralTableId(id);
    // The question is asked only when dbConfirmDelete is set, and any answer but Yes cancels.
    // dbGeneralTableId then keeps the chosen id.
    if (access::Flag(&button, "dbConfirmDelete")
        && Message(form, lang.Are_you_sure_you_want_to_delete_the_record, lang.Confirm,
                   int(MessageIcon::Question), ButtonYes | ButtonNo)
            != ButtonYes)
        return false;
    const db::Dialect &dialect = m_engine.database().dialect();
    const QString table = grid->dbGeneralTable();
    if (!m_engine.database().ExecuteStatement(QStringLiteral("DELETE FROM ") + dialect.quote(table)
                                                  + QStringLiteral(" WHERE id=") + QString::number(id),
                                              form, &button))
        return false;
    // After a successful delete the grid is refreshed and dictionaries on the same table are
    // refilled on every open form, so no combo box still offers the removed row.
    RefreshGrid(grid, true);
    FillDictionaries(table);
    return true;
}

} // namespace quorix
