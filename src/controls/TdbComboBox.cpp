/*
 * Runs the foreign-key drop-down: each entry carries its record id as item data, and ids are found
 * by linear search, so a duplicate id resolves to its first entry. In multiple-choice mode the
 * items of the combo's QStandardItemModel become checkable, an event filter on the list's viewport
 * turns clicks into check toggles, and paintEvent draws the joined texts of the checked entries in
 * place of the current item. Changes to entries and checks call updateCaption, so the painted text
 * follows them.
 */
#include "controls/TdbComboBox.h"

#include "controls/ComponentError.h"
#include "controls/DictionaryItems.h"
#include "controls/SqlLiteral.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "db/Database.h"
#include "controls/AttributeValues.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

namespace quorix {

TdbComboBox::TdbComboBox(QWidget *parent) : QComboBox(parent), Control(this)
{
    // Starts as a pure list; writeStyle makes it editable for csDropDown and csSimple, and
    // NoInsert keeps typed text from adding entries.
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
}

void TdbComboBox::watchListClicks()
{
    // Clicks in a multiple-choice list check entries instead of closing it. The list exists
    // only once asked for, so it is watched from when a multiple choice or a drop-down needs it.
    QWidget *viewport = view()->viewport();
    // Removing before installing leaves one filter in place after repeated calls from
    // setMultiSelect and each showPopup.
    viewport->removeEventFilter(this);
    viewport->installEventFilter(this);
}

QString TdbComboBox::dbGetTableName() const
{
    return dictionary::TableName(m_dbForeignKey);
}

QString TdbComboBox::dbForeignKeyShort() const
{
    return dictionary::ForeignKeyShort(m_dbForeignKey);
}

int TdbComboBox::indexOfId(int id) const
{
    for (int i = 0; i < count(); ++i) {
        // First match wins, so with duplicate ids, selecting, editing and deleting all act on the
        // earliest entry.
        if (itemData(i).toInt() == id)
            return i;
    }
    return -1;
}

int TdbComboBox::dbItemID() const
{
    const int index = currentIndex();
    return index < 0 ? -1 : itemData(index).toInt();
}

void TdbComboBox::setDbItemID(int id)
{
    // Clearing first means an unknown id ends with no selection rather than keeping the old one.
    setCurrentIndex(-1);
    if (id == -1)
        return;
    setCurrentIndex(indexOfId(id));
}

QString TdbComboBox::sqlValue() const
{
    return sql::RecordId(dbItemID());
}

void TdbComboBox::setFirstEmptyItem(bool on)
{
    m_firstEmptyItem = on;
    updateCaption();
}

void TdbComboBox::setMultiSelect(bool on)
{
    // The flag is set before the loop because makeCheckable reads it to decide whether to add or
    // strip check boxes.
    m_multiSelect = on;
    if (on)
        watchListClicks();
    for (int i = 0; i < count(); ++i)
        makeCheckable(i);
    updateCaption();
    update();
}

void TdbComboBox::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TdbComboBox::makeCheckable(int index)
{
    auto *items = qobject_cast<QStandardItemModel *>(model());
    // Only a QStandardItemModel, the combo's default model, has items to make checkable; with
    // another model this does nothing.
    QStandardItem *item = items ? items->item(index) : nullptr;
    if (!item)
        return;
    item->setCheckable(m_multiSelect);
    // A new check box starts unchecked; an existing state is kept when the call repeats while the
    // mode is on.
    if (m_multiSelect && !item->data(Qt::CheckStateRole).isValid())
        item->setCheckState(Qt::Unchecked);
    // Turning the mode off drops the check state, so switching back later starts every entry
    // unchecked.
    if (!m_multiSelect)
        item->setData(QVariant(), Qt::CheckStateRole);
}

void TdbComboBox::dbAddRecord(int id, const QString &s)
{
    addItem(s, id);
    // The new entry gets a check box when the list is in multiple-choice mode.
    makeCheckable(count() - 1);
}

void TdbComboBox::dbEditRecord(int id, const QString &s)
{
    const int index = indexOfId(id);
    if (index >= 0) {
        setItemText(index, s);
        updateCaption();
    }
}

void TdbComboBox::dbDeleteRecord(int id)
{
    const int index = indexOfId(id);
    if (index >= 0) {
        removeItem(index);
        updateCaption();
    }
}

int TdbComboBox::dbIndexToID(int index)
{
    // Index 5 in a list of three entries shows "List index out of bounds (5)"; without an engine
    // nothing is shown, but the result is still -1.
    if (index < 0 || index >= count()) {
        if (Engine *engine = Engine::Current()) {
            MessageRequest box;
            box.owner = window();
            box.caption = QStringLiteral("Error");
            box.icon = MessageIcon::Error;
            box.text = QStringLiteral("List index out of bounds (%1)").arg(index);
            engine->dialogs().messageBox(box);
        }
        return -1;
    }
    return itemData(index).toInt();
}

void TdbComboBox::Clear()
{
    clear();
    updateCaption();
}

void TdbComboBox::DoOnChange()
{
    // Emitted by hand because Qt raises activated only for user choices; with no selection the
    // index is -1.
    emit activated(currentIndex());
}

void TdbComboBox::dbSQLExecute(const QString &s)
{
    Engine *engine = Engine::Current();
    // Without an engine there is no database, so the call does nothing.
    if (!engine)
        return;
    auto query = engine->database().active().query(s);
    if (!query) {
        ShowComponentQueryError(*engine, query.error(), this, QStringLiteral("dbSQLExecute"), s);
        return;
    }
    const auto entries = dictionary::EntriesFromResult(**query);
    if (!entries) {
        ShowComponentQueryError(*engine, entries.error(), this, QStringLiteral("dbSQLExecute"), s);
        return;
    }
    // The list is cleared only after the rows have converted too, so a conversion failure also
    // keeps the old entries.
    clear();
    for (const dictionary::Entry &entry : *entries)
        dbAddRecord(entry.id, entry.text);
    updateCaption();
}

bool TdbComboBox::Checked(int index) const
{
    if (index < 0 || index >= count())
        return false;
    // An entry without check data converts to 0, so unchecked and never-checkable entries read as
    // false.
    return itemData(index, Qt::CheckStateRole).toInt() == Qt::Checked;
}

void TdbComboBox::SetChecked(int index, bool on)
{
    // Ignored outside multiple-choice mode, so a plain list never gains check states.
    if (index < 0 || index >= count() || !m_multiSelect)
        return;
    setItemData(index, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    updateCaption();
}

void TdbComboBox::toggleEntry(int index)
{
    // The new state comes from the clicked entry: clicking an unchecked empty first entry checks
    // every entry, itself included, and clicking it again unchecks them all.
    const bool on = !Checked(index);
    if (index == 0 && m_firstEmptyItem) {
        // The empty entry stands for all others.
        for (int i = 0; i < count(); ++i)
            setItemData(i, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    } else {
        setItemData(index, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    updateCaption();
}

void TdbComboBox::updateCaption()
{
    if (!m_multiSelect)
        return;
    QStringList texts;
    // Starts at 1 when the empty entry is first, so it never shows; with A and C checked out of A,
    // B, C the caption is "A, C".
    for (int i = m_firstEmptyItem ? 1 : 0; i < count(); ++i) {
        if (Checked(i))
            texts << itemText(i);
    }
    setCaption(texts.join(QStringLiteral(", ")));
}

bool TdbComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // Only releases on a real row are taken, and they are consumed so the list stays open; other
    // releases go on to QComboBox.
    if (m_multiSelect && watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex index = view()->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (index.isValid()) {
            toggleEntry(index.row());
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void TdbComboBox::paintEvent(QPaintEvent *event)
{
    if (!m_multiSelect) {
        QComboBox::paintEvent(event);
        return;
    }
    // A multiple choice shows its caption rather than one entry.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    // The option starts from the normal state; only its text and icon are replaced before the
    // frame and label are drawn like a standard combo.
    initStyleOption(&option);
    option.currentText = m_caption;
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void TdbComboBox::writeStyle(int style)
{
    m_style = style;
    // Any other style value makes the box non-editable.
    setEditable(style == csDropDown || style == csSimple);
}

void TdbComboBox::showPopup()
{
    // dropDown is emitted before the list shows, and closeUp only after it has hidden.
    emit dropDown();
    watchListClicks();
    QComboBox::showPopup();
}

void TdbComboBox::hidePopup()
{
    QComboBox::hidePopup();
    emit closeUp();
}

} // namespace quorix
