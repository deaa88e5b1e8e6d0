/*
 * Maps the grid's value texts onto Qt editor widgets and back for in-place editing. The view calls
 * createEditor, then setEditorData to load the cell's value text, and setModelData to write the
 * edited text back through the model's setData. The static helpers do the work for each kind and
 * need no view. createEditor records the editor it made and makes the delegate that editor's event
 * filter, which is where the Escape and arrow-key options act.
 */
#include "controls/grid/GridDelegate.h"

#include "controls/grid/GridModel.h"
#include "controls/grid/GridText.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimeEdit>

#include <cmath>

namespace quorix {

namespace {

QDateTime toQDateTime(double value)
{
    int y, mo, d, h, mi, s, ms;
    // The date value is split into calendar and clock parts for a QDateTime.
    gridtext::DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

double fromQDateTime(const QDateTime &dt)
{
    double day = 0;
    gridtext::EncodeDate(dt.date().year(), dt.date().month(), dt.date().day(), day);
    const QTime t = dt.time();
    // The time is added as a fraction of a day: 06:00 is 21600000 ms, or 0.25 added to the day
    // number.
    return day + double(t.msecsSinceStartOfDay()) / 86400000.0;
}

} // namespace

GridDelegate::GridDelegate(GridModel *model, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

QWidget *GridDelegate::CreateEditor(const GridColumn &column, QWidget *parent)
{
    const FormatSettings &fs = GridModel::format();
    switch (column.kind()) {
    case ColumnKind::Text:
    case ColumnKind::Number: {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setAlignment(column.alignment);
        return edit;
    }
    case ColumnKind::Date: {
        auto *edit = new QDateTimeEdit(parent);
        edit->setCalendarPopup(true);
        // The short date format is converted into Qt's format syntax for the editor.
        edit->setDisplayFormat(gridtext::QtFormatFromDelphi(fs.ShortDateFormat));
        return edit;
    }
    case ColumnKind::Time: {
        auto *edit = new QTimeEdit(parent);
        edit->setDisplayFormat(gridtext::QtFormatFromDelphi(fs.LongTimeFormat));
        return edit;
    }
    case ColumnKind::List: {
        auto *combo = new QComboBox(parent);
        // Entries are added in Items order, so the combo's index equals the entry index a list
        // cell stores; each entry's id rides along as item data.
        for (const GridListItem &item : column.Items)
            combo->addItem(item.text, item.id);
        return combo;
    }
    case ColumnKind::CheckBox:
    case ColumnKind::Picture:
    case ColumnKind::RowNumber: return nullptr;
    }
    return nullptr;
}

void GridDelegate::SetEditorValue(QWidget *editor, const GridColumn &column, const QString &value)
{
    const FormatSettings &fs = GridModel::format();
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(value);
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        bool ok = false;
        const int i = value.toInt(&ok);
        // A non-number or an index past the last entry selects nothing (-1).
        combo->setCurrentIndex(ok && i < combo->count() ? i : -1);
    } else if (auto *timeEdit = qobject_cast<QTimeEdit *>(editor)) {
        const auto t = gridtext::ParseTime(value, fs);
        // An unreadable time starts the editor at midnight; an unreadable date below starts it at
        // today's midnight.
        timeEdit->setTime(t ? toQDateTime(*t).time() : QTime(0, 0));
    } else if (auto *dateEdit = qobject_cast<QDateTimeEdit *>(editor)) {
        const auto d = gridtext::ParseDateTime(value, fs, GridModel::currentYear());
        dateEdit->setDateTime(d ? toQDateTime(*d) : QDateTime(QDate::currentDate(), QTime(0, 0)));
    }
    Q_UNUSED(column);
}

QString GridDelegate::EditorValue(QWidget *editor, const GridColumn &column)
{
    const FormatSettings &fs = GridModel::format();
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentIndex() < 0 ? QString() : QString::number(combo->currentIndex());
    if (auto *timeEdit = qobject_cast<QTimeEdit *>(editor))
        return gridtext::FormatDateTime(fs.LongTimeFormat,
                                        double(timeEdit->time().msecsSinceStartOfDay()) / 86400000.0, fs);
    if (auto *dateEdit = qobject_cast<QDateTimeEdit *>(editor)) {
        const double v = fromQDateTime(dateEdit->dateTime());
        return gridtext::DateTimeToText(v, fs);
    }
    Q_UNUSED(column);
    return {};
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    Q_UNUSED(option);
    QWidget *editor = CreateEditor(m_model->column(index.column()), parent);
    // As the event filter, the delegate sees the editor's key presses before the editor does.
    if (editor)
        editor->installEventFilter(const_cast<GridDelegate *>(this));
    // Recorded even when no editor was made, so openEditor then gives null.
    m_openEditor = editor;
    return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    SetEditorValue(editor, m_model->column(index.column()),
                   m_model->cellValue(index.column(), index.row()));
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    const QString value = EditorValue(editor, m_model->column(index.column()));
    // The comparison is by text: an edit that writes the same value in another form, such as with
    // an extra trailing zero, still reaches setData.
    if (value == m_model->cellValue(index.column(), index.row()))
        return; // nothing changed: no edit to accept
    model->setData(index, value, Qt::EditRole);
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    Q_UNUSED(index);
    editor->setGeometry(option.rect);
}

bool GridDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Escape empties a line edit and is consumed, so the editor stays open; other editors get
        // the normal Escape handling.
        if (m_escClears && key->key() == Qt::Key_Escape) {
            if (auto *edit = qobject_cast<QLineEdit *>(object)) {
                edit->clear();
                return true;
            }
        }
        if (m_arrowsEnd && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            auto *editor = qobject_cast<QWidget *>(object);
            // Combo boxes keep Up and Down for moving between entries; date and time editors are
            // not excluded, so with this option the arrows end their editing too.
            if (editor && !qobject_cast<QComboBox *>(editor)) {
                // The value is committed before closing, so the edit is kept, and the view moves
                // to the previous or next item.
                emit commitData(editor);
                emit closeEditor(editor, key->key() == Qt::Key_Up ? EditPreviousItem : EditNextItem);
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace quorix
