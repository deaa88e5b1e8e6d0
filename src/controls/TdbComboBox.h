#pragma once

#include "controls/Control.h"

#include <QComboBox>

namespace quorix {

// Foreign-key field: a drop-down list of the records of a dictionary table.
class TdbComboBox : public QComboBox, public Control {
    Q_OBJECT
    QUORIX_CONTROL_PROPERTIES
    QUORIX_TAB_PROPERTIES
    QUORIX_COLOR_PROPERTY
    Q_PROPERTY(QString dbForeignKey MEMBER m_dbForeignKey)
    Q_PROPERTY(QString dbField MEMBER m_dbField)
    Q_PROPERTY(int dbDefaultID MEMBER m_dbDefaultID)
    Q_PROPERTY(bool dbSort MEMBER m_dbSort)
    Q_PROPERTY(QString dbParentCombo MEMBER m_dbParentCombo)
    Q_PROPERTY(QString dbIncremSearch MEMBER m_dbIncremSearch)
    Q_PROPERTY(QString dbFilter MEMBER m_dbFilter)
    Q_PROPERTY(bool FirstEmptyItem MEMBER m_firstEmptyItem)
    Q_PROPERTY(QString dbOnChange MEMBER m_dbOnChange)
    Q_PROPERTY(QString dbOnClick MEMBER m_dbOnClick)
    Q_PROPERTY(QString dbOnCloseUp MEMBER m_dbOnCloseUp)
    Q_PROPERTY(QString dbOnDoubleClick MEMBER m_dbOnDoubleClick)
    Q_PROPERTY(QString dbOnDropDown MEMBER m_dbOnDropDown)
    Q_PROPERTY(QString dbOnEnter MEMBER m_dbOnEnter)
    Q_PROPERTY(QString dbOnExit MEMBER m_dbOnExit)
    Q_PROPERTY(QString dbOnKeyDown MEMBER m_dbOnKeyDown)
    Q_PROPERTY(QString dbOnKeyPress MEMBER m_dbOnKeyPress)
    Q_PROPERTY(QString dbOnKeyUp MEMBER m_dbOnKeyUp)
    Q_PROPERTY(QString dbOnMouseEnter MEMBER m_dbOnMouseEnter)
    Q_PROPERTY(QString dbOnMouseLeave MEMBER m_dbOnMouseLeave)
    Q_PROPERTY(QString Caption MEMBER m_caption)
    Q_PROPERTY(QString Text READ currentText)
    Q_PROPERTY(int ItemIndex READ currentIndex WRITE setCurrentIndex)
    Q_PROPERTY(int DropDownCount READ maxVisibleItems WRITE setMaxVisibleItems)
    Q_PROPERTY(bool AutoCloseUp MEMBER m_autoCloseUp)
    Q_PROPERTY(bool AutoComplete MEMBER m_autoComplete)
    Q_PROPERTY(int AutoCompleteDelay MEMBER m_autoCompleteDelay)
    Q_PROPERTY(bool AutoDropDown MEMBER m_autoDropDown)
    Q_PROPERTY(int CharCase MEMBER m_charCase)
    Q_PROPERTY(int MaxLength MEMBER m_maxLength)
    Q_PROPERTY(int Style READ readStyle WRITE writeStyle)
    Q_PROPERTY(bool MultiSelect MEMBER m_multiSelect)
    Q_PROPERTY(QString TextHint READ placeholderText WRITE setPlaceholderText)
    Q_PROPERTY(int BevelInner MEMBER m_bevelInner)
    Q_PROPERTY(int BevelOuter MEMBER m_bevelOuter)
    Q_PROPERTY(int BevelKind MEMBER m_bevelKind)

public:
    explicit TdbComboBox(QWidget *parent = nullptr);

    int readStyle() const { return m_style; }
    // csDropDown and csSimple take typed text; the list styles do not.
    void writeStyle(int style);

signals:
    void dropDown();
    void closeUp();

public:
    void showPopup() override;
    void hidePopup() override;

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }

private:
    QString m_dbForeignKey, m_dbField;
    int m_dbDefaultID = 0;
    bool m_dbSort = false;
    QString m_dbParentCombo, m_dbIncremSearch, m_dbFilter;
    bool m_firstEmptyItem = true;
    QString m_dbOnChange, m_dbOnClick, m_dbOnCloseUp, m_dbOnDoubleClick, m_dbOnDropDown,
        m_dbOnEnter, m_dbOnExit, m_dbOnKeyDown, m_dbOnKeyPress, m_dbOnKeyUp, m_dbOnMouseEnter,
        m_dbOnMouseLeave;
    QString m_caption;
    bool m_autoCloseUp = false;
    bool m_autoComplete = true;
    int m_autoCompleteDelay = 500;
    bool m_autoDropDown = false;
    int m_charCase = 0;
    int m_maxLength = 0;
    int m_style = 2;
    bool m_multiSelect = false;
    int m_bevelInner = 2, m_bevelOuter = 1, m_bevelKind = 0;
};

} // namespace quorix
