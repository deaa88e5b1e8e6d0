/*
 * Extends the grid's column header with an input line under the captions, where each column's
 * InputValue can be typed as the values of a new record. Section painting is split in two: the
 * caption part is drawn by QHeaderView and the input part by paintSection here, so both follow
 * section resizing, moving and scrolling. A press in the input area opens a single editor from
 * GridDelegate over that column's cell, or toggles a check box column directly; commitInput stores
 * the editor's value back into the column, cancelInput drops it. The event filter on the editor
 * handles Enter, Escape, Tab and Backtab and commits when focus leaves. Changes of heights or
 * visibility go through relayout so the owning view gives the header its new height.
 */
#include "controls/grid/GridHeader.h"

#include "controls/grid/GridDelegate.h"
#include "controls/grid/GridModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quorix {

GridHeader::GridHeader(GridModel *model, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_model(model)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    // An open input editor is moved and resized along with its section.
    connect(this, &QHeaderView::sectionResized, this, [this] {
        if (m_inputEditor && m_inputColumn >= 0)
            m_inputEditor->setGeometry(inputRect(m_inputColumn));
    });
}

void GridHeader::setCaptionHeight(int height)
{
    // Negative heights are stored as 0.
    m_captionHeight = qMax(0, height);
    relayout();
}

void GridHeader::setCaptionVisible(bool visible)
{
    m_captionVisible = visible;
    relayout();
}

void GridHeader::setInputHeight(int height)
{
    m_inputHeight = qMax(0, height);
    relayout();
}

void GridHeader::setInputVisible(bool visible)
{
    // Hiding the input line discards an open editor without storing its value.
    if (!visible)
        cancelInput();
    m_inputVisible = visible;
    relayout();
}

void GridHeader::relayout()
{
    updateGeometry();
    viewport()->update();
    // The table lays its header out from the header's size hint.
    if (auto *view = qobject_cast<QAbstractItemView *>(parentWidget()))
        QMetaObject::invokeMethod(view, "updateGeometries");
}

QSize GridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // The width comes from QHeaderView; the height is only the caption part (0 when hidden) plus
    // the input line when shown. With the defaults and input shown that is 18 + 16 = 34.
    size.setHeight(captionHeight() + (m_inputVisible ? m_inputHeight : 0));
    return size;
}

QRect GridHeader::inputRect(int logicalIndex) const
{
    // The input cell spans the section horizontally and starts just below the caption part.
    return QRect(sectionViewportPosition(logicalIndex), captionHeight(), sectionSize(logicalIndex),
                 m_inputHeight);
}

bool GridHeader::inInputArea(const QPoint &pos) const
{
    // Everything from the caption's bottom down belongs to the input line, but only while it is
    // shown.
    return m_inputVisible && pos.y() >= captionHeight();
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (m_captionVisible) {
        painter->save();
        // The base class paints the caption into the top m_captionHeight pixels only, leaving the
        // lower part for the input cell; save and restore keep its painter changes from leaking
        // into the input cell.
        QHeaderView::paintSection(painter, QRect(rect.x(), 0, rect.width(), m_captionHeight),
                                  logicalIndex);
        painter->restore();
    }
    // Sections without a model column get no input cell.
    if (!m_inputVisible || logicalIndex < 0 || logicalIndex >= m_model->columnCount())
        return;
    const QRect cell(rect.x(), captionHeight(), rect.width(), m_inputHeight);
    const GridColumn &column = m_model->column(logicalIndex);
    painter->save();
    painter->fillRect(cell, palette().base());
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    const QString text = column.inputDisplayText();
    const QRect textRect = cell.adjusted(3, 0, -3, 0);
    // An empty input shows the column's inputCaption as a greyed placeholder; the input text is
    // shown otherwise.
    if (text.isEmpty() && !column.inputCaption.isEmpty()) {
        painter->setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter->drawText(textRect, int(Qt::AlignVCenter | column.alignment), column.inputCaption);
    } else {
        painter->setPen(palette().color(QPalette::Text));
        painter->drawText(textRect, int(Qt::AlignVCenter | column.alignment), text);
    }
    painter->restore();
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    // Whether the press was in the input line is remembered so the matching release is handled the
    // same way even if the mouse has moved.
    m_pressInInput = inInputArea(event->position().toPoint());
    if (!m_pressInInput) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    const int logical = logicalIndexAt(event->position().toPoint().x());
    if (logical >= 0)
        editInput(logical);
    event->accept();
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // A release that ends an input-line press is swallowed, so QHeaderView never sees a click
    // there and does not treat it as a section click.
    if (m_pressInInput) {
        m_pressInInput = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Double clicks in the input line are consumed, so the base header's double-click handling
    // does not run there.
    if (inInputArea(event->position().toPoint())) {
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

int GridHeader::nextInputColumn(int from, int step) const
{
    // Starting from -1 places the search just before the first visual section for a forward step,
    // or just after the last for a backward one. From the column at visual 1 with step 1, visuals
    // 2, 3 and so on are tried in order.
    int visual = from < 0 ? (step > 0 ? -1 : count()) : visualIndex(from);
    for (visual += step; visual >= 0 && visual < count(); visual += step) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical))
            continue;
        const GridColumn &column = m_model->column(logical);
        // Only visible, editable columns that are neither row numbers nor pictures take input; -1
        // means none is left in that direction.
        if (column.editable && column.kind() != ColumnKind::RowNumber
            && column.kind() != ColumnKind::Picture)
            return logical;
    }
    return -1;
}

void GridHeader::editInput(int logicalIndex)
{
    if (!m_inputVisible)
        return;
    // -1 picks the first column that can take input, in visual order.
    if (logicalIndex < 0)
        logicalIndex = nextInputColumn(-1, 1);
    if (logicalIndex < 0 || logicalIndex >= m_model->columnCount())
        return;
    // Any open editor is committed before a new one opens, so at most one editor exists and its
    // value is not lost.
    commitInput();
    GridColumn &column = m_model->column(logicalIndex);
    if (column.kind() == ColumnKind::CheckBox) {
        // a click toggles the input check box
        column.InputValue = column.InputValue == QLatin1String("True") ? QStringLiteral("False")
                                                                       : QStringLiteral("True");
        viewport()->update();
        emit inputValueChanged(logicalIndex);
        return;
    }
    QWidget *editor = GridDelegate::CreateEditor(column, viewport());
    // Column kinds without an editor leave the input cell unchanged.
    if (!editor)
        return;
    m_inputColumn = logicalIndex;
    m_inputEditor = editor;
    // The editor starts from the column's current InputValue and is filtered so its keys and focus
    // loss reach eventFilter.
    GridDelegate::SetEditorValue(editor, column, column.InputValue);
    editor->setGeometry(inputRect(logicalIndex));
    editor->installEventFilter(this);
    editor->show();
    editor->setFocus(Qt::MouseFocusReason);
}

void GridHeader::commitInput()
{
    if (!m_inputEditor)
        return;
    QWidget *editor = m_inputEditor;
    // The pointer is cleared before the editor is hidden, so a focus-out caused by hiding finds no
    // editor and cannot commit twice.
    m_inputEditor.clear();
    // The value is stored only if the column still exists.
    if (m_inputColumn >= 0 && m_inputColumn < m_model->columnCount()) {
        m_model->column(m_inputColumn).InputValue =
            GridDelegate::EditorValue(editor, m_model->column(m_inputColumn));
        emit inputValueChanged(m_inputColumn);
    }
    editor->removeEventFilter(this);
    editor->hide();
    // deleteLater keeps the editor alive until control returns to the event loop, since this can
    // run from within the editor's own event.
    editor->deleteLater();
    viewport()->update();
}

void GridHeader::cancelInput()
{
    if (!m_inputEditor)
        return;
    QWidget *editor = m_inputEditor;
    m_inputEditor.clear();
    editor->removeEventFilter(this);
    editor->hide();
    editor->deleteLater();
    viewport()->update();
}

// Key handling is limited to the open editor; other watched objects go straight to QHeaderView.
bool GridHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_inputEditor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            commitInput();
            // Focus goes back to the view, the header's parent, after Enter or Escape.
            if (auto *view = parentWidget())
                view->setFocus();
            emit inputAcceptRequested();
            return true;
        case Qt::Key_Escape:
            cancelInput();
            if (auto *view = parentWidget())
                view->setFocus();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            // The column is taken before committing, so the search for the next column starts from
            // the one just left. When no further column exists the line stays closed after the
            // commit.
            const int from = m_inputColumn;
            commitInput();
            const int next = nextInputColumn(from, key->key() == Qt::Key_Tab ? 1 : -1);
            if (next >= 0)
                editInput(next);
            return true;
        }
        default: break;
        }
    }
    if (watched == m_inputEditor && event->type() == QEvent::FocusOut) {
        auto *focus = static_cast<QFocusEvent *>(event);
        // a drop-down or calendar of the editor itself keeps it open
        if (focus->reason() != Qt::PopupFocusReason) {
            QWidget *now = QApplication::focusWidget();
            if (!now || !m_inputEditor->isAncestorOf(now))
                QMetaObject::invokeMethod(this, &GridHeader::commitInput, Qt::QueuedConnection);
        }
    }
    return QHeaderView::eventFilter(watched, event);
}

} // namespace quorix
