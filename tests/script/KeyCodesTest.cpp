// The key numbers scripts see: Qt keys to virtual keys and back.
#include "core/VirtualKeys.h"

#include <gtest/gtest.h>

#include <set>

using namespace quorix;

// Each case maps a Qt key and its modifiers to the expected virtual key number. An expected 0
// means no virtual key stands for that key.
TEST(VirtualKeys, QtKeysGiveTheVirtualKeyNumbers)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // The keypad modifier tells the number pad keys apart. Key_0 gives 48 without it and 96 with
    // it, and Key_Plus gives 187 and 107, while Key_Up gives 38 either way.
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    // The modifiers belong to the case because they change the result: Backtab with Shift gives
    // the same 9 as Tab, and Exclam with Shift gives 49, the same number as the digit 1 key.
    const struct {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int virtualKey;
    } cases[] = {
        {Qt::Key_Backspace, none, 8},     {Qt::Key_Tab, none, 9},           {Qt::Key_Backtab, Qt::ShiftModifier, 9},
        {Qt::Key_Return, none, 13},       {Qt::Key_Enter, keypad, 13},      {Qt::Key_Shift, none, 16},
        {Qt::Key_Control, none, 17},      {Qt::Key_Alt, none, 18},          {Qt::Key_Escape, none, 27},
        {Qt::Key_Space, none, 32},        {Qt::Key_PageUp, none, 33},       {Qt::Key_PageDown, none, 34},
        {Qt::Key_End, none, 35},          {Qt::Key_Home, none, 36},         {Qt::Key_Left, none, 37},
        {Qt::Key_Up, none, 38},           {Qt::Key_Right, none, 39},        {Qt::Key_Down, none, 40},
        {Qt::Key_Insert, none, 45},       {Qt::Key_Delete, none, 46},       {Qt::Key_0, none, 48},
        {Qt::Key_9, none, 57},            {Qt::Key_Exclam, Qt::ShiftModifier, 49},
        {Qt::Key_A, none, 65},            {Qt::Key_M, Qt::ControlModifier, 77}, {Qt::Key_Z, none, 90},
        {Qt::Key_0, keypad, 96},          {Qt::Key_9, keypad, 105},         {Qt::Key_Asterisk, keypad, 106},
        {Qt::Key_Plus, keypad, 107},      {Qt::Key_Minus, keypad, 109},     {Qt::Key_Period, keypad, 110},
        {Qt::Key_Slash, keypad, 111},     {Qt::Key_Up, keypad, 38},         {Qt::Key_F1, none, 112},
        {Qt::Key_F12, none, 123},         {Qt::Key_F24, none, 135},         {Qt::Key_NumLock, none, 144},
        {Qt::Key_Semicolon, none, 186},   {Qt::Key_Plus, none, 187},        {Qt::Key_Comma, none, 188},
        {Qt::Key_Minus, none, 189},       {Qt::Key_Period, none, 190},      {Qt::Key_Slash, none, 191},
        {Qt::Key_QuoteLeft, none, 192},   {Qt::Key_BracketLeft, none, 219}, {Qt::Key_Backslash, none, 220},
        {Qt::Key_BracketRight, none, 221}, {Qt::Key_Apostrophe, none, 222},
        // Keys no virtual key stands for.
        {Qt::Key_unknown, none, 0},       {0x0439, none, 0},
    };
    // On failure the Qt key is printed in hex, so the failing case can be told apart.
    for (const auto &c : cases)
        EXPECT_EQ(VirtualKeyFromQt(c.qtKey, c.modifiers), c.virtualKey) << std::hex << c.qtKey;
}

// Every virtual key in VirtualKeyTable, plus the letter numbers 65 to 90, must map to some Qt key
// whose forward mapping gives the same number back.
TEST(VirtualKeys, EveryVirtualKeyTurnsBackIntoAKeyThatGivesIt)
{
    std::set<int> virtualKeys;
    for (const VirtualKeyRow &row : VirtualKeyTable())
        virtualKeys.insert(row.virtualKey);
    for (int letter = 65; letter <= 90; ++letter)
        virtualKeys.insert(letter);
    for (int vk : virtualKeys) {
        bool keypad = false;
        // keypad is set when the Qt key only gives this virtual key together with KeypadModifier.
        // The forward check passes that modifier on.
        const int qtKey = QtKeyFromVirtualKey(vk, &keypad);
        // ASSERT stops at the first number with no Qt key, since the round trip check would be
        // meaningless for it.
        ASSERT_NE(qtKey, 0) << vk;
        EXPECT_EQ(VirtualKeyFromQt(qtKey, keypad ? Qt::KeypadModifier : Qt::NoModifier), vk) << vk;
    }
    // The ones the routing turns back most.
    EXPECT_EQ(QtKeyFromVirtualKey(13), Qt::Key_Return);
    EXPECT_EQ(QtKeyFromVirtualKey(40), Qt::Key_Down);
    EXPECT_EQ(QtKeyFromVirtualKey(35), Qt::Key_End);
    EXPECT_EQ(QtKeyFromVirtualKey(49), Qt::Key_1);
    // Zero, numbers past the table and negative numbers all map to 0.
    EXPECT_EQ(QtKeyFromVirtualKey(0), 0);
    EXPECT_EQ(QtKeyFromVirtualKey(255), 0);
    EXPECT_EQ(QtKeyFromVirtualKey(-5), 0);
}

// PhysicalKey turns these key codes into the character 'A'..'Z' or '0'..'9'. Every other code in
// the list, 0 included, gives 0.
TEST(VirtualKeys, PhysicalLetterAndDigitKeysOfX11KeyCodes)
{
    const struct {
        unsigned keyCode;
        int key;
    } cases[] = {{38, 'A'}, {24, 'Q'}, {58, 'M'}, {10, '1'}, {19, '0'}, {9, 0}, {36, 0}, {0, 0}, {7, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(PhysicalKey(c.keyCode), c.key) << c.keyCode;
}
