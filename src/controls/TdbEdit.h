#pragma once

#include "controls/EditControl.h"

namespace quorix {

// Single-line value field with optional number and currency entry.
class TdbEdit : public EditControl {
    Q_OBJECT
    Q_PROPERTY(QString dbTable MEMBER m_dbTable)
    Q_PROPERTY(QString dbField MEMBER m_dbField)
    Q_PROPERTY(QString dbFilter MEMBER m_dbFilter)
    Q_PROPERTY(QString dbDefaultValue MEMBER m_dbDefaultValue)
    Q_PROPERTY(QString dbIncremSearch MEMBER m_dbIncremSearch)
    Q_PROPERTY(bool NumbersOnly MEMBER m_numbersOnly)
    Q_PROPERTY(int dbDefaultFontColor MEMBER m_dbDefaultFontColor)
    Q_PROPERTY(int dbDefaultFontStyle MEMBER m_dbDefaultFontStyle)
    Q_PROPERTY(int dbDefaultCursor MEMBER m_dbDefaultCursor)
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
    Q_PROPERTY(bool dbCurrency READ dbCurrency WRITE setDbCurrency)
    Q_PROPERTY(int dbAccuracy READ dbAccuracy WRITE setDbAccuracy)
    Q_PROPERTY(QString dbSuffix READ dbSuffix WRITE setDbSuffix)
    Q_PROPERTY(QString dbPrefix READ dbPrefix WRITE setDbPrefix)
    Q_PROPERTY(bool dbThousandSeparator READ dbThousandSeparator WRITE setDbThousandSeparator)
    Q_PROPERTY(QString DecimalSeparator READ decimalSeparator WRITE setDecimalSeparator)
    Q_PROPERTY(QString EditMask READ readEditMask WRITE writeEditMask)
    Q_PROPERTY(QString sqlValue READ sqlValue)
    Q_PROPERTY(double Value READ Value WRITE setValue)

public:
    explicit TdbEdit(QWidget *parent = nullptr);

    bool dbCurrency() const { return m_dbCurrency; }
    // Currency entry is right-aligned and formatted, other entry left-aligned.
    void setDbCurrency(bool on);
    int dbAccuracy() const { return m_dbAccuracy; }
    void setDbAccuracy(int digits);
    QString dbSuffix() const { return m_dbSuffix; }
    void setDbSuffix(const QString &suffix);
    QString dbPrefix() const { return m_dbPrefix; }
    void setDbPrefix(const QString &prefix);
    bool dbThousandSeparator() const { return m_dbThousandSeparator; }
    void setDbThousandSeparator(bool on);
    QString decimalSeparator() const { return QString(m_decimalSeparator); }
    // Acts only on a currency edit, for "," or "." differing from the current separator: the
    // number is rewritten with it, and it becomes the separator of the whole program.
    void setDecimalSeparator(const QString &separator);
    QString readEditMask() const { return m_editMask; }
    void writeEditMask(const QString &mask);

    // NULL for an empty text; the number for number and currency entry; else the quoted text.
    QString sqlValue() const;
    // The number in the field (0 when the text is no number).
    double Value() const;
    // Writes the number in the program's general format; a currency edit then formats it.
    void setValue(double value);
    // Formats a currency display: the value with dbAccuracy decimals, grouped when asked, with
    // prefix and suffix. Nothing happens to an empty text.
    Q_INVOKABLE void Refresh();
    bool numberEntry() const { return m_dbCurrency || m_numbersOnly; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The currency display of value, when the text is not empty.
    void showFormatted(double value);
    // Pastes the clipboard by the rules of number entry.
    void pasteNumber();

    QString m_dbTable, m_dbField, m_dbFilter, m_dbDefaultValue, m_dbIncremSearch;
    bool m_numbersOnly = false;
    int m_dbDefaultFontColor = 0;
    int m_dbDefaultFontStyle = 0;
    int m_dbDefaultCursor = 0;
    QString m_dbOnChange, m_dbOnClick, m_dbOnDoubleClick, m_dbOnEnter, m_dbOnExit, m_dbOnKeyDown,
        m_dbOnKeyPress, m_dbOnKeyUp, m_dbOnMouseDown, m_dbOnMouseEnter, m_dbOnMouseLeave,
        m_dbOnMouseMove, m_dbOnMouseUp;
    bool m_dbCurrency = false;
    int m_dbAccuracy = 2;
    QString m_dbSuffix, m_dbPrefix;
    bool m_dbThousandSeparator = false;
    QChar m_decimalSeparator;
    QString m_editMask;
};

// The Qt input mask for an edit mask written the designer's way ("!99/99/0000;1;_").
QString QtInputMask(const QString &editMask);

// Read-only counter field: digits only, filled by the record actions.
class TdbEditCount : public EditControl {
    Q_OBJECT
    Q_PROPERTY(QString dbTable MEMBER m_dbTable)
    Q_PROPERTY(int dbBeginValue MEMBER m_dbBeginValue)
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

public:
    explicit TdbEditCount(QWidget *parent = nullptr);

private:
    QString m_dbTable;
    int m_dbBeginValue = 0;
    QString m_dbOnChange, m_dbOnClick, m_dbOnDoubleClick, m_dbOnEnter, m_dbOnExit, m_dbOnKeyDown,
        m_dbOnKeyPress, m_dbOnKeyUp, m_dbOnMouseDown, m_dbOnMouseEnter, m_dbOnMouseLeave,
        m_dbOnMouseMove, m_dbOnMouseUp;
};

} // namespace quorix
