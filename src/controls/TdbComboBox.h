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
    Q_PROPERTY(QString dbGetTableName READ dbGetTableName)
    Q_PROPERTY(QString dbForeignKey MEMBER m_dbForeignKey)
    Q_PROPERTY(QString dbForeignKeyShort READ dbForeignKeyShort)
    Q_PROPERTY(QString dbField MEMBER m_dbField)
    Q_PROPERTY(int dbDefaultID MEMBER m_dbDefaultID)
    Q_PROPERTY(int dbItemID READ dbItemID WRITE setDbItemID)
    Q_PROPERTY(bool dbSort MEMBER m_dbSort)
    Q_PROPERTY(QString dbParentCombo MEMBER m_dbParentCombo)
    Q_PROPERTY(QString dbIncremSearch MEMBER m_dbIncremSearch)
    Q_PROPERTY(QString dbFilter MEMBER m_dbFilter)
    Q_PROPERTY(QString sqlValue READ sqlValue)
    Q_PROPERTY(bool FirstEmptyItem READ firstEmptyItem WRITE setFirstEmptyItem)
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
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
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
    Q_PROPERTY(bool MultiSelect READ multiSelect WRITE setMultiSelect)
    Q_PROPERTY(QString TextHint READ placeholderText WRITE setPlaceholderText)
    Q_PROPERTY(int BevelInner MEMBER m_bevelInner)
    Q_PROPERTY(int BevelOuter MEMBER m_bevelOuter)
    Q_PROPERTY(int BevelKind MEMBER m_bevelKind)

public:
    explicit TdbComboBox(QWidget *parent = nullptr);

    // The dictionary table that dbForeignKey names.
    QString dbGetTableName() const;
    // dbForeignKey after its first ".".
    QString dbForeignKeyShort() const;
    // Record id of the selected entry, -1 for none. Writing selects the first entry with that
    // id; -1 or an id not present leaves no entry selected.
    int dbItemID() const;
    void setDbItemID(int id);
    // The selected record id, NULL for none.
    QString sqlValue() const;
    bool firstEmptyItem() const { return m_firstEmptyItem; }
    // With the flag, checking the first (empty) entry checks or unchecks all others, and the
    // caption of a multiple choice leaves it out.
    void setFirstEmptyItem(bool on);
    bool multiSelect() const { return m_multiSelect; }
    // Shows check boxes in the list; several entries may then be checked.
    void setMultiSelect(bool on);
    // The text shown for a multiple choice: the checked entries' texts, ", " between them.
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    // Appends an entry standing for record id.
    Q_INVOKABLE void dbAddRecord(int id, const QString &s);
    // The first entry of record id gets the text s.
    Q_INVOKABLE void dbEditRecord(int id, const QString &s);
    // Removes the first entry of record id.
    Q_INVOKABLE void dbDeleteRecord(int id);
    // The record id of entry index; an index outside the list is reported and gives -1.
    Q_INVOKABLE int dbIndexToID(int index);
    // Removes all entries and their ids.
    Q_INVOKABLE void Clear();
    // Raises the change event as if the user had chosen.
    Q_INVOKABLE void DoOnChange();
    // Refills the entries from a query: the empty entry, then one per row (see
    // dictionary::EntriesFromResult). A failing query is reported and the entries stay.
    Q_INVOKABLE void dbSQLExecute(const QString &s);
    // Whether entry index is checked (multiple choice).
    Q_INVOKABLE bool Checked(int index) const;
    Q_INVOKABLE void SetChecked(int index, bool on);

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
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchListClicks();

private:
    // The entry of record id, -1 when there is none.
    int indexOfId(int id) const;
    // Gives an entry a check box when the list shows them.
    void makeCheckable(int index);
    // A click on entry index in a multiple-choice list.
    void toggleEntry(int index);
    void updateCaption();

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
