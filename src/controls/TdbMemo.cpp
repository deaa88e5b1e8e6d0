/*
 * Memo behaviour: SQL text for the field's value, scroll bar, wrap, alignment and frame settings
 * mapped onto QPlainTextEdit, and key filtering for Ctrl+A, Enter and MaxLength.
 */
#include "controls/TdbMemo.h"

#include "controls/EditControl.h"
#include "controls/SqlLiteral.h"
#include "core/Engine.h"
#include "db/Dialect.h"
#include "controls/AttributeValues.h"

#include <QKeyEvent>
#include <QTextOption>

namespace quorix {

TdbMemo::TdbMemo(QWidget *parent) : QPlainTextEdit(parent), Control(this)
{
    setTabChangesFocus(true);
    writeScrollBars(ssNone);
}

QString TdbMemo::sqlValue() const
{
    const QString text = toPlainText();
    if (text.isEmpty())
        return sql::Null();
    // The dialect follows the engine's UseMySQL flag; with no engine it is built from false.
    const Engine *engine = Engine::Current();
    return sql::Text(text, db::Dialect::of(engine && engine->UseMySQL));
}

void TdbMemo::writeScrollBars(int v)
{
    m_scrollBars = v;
    const bool h = v == ssHorizontal || v == ssBoth;
    const bool vert = v == ssVertical || v == ssBoth;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TdbMemo::writeWordWrap(bool on)
{
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TdbMemo::writeAlignment(int alignment)
{
    m_alignment = alignment;
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(HorizontalAlignment(alignment));
    document()->setDefaultTextOption(option);
}

void TdbMemo::writeBevelKind(int v)
{
    m_bevelKind = v;
    updateFrame();
}

void TdbMemo::writeBorderStyle(int v)
{
    m_borderStyle = v;
    updateFrame();
}

void TdbMemo::updateFrame()
{
    // Any border style but bsNone, or any nonzero BevelKind, gives a styled frame.
    const bool framed = m_borderStyle != bsNone || m_bevelKind != 0;
    setFrameShape(framed ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TdbMemo::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+A selects the whole text; Enter is refused when the memo does not want returns.
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // Ignoring the event passes it on to the parent widget, and no line break is typed.
    if (!m_wantReturns && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    // Only printable keys are checked. With MaxLength 10 and 10 characters, a key is dropped
    // unless a selection will be replaced: 3 selected gives 10 − 3 = 7, which is below 10, so the
    // key is typed.
    if (m_maxLength > 0 && !event->text().isEmpty() && event->text().at(0).isPrint()
        && toPlainText().size() - textCursor().selectedText().size() >= m_maxLength) {
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace quorix
