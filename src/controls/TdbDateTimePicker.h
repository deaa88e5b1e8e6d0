#pragma once

#include "controls/Control.h"

#include <QDateTimeEdit>

class QCheckBox;

namespace quorix {

// Date or time field; the check box at its left, when shown and unchecked, means no value.
class TdbDateTimePicker : public QDateTimeEdit, public Control {
    Q_OBJECT
    QUORIX_CONTROL_PROPERTIES
    QUORIX_TAB_PROPERTIES
    QUORIX_COLOR_PROPERTY
    Q_PROPERTY(QString dbTable MEMBER m_dbTable)
    Q_PROPERTY(QString dbField MEMBER m_dbField)
    Q_PROPERTY(QString dbCalendarControl MEMBER m_dbCalendarControl)
    Q_PROPERTY(QString dbStringDateTime READ dbStringDateTime WRITE setDbStringDateTime)
    Q_PROPERTY(QString dbFilter MEMBER m_dbFilter)
    Q_PROPERTY(bool dbDefaultChecked MEMBER m_dbDefaultChecked)
    Q_PROPERTY(QString dbIncremSearch MEMBER m_dbIncremSearch)
    Q_PROPERTY(QString dbKind READ dbKind WRITE setDbKind)
    Q_PROPERTY(QString sqlDateTime READ sqlDateTime)
    Q_PROPERTY(QString sqlDate READ sqlDate)
    Q_PROPERTY(QString sqlTime READ sqlTime)
    Q_PROPERTY(QString dbOnChange MEMBER m_dbOnChange)
    Q_PROPERTY(QString dbOnClick MEMBER m_dbOnClick)
    Q_PROPERTY(QString dbOnCloseUp MEMBER m_dbOnCloseUp)
    Q_PROPERTY(QString dbOnDropDown MEMBER m_dbOnDropDown)
    Q_PROPERTY(QString dbOnEnter MEMBER m_dbOnEnter)
    Q_PROPERTY(QString dbOnExit MEMBER m_dbOnExit)
    Q_PROPERTY(QString dbOnKeyDown MEMBER m_dbOnKeyDown)
    Q_PROPERTY(QString dbOnKeyPress MEMBER m_dbOnKeyPress)
    Q_PROPERTY(QString dbOnKeyUp MEMBER m_dbOnKeyUp)
    Q_PROPERTY(QString dbOnMouseEnter MEMBER m_dbOnMouseEnter)
    Q_PROPERTY(QString dbOnMouseLeave MEMBER m_dbOnMouseLeave)
    Q_PROPERTY(QString Format READ readFormat WRITE writeFormat)
    Q_PROPERTY(int DateFormat READ readDateFormat WRITE writeDateFormat)
    Q_PROPERTY(int DateMode READ readDateMode WRITE writeDateMode)
    Q_PROPERTY(int CalAlignment MEMBER m_calAlignment)
    Q_PROPERTY(bool ShowCheckbox READ readShowCheckbox WRITE writeShowCheckbox)
    Q_PROPERTY(bool Checked READ readChecked WRITE writeChecked)
    Q_PROPERTY(int BevelInner MEMBER m_bevelInner)
    Q_PROPERTY(int BevelOuter MEMBER m_bevelOuter)
    Q_PROPERTY(int BevelKind MEMBER m_bevelKind)

public:
    explicit TdbDateTimePicker(QWidget *parent = nullptr);

    QString dbKind() const { return m_dbKind; }
    // "dtkTime" a time picker, "dtkDate" a date picker, "dtkMonthYear" a date picker with
    // up-down buttons starting at the first day of the current month; other text: a date picker.
    void setDbKind(const QString &kind);

    // False when the check box is shown and unchecked: the picker then holds no value.
    bool hasValue() const;
    // The value as "yyyy-mm-dd hh:nn:ss.000" in the dialect's date quote, checked or not.
    QString dbStringDateTime() const;
    // Sets the value from the engine's SQL date text; text that is no date and time is
    // reported and the value stays.
    void setDbStringDateTime(const QString &text);
    // NULL without a value; else the date and time, the date alone, or the time of day on
    // 1899-12-30, each as a date literal.
    QString sqlDateTime() const;
    QString sqlDate() const;
    QString sqlTime() const;
    // The current moment; for the month-year kind the first day of the current month.
    Q_INVOKABLE void Now();

    QString readFormat() const { return m_format; }
    void writeFormat(const QString &format);
    int readDateFormat() const { return m_dateFormat; }
    void writeDateFormat(int v);
    int readDateMode() const { return calendarPopup() ? 0 : 1; }
    void writeDateMode(int v) { setPopup(v == 0 && !m_timeKind); }
    bool readShowCheckbox() const;
    void writeShowCheckbox(bool on);
    bool readChecked() const;
    void writeChecked(bool on);
    QCheckBox *checkBox() const { return m_check; }

signals:
    void dropDown();
    void closeUp();

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    std::vector<QPalette::ColorRole> fontColorRoles() const override { return {QPalette::Text}; }
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateDisplayFormat();
    void layoutCheckBox();
    void setPopup(bool on);

    QCheckBox *m_check;
    QString m_dbTable, m_dbField, m_dbCalendarControl, m_dbFilter;
    bool m_dbDefaultChecked = false;
    QString m_dbIncremSearch, m_dbKind;
    QString m_dbOnChange, m_dbOnClick, m_dbOnCloseUp, m_dbOnDropDown, m_dbOnEnter, m_dbOnExit,
        m_dbOnKeyDown, m_dbOnKeyPress, m_dbOnKeyUp, m_dbOnMouseEnter, m_dbOnMouseLeave;
    QString m_format;
    int m_dateFormat = 0;
    int m_calAlignment = 0;
    bool m_timeKind = false;
    int m_bevelInner = 2, m_bevelOuter = 1, m_bevelKind = 0;
};

// A Qt display format for a date-time picture written the platform's way ("dd.MM.yyyy HH:mm tt").
QString QtDisplayFormat(const QString &picture);

} // namespace quorix
