/*
 * Declares the boolean field's check box: its three states map onto Qt's check states, sqlValue
 * turns the state into the literal for saving, and the caption side comes from Alignment combined
 * with the bidi mode. AllowGrayed is Qt's tristate flag itself, so turning it off only stops the
 * user from picking the grayed state; writeState can still set it.
 */
#pragma once

#include "controls/Control.h"
#include "controls/ControlEnums.h"

#include <QCheckBox>

namespace quorix {

// Boolean field stored as 1 or 0; the grayed state means no value.
class TdbCheckBox : public QCheckBox, public Control {
    Q_OBJECT
    QUORIX_CONTROL_PROPERTIES
    QUORIX_TAB_PROPERTIES
    Q_PROPERTY(QString dbTable MEMBER m_dbTable)
    Q_PROPERTY(QString dbField MEMBER m_dbField)
    Q_PROPERTY(quorix::vcl::TCheckBoxState dbDefaultState MEMBER m_dbDefaultState)
    Q_PROPERTY(QString dbIncremSearch MEMBER m_dbIncremSearch)
    Q_PROPERTY(QString dbOnClick MEMBER m_dbOnClick)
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
    Q_PROPERTY(QString Caption READ readCaption WRITE writeCaption)
    Q_PROPERTY(bool AllowGrayed READ readAllowGrayed WRITE writeAllowGrayed)
    Q_PROPERTY(quorix::vcl::TCheckBoxState State READ readState WRITE writeState)
    Q_PROPERTY(bool Checked READ isChecked WRITE setChecked)
    Q_PROPERTY(bool WordWrap MEMBER m_wordWrap)
    Q_PROPERTY(int Alignment READ readAlignment WRITE writeAlignment)
    Q_PROPERTY(QString sqlValue READ sqlValue)

public:
    // The constructor sets nothing beyond Qt's own defaults, so the box starts unchecked.
    explicit TdbCheckBox(QWidget *parent = nullptr);

    TCheckBoxState dbDefaultState() const { return m_dbDefaultState; }
    void setDbDefaultState(TCheckBoxState s) { m_dbDefaultState = s; }
    QString readCaption() const { return text(); }
    void writeCaption(const QString &caption) { setText(caption); }
    // The same flag as Qt's tristate.
    bool readAllowGrayed() const { return isTristate(); }
    void writeAllowGrayed(bool on) { setTristate(on); }
    // PartiallyChecked reads as cbGrayed; anything neither checked nor partial reads as unchecked.
    TCheckBoxState readState() const;
    // Grayed is written even when AllowGrayed is off, by turning tristate on for the moment and
    // restoring it afterwards.
    void writeState(TCheckBoxState state);
    // NULL grayed, 1 checked, 0 unchecked.
    QString sqlValue() const;
    int readAlignment() const { return m_alignment; }
    // taRightJustify (the default) puts the caption right of the box, taLeftJustify left of it.
    void writeAlignment(int alignment);

protected:
    // Alignment 0 in left-to-right mode, or 1 with a non-zero bidi mode, gives RightToLeft and
    // puts the caption left of the box.
    void layoutDirectionChanged() override;

private:
    QString m_dbTable, m_dbField;
    // Only stored here; the box does not take it on at construction.
    TCheckBoxState m_dbDefaultState = cbUnchecked;
    QString m_dbIncremSearch;
    QString m_dbOnClick, m_dbOnEnter, m_dbOnExit, m_dbOnKeyDown, m_dbOnKeyPress, m_dbOnKeyUp,
        m_dbOnMouseDown, m_dbOnMouseEnter, m_dbOnMouseLeave, m_dbOnMouseMove, m_dbOnMouseUp;
    bool m_wordWrap = false;
    // 1 keeps the caption on the right in left-to-right text.
    int m_alignment = 1;
};

} // namespace quorix
