/*
 * Declares a line edit whose form properties are Qt properties. Each READ/WRITE pair routes either
 * to existing QLineEdit state (text, read-only, placeholder) or to a member that EditControl.cpp
 * turns into widget settings. Properties declared with MEMBER are only held and read back.
 * colorRole and fontColorRoles give the palette roles used for a line edit's field and its typed
 * text.
 */
#pragma once

#include "controls/Control.h"

#include <QLineEdit>

namespace quorix {

// The single-line edit that TdbEdit, TdbEditCount and TdbFileToDatabase build on: the edit
// properties forms.xml sets, acting on the line edit.
class EditControl : public QLineEdit, public Control {
    Q_OBJECT
    QUORIX_CONTROL_PROPERTIES
    QUORIX_TAB_PROPERTIES
    QUORIX_COLOR_PROPERTY
    Q_PROPERTY(QString Text READ readText WRITE writeText)
    Q_PROPERTY(bool ReadOnly READ readReadOnly WRITE writeReadOnly)
    Q_PROPERTY(int MaxLength READ readMaxLength WRITE writeMaxLength)
    Q_PROPERTY(int CharCase READ readCharCase WRITE writeCharCase)
    Q_PROPERTY(bool AutoSelect MEMBER m_autoSelect)
    Q_PROPERTY(bool AutoSize MEMBER m_autoSize)
    Q_PROPERTY(QString TextHint READ readTextHint WRITE writeTextHint)
    Q_PROPERTY(QString PasswordChar READ readPasswordChar WRITE writePasswordChar)
    Q_PROPERTY(int Alignment READ readAlignment WRITE writeAlignment)
    Q_PROPERTY(int BevelInner READ readBevelInner WRITE writeBevelInner)
    Q_PROPERTY(int BevelOuter READ readBevelOuter WRITE writeBevelOuter)
    Q_PROPERTY(int BevelKind READ readBevelKind WRITE writeBevelKind)
    Q_PROPERTY(int BorderStyle READ readBorderStyle WRITE writeBorderStyle)
    Q_PROPERTY(bool HideSelection MEMBER m_hideSelection)

public:
    explicit EditControl(QWidget *parent = nullptr);

    QString readText() const { return text(); }
    // Writing the same text is skipped because setText would move the cursor to the end and reset
    // the edit even though nothing changed.
    void writeText(const QString &t)
    {
        if (t != text())
            setText(t);
    }
    bool readReadOnly() const { return isReadOnly(); }
    void writeReadOnly(bool on) { setReadOnly(on); }
    int readMaxLength() const { return m_maxLength; }
    void writeMaxLength(int length);
    int readCharCase() const { return m_charCase; }
    void writeCharCase(int charCase);
    QString readTextHint() const { return placeholderText(); }
    // As with Text, an unchanged hint is not set again.
    void writeTextHint(const QString &hint)
    {
        if (hint != placeholderText())
            setPlaceholderText(hint);
    }
    QString readPasswordChar() const { return m_passwordChar; }
    void writePasswordChar(const QString &c);
    int readAlignment() const { return m_alignment; }
    void writeAlignment(int alignment);
    int readBevelInner() const { return m_bevelInner; }
    void writeBevelInner(int v) { m_bevelInner = v; }
    int readBevelOuter() const { return m_bevelOuter; }
    void writeBevelOuter(int v) { m_bevelOuter = v; }
    int readBevelKind() const { return m_bevelKind; }
    void writeBevelKind(int v);
    int readBorderStyle() const { return m_borderStyle; }
    void writeBorderStyle(int v);

protected:
    // Base is the palette role of a line edit's field background, rather than Window.
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    // Text is the role the typed characters are drawn in.
    std::vector<QPalette::ColorRole> fontColorRoles() const override { return {QPalette::Text}; }

private:
    void updateFrame();
    void applyCharCase();

    // 0 means no limit; see writeMaxLength.
    int m_maxLength = 0;
    // Compared against ecNormal and ecUpperCase in applyCharCase; any other value lowers the text.
    int m_charCase = 0;
    bool m_autoSelect = true;
    bool m_autoSize = true;
    // At most one character; empty means the text is shown plainly.
    QString m_passwordChar;
    int m_alignment = 0;
    int m_bevelInner = 2; // bvRaised
    int m_bevelOuter = 1; // bvLowered
    int m_bevelKind = 0;
    // With the single border as default, the frame is shown from the start.
    int m_borderStyle = 1; // bsSingle
    bool m_hideSelection = true;
};

// Qt alignment of the three-value Alignment names.
Qt::Alignment HorizontalAlignment(int alignment);

} // namespace quorix
