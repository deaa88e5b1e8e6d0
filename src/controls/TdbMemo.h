/*
 * Declares a multi-line text field. Some script properties forward to QPlainTextEdit (Text,
 * ReadOnly, WantTabs, WordWrap). Others are stored and applied by the setters in TdbMemo.cpp
 * (ScrollBars, Alignment, BevelKind, BorderStyle). The key handler reads MaxLength and
 * WantReturns, and sqlValue turns the text into a literal for statements.
 */
#pragma once

#include "controls/Control.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace quorix {

// Multi-line text field.
class TdbMemo : public QPlainTextEdit, public Control {
    Q_OBJECT
    QUORIX_CONTROL_PROPERTIES
    QUORIX_TAB_PROPERTIES
    QUORIX_COLOR_PROPERTY
    Q_PROPERTY(QString dbTable MEMBER m_dbTable)
    Q_PROPERTY(QString dbField MEMBER m_dbField)
    Q_PROPERTY(QString dbDefaultValue MEMBER m_dbDefaultValue)
    Q_PROPERTY(QString dbOnChange MEMBER m_dbOnChange)
    Q_PROPERTY(QString dbOnClick MEMBER m_dbOnClick)
    Q_PROPERTY(QString dbOnDoubleClick MEMBER m_dbOnDoubleClick)
    Q_PROPERTY(QString dbOnEnter MEMBER m_dbOnEnter)
    Q_PROPERTY(QString dbOnExit MEMBER m_dbOnExit)
    Q_PROPERTY(QString dbOnKeyDown MEMBER m_dbOnKeyDown)
    Q_PROPERTY(QString dbOnKeyPress MEMBER m_dbOnKeyPress)
    Q_PROPERTY(QString dbOnKeyUp MEMBER m_dbOnKeyUp)
    Q_PROPERTY(QString dbOnMouseDown MEMBER m_dbOnMouseDown)
    Q_PROPERTY(QString dbOnMouseEnter MEMBER m_dbOnMouseEnter)
    Q_PROPERTY(QString dbOnMouseLeave MEMBER m_dbOnMouseLeave)
    Q_PROPERTY(QString dbOnMouseMove MEMBER m_dbOnMouseMove)
    Q_PROPERTY(QString dbOnMouseUp MEMBER m_dbOnMouseUp)
    Q_PROPERTY(QString Text READ readText WRITE writeText)
    Q_PROPERTY(bool ReadOnly READ readReadOnly WRITE writeReadOnly)
    Q_PROPERTY(int MaxLength MEMBER m_maxLength)
    Q_PROPERTY(int CharCase MEMBER m_charCase)
    Q_PROPERTY(bool HideSelection MEMBER m_hideSelection)
    Q_PROPERTY(int ScrollBars READ readScrollBars WRITE writeScrollBars)
    Q_PROPERTY(bool WantReturns MEMBER m_wantReturns)
    Q_PROPERTY(bool WantTabs READ readWantTabs WRITE writeWantTabs)
    Q_PROPERTY(bool WordWrap READ readWordWrap WRITE writeWordWrap)
    Q_PROPERTY(int Alignment READ readAlignment WRITE writeAlignment)
    Q_PROPERTY(int BevelInner MEMBER m_bevelInner)
    Q_PROPERTY(int BevelOuter MEMBER m_bevelOuter)
    Q_PROPERTY(int BevelKind READ readBevelKind WRITE writeBevelKind)
    Q_PROPERTY(int BorderStyle READ readBorderStyle WRITE writeBorderStyle)
    Q_PROPERTY(QString sqlValue READ sqlValue)

public:
    explicit TdbMemo(QWidget *parent = nullptr);

    // NULL for an empty text, else the whole text quoted, line breaks kept.
    QString sqlValue() const;
    QString readText() const { return toPlainText(); }
    void writeText(const QString &t)
    {
        // setting the text rebuilds the document: not when nothing changes
        if (t.isEmpty() && document()->isEmpty())
            return;
        setPlainText(t);
    }
    bool readReadOnly() const { return isReadOnly(); }
    void writeReadOnly(bool on) { setReadOnly(on); }
    int readScrollBars() const { return m_scrollBars; }
    void writeScrollBars(int v);
    // WantTabs is the inverse of tabChangesFocus, so the constructor's setTabChangesFocus(true)
    // makes it false by default and Tab moves the focus.
    bool readWantTabs() const { return !tabChangesFocus(); }
    void writeWantTabs(bool on) { setTabChangesFocus(!on); }
    // Any wrap mode but NoWrap counts as on; writeWordWrap only ever sets WidgetWidth or NoWrap.
    bool readWordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
    void writeWordWrap(bool on);
    int readAlignment() const { return m_alignment; }
    void writeAlignment(int alignment);
    int readBevelKind() const { return m_bevelKind; }
    void writeBevelKind(int v);
    int readBorderStyle() const { return m_borderStyle; }
    void writeBorderStyle(int v);

protected:
    // The colour property goes to the Base role, which is the editing area's background in Qt
    // palettes, and the font colour goes to Text.
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    std::vector<QPalette::ColorRole> fontColorRoles() const override { return {QPalette::Text}; }
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateFrame();

    QString m_dbTable, m_dbField, m_dbDefaultValue;
    QString m_dbOnChange, m_dbOnClick, m_dbOnDoubleClick, m_dbOnEnter, m_dbOnExit, m_dbOnKeyDown,
        m_dbOnKeyPress, m_dbOnKeyUp, m_dbOnMouseDown, m_dbOnMouseEnter, m_dbOnMouseLeave,
        m_dbOnMouseMove, m_dbOnMouseUp;
    // 0 means no limit, because the key handler checks the length only when this is above 0.
    int m_maxLength = 0;
    int m_charCase = 0;
    bool m_hideSelection = true;
    // The constructor overwrites this through writeScrollBars(ssNone), which turns both bars off.
    int m_scrollBars = 0;
    // When false, the key handler ignores Enter and Return, so no line break can be typed.
    bool m_wantReturns = true;
    // Kept for reading back; the document's default text option holds the alignment that is
    // applied.
    int m_alignment = 0;
    // BevelKind and BorderStyle decide the frame in updateFrame, which runs only when either of
    // them is written.
    int m_bevelInner = 2, m_bevelOuter = 1, m_bevelKind = 0, m_borderStyle = 1;
};

} // namespace quorix
