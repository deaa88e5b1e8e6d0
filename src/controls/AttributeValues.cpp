/*
 * Turns the attribute texts of forms.xml into numbers, flags, bit sets and operator strings,
 * always falling back to a default instead of failing. ParseInteger is the base parser:
 * DecodeInteger, DecodeBoolean and DecodeFontStyle build on it, and BoundedInteger clamps its
 * results by attribute name through IntegerAttributeBounds. LookupName and DecodeName search the
 * NameTable spans defined at the end, and DecodeSet turns a bracketed name list into bits using
 * the name lists defined here. All lookups compare exactly, letter case included, except the
 * "true"/"false" words of DecodeBoolean.
 */
#include "controls/AttributeValues.h"

#include <algorithm>

#include <limits>

namespace quorix {

namespace {

// Only space and tab count as blanks, and only leading ones are skipped, so "12 " does not parse.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Returns -1 for any character that is not a hexadecimal digit, which callers treat as a parse
// failure.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

std::optional<int> ParseInteger(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Leading blanks are skipped, then one optional sign is read before the base prefix, so "-$10"
    // gives -16.
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    // "$" is tested first, so "$0x1" reads '0' as a digit and then fails on 'x'.
    if (i < n && text[i] == QLatin1Char('$')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0')
               && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    // A sign or prefix with no digits after it, such as "-", "$" or "0x", and empty text all give
    // no value.
    if (i >= n)
        return std::nullopt;
    if (hex) {
        quint64 v = 0;
        for (; i < n; ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0)
                return std::nullopt;
            v = v * 16 + quint64(d);
            // Checking after each digit keeps the value within 32 bits, so "$100000000" fails and
            // quint64 cannot overflow.
            if (v > 0xFFFFFFFFull)
                return std::nullopt;
        }
        // Reinterprets the bits as signed: "$FF00000F" is 4278190095, which becomes -16777201
        // (clBtnFace).
        const qint32 value = qint32(quint32(v));
        // Negation is done in unsigned arithmetic so it wraps instead of overflowing: "-$1" gives
        // -1 and "-$80000000" gives INT_MIN.
        return negative ? qint32(0u - quint32(value)) : value;
    }
    qint64 v = 0;
    for (; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        v = v * 10 + (u - '0');
        // The limit is one above INT_MAX so that "-2147483648" still parses; the positive overflow
        // is caught after the sign is applied.
        if (v > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    // "2147483648" passes the digit loop but is rejected here because it exceeds INT_MAX once no
    // minus sign applies.
    if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return int(v);
}

int DecodeInteger(QStringView text, int defaultValue)
{
    return ParseInteger(text).value_or(defaultValue);
}

std::optional<IntegerBounds> IntegerAttributeBounds(QStringView attribute)
{
    // Coordinates and sizes stay within what a window system can place (16-bit on X11).
    constexpr IntegerBounds coordinate{-32768, 32767}, size{0, 32767}, small{0, 1000};
    // Built once; names are matched exactly, so "width" gets no bounds and keeps any value.
    static const struct {
        QStringView name;
        IntegerBounds bounds;
    } table[] = {
        {u"Left", coordinate},          {u"Top", coordinate},
        {u"Width", size},               {u"Height", size},
        {u"MaxHeight", size},           {u"MaxWidth", size},
        {u"MinHeight", size},           {u"MinWidth", size},
        {u"FontSize", {-1000, 1000}},   {u"dbAccuracy", {0, 18}},
        {u"AlphaBlendValue", {0, 255}}, {u"DefaultRowHeight", small},
        {u"HeaderSize", small},         {u"FooterSize", small},
        {u"InputSize", small},          {u"FixedCols", small},
        {u"BorderWidth", small},        {u"BevelWidth", small},
        {u"DropDownCount", small},      {u"AutoCompleteDelay", {0, 60000}},
        {u"MaxSelectRange", {0, 36600}}, {u"TabIndex", {-1, 10000}},
        {u"PageIndex", {0, 10000}},
    };
    for (const auto &entry : table) {
        if (entry.name == attribute)
            return entry.bounds;
    }
    return std::nullopt;
}

// Example: Width 40000 becomes 32767, TabIndex -5 becomes -1, and an unlisted attribute such as a
// colour is returned unchanged.
int BoundedInteger(QStringView attribute, int value)
{
    const std::optional<IntegerBounds> b = IntegerAttributeBounds(attribute);
    return b ? std::clamp(value, b->low, b->high) : value;
}

// The words are tried first, so "TRUE" is true; otherwise any number decides ("2" true, "0"
// false), and empty or other text gives the default.
bool DecodeBoolean(QStringView text, bool defaultValue)
{
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    if (const auto n = ParseInteger(text))
        return *n != 0;
    return defaultValue;
}

bool DecodeExactFlag(QStringView text)
{
    // Case-sensitive: "true" and "1" are both false here, unlike DecodeBoolean.
    return text == u"True";
}

// Linear search; the first entry whose name matches exactly wins.
std::optional<int> LookupName(QStringView text, NameTable table)
{
    for (const NameEntry &e : table) {
        if (text == QLatin1String(e.name))
            return e.value;
    }
    return std::nullopt;
}

int DecodeName(QStringView text, NameTable table, int fallback)
{
    return LookupName(text, table).value_or(fallback);
}

quint32 DecodeSet(QStringView text, const QStringList &names, QStringView defaultText)
{
    // Empty text is replaced by the default before parsing, so "[]" still decodes to no bits
    // rather than to the default.
    if (text.isEmpty())
        text = defaultText;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    // The opening bracket is optional; "]" is just one more separator, so a name after it is read
    // as well.
    if (i < n && text[i] == QLatin1Char('['))
        ++i;
    quint32 bits = 0;
    auto isSeparator = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char(',')
            || c == QLatin1Char(']');
    };
    while (i < n) {
        while (i < n && isSeparator(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && !isSeparator(text[i]))
            ++i;
        // No element left after the separators means the end of the text.
        if (i == start)
            break;
        const QStringView element = text.mid(start, i - start);
        const qsizetype ordinal = names.indexOf(element);
        // An unknown name, or one whose position does not fit in 32 bits, drops the whole set to
        // zero.
        if (ordinal < 0 || ordinal > 31)
            return 0;
        // Example: "[biSystemMenu,biMinimize]" gives bits 0 and 1, so 3; a repeated name sets the
        // same bit again.
        bits |= 1u << ordinal;
    }
    return bits;
}

int DecodeAnchors(QStringView text)
{
    // Any length other than four, empty text included, falls back to left and top.
    if (text.size() != 4)
        return akLeft | akTop;
    int bits = 0;
    const int sides[4] = {akLeft, akTop, akRight, akBottom};
    // Only '2' sets a side: "2212" gives left, top and bottom, so 11, and "0000" gives no side at
    // all.
    for (int i = 0; i < 4; ++i) {
        if (text[i] == QLatin1Char('2'))
            bits |= sides[i];
    }
    return bits;
}

QString DecodeSqlText(const QString &text)
{
    QString result = text;
    // Only the four-character marker is replaced; a real line break or a lone "\n" marker stays as
    // it is.
    result.replace(QLatin1String("\\r\\n"), QLatin1String("\r\n"));
    return result;
}

QString DecodeFilter(const QString &text, const QStringList &allowed)
{
    QString result = text;
    // Example: "(=" becomes "<=" and "()" becomes "<>"; the latter is not in either operator list
    // and so becomes "=".
    result.replace(QLatin1Char('('), QLatin1Char('<'));
    result.replace(QLatin1Char(')'), QLatin1Char('>'));
    if (!allowed.contains(result))
        return QStringLiteral("=");
    return result;
}

int DecodeFontStyle(QStringView text)
{
    // Keeps the low four style bits: "9" is bold and strike-out, "17" is bold alone, and text that
    // does not parse is 0.
    return DecodeInteger(text, 0) & 0xF;
}

const QStringList &EditFilterOperators()
{
    // The list that DecodeFilter checks against for edit classes; matching is exact.
    static const QStringList ops{"=", ">", ">=", "<", "<=", "%s%", "s%"};
    return ops;
}

const QStringList &DateFilterOperators()
{
    // Same as the edit list without its last two operators, so DecodeFilter turns those into "="
    // for dates.
    static const QStringList ops{"=", ">", ">=", "<", "<="};
    return ops;
}

const QStringList &BorderIconNames()
{
    // Position in the list is the bit ordinal, matching biSystemMenu 1, biMinimize 2, biMaximize
    // 4, biHelp 8 in BorderIconBits.
    static const QStringList n{"biSystemMenu", "biMinimize", "biMaximize", "biHelp"};
    return n;
}

const QStringList &GridOptionNames()
{
    // Order must match GridOptionBits, where each name's index is its bit; the default set thus
    // decodes to 4 + 64 + 128 + 16384 + 32768 = 49348.
    static const QStringList n{"goArrowKeyExitEditing", "goCanHideColumn", "goDisableColumnMoving",
                               "goDisableKeys", "goEscClearEdit", "goFooter", "goGrid", "goHeader",
                               "goIndicator", "goInput", "goLockFixedCols", "goMultiSelect",
                               "goRowResizing", "goRowMoving", "goSecondClickEdit",
                               "goSelectFullRow", "goUseDefaultValues", "goInplaceEditEvents"};
    return n;
}

const QStringList &GridAppearanceOptionNames()
{
    // Index order is again the bit ordinal; there is no enum for these bits, so only this order
    // defines them.
    static const QStringList n{"ao3DGridLines", "aoAlphaBlendedSelection", "aoBoldTextSelection",
                               "aoDontFillCells", "aoHideFocus", "aoHideSelection",
                               "aoHighlightSlideCells", "aoHintMarks", "aoIndicateSelectedCell",
                               "aoIndicateSortedColumn"};
    return n;
}

namespace names {
namespace {
// Names are matched exactly by LookupName; the values are what the controls receive.
constexpr NameEntry cursor[] = {
    {"crDefault", 0}, {"crNone", -1}, {"crArrow", -2}, {"crCross", -3}, {"crIBeam", -4},
    {"crSize", -22}, {"crSizeNESW", -6}, {"crSizeNS", -7}, {"crSizeNWSE", -8}, {"crSizeWE", -9},
    {"crUpArrow", -10}, {"crHourGlass", -11}, {"crDrag", -12}, {"crNoDrop", -13},
    {"crHSplit", -14}, {"crVSplit", -15}, {"crMultiDrag", -16}, {"crSQLWait", -17}, {"crNo", -18},
    {"crAppStart", -19}, {"crHelp", -20}, {"crHandPoint", -21}, {"crSizeAll", -22}};
// Values follow FormPositionValue, so code can compare the decoded number with those enumerators.
constexpr NameEntry formPosition[] = {
    {"poDesigned", 0}, {"poDefault", 1}, {"poDefaultPosOnly", 2}, {"poDefaultSizeOnly", 3},
    {"poScreenCenter", 4}, {"poDesktopCenter", 5}, {"poMainFormCenter", 6},
    {"poOwnerFormCenter", 7}};
constexpr NameEntry biDiMode[] = {{"bdLeftToRight", 0}, {"bdRightToLeft", 1},
                                  {"bdRightToLeftNoAlign", 2}, {"bdRightToLeftReadingOnly", 3}};
constexpr NameEntry alignment[] = {{"taLeftJustify", 0}, {"taRightJustify", 1}, {"taCenter", 2}};
constexpr NameEntry checkBoxAlignment[] = {{"taLeftJustify", 0}, {"taRightJustify", 1}};
constexpr NameEntry bevel[] = {{"bvNone", 0}, {"bvLowered", 1}, {"bvRaised", 2}, {"bvSpace", 3}};
constexpr NameEntry bevelKind[] = {{"bkNone", 0}, {"bkTile", 1}, {"bkSoft", 2}, {"bkFlat", 3}};
constexpr NameEntry controlBorderStyle[] = {{"bsNone", 0}, {"bsSingle", 1}};
// Values follow FormBorderStyleValue; controlBorderStyle shares its first two names and values.
constexpr NameEntry formBorderStyle[] = {{"bsNone", 0}, {"bsSingle", 1}, {"bsSizeable", 2},
                                         {"bsDialog", 3}, {"bsToolWindow", 4}, {"bsSizeToolWin", 5}};
constexpr NameEntry windowState[] = {{"wsNormal", 0}, {"wsMinimized", 1}, {"wsMaximized", 2}};
constexpr NameEntry layout[] = {{"tlTop", 0}, {"tlCenter", 1}, {"tlBottom", 2}};
constexpr NameEntry imageAlignment[] = {{"iaLeft", 0}, {"iaRight", 1}, {"iaTop", 2}, {"iaCenter", 4}};
constexpr NameEntry buttonStyle[] = {{"bsPushButton", 0}, {"bsCommandLink", 1}, {"bsSplitButton", 2}};
constexpr NameEntry charCase[] = {{"ecNormal", 0}, {"ecUpperCase", 1}, {"ecLowerCase", 2}};
constexpr NameEntry scrollBars[] = {{"ssNone", 0}, {"ssHorizontal", 1}, {"ssVertical", 2}, {"ssBoth", 3}};
constexpr NameEntry comboStyle[] = {{"csDropDown", 0}, {"csSimple", 1}, {"csDropDownList", 2},
                                    {"csOwnerDrawFixed", 3}, {"csOwnerDrawVariable", 4}};
constexpr NameEntry calAlignment[] = {{"dtaLeft", 0}, {"dtaRight", 1}};
constexpr NameEntry verticalAlignment[] = {{"taAlignTop", 0}, {"taAlignBottom", 1}, {"taVerticalCenter", 2}};
constexpr NameEntry gridLinesStyle[] = {{"lsNormal", 0}, {"lsActiveHorzOnly", 1}, {"lsActiveRows", 2},
                                        {"lsFramed", 3}, {"lsHorizontalOnly", 4}, {"lsVerticalOnly", 5}};
constexpr NameEntry gridStyle[] = {{"gsReport", 0}, {"gsSlides", 1}};
constexpr NameEntry headerStyle[] = {{"hsAuto", 0}, {"hsFlatBorders", 1}, {"hsOffice2007", 2},
                                     {"hsOffice2010", 3}, {"hsOldStyle", 4}, {"hsOutlook", 5}, {"hsVista", 6}};
constexpr NameEntry homeEnd[] = {{"hebTopBottom", 0}, {"hebLeftRight", 1}};
constexpr NameEntry moveDirection[] = {{"mdNone", 0}, {"mdUp", 1}, {"mdDown", 2}, {"mdLeft", 3}, {"mdRight", 4}};
constexpr NameEntry sortedStyle[] = {{"soDefault", 0}, {"soDarker", 1}, {"soWhite", 2}};
constexpr NameEntry actionType[] = {
    {"adbNone", 0}, {"adbSearch", 1}, {"adbNewRecord", 2}, {"adbSaveRecord", 3},
    {"adbShowRecord", 4}, {"adbDelete", 5}, {"adbSQL", 6}, {"adbReportNoSQL", 7},
    {"adbReport", 8}, {"adbShowForm", 9}, {"adbCloseForm", 10}, {"adbGridToExcel", 11}};
constexpr NameEntry reportOpenIn[] = {
    {"rpoPreview", 0}, {"rpoPrint", 1}, {"rpoPrintQuick", 2}, {"rpoExcel", 3}, {"rpoWord", 4},
    {"rpoPDF", 5}, {"rpoHTML", 6}, {"rpoODT", 7}, {"rpoODS", 8}, {"rpoJPEG", 9}, {"rpoTIFF", 10}};
constexpr NameEntry checkState[] = {{"cbUnchecked", 0}, {"cbChecked", 1}, {"cbGrayed", 2}};
constexpr NameEntry dateFormat[] = {{"dfShort", 0}, {"dfLong", 1}};
constexpr NameEntry dateMode[] = {{"dmComboBox", 0}, {"dmUpDown", 1}};
constexpr NameEntry tabStyle[] = {{"tsTabs", 0}, {"tsButtons", 1}, {"tsFlatButtons", 2}};
constexpr NameEntry tabPosition[] = {{"tpTop", 0}, {"tpBottom", 1}, {"tpLeft", 2}, {"tpRight", 3}};
constexpr NameEntry imageFileType[] = {{"tflStore", 0}, {"tflLinkFile", 1}};
constexpr NameEntry fileType[] = {{"tflStore", 0}, {"tflLinkFile", 1}, {"tflLinkFolder", 2}};
} // namespace

// Each span views one array above, so its length is that array's element count.
const NameTable Cursor{cursor};
const NameTable FormPosition{formPosition};
const NameTable BiDiMode{biDiMode};
const NameTable Alignment{alignment};
const NameTable CheckBoxAlignment{checkBoxAlignment};
const NameTable Bevel{bevel};
const NameTable BevelKind{bevelKind};
const NameTable ControlBorderStyle{controlBorderStyle};
const NameTable FormBorderStyle{formBorderStyle};
const NameTable WindowState{windowState};
const NameTable Layout{layout};
const NameTable ImageAlignment{imageAlignment};
const NameTable ButtonStyle{buttonStyle};
const NameTable CharCase{charCase};
const NameTable ScrollBars{scrollBars};
const NameTable ComboStyle{comboStyle};
const NameTable CalAlignment{calAlignment};
const NameTable VerticalAlignment{verticalAlignment};
const NameTable GridLinesStyle{gridLinesStyle};
const NameTable GridStyle{gridStyle};
const NameTable HeaderStyle{headerStyle};
const NameTable HomeEndBehaviour{homeEnd};
const NameTable SelectionMoveDirection{moveDirection};
const NameTable SortedStyle{sortedStyle};
const NameTable ActionType{actionType};
const NameTable ReportOpenIn{reportOpenIn};
const NameTable CheckState{checkState};
const NameTable DateFormat{dateFormat};
const NameTable DateMode{dateMode};
const NameTable TabStyle{tabStyle};
const NameTable TabPosition{tabPosition};
const NameTable ImageFileType{imageFileType};
const NameTable FileType{fileType};
} // namespace names

} // namespace quorix
