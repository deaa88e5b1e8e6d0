/*
 * Null-tolerant helpers that read and write the dynamic Qt properties of controls, find the TAForm
 * that encloses a control, list and search a form's components, and forward to combo box and
 * record grid members. When the object is null, each reader returns an empty or fallback value and
 * each writer does nothing. Callers can therefore chain lookups such as FindComponent into GridOf
 * without checking each step.
 */
#include "actions/ControlAccess.h"

#include "controls/Control.h"
#include "controls/TdbComboBox.h"
#include "controls/grid/RecordGrid.h"
#include "forms/TAForm.h"

#include <QWidget>

namespace quorix::access {

QString Text(const QObject *object, const char *property)
{
    return object ? object->property(property).toString() : QString();
}

int Int(const QObject *object, const char *property, int fallback)
{
    // A missing property gives an invalid QVariant whose conversion fails, so the fallback is
    // returned. The same happens for text such as "abc", while text "12" converts to 12.
    const QVariant v = object ? object->property(property) : QVariant();
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : fallback;
}

bool Flag(const QObject *object, const char *property)
{
    // False both for a null object and for a property that is not set.
    return object && object->property(property).toBool();
}

void Set(QObject *object, const char *property, const QVariant &value)
{
    if (object)
        object->setProperty(property, value);
}

TAForm *FormOf(const QObject *control)
{
    // The search starts at the parent, so a TAForm passed in itself is not returned; it stops at
    // the first TAForm going up.
    for (QObject *o = control ? control->parent() : nullptr; o; o = o->parent()) {
        if (auto *form = qobject_cast<TAForm *>(o))
            return form;
    }
    return nullptr;
}

std::vector<QWidget *> Components(const QWidget *form)
{
    std::vector<QWidget *> out;
    if (!form)
        return out;
    // findChildren walks depth first, each child before its own children.
    for (QWidget *w : form->findChildren<QWidget *>()) {
        // Only widgets that Control::of recognises and that are not windows themselves are listed.
        if (Control::of(w) && !w->isWindow())
            out.push_back(w);
    }
    return out;
}

QWidget *FindComponent(const QWidget *form, const QString &name)
{
    if (!form || name.isEmpty())
        return nullptr;
    for (QWidget *w : Components(form)) {
        // When two components differ only in case, the first one in depth-first order wins.
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    }
    return nullptr;
}

int ComboItemId(const TdbComboBox *combo)
{
    return combo ? combo->dbItemID() : -1;
}

void SetComboItemId(TdbComboBox *combo, int id)
{
    if (combo)
        combo->setDbItemID(id);
}

void ComboClear(TdbComboBox *combo)
{
    if (combo)
        combo->Clear();
}

void ComboAdd(TdbComboBox *combo, int id, const QString &text)
{
    if (combo)
        combo->dbAddRecord(id, text);
}

QString ComboTable(const TdbComboBox *combo)
{
    return combo ? combo->dbGetTableName() : QString();
}

QString ComboForeignKeyShort(const TdbComboBox *combo)
{
    return combo ? combo->dbForeignKeyShort() : QString();
}

RecordGrid *GridOf(QObject *control)
{
    // qobject_cast gives null both for a null control and for one that is not a RecordGrid.
    return qobject_cast<RecordGrid *>(control);
}

void ResetGridCaptions(RecordGrid *grid)
{
    if (!grid)
        return;
    // The column names are filled again first, then each column's footer texts are cleared and the
    // grid is told about that column.
    grid->dbFillColumnsName();
    for (int c = 0; c < grid->columnCount(); ++c) {
        grid->column(c).footerTextBefore.clear();
        grid->column(c).footerTextAfter.clear();
        grid->columnChanged(c);
    }
}

} // namespace quorix::access
