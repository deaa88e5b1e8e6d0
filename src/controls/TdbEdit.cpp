/*
 * Implements a single-line field that takes plain text, digits only, or a formatted currency
 * amount, along with a converter from designer edit masks to Qt input masks and a read-only digit
 * counter. A currency field switches between two forms of its text. While it has focus,
 * focusInEvent shows the bare number, cleaned of prefix and suffix. After focus leaves, or a
 * setting changes, Refresh and showFormatted show the decorated display. Value reads the text by
 * cleaning it with the field's own separator and parsing with the program's separator. The
 * program-wide number format lives on the current Engine, with invariant settings used when none
 * exists.
 */
#include "controls/TdbEdit.h"

#include "controls/NumberText.h"
#include "controls/SqlLiteral.h"
#include "core/Engine.h"
#include "db/Dialect.h"
#include "controls/AttributeValues.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpressionValidator>

namespace quorix {

namespace {

// Falls back to invariant settings when no Engine is current, so the field can read and format
// numbers without an engine.
FormatSettings programFormat()
{
    const Engine *engine = Engine::Current();
    return engine ? engine->Format : FormatSettings::invariant();
}

// With no engine the dialect is chosen as if UseMySQL were false.
const db::Dialect &currentDialect()
{
    const Engine *engine = Engine::Current();
    return db::Dialect::of(engine && engine->UseMySQL);
}

} // namespace

TdbEdit::TdbEdit(QWidget *parent) : EditControl(parent)
{
    // Copied once here; afterwards only setDecimalSeparator on this field changes it, even if the
    // program format changes elsewhere.
    m_decimalSeparator = programFormat().DecimalSeparator;
}

void TdbEdit::setDbCurrency(bool on)
{
    m_dbCurrency = on;
    writeAlignment(on ? taRightJustify : taLeftJustify);
    // Only switching currency on reformats; switching it off leaves the current text as it is.
    if (on)
        Refresh();
}

void TdbEdit::setDbAccuracy(int digits)
{
    // The value is read with the old settings, then shown with the new ones.
    const double value = Value();
    m_dbAccuracy = digits;
    if (m_dbCurrency)
        showFormatted(value);
}

void TdbEdit::setDbSuffix(const QString &suffix)
{
    // Read before the suffix changes, because Value cleans the text with the suffix currently
    // shown.
    const double value = Value();
    m_dbSuffix = suffix;
    if (m_dbCurrency)
        showFormatted(value);
}

void TdbEdit::setDbPrefix(const QString &prefix)
{
    const double value = Value();
    m_dbPrefix = prefix;
    if (m_dbCurrency)
        showFormatted(value);
}

void TdbEdit::setDbThousandSeparator(bool on)
{
    const double value = Value();
    m_dbThousandSeparator = on;
    if (m_dbCurrency)
        showFormatted(value);
}

void TdbEdit::setDecimalSeparator(const QString &separator)
{
    if (!m_dbCurrency || separator.size() != 1)
        return;
    const QChar next = separator[0];
    if ((next != QLatin1Char(',') && next != QLatin1Char('.')) || next == m_decimalSeparator)
        return;
    // Read before m_decimalSeparator changes, since Value cleans the text with the separator still
    // displayed.
    const double value = Value();
    Engine *engine = Engine::Current();
    FormatSettings format = programFormat();
    // The grouping character must not also be the decimal one, or "1,234,50" could no longer
    // be read back: it becomes the other of "," and ".".
    if (format.ThousandSeparator == next)
        format.ThousandSeparator = next == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    format.DecimalSeparator = next;
    // Every later programFormat call, in any field, now uses these separators.
    if (engine)
        engine->Format = format;
    m_decimalSeparator = next;
    // An empty field stays empty: it holds no number to rewrite.
    if (!text().isEmpty())
        setText(number::General(value, format));
    Refresh();
}

QString TdbEdit::sqlValue() const
{
    const QString t = text();
    // Empty text gives NULL even for number entry, so an empty field stays distinct from 0.
    if (t.isEmpty())
        return sql::Null();
    // Number text that does not parse is sent as 0, through Value's ParseOrZero.
    if (numberEntry())
        return sql::Number(Value());
    return sql::Text(t, currentDialect());
}

double TdbEdit::Value() const
{
    const QChar programSeparator = programFormat().DecimalSeparator;
    if (m_dbCurrency) {
        const number::Decoration decoration{m_dbPrefix, m_dbSuffix};
        return number::ParseOrZero(number::Clean(text(), decoration, m_decimalSeparator),
                                   programSeparator);
    }
    return number::ParseOrZero(text(), programSeparator);
}

void TdbEdit::setValue(double value)
{
    // Refresh reads the text back through Value, so the general format must parse with the program
    // separator.
    setText(number::General(value, programFormat()));
    if (m_dbCurrency)
        Refresh();
}

void TdbEdit::Refresh()
{
    showFormatted(Value());
}

void TdbEdit::showFormatted(double value)
{
    if (text().isEmpty())
        return;
    const number::Decoration decoration{m_dbPrefix, m_dbSuffix};
    setText(number::Format(value, m_dbAccuracy, m_dbThousandSeparator, decoration, programFormat()));
}

void TdbEdit::keyPressEvent(QKeyEvent *event)
{
    if (numberEntry()) {
        // Only currency fields intercept the paste shortcut; a NumbersOnly field keeps the base
        // paste.
        if (m_dbCurrency && event->matches(QKeySequence::Paste)) {
            pasteNumber();
            event->accept();
            return;
        }
        const QString typed = event->text();
        // Only single printable characters are filtered; Backspace, arrows and shortcuts go to the
        // base handler.
        if (typed.size() == 1 && typed[0].isPrint()) {
            // FilterKey returns nothing to reject the key, or the character to enter, which may
            // differ from the typed one.
            const std::optional<QChar> entered =
                number::FilterKey(typed[0], text(), cursorPosition(), m_decimalSeparator);
            event->accept();
            // A rejected key, or any key in a read-only field, is consumed without changing the
            // text.
            if (!entered || isReadOnly())
                return;
            // A replaced character is inserted here; an unchanged one falls through so the base
            // handler types it.
            if (*entered != typed[0]) {
                insert(QString(*entered));
                return;
            }
        }
    }
    EditControl::keyPressEvent(event);
}

void TdbEdit::focusInEvent(QFocusEvent *event)
{
    // The user edits the bare number.
    if (m_dbCurrency && !text().isEmpty())
        setText(number::Clean(text(), {m_dbPrefix, m_dbSuffix}, m_decimalSeparator));
    EditControl::focusInEvent(event);
}

void TdbEdit::focusOutEvent(QFocusEvent *event)
{
    // The base handler runs first, then the bare number typed by the user gets its currency
    // display.
    EditControl::focusOutEvent(event);
    if (m_dbCurrency)
        Refresh();
}

void TdbEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (m_dbCurrency) {
        // The menu's paste follows the number rules too.
        for (QAction *action : menu->actions()) {
            // The paste action is found either by its object name or by its translated caption.
            if (action->objectName() == QLatin1String("edit-paste")
                || action->text().startsWith(QLineEdit::tr("&Paste"))) {
                // Every connection is removed first, so the standard paste does not also run.
                disconnect(action, &QAction::triggered, nullptr, nullptr);
                connect(action, &QAction::triggered, this, &TdbEdit::pasteNumber);
            }
        }
    }
    // The menu is created anew for each event and deleted when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TdbEdit::pasteNumber()
{
    if (isReadOnly())
        return;
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QString clip = clipboard ? clipboard->text() : QString();
    // Without a selection, a start of -1 and a length of 0 are passed.
    const int selStart = hasSelectedText() ? selectionStart() : -1;
    const int selLength = hasSelectedText() ? int(selectedText().size()) : 0;
    const auto result = number::Paste(text(), selStart, selLength, cursorPosition(), clip,
                                      {m_dbPrefix, m_dbSuffix}, m_decimalSeparator);
    // A refused paste leaves the text and caret unchanged.
    if (!result)
        return;
    setText(result->text);
    setCursorPosition(result->caret);
}

void TdbEdit::writeEditMask(const QString &mask)
{
    m_editMask = mask;
    setInputMask(QtInputMask(mask));
}

QString QtInputMask(const QString &editMask)
{
    if (editMask.isEmpty())
        return {};
    // mask;keep-literals;blank-character
    const QStringList sections = editMask.split(QLatin1Char(';'));
    const QString mask = sections.value(0);
    QString blank = sections.value(2).left(1);
    // A missing or empty third section defaults the blank character to "_".
    if (blank.isEmpty())
        blank = QStringLiteral("_");
    QString out;
    // Example: for "!99/99/0000;1;_", the "!" is dropped, each "9" becomes "0", "/" is copied, and
    // each "0" becomes "9", giving "00/00/9999;_".
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        switch (c.unicode()) {
        case '!': break;                       // blanks-first flag: no Qt counterpart
        case '0': out += QLatin1Char('9'); break; // digit required
        case '9': out += QLatin1Char('0'); break; // digit optional
        case '#': out += QLatin1Char('#'); break;
        case 'L': out += QLatin1Char('A'); break; // letter required
        case 'l': out += QLatin1Char('a'); break;
        case 'A': out += QLatin1Char('N'); break; // letter or digit required
        case 'a': out += QLatin1Char('n'); break;
        case 'C': out += QLatin1Char('X'); break; // any character required
        case 'c': out += QLatin1Char('x'); break;
        case '>': case '<': out += c; break;
        case '\\':
            // A backslash keeps the next character as a literal; a backslash that ends the mask is
            // dropped.
            if (i + 1 < mask.size()) {
                out += QLatin1Char('\\');
                out += mask[++i];
            }
            break;
        default:
            // Literal characters; Qt's own mask letters must be escaped.
            if (QStringLiteral("AaNnXx90Dd#HhBb><!{}[]").contains(c))
                out += QLatin1Char('\\');
            out += c;
        }
    }
    return out + QLatin1Char(';') + blank;
}

TdbEditCount::TdbEditCount(QWidget *parent) : EditControl(parent)
{
    setReadOnly(true);
    // The pattern also accepts empty text.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

} // namespace quorix
