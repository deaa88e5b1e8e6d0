// Dictionary combo boxes: filling them from their tables, refilling linked children when a
// choice changes, and selecting a shown value up a chain of linked boxes.

#include "actions/ControlAccess.h"
#include "actions/DictionaryQuery.h"
#include "actions/RecordActions.h"
#include "controls/TdbButton.h"
#include "controls/TdbComboBox.h"
#include "controls/grid/RecordGrid.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "db/Database.h"
#include "forms/TAForm.h"

#include <QPointer>
#include <QSet>

namespace quorix {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Gives " AND <dbFilter>" to append after a WHERE that already exists, or an empty string when no
// filter is set.
QString filterClause(const TdbComboBox *combo)
{
    const QString filter = access::Text(combo, "dbFilter");
    return filter.isEmpty() ? QString() : QStringLiteral(" AND ") + filter;
}

// Looks up dbParentCombo by name on the combo's own form. Null when the name is unset, not found,
// or names something that is not a combo box.
TdbComboBox *parentOf(const TdbComboBox *combo)
{
    return qobject_cast<TdbComboBox *>(
        access::FindComponent(access::FormOf(combo), access::Text(combo, "dbParentCombo")));
}

} // namespace

// Appends one entry per query row without clearing the box first, so callers clear it or add an
// empty entry beforehand. Column 0 holds the id and columns from 1 onward hold the template fields
// in order, which is why value(i) reads column i+1. Returns false on a query or read error. When
// reportErrors is set the error is shown with an offer to display the SQL; otherwise only a
// warning is logged.
bool RecordActions::FillCombo(TdbComboBox *combo, const QString &where, bool sortQualifiedOrCalc,
                              bool reportErrors)
{
    const QString table = access::ComboTable(combo);
    const QString display = access::Text(combo, "dbField");
    const QStringList fields = record::TemplateFields(display);
    const QString sql = record::ListQuery(
        table, fields, where, access::Flag(combo, "dbSort"),
        sortQualifiedOrCalc ? record::SortNames::QualifiedOrCalc : record::SortNames::StoredOnly,
        m_engine.database().schema(), m_engine.database().dialect());
    auto result = m_engine.database().active().query(sql);
    QString error = result ? QString() : result.error();
    if (result) {
        db::ResultSet &rows = **result;
        while (rows.next()) {
            // A null id becomes -1, the same id the empty first entry uses.
            const int id = int(rows.toInt64(0));
            access::ComboAdd(combo, rows.isNull(0) ? -1 : id,
                             record::EntryText(display, fields, [&](int i) {
                                 return i + 1 < rows.columnCount() ? rows.text(i + 1) : QString();
                             }));
        }
        // An error raised while reading rows replaces the empty error of a query that succeeded.
        error = rows.error();
    }
    // Filling chooses nothing by itself; the caller sets the choice.
    combo->setCurrentIndex(-1);
    if (error.isEmpty())
        return true;
    if (reportErrors) {
        TAForm *form = access::FormOf(combo);
        if (Message(form,
                    QStringLiteral("Error message: \r") + error + QStringLiteral("\r\rComponent: \r")
                        + (form ? form->objectName() : QString()) + QLatin1Char('.') + combo->objectName()
                        + QStringLiteral("\r\rDisplay the SQL query for debugging?"),
                    m_engine.Lang.Error, int(MessageIcon::Error), ButtonYes | ButtonNo)
            == ButtonYes)
            m_engine.dialogs().showMessage(form, sql);
    } else {
        qWarning("Dictionary query failed: %s", qPrintable(error));
    }
    return false;
}

// With an empty tableName every top-level combo box on every open form is refilled. Otherwise only
// boxes on that table are refilled, and visible auto-executing grids on it are run again. Boxes
// with dbParentCombo set are skipped; OnComboChange fills them from their parent's choice.
void RecordActions::FillDictionaries(const QString &tableName)
{
    for (TAForm *form : OpenForms()) {
        // The guard ends the walk if the form is deleted during a grid run or an error message,
        // since the listed widgets would go with it.
        QPointer<TAForm> guard(form);
        for (QWidget *w : access::Components(form)) {
            if (!guard)
                break;
            if (RecordGrid *grid = access::GridOf(w)) {
                if (!tableName.isEmpty() && sameName(grid->dbGeneralTable(), tableName)
                    && grid->dbAutoExecute() && form->isVisible())
                    GridExecute(grid);
                continue;
            }
            auto *combo = qobject_cast<TdbComboBox *>(w);
            if (!combo || !access::Text(combo, "dbParentCombo").isEmpty())
                continue;
            if (!tableName.isEmpty() && !sameName(access::ComboTable(combo), tableName))
                continue;
            // The current id is kept before clearing, so the user's choice survives the refill and
            // overrides dbDefaultID.
            const int remembered = access::ComboItemId(combo);
            access::ComboClear(combo);
            // A box without a key or a display field stays empty.
            if (access::Text(combo, "dbForeignKey").isEmpty() || access::Text(combo, "dbField").isEmpty())
                continue;
            const QString filter = access::Text(combo, "dbFilter");
            if (access::Flag(combo, "FirstEmptyItem"))
                access::ComboAdd(combo, -1, QString());
            if (!FillCombo(combo, filter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter,
                           true, true))
                continue;
            const int defaultIndex = access::Int(combo, "dbDefaultID");
            // dbDefaultID is used as an entry index, not an item id, and 0 means no default. For
            // example, 2 selects the third entry, which is counted after any empty first item.
            combo->setCurrentIndex(defaultIndex != 0 ? defaultIndex : -1);
            if (remembered != -1)
                access::SetComboItemId(combo, remembered);
        }
    }
}

// Runs the box's dbOnChange script, then refills each direct child box from the sender's chosen
// id, following below each child a single chain of first children. Finally it clicks the button
// named by dbIncremSearch when that button is a search or SQL action. A failed script stops
// everything that follows it.
void RecordActions::OnComboChange(TdbComboBox *sender)
{
    if (!sender)
        return;
    QPointer<TdbComboBox> guard(sender);
    const QString onChange = access::Text(sender, "dbOnChange");
    if (!onChange.isEmpty()) {
        QVariantList args{sender->objectName()};
        // Also returns if the script deleted the sender.
        if (CallScript(onChange, args) == ScriptCallOutcome::Failed || !guard)
            return;
    }
    TAForm *form = access::FormOf(sender);
    const std::vector<QWidget *> components = access::Components(form);
    // Children are matched case-insensitively by dbParentCombo against the parent's object name.
    // The search uses the component list taken once, before any refill.
    const auto childrenOf = [&](const TdbComboBox *parent) {
        std::vector<TdbComboBox *> out;
        for (QWidget *w : components) {
            auto *c = qobject_cast<TdbComboBox *>(w);
            if (c && c != parent && sameName(access::Text(c, "dbParentCombo"), parent->objectName()))
                out.push_back(c);
        }
        return out;
    };
    for (TdbComboBox *child : childrenOf(sender)) {
        // Each level below the direct child refills its first child; a box met twice ends it.
        QSet<const TdbComboBox *> seen{sender};
        TdbComboBox *parent = sender;
        TdbComboBox *box = child;
        while (box && !seen.contains(box)) {
            seen.insert(box);
            access::ComboClear(box);
            if (!access::Text(box, "dbForeignKey").isEmpty() && !access::Text(box, "dbField").isEmpty()) {
                // With a parent dbForeignKeyShort of "country" and a chosen parent id of 7, the
                // child is filled with " WHERE id_country=7". A parent without a choice gives =-1.
                // Errors are only logged here.
                const QString key = record::ParentKeyColumn(access::ComboForeignKeyShort(parent));
                FillCombo(box,
                          QStringLiteral(" WHERE ") + key + QLatin1Char('=')
                              + QString::number(access::ComboItemId(parent)) + filterClause(box),
                          false, false);
            }
            const std::vector<TdbComboBox *> next = childrenOf(box);
            parent = box;
            // Only the first child at each lower level is followed; its siblings keep their
            // entries.
            box = next.empty() ? nullptr : next.front();
        }
    }
    if (!guard)
        return;
    auto *search = qobject_cast<TdbButton *>(
        access::FindComponent(form, access::Text(sender, "dbIncremSearch")));
    // Other action types of the named button are ignored.
    if (search && (search->dbActionType() == adbSearch || search->dbActionType() == adbSQL))
        OnButtonClick(search);
}

// Selects itemId in child, then walks up the dbParentCombo chain. At each step it reads the
// parent's dbForeignKeyShort column from the box's row to learn the parent id, refills the box
// filtered by that id, selects the current value, and moves up with the parent id as the next
// value. The top box is set without a refill. Example: city 12 whose row has id_country 3 refills
// the city box with id_country=3, selects 12, then sets the country box to 3.
void RecordActions::SetLinkedComboBoxValue(TdbComboBox *child, int itemId)
{
    if (!child)
        return;
    const db::Dialect &dialect = m_engine.database().dialect();
    int value = itemId;
    int parentId = 0;
    TdbComboBox *box = child;
    TdbComboBox *parent = parentOf(box);
    QSet<const TdbComboBox *> seen{box};
    // The seen set ends the walk if the parent chain loops back on itself.
    while (parent && !seen.contains(parent)) {
        seen.insert(parent);
        const QString key = access::ComboForeignKeyShort(parent);
        auto result = m_engine.database().active().query(
            QStringLiteral("SELECT ") + key + QStringLiteral(" FROM ")
            + dialect.quote(access::ComboTable(box)) + QStringLiteral(" WHERE id=") + QString::number(value));
        if (result && (*result)->next()) {
            bool ok = false;
            const int id = (*result)->text(0).toInt(&ok);
            // A value that is not a number gives a parent id of -1.
            parentId = ok ? id : -1;
        }
        access::ComboClear(box);
        FillCombo(box,
                  QStringLiteral(" WHERE ") + key + QLatin1Char('=') + QString::number(parentId)
                      + filterClause(box),
                  false, false);
        access::SetComboItemId(box, value);
        value = parentId;
        box = parent;
        parent = parentOf(box);
    }
    access::SetComboItemId(box, value);
}

} // namespace quorix
