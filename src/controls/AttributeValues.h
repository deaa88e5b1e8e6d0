#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>

namespace quorix {

// Decoding of the attribute texts of forms.xml. Every attribute is text; each kind falls back
// to a stated default instead of failing.

struct NameEntry {
    const char *name;
    int value;
};
using NameTable = std::span<const NameEntry>;

// Decimal with optional leading blanks and sign, or hexadecimal after "$" or "0x"; 32 bits.
// Hexadecimal values above 0x7FFFFFFF wrap to negative numbers (system colours are written so).
std::optional<int> ParseInteger(QStringView text);
int DecodeInteger(QStringView text, int defaultValue);
// forms.xml is outside input: every integer attribute has a range beyond which no control can
// make sense of it (a window wider than any screen, a font of a million points, a billion
// decimal digits). A value outside is clamped to the range, so no number can make the builder
// allocate, lay out or paint without end. Attributes not listed take any 32-bit value (colours,
// record ids, counter starts).
struct IntegerBounds {
    int low;
    int high;
};
std::optional<IntegerBounds> IntegerAttributeBounds(QStringView attribute);
int BoundedInteger(QStringView attribute, int value);
// "True"/"False" in any letter case, or a number (zero false).
bool DecodeBoolean(QStringView text, bool defaultValue);
// True only for the exact text "True".
bool DecodeExactFlag(QStringView text);
std::optional<int> LookupName(QStringView text, NameTable table);
int DecodeName(QStringView text, NameTable table, int fallback);
// A set such as "[biSystemMenu,biMinimize]": bit n for the n-th name of the list. One unknown
// name empties the whole set; empty text decodes the default text instead.
quint32 DecodeSet(QStringView text, const QStringList &names, QStringView defaultText);
// Anchor bits.
enum AnchorBits : int { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
// Four characters for left, top, right, bottom; "2" anchors that side. Any other length gives
// left and top.
int DecodeAnchors(QStringView text);
// The marker "\r\n" (four characters) becomes a carriage return and a line feed.
QString DecodeSqlText(const QString &text);
// "(" becomes "<", ")" becomes ">"; a result outside the allowed operators becomes "=".
QString DecodeFilter(const QString &text, const QStringList &allowed);
// Bold 1, italic 2, underline 4, strike-out 8.
int DecodeFontStyle(QStringView text);
enum FontStyleBits : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// Filter operators a class accepts.
const QStringList &EditFilterOperators();
const QStringList &DateFilterOperators();

// Colour values used as defaults: system colours are 0xFF0000nn.
inline constexpr int clBtnFace = -16777201;
inline constexpr int clWindow = -16777211;
inline constexpr int clWindowText = -16777208;
inline constexpr int clHighlight = -16777203;
inline constexpr int clBlack = 0;

// Name tables.
namespace names {
extern const NameTable Cursor;
extern const NameTable FormPosition;
extern const NameTable BiDiMode;
extern const NameTable Alignment;
extern const NameTable CheckBoxAlignment;
extern const NameTable Bevel;
extern const NameTable BevelKind;
extern const NameTable ControlBorderStyle;
extern const NameTable FormBorderStyle;
extern const NameTable WindowState;
extern const NameTable Layout;
extern const NameTable ImageAlignment;
extern const NameTable ButtonStyle;
extern const NameTable CharCase;
extern const NameTable ScrollBars;
extern const NameTable ComboStyle;
extern const NameTable CalAlignment;
extern const NameTable VerticalAlignment;
extern const NameTable GridLinesStyle;
extern const NameTable GridStyle;
extern const NameTable HeaderStyle;
extern const NameTable HomeEndBehaviour;
extern const NameTable SelectionMoveDirection;
extern const NameTable SortedStyle;
extern const NameTable ActionType;
extern const NameTable ReportOpenIn;
extern const NameTable CheckState;
extern const NameTable DateFormat;
extern const NameTable DateMode;
extern const NameTable TabStyle;
extern const NameTable TabPosition;
extern const NameTable ImageFileType;
extern const NameTable FileType;
} // namespace names

// Element names of the set attributes, in ordinal order, and their defaults.
const QStringList &BorderIconNames();
const QStringList &GridOptionNames();
const QStringList &GridAppearanceOptionNames();
inline constexpr QStringView DefaultBorderIcons = u"[biSystemMenu,biMinimize]";
inline constexpr QStringView DefaultGridOptions =
    u"[goGrid,goHeader,goSelectFullRow,goDisableColumnMoving,goSecondClickEdit]";
inline constexpr QStringView DefaultGridAppearanceOptions = u"[aoAlphaBlendedSelection]";

// Ordinals of some names that code tests for.
enum FormBorderStyleValue : int { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum BorderIconBits : int { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
enum FormPositionValue : int {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
    poMainFormCenter, poOwnerFormCenter
};
enum WindowStateValue : int { wsNormal, wsMinimized, wsMaximized };
enum BevelValue : int { bvNone, bvLowered, bvRaised, bvSpace };
enum AlignmentValue : int { taLeftJustify, taRightJustify, taCenter };
enum LayoutValue : int { tlTop, tlCenter, tlBottom };
enum VerticalAlignmentValue : int { taAlignTop, taAlignBottom, taVerticalCenter };
enum BiDiModeValue : int { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum ScrollBarsValue : int { ssNone, ssHorizontal, ssVertical, ssBoth };
enum CharCaseValue : int { ecNormal, ecUpperCase, ecLowerCase };
enum ComboStyleValue : int { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
enum GridOptionBits : quint32 {
    goArrowKeyExitEditing = 1u << 0, goCanHideColumn = 1u << 1, goDisableColumnMoving = 1u << 2,
    goDisableKeys = 1u << 3, goEscClearEdit = 1u << 4, goFooter = 1u << 5, goGrid = 1u << 6,
    goHeader = 1u << 7, goIndicator = 1u << 8, goInput = 1u << 9, goLockFixedCols = 1u << 10,
    goMultiSelect = 1u << 11, goRowResizing = 1u << 12, goRowMoving = 1u << 13,
    goSecondClickEdit = 1u << 14, goSelectFullRow = 1u << 15, goUseDefaultValues = 1u << 16,
    goInplaceEditEvents = 1u << 17
};

} // namespace quorix
