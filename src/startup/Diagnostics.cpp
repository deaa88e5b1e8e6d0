/*
 * Produces a diagnostic picture of the running UI: a JSON description of every named top-level
 * window and its named controls, and a PNG capture of each window. DescribeUi walks the windows
 * from windows(), describes each with describe(), and gathers its controls with the recursive
 * collect(), which calls describe() per control. Property values pass through toJson, and a
 * DataGrid adds its content through describeGrid. WriteUiDump and SaveScreenshots are the two
 * outputs and share the same sorted window list.
 */
#include "startup/Diagnostics.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QPixmap>
#include <QRect>
#include <QSaveFile>
#include <QLayout>
#include <QWidget>

#include "controls/grid/DataGrid.h"
#include "forms/Accessibility.h"
#include "forms/TAForm.h"

#include <algorithm>

namespace quorix {

namespace {

// An invalid variant becomes null. Every numeric type becomes a JSON double. A QObject pointer
// becomes the object's name. Anything else convertible to text is written as text, and what is
// left is written as its type name.
QJsonValue toJson(const QVariant &v)
{
    if (!v.isValid())
        return QJsonValue::Null;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble();
    case QMetaType::QString: return v.toString();
    case QMetaType::QStringList: return QJsonArray::fromStringList(v.toStringList());
    case QMetaType::QRect: {
        const QRect r = v.toRect();
        return QJsonObject{{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
    }
    case QMetaType::QSize: return QJsonObject{{"width", v.toSize().width()}, {"height", v.toSize().height()}};
    case QMetaType::QPoint: return QJsonObject{{"x", v.toPoint().x()}, {"y", v.toPoint().y()}};
    case QMetaType::QColor: return v.value<QColor>().name(QColor::HexArgb);
    case QMetaType::QFont: return v.value<QFont>().toString();
    case QMetaType::QObjectStar: {
        QObject *o = v.value<QObject *>();
        return o ? QJsonValue(o->objectName()) : QJsonValue::Null;
    }
    default:
        break;
    }
    // Enumerations and QObject-derived pointers have their own type ids, which the switch cannot
    // list, so they are caught here by their type flags.
    if (v.metaType().flags() & QMetaType::IsEnumeration)
        return v.toInt();
    if (v.metaType().flags() & QMetaType::PointerToQObject) {
        QObject *o = v.value<QObject *>();
        return o ? QJsonValue(o->objectName()) : QJsonValue::Null;
    }
    if (v.canConvert<QString>())
        return v.toString();
    return QString::fromLatin1(v.typeName());
}

// What a grid shows: its size, the selected row, each column's caption and whether it is
// shown, and the display texts of the first rows (every column, the hidden id column too).
constexpr int kDumpedGridRows = 100;

// Only the first kDumpedGridRows rows are written, while RowCount keeps the full count. For a grid
// of 250 rows, RowCount is 250 but "rows" holds 100 arrays.
QJsonObject describeGrid(const DataGrid &grid)
{
    QJsonArray columns;
    for (int c = 0; c < grid.columnCount(); ++c) {
        columns.append(QJsonObject{{"header", grid.column(c).header}, {"shown", grid.isColumnShown(c)}});
    }
    QJsonArray rows;
    const int dumped = std::min(grid.rowCount(), kDumpedGridRows);
    for (int r = 0; r < dumped; ++r) {
        QJsonArray cells;
        for (int c = 0; c < grid.columnCount(); ++c)
            cells.append(grid.cellText(c, r));
        rows.append(cells);
    }
    return QJsonObject{{"RowCount", grid.rowCount()},
                       {"ColCount", grid.columnCount()},
                       {"SelectedRow", grid.selectedRow()},
                       {"columns", columns},
                       {"rows", rows}};
}

// "owner" is empty for the form itself, because form equals w. "class" drops the namespace, so
// "quorix::DataGrid" becomes "DataGrid".
QJsonObject describe(QWidget *w, QWidget *form)
{
    QJsonObject o;
    o.insert("class", QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1));
    o.insert("name", w->objectName());
    o.insert("owner", form && form != w ? form->objectName() : QString());
    QWidget *parent = w->parentWidget();
    // controls of a form with a menu sit in its client area; their parent is the form
    if (auto *area = parent; area && area->parentWidget() && area->parentWidget()->inherits("quorix::TAForm")
        && static_cast<TAForm *>(area->parentWidget())->clientArea() == area)
        parent = area->parentWidget();
    o.insert("parent", parent ? parent->objectName() : QString());
    const QRect g = w->geometry();
    o.insert("geometry", QJsonObject{{"x", g.x()}, {"y", g.y()}, {"width", g.width()}, {"height", g.height()}});
    // "visible" is the widget's own hidden flag. "showing" is also false when any ancestor is
    // hidden.
    o.insert("visible", !w->isHidden());
    o.insert("showing", w->isVisible());
    QJsonObject props;
    const QMetaObject *mo = w->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (!p.isReadable())
            continue;
        props.insert(QString::fromLatin1(p.name()), toJson(p.read(w)));
    }
    o.insert("properties", props);
    if (auto *grid = qobject_cast<DataGrid *>(w))
        o.insert("grid", describeGrid(*grid));
    return o;
}

// Recursion goes through every child widget, unnamed ones included, so named controls inside
// unnamed containers are still listed. Child windows are skipped, as are widgets whose names start
// with "qt_". A form's client area is not listed itself, but its children are.
void collect(QWidget *w, QWidget *form, QJsonArray &out)
{
    for (QObject *child : w->children()) {
        auto *cw = qobject_cast<QWidget *>(child);
        if (!cw || cw->isWindow())
            continue;
        const bool clientArea = form->inherits("quorix::TAForm") && static_cast<TAForm *>(form)->clientArea() == cw;
        if (!clientArea && !cw->objectName().isEmpty() && !cw->objectName().startsWith(QLatin1String("qt_")))
            out.append(describe(cw, form));
        collect(cw, form, out);
    }
}

// Popups, tooltips, the desktop and unnamed windows are left out. Sorting by object name gives the
// dump and the screenshots the same order on every run.
QList<QWidget *> windows()
{
    QList<QWidget *> result;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        if (w->objectName().isEmpty())
            continue;
        result << w;
    }
    std::sort(result.begin(), result.end(),
              [](QWidget *a, QWidget *b) { return a->objectName() < b->objectName(); });
    return result;
}

} // namespace

QJsonObject DescribeUi()
{
    QJsonArray forms;
    for (QWidget *w : windows()) {
        // the names an assistive technology would be given (assigned when one starts)
        AssignAccessibleTexts(w);
        QJsonObject form = describe(w, w);
        QJsonArray controls;
        collect(w, w, controls);
        form.insert("controls", controls);
        forms.append(form);
    }
    return QJsonObject{{"forms", forms}};
}

Status WriteUiDump(const QString &fileName)
{
    // QSaveFile writes to a temporary and replaces the target only on commit, so a failed write
    // leaves any earlier dump untouched. Each error reads "file: reason".
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return Error{QStringLiteral("%1: %2").arg(fileName, file.errorString())};
    file.write(QJsonDocument(DescribeUi()).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return Error{QStringLiteral("%1: %2").arg(fileName, file.errorString())};
    return {};
}

// mkpath also succeeds when the folder already exists. The first window that cannot be saved ends
// the loop, and the images written before it stay.
Status SaveScreenshots(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return Error{QStringLiteral("Cannot create the folder %1.").arg(folder)};
    for (QWidget *w : windows()) {
        // visible windows as they are; project forms also while hidden, as they would open
        if (!w->isVisible() && !w->inherits("quorix::TAForm"))
            continue;
        // A hidden form has never been laid out. Polishing it and activating its layout makes
        // grab() draw the children where they would be on opening.
        if (!w->isVisible()) {
            w->ensurePolished();
            if (QLayout *layout = w->layout())
                layout->activate();
        }
        // Each window is saved under its object name, so a file left from an earlier run with the
        // same name is overwritten.
        const QString file = QDir(folder).filePath(w->objectName() + QStringLiteral(".png"));
        if (!w->grab().save(file, "PNG"))
            return Error{QStringLiteral("Cannot write %1.").arg(file)};
    }
    return {};
}

} // namespace quorix
