#pragma once

#include "core/Result.h"
#include "report/LayoutEngine.h"

#include <functional>

namespace quorix::db {
class Connection;
}

namespace quorix::report {

// What the four user functions of report expressions reach.
struct UserFunctionHost {
    // The active connection for SQLExecute (may be null: SQLExecute then gives empty values).
    db::Connection *connection = nullptr;
    // Reports a failed SQLExecute statement (the engine's statement error dialog).
    std::function<void(const QString &error, const QString &statement)> sqlError;
    // The amount in words: language "en" or "ru", value, currency, decimals, fraction flag.
    std::function<Expected<QString>(const QString &language, double value,
                                    const QString &currency, int decimals, bool fraction)>
        amountInWords;
};

// ToWords, ToWordsRu, ExtractFileDir and SQLExecute as a report expression function table.
UserFunction MakeUserFunctions(UserFunctionHost host);

// The directory part of a file name, without a trailing separator (a root keeps its own).
QString ExtractFileDir(const QString &fileName);

// Declarations of the user functions as the report designer lists them.
struct UserFunctionInfo {
    const char *declaration;
    const char *category;
    const char *description;
};
const std::vector<UserFunctionInfo> &UserFunctionDeclarations();

} // namespace quorix::report
