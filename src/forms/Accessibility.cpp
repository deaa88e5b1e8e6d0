/*
 * Gives each control of a built form an accessible name and description, filling only texts that
 * are still empty. A name comes from the control's own caption, then from a label found by its
 * position, then from dbField, then from the object name. Naming runs on one form when
 * accessibility is already active, or on every top-level window once the activation observer
 * reports that it started.
 */
#include "forms/Accessibility.h"

#include "controls/Control.h"
#include "controls/TdbLabel.h"
#include "controls/TdbPageControl.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QWidget>

#include <climits>

namespace quorix {

namespace {

QString withoutMnemonic(QString text)
{
    // A doubled ampersand is parked as \x01 so the lone mnemonic ampersands can be dropped and the
    // literal one restored; e.g. "Save && &Exit" gives "Save & Exit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    // Line breaks become spaces so a multi-line caption is announced as one phrase.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

// Only buttons, group boxes and tab sheets count as having their own caption; any other widget
// gives empty text, which sends the caller on to labelFor.
QString ownCaption(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return withoutMnemonic(b->text());
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return withoutMnemonic(g->title());
    if (auto *sheet = qobject_cast<TdbTabSheet *>(w))
        return withoutMnemonic(sheet->property("Caption").toString());
    return {};
}

// The label a user reads as the control's caption: on the same parent, ending left of the
// control on its line, or ending just above it where their columns overlap; the nearest wins.
QString labelFor(QWidget *w)
{
    QWidget *parent = w->parentWidget();
    if (!parent)
        return {};
    const QRect c = w->geometry();
    QString best;
    int bestDistance = INT_MAX;
    for (QObject *o : parent->children()) {
        auto *label = qobject_cast<TdbLabel *>(o);
        if (!label || label->text().trimmed().isEmpty())
            continue;
        const QRect l = label->geometry();
        // A label in neither position keeps INT_MAX and can never win.
        int distance = INT_MAX;
        const int middle = l.center().y();
        // Left case: the label's vertical middle lies within the control's rows, its right edge is
        // at most 4 pixels past the control's left edge, and the gap is under 200. For example,
        // label right 90 and control left 100 give 10. Above case: the label ends at most 2 pixels
        // below the control's top, less than 30 above it, and overlaps its columns. It scores 1000
        // plus the gap, e.g. 1006, so a left label always beats it.
        if (middle >= c.top() && middle <= c.bottom() && l.right() <= c.left() + 4 && c.left() - l.right() < 200)
            distance = c.left() - l.right();
        else if (l.bottom() <= c.top() + 2 && c.top() - l.bottom() < 30 && l.left() < c.right() && l.right() > c.left())
            distance = 1000 + c.top() - l.bottom(); // a label on the left is the better match
        // Strictly smaller only, so on a tie the label met first among the children keeps the
        // place.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = withoutMnemonic(label->text());
        }
    }
    return best;
}

} // namespace

void AssignAccessibleTexts(QWidget *form)
{
    // findChildren recurses, so controls inside panels and sheets are named too; widgets that
    // Control::of does not recognise are skipped.
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (!Control::of(w))
            continue;
        if (auto *label = qobject_cast<TdbLabel *>(w)) {
            // a label's text is its accessible name (and follows when a script changes it)
            if (label->text().trimmed().isEmpty() && label->accessibleName().isEmpty())
                label->setAccessibleName(label->objectName());
            if (label->accessibleDescription().isEmpty()) {
                const QString hint = label->property("Hint").toString();
                label->setAccessibleDescription(hint.isEmpty() ? label->objectName() : hint);
            }
            continue;
        }
        const QString field = w->property("dbField").toString();
        const QString table = w->property("dbTable").toString();
        // Only empty texts are filled, so a name set by a script or an earlier call stays.
        if (w->accessibleName().isEmpty()) {
            QString name = ownCaption(w);
            if (name.isEmpty())
                name = labelFor(w);
            if (name.isEmpty())
                name = field;
            if (name.isEmpty())
                name = w->objectName();
            w->setAccessibleName(name);
        }
        if (w->accessibleDescription().isEmpty()) {
            // For example, an empty hint with dbTable "orders" and dbField "total" gives
            // "orders.total"; a field without a table gives the field alone.
            QString description = w->property("Hint").toString();
            if (description.isEmpty() && !field.isEmpty())
                description = table.isEmpty() ? field : table + QLatin1Char('.') + field;
            if (description.isEmpty())
                description = w->objectName();
            w->setAccessibleDescription(description);
        }
    }
}

void AssignAccessibleTextsIfActive(QWidget *form)
{
    if (QAccessible::isActive())
        AssignAccessibleTexts(form);
}

namespace {

class NameOnActivation final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        // Only the switch to active names anything; turning inactive leaves the texts as they are.
        if (!active)
            return;
        for (QWidget *w : QApplication::topLevelWidgets())
            AssignAccessibleTexts(w);
    }
};

} // namespace

void AssignAccessibleTextsWhenAccessibilityStarts()
{
    static NameOnActivation observer;
    static bool installed = false;
    // The flag makes repeated calls install the single static observer only once.
    if (installed)
        return;
    installed = true;
    QAccessible::installActivationObserver(&observer);
}

} // namespace quorix
