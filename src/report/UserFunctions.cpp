/*
 * Implements ToWords, ToWordsRu, ExtractFileDir and SQLExecute as one lambda that dispatches on
 * the function name, plus the declaration list the designer shows. The lambda owns its
 * UserFunctionHost. It delegates amount-in-words work to the host's callback and queries to its
 * connection. A missing callback or connection decides whether a call is declined or answered with
 * an empty value. Each branch returns false for an argument count it does not accept, and the
 * lambda returns false for any name it does not know.
 */
#include "report/UserFunctions.h"

#include "db/Connection.h"

namespace quorix::report {

QString ExtractFileDir(const QString &fileName)
{
    // The last separator of either kind counts, so mixed paths work: "C:\a/b.txt" gives slash 4
    // and the result "C:\a".
    const int slash = int(std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\')));
    // With no separator, only a drive prefix remains: "C:file" gives "C:", and "file.txt" gives an
    // empty string.
    if (slash < 0) {
        const int colon = int(fileName.indexOf(u':'));
        return colon == 1 ? fileName.left(2) : QString();
    }
    QString dir = fileName.left(slash);
    // A root keeps its separator: "/file" gives "/" and "C:\file" gives "C:\" rather than "C:".
    if (dir.isEmpty() || dir.endsWith(u':'))
        dir = fileName.left(slash + 1);
    return dir;
}

const std::vector<UserFunctionInfo> &UserFunctionDeclarations()
{
    // Built once, on the first call; the defaults written in these declarations are the ones
    // MakeUserFunctions applies.
    static const std::vector<UserFunctionInfo> list = {
        {"function ToWords(value: real; currencyName: string = 'usd'; qDec: integer = 2; Fraction: boolean = false): string",
         "ctString", "Converts the specified currency value to words."},
        {"function ToWordsRu(value: real; currencyName: string = 'rub'; qDec: integer = 2; Fraction: boolean = false): string",
         "ctString", "Converts the specified currency value to words."},
        {"function ExtractFileDir(const FileName: string): string", "ctOther",
         "Extracts the drive and directory parts from FileName."},
        {"function SQLExecute(s: String): Variant", "ctOther", ""},
    };
    return list;
}

UserFunction MakeUserFunctions(UserFunctionHost host)
{
    return [host = std::move(host)](const QString &name, const std::vector<Value> &args,
                                     Value &result) -> bool {
        // Names are matched exactly in upper case, so the caller must pass them upper-cased.
        if (name == QLatin1String("TOWORDS") || name == QLatin1String("TOWORDSRU")) {
            const bool ru = name == QLatin1String("TOWORDSRU");
            // Accepts one to four arguments, and is declined when there is no amountInWords
            // callback.
            if (args.empty() || args.size() > 4 || !host.amountInWords)
                return false;
            // Omitted arguments take the declared defaults: ToWords(5) uses "usd", 2 decimals and
            // no fraction, and ToWordsRu(5) uses "rub".
            const QString currency = args.size() > 1 ? args[1].toText()
                                                     : (ru ? QStringLiteral("rub") : QStringLiteral("usd"));
            const int decimals = args.size() > 2 ? int(args[2].toInt()) : 2;
            const bool fraction = args.size() > 3 && args[3].toBool();
            auto text = host.amountInWords(ru ? QStringLiteral("ru") : QStringLiteral("en"),
                                           args[0].toDouble(), currency, decimals, fraction);
            // A failed conversion leaves a null result.
            result = text ? Value(*text) : Value();
            if (!text && host.sqlError)
                return false;
            return true;
        }
        if (name == QLatin1String("EXTRACTFILEDIR")) {
            if (args.size() != 1)
                return false;
            // The argument is converted to text first, so a number passed in is treated as a name.
            result = Value(ExtractFileDir(args[0].toText()));
            return true;
        }
        if (name == QLatin1String("SQLEXECUTE")) {
            if (args.size() != 1)
                return false;
            result = Value();
            // Without a connection the call still succeeds with an empty value, so the expression
            // shows nothing.
            if (!host.connection)
                return true;
            const QString statement = args[0].toText();
            auto rows = host.connection->query(statement);
            // A failing statement goes to sqlError along with its text, but the call still
            // succeeds with an empty value so that evaluation goes on.
            if (!rows) {
                if (host.sqlError)
                    host.sqlError(rows.error(), statement);
                return true;
            }
            // A statement that returns no rows leaves the value empty and shows nothing.
            if ((*rows)->columnCount() > 0 && (*rows)->next()) {
                // Only the first column of the first row is used, and Blob data is taken as text.
                switch ((*rows)->kind(0)) {
                case db::ValueKind::Null: break;
                case db::ValueKind::Integer: result = Value((*rows)->toInt64(0)); break;
                case db::ValueKind::Real: result = Value((*rows)->toDouble(0)); break;
                case db::ValueKind::Text:
                case db::ValueKind::Blob: result = Value((*rows)->text(0)); break;
                }
            } else if (!(*rows)->error().isEmpty() && host.sqlError) {
                host.sqlError((*rows)->error(), statement);
            }
            return true;
        }
        return false;
    };
}

} // namespace quorix::report
