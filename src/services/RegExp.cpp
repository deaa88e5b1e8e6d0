/*
 * Wraps a PCRE2 pattern compiled in UTF and Unicode-property mode. compile runs once and keeps the
 * compiled code together with a match context that caps the work of each match. exec compiles when
 * needed and collects every match in inputString at once, each as the whole match followed by its
 * capture groups; it then makes the first match current. execNext steps through the stored list,
 * and fillMatch copies the current entry into m_match.
 */
#include "services/RegExp.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace quorix::services {

namespace {

struct CodeDeleter {
    void operator()(pcre2_code *code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data *data) const { pcre2_match_data_free(data); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context *context) const { pcre2_match_context_free(context); }
};

QString PcreMessage(int code)
{
    // A negative length means the code is unknown or the message is too long for the buffer; the
    // bare number is used then.
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    if (length < 0)
        return QStringLiteral("error %1").arg(code);
    return QString::fromUtf8(reinterpret_cast<const char *>(buffer), length);
}

// Length in UTF-8 bytes of the character that starts at offset.
size_t CharLength(const QByteArray &utf8, size_t offset)
{
    // offset must lie inside utf8. The lead byte gives the length: 0xxxxxxx is one byte, 110xxxxx
    // two, 1110xxxx three, and anything else four.
    const auto lead = static_cast<unsigned char>(utf8[qsizetype(offset)]);
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    return 4;
}

} // namespace

struct RegExp::Code {
    std::unique_ptr<pcre2_code, CodeDeleter> code;
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> context;
};

RegExp::RegExp(QString pattern) : m_pattern(std::move(pattern)) {}

RegExp::~RegExp() = default;

Status RegExp::compile()
{
    // Compiling happens once; later calls return at once.
    if (m_code)
        return Status::success();
    const QByteArray utf8 = m_pattern.toUtf8();
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    std::unique_ptr<pcre2_code, CodeDeleter> code(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.constData()), size_t(utf8.size()),
                      PCRE2_UTF | PCRE2_UCP, &errorCode, &errorOffset, nullptr));
    if (!code) {
        // PCRE2 counts bytes of UTF-8; the script knows characters.
        const qsizetype chars =
            QString::fromUtf8(utf8.constData(), qsizetype(qMin<size_t>(errorOffset, size_t(utf8.size()))))
                .size();
        return Error{QStringLiteral("Invalid regular expression \"%1\": %2 at offset %3")
                         .arg(m_pattern, PcreMessage(errorCode))
                         .arg(chars)};
    }
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> context(
        pcre2_match_context_create(nullptr));
    if (!context)
        return Error{QStringLiteral("Out of memory preparing the regular expression \"%1\"")
                         .arg(m_pattern)};
    // MatchLimit bounds the backtracking of each pcre2_match call; past that limit the call
    // returns PCRE2_ERROR_MATCHLIMIT.
    pcre2_set_match_limit(context.get(), MatchLimit);
    m_code = std::make_unique<Code>();
    m_code->code = std::move(code);
    m_code->context = std::move(context);
    return Status::success();
}

Expected<bool> RegExp::exec()
{
    if (Status compiled = compile(); !compiled)
        return Error{compiled.error()};

    pcre2_code *code = m_code->code.get();
    // Match data sized from the pattern has room for the whole match and every capture group.
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(code, nullptr));
    if (!data)
        return Error{QStringLiteral("Out of memory matching the regular expression \"%1\"")
                         .arg(m_pattern)};
    uint32_t groups = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);

    const QByteArray subject = inputString.toUtf8();
    const auto *bytes = reinterpret_cast<PCRE2_SPTR>(subject.constData());
    const auto length = size_t(subject.size());

    std::vector<QStringList> found;
    size_t start = 0;
    uint32_t options = 0;
    // start may equal length, so an empty match at the very end is still found.
    while (start <= length) {
        // QString::toUtf8 always gives well-formed UTF-8: checking it again on every call
        // would make finding all matches quadratic.
        const int rc = pcre2_match(code, bytes, length, start, options | PCRE2_NO_UTF_CHECK,
                                   data.get(), m_code->context.get());
        // Example: "a*" on "ba" finds "" at 0. The non-empty retry fails, so the search steps to 1
        // and finds "a". It then finds "" at 2 and stops: three matches in all.
        if (rc == PCRE2_ERROR_NOMATCH) {
            if (options == 0)
                break;
            // No non-empty match where the empty one was: move on by one character.
            options = 0;
            if (start >= length)
                break;
            start += CharLength(subject, start);
            continue;
        }
        if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT
            || rc == PCRE2_ERROR_HEAPLIMIT)
            return Error{QStringLiteral("The regular expression \"%1\" gave up: matching needs "
                                        "too much backtracking (%2)")
                             .arg(m_pattern, PcreMessage(rc))};
        if (rc < 0)
            return Error{QStringLiteral("The regular expression \"%1\" failed: %2")
                             .arg(m_pattern, PcreMessage(rc))};

        const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(data.get());
        QStringList groupTexts;
        groupTexts.reserve(qsizetype(groups) + 1);
        for (uint32_t i = 0; i <= groups; ++i) {
            const PCRE2_SIZE from = ovector[2 * i];
            const PCRE2_SIZE to = ovector[2 * i + 1];
            // rc is one more than the highest group that took part. Groups past it, and unset
            // groups below it, get a null QString, so every entry has groups + 1 texts.
            if (i >= uint32_t(rc) || from == PCRE2_UNSET)
                groupTexts << QString();
            else
                groupTexts << QString::fromUtf8(subject.constData() + from, qsizetype(to - from));
        }
        found.push_back(std::move(groupTexts));

        const PCRE2_SIZE matchStart = ovector[0];
        const PCRE2_SIZE matchEnd = ovector[1];
        if (matchEnd < matchStart) {
            // \K in a lookahead can end a match before it starts: move on by one character.
            options = 0;
            if (start >= length)
                break;
            start += CharLength(subject, start);
            continue;
        }
        start = matchEnd;
        // After an empty match, first look for a non-empty one at the same place.
        options = matchEnd == matchStart ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    }

    // When nothing matches, m_matches and m_index keep their earlier values.
    if (found.empty())
        return false;
    m_matches = std::move(found);
    m_index = 0;
    fillMatch();
    return true;
}

bool RegExp::execNext()
{
    // True while a stored match follows the current one.
    if (m_index + 1 >= int(m_matches.size()))
        return false;
    ++m_index;
    fillMatch();
    return true;
}

void RegExp::fillMatch()
{
    // m_match stays empty when m_index is outside the stored list.
    m_match.clear();
    if (m_index < int(m_matches.size()))
        m_match = m_matches[size_t(m_index)];
}

} // namespace quorix::services
