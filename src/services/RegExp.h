#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quorix::services {

// A regular expression stepped through the matches of one input text, behind the script class
// TRegExp. The pattern is compiled on first use with PCRE2 in UTF-8 mode with Unicode
// properties (\w, \d, \b and case folding know Cyrillic), and no other options: case-sensitive,
// no multi-line, single-line or extended mode.
//
// exec() finds every successive, non-overlapping match of inputString from the start; match()
// then lists the current match's whole text and its capture groups 1..n (a group that took no
// part gives an empty line). An exec() that finds nothing keeps the previous matches and list.
// An empty match is followed by a search that may not be empty at the same place, then by one
// character of progress, so patterns such as "x*" end. A match limit stops catastrophic
// backtracking with an error instead of hanging the caller.
class RegExp {
public:
    // Work a single match attempt may do before it gives up (PCRE2's match limit). Ordinary
    // patterns stay far below it; "(a+)+$" over thirty a's and a b would need about 10^9.
    static constexpr unsigned MatchLimit = 10'000'000;

    explicit RegExp(QString pattern);
    ~RegExp();
    RegExp(const RegExp &) = delete;
    RegExp &operator=(const RegExp &) = delete;

    const QString &pattern() const { return m_pattern; }
    QString inputString;

    // True when the pattern matches in inputString; an error for an invalid pattern (naming it,
    // with the matcher's message and the character offset) or when the match limit is reached.
    Expected<bool> exec();
    // The next match of the last successful exec(); false (nothing changed) after the last one.
    bool execNext();

    const QStringList &match() const { return m_match; }
    // Matches found by the last successful exec() and the index of the current one.
    int matchCount() const { return int(m_matches.size()); }
    int matchIndex() const { return m_index; }

private:
    struct Code;
    Status compile();
    void fillMatch();

    QString m_pattern;
    std::unique_ptr<Code> m_code;
    // Each match: the whole text, then groups 1..n.
    std::vector<QStringList> m_matches;
    int m_index = 0;
    QStringList m_match;
};

} // namespace quorix::services
