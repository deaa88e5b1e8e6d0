/*
 * Translates between Qt key codes and the platform's virtual-key numbers using one static table,
 * kRows. On first use, maps() builds two hash lookups from that table. toVirtual is keyed by Qt
 * key plus keypad flag, and toQt is keyed by virtual key and holds only rows marked reverse.
 * VirtualKeyFromQt and QtKeyFromVirtualKey return letters A to Z unchanged without a lookup and
 * use maps() for everything else; both return 0 when nothing matches. PhysicalKey is separate from
 * the table: it turns an X11 key code into the Latin letter or digit at that physical place.
 */
#include "core/VirtualKeys.h"

#include <QHash>

namespace quorix {

namespace {

// One row per Qt key a virtual key is made from. Where several Qt keys give one virtual key
// (Enter and Return, a shifted digit and the digit), the row marked reverse is the one the
// virtual key turns back into.
constexpr VirtualKeyRow kRows[] = {
    {8, Qt::Key_Backspace, false, true},
    {9, Qt::Key_Tab, false, true},
    {9, Qt::Key_Backtab, false, false},
    {12, Qt::Key_Clear, false, true},
    {13, Qt::Key_Return, false, true},
    {13, Qt::Key_Enter, false, false},
    {13, Qt::Key_Enter, true, false},
    {16, Qt::Key_Shift, false, true},
    {17, Qt::Key_Control, false, true},
    {18, Qt::Key_Alt, false, true},
    {18, Qt::Key_AltGr, false, false},
    {19, Qt::Key_Pause, false, true},
    {20, Qt::Key_CapsLock, false, true},
    {27, Qt::Key_Escape, false, true},
    {32, Qt::Key_Space, false, true},
    {33, Qt::Key_PageUp, false, true},
    {34, Qt::Key_PageDown, false, true},
    {35, Qt::Key_End, false, true},
    {36, Qt::Key_Home, false, true},
    {37, Qt::Key_Left, false, true},
    {38, Qt::Key_Up, false, true},
    {39, Qt::Key_Right, false, true},
    {40, Qt::Key_Down, false, true},
    {41, Qt::Key_Select, false, true},
    {42, Qt::Key_Printer, false, true},
    {43, Qt::Key_Execute, false, true},
    {44, Qt::Key_Print, false, true},
    {45, Qt::Key_Insert, false, true},
    {46, Qt::Key_Delete, false, true},
    {47, Qt::Key_Help, false, true},
    // The digits; a shifted digit of the US layout is still the digit's key.
    {48, Qt::Key_0, false, true},
    {48, Qt::Key_ParenRight, false, false},
    {49, Qt::Key_1, false, true},
    {49, Qt::Key_Exclam, false, false},
    {50, Qt::Key_2, false, true},
    {50, Qt::Key_At, false, false},
    {51, Qt::Key_3, false, true},
    {51, Qt::Key_NumberSign, false, false},
    {52, Qt::Key_4, false, true},
    {52, Qt::Key_Dollar, false, false},
    {53, Qt::Key_5, false, true},
    {53, Qt::Key_Percent, false, false},
    {54, Qt::Key_6, false, true},
    {54, Qt::Key_AsciiCircum, false, false},
    {55, Qt::Key_7, false, true},
    {55, Qt::Key_Ampersand, false, false},
    {56, Qt::Key_8, false, true},
    {56, Qt::Key_Asterisk, false, false},
    {57, Qt::Key_9, false, true},
    {57, Qt::Key_ParenLeft, false, false},
    // Letters 65 to 90 are Qt's own codes (see VirtualKeyFromQt).
    {91, Qt::Key_Meta, false, true},
    {91, Qt::Key_Super_L, false, false},
    {92, Qt::Key_Super_R, false, true},
    {93, Qt::Key_Menu, false, true},
    {95, Qt::Key_Sleep, false, true},
    {96, Qt::Key_0, true, true},
    {97, Qt::Key_1, true, true},
    {98, Qt::Key_2, true, true},
    {99, Qt::Key_3, true, true},
    {100, Qt::Key_4, true, true},
    {101, Qt::Key_5, true, true},
    {102, Qt::Key_6, true, true},
    {103, Qt::Key_7, true, true},
    {104, Qt::Key_8, true, true},
    {105, Qt::Key_9, true, true},
    {106, Qt::Key_Asterisk, true, true},
    {107, Qt::Key_Plus, true, true},
    {109, Qt::Key_Minus, true, true},
    {110, Qt::Key_Period, true, true},
    {110, Qt::Key_Comma, true, false},
    {46, Qt::Key_Delete, true, false},
    {111, Qt::Key_Slash, true, true},
    // Keypad keys with Num Lock off are the navigation keys.
    {33, Qt::Key_PageUp, true, false},
    {34, Qt::Key_PageDown, true, false},
    {35, Qt::Key_End, true, false},
    {36, Qt::Key_Home, true, false},
    {37, Qt::Key_Left, true, false},
    {38, Qt::Key_Up, true, false},
    {39, Qt::Key_Right, true, false},
    {40, Qt::Key_Down, true, false},
    {45, Qt::Key_Insert, true, false},
    {12, Qt::Key_Clear, true, false},
    // F1 to F24.
    {112, Qt::Key_F1, false, true},
    {113, Qt::Key_F2, false, true},
    {114, Qt::Key_F3, false, true},
    {115, Qt::Key_F4, false, true},
    {116, Qt::Key_F5, false, true},
    {117, Qt::Key_F6, false, true},
    {118, Qt::Key_F7, false, true},
    {119, Qt::Key_F8, false, true},
    {120, Qt::Key_F9, false, true},
    {121, Qt::Key_F10, false, true},
    {122, Qt::Key_F11, false, true},
    {123, Qt::Key_F12, false, true},
    {124, Qt::Key_F13, false, true},
    {125, Qt::Key_F14, false, true},
    {126, Qt::Key_F15, false, true},
    {127, Qt::Key_F16, false, true},
    {128, Qt::Key_F17, false, true},
    {129, Qt::Key_F18, false, true},
    {130, Qt::Key_F19, false, true},
    {131, Qt::Key_F20, false, true},
    {132, Qt::Key_F21, false, true},
    {133, Qt::Key_F22, false, true},
    {134, Qt::Key_F23, false, true},
    {135, Qt::Key_F24, false, true},
    {144, Qt::Key_NumLock, false, true},
    {145, Qt::Key_ScrollLock, false, true},
    {166, Qt::Key_Back, false, true},
    {167, Qt::Key_Forward, false, true},
    {168, Qt::Key_Refresh, false, true},
    {169, Qt::Key_Stop, false, true},
    {170, Qt::Key_Search, false, true},
    {171, Qt::Key_Favorites, false, true},
    {172, Qt::Key_HomePage, false, true},
    {173, Qt::Key_VolumeMute, false, true},
    {174, Qt::Key_VolumeDown, false, true},
    {175, Qt::Key_VolumeUp, false, true},
    {176, Qt::Key_MediaNext, false, true},
    {177, Qt::Key_MediaPrevious, false, true},
    {178, Qt::Key_MediaStop, false, true},
    {179, Qt::Key_MediaTogglePlayPause, false, true},
    {179, Qt::Key_MediaPlay, false, false},
    {180, Qt::Key_LaunchMail, false, true},
    // Punctuation keys of the US layout, each with its shifted character.
    {186, Qt::Key_Semicolon, false, true},
    {186, Qt::Key_Colon, false, false},
    {187, Qt::Key_Equal, false, true},
    {187, Qt::Key_Plus, false, false},
    {188, Qt::Key_Comma, false, true},
    {188, Qt::Key_Less, false, false},
    {189, Qt::Key_Minus, false, true},
    {189, Qt::Key_Underscore, false, false},
    {190, Qt::Key_Period, false, true},
    {190, Qt::Key_Greater, false, false},
    {191, Qt::Key_Slash, false, true},
    {191, Qt::Key_Question, false, false},
    {192, Qt::Key_QuoteLeft, false, true},
    {192, Qt::Key_AsciiTilde, false, false},
    {219, Qt::Key_BracketLeft, false, true},
    {219, Qt::Key_BraceLeft, false, false},
    {220, Qt::Key_Backslash, false, true},
    {220, Qt::Key_Bar, false, false},
    {221, Qt::Key_BracketRight, false, true},
    {221, Qt::Key_BraceRight, false, false},
    {222, Qt::Key_Apostrophe, false, true},
    {222, Qt::Key_QuoteDbl, false, false},
};

// Rows are read in table order, so when two rows compete for one lookup entry, the earlier row
// wins.
struct Maps {
    // The key packs the Qt key shifted left one bit with the keypad flag in the low bit. For
    // Key_Plus (43), the main-keyboard row gives 86 (virtual 187) and the keypad row gives 87
    // (virtual 107).
    QHash<qint64, int> toVirtual; // (Qt key, keypad) -> virtual key
    // The pointers point into kRows, which has static storage, so they stay valid for the whole
    // run.
    QHash<int, const VirtualKeyRow *> toQt;
    Maps()
    {
        for (const VirtualKeyRow &r : kRows) {
            const qint64 k = (qint64(r.qtKey) << 1) | (r.keypad ? 1 : 0);
            // Only the first row for a (Qt key, keypad) pair is kept; a later duplicate is
            // ignored.
            if (!toVirtual.contains(k))
                toVirtual.insert(k, r.virtualKey);
            // Rows not marked reverse never reach toQt, so, for example, Key_Backtab turns into 9
            // but 9 turns back into Key_Tab.
            if (r.reverse && !toQt.contains(r.virtualKey))
                toQt.insert(r.virtualKey, &r);
        }
    }
};

const Maps &maps()
{
    // The function-local static builds both maps once, on the first call; C++ makes that
    // initialisation thread-safe.
    static const Maps m;
    return m;
}

} // namespace

std::span<const VirtualKeyRow> VirtualKeyTable()
{
    // The span covers every row, including the rows that are not marked reverse.
    return kRows;
}

int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Qt's Key_A to Key_Z are 65 to 90, the same numbers as the virtual keys, so no table row is
    // needed.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey; // the letters share their numbers
    // KeypadModifier is the only modifier read. Shifted characters are separate Qt keys with their
    // own rows, such as Key_Exclam giving 49.
    const bool keypad = modifiers & Qt::KeypadModifier;
    const Maps &m = maps();
    auto it = m.toVirtual.constFind((qint64(qtKey) << 1) | (keypad ? 1 : 0));
    // A keypad key with no keypad row of its own falls back to its main-keyboard row, so a keypad
    // Key_Equal gives 187. A main-keyboard key never falls back to a keypad row.
    if (it == m.toVirtual.constEnd() && keypad)
        it = m.toVirtual.constFind(qint64(qtKey) << 1);
    return it == m.toVirtual.constEnd() ? 0 : *it;
}

int QtKeyFromVirtualKey(int virtualKey, bool *keypad)
{
    // The flag is cleared first, so it reads false on every early return: letters and unknown
    // numbers.
    if (keypad)
        *keypad = false;
    if (virtualKey >= 65 && virtualKey <= 90)
        return virtualKey;
    const Maps &m = maps();
    // For example, 110 finds the keypad Key_Period row and sets *keypad to true, and 13 finds
    // Key_Return with *keypad false.
    const auto it = m.toQt.constFind(virtualKey);
    // Numbers with no reverse row, such as 108, give 0.
    if (it == m.toQt.constEnd())
        return 0;
    if (keypad)
        *keypad = (*it)->keypad;
    return (*it)->qtKey;
}

int PhysicalKey(uint32_t x11KeyCode)
{
    // evdev codes of the letter and digit rows, plus 8.
    static const char rows[][2] = {
        {2, '1'},  {3, '2'},  {4, '3'},  {5, '4'},  {6, '5'},  {7, '6'},  {8, '7'},  {9, '8'},
        {10, '9'}, {11, '0'}, {16, 'Q'}, {17, 'W'}, {18, 'E'}, {19, 'R'}, {20, 'T'}, {21, 'Y'},
        {22, 'U'}, {23, 'I'}, {24, 'O'}, {25, 'P'}, {30, 'A'}, {31, 'S'}, {32, 'D'}, {33, 'F'},
        {34, 'G'}, {35, 'H'}, {36, 'J'}, {37, 'K'}, {38, 'L'}, {44, 'Z'}, {45, 'X'}, {46, 'C'},
        {47, 'V'}, {48, 'B'}, {49, 'N'}, {50, 'M'},
    };
    // Codes below 8 would wrap around in the unsigned subtraction below, so they are rejected
    // first.
    if (x11KeyCode < 8)
        return 0;
    // For example, X11 code 38 gives evdev 30, which is the row for 'A'.
    const uint32_t evdev = x11KeyCode - 8;
    // This is a linear search over 36 rows. The char found widens to its ASCII number, so 'A'
    // returns 65, which is the letter's virtual key.
    for (const auto &r : rows) {
        if (uint32_t(r[0]) == evdev)
            return r[1];
    }
    // Any key outside the letter and digit rows, such as Space or F1, gives 0.
    return 0;
}

} // namespace quorix
