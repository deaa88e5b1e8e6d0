#include "controls/TdbEdit.h"

#include "core/Engine.h"
#include "forms/AttributeValues.h"

#include <QRegularExpressionValidator>

namespace quorix {

TdbEdit::TdbEdit(QWidget *parent) : EditControl(parent)
{
    const Engine *engine = Engine::Current();
    m_decimalSeparator = engine ? QString(engine->Format.DecimalSeparator) : QStringLiteral(".");
}

void TdbEdit::setDbCurrency(bool on)
{
    m_dbCurrency = on;
    writeAlignment(on ? taRightJustify : taLeftJustify);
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
    if (blank.isEmpty())
        blank = QStringLiteral("_");
    QString out;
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
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

} // namespace quorix
