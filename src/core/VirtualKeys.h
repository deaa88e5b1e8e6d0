// Key codes as scripts know them: the desktop platform's virtual-key numbers (Enter 13, the
// arrows 37 to 40, letters 65 to 90, F1 to F12 112 to 123, ...), to and from Qt keys.
#pragma once

#include <Qt>

#include <cstdint>
#include <span>

namespace quorix {

struct VirtualKeyRow {
    int virtualKey;
    int qtKey;
    bool keypad; // the key of the numeric keypad (Qt marks it with KeypadModifier)
    bool reverse; // the row Qt keys are made from when the virtual key is turned back
};

// Every row of the table, for tests and the script's key constants.
std::span<const VirtualKeyRow> VirtualKeyTable();

// The virtual key of a Qt key; 0 for a key without one. A letter typed in another layout is
// found by the physical key when the caller passes the X11 key code (see PhysicalKey).
int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
// The Qt key of a virtual key; 0 for a number no key has. keypad tells whether it is a key
// of the numeric keypad.
int QtKeyFromVirtualKey(int virtualKey, bool *keypad = nullptr);

// The Latin letter or digit key at the physical place of an X11 key code (the evdev code
// plus 8, as the X server numbers keys), so that a letter typed in a Cyrillic layout is the
// key of the US layout there; 0 for another key.
int PhysicalKey(uint32_t x11KeyCode);

} // namespace quorix
