/*
 * Maps the properties a form sets onto a QLineEdit. Each write function keeps the raw value in a
 * member, so the matching read returns exactly what was set, and then applies it to the widget.
 * Letter case is reapplied after every user edit through textEdited. Border style and bevel kind
 * are stored separately and both feed one frame decision, so either setter recomputes the frame
 * from the two.
 */
#include "controls/EditControl.h"

#include "controls/AttributeValues.h"

namespace quorix {

// Only the right-justify and center values change the result; every other value, unknown ones
// included, falls back to left alignment.
Qt::Alignment HorizontalAlignment(int alignment)
{
    switch (alignment) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

EditControl::EditControl(QWidget *parent) : QLineEdit(parent), Control(this)
{
    // Letter case is enforced as the user types.
    connect(this, &QLineEdit::textEdited, this, [this] { applyCharCase(); });
}

void EditControl::writeMaxLength(int length)
{
    m_maxLength = length;
    // A length of zero or below means no limit, so the line edit gets Qt's own default maximum of
    // 32767. m_maxLength keeps the raw value, so reading back a 0 gives 0.
    setMaxLength(length > 0 ? length : 32767);
}

void EditControl::writeCharCase(int charCase)
{
    m_charCase = charCase;
    applyCharCase();
}

void EditControl::applyCharCase()
{
    if (m_charCase == ecNormal)
        return;
    const QString t = text();
    // Every case value other than normal and upper is treated as lower.
    const QString converted = m_charCase == ecUpperCase ? t.toUpper() : t.toLower();
    // setText would move the cursor to the end, so the position is saved and restored. Skipping
    // unchanged text avoids resetting the edit needlessly. setText does not emit textEdited, so
    // this does not call itself again.
    if (converted != t) {
        const int pos = cursorPosition();
        setText(converted);
        setCursorPosition(pos);
    }
}

void EditControl::writePasswordChar(const QString &c)
{
    // Only the first character is kept, and an empty one switches back to normal echo. The stored
    // character is only returned by readPasswordChar; the mask itself is drawn by the line edit.
    m_passwordChar = c.left(1);
    setEchoMode(m_passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

void EditControl::writeAlignment(int alignment)
{
    m_alignment = alignment;
    setAlignment(HorizontalAlignment(alignment) | Qt::AlignVCenter);
}

void EditControl::writeBevelKind(int v)
{
    m_bevelKind = v;
    updateFrame();
}

void EditControl::writeBorderStyle(int v)
{
    m_borderStyle = v;
    updateFrame();
}

void EditControl::updateFrame()
{
    // The frame is hidden only when the border style is none and the bevel kind is 0 together.
    setFrame(m_borderStyle != bsNone || m_bevelKind != 0);
}

} // namespace quorix
