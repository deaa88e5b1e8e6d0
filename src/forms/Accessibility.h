#pragma once

class QWidget;

namespace quorix {

// Accessible names and descriptions for the controls of a built form, so that screen readers
// (and tests driving the engine through accessibility) can find and announce every control.
// The name is the control's own caption (button, check box, group box, tab); else the text of
// the label placed right before it on the same parent (to its left on its line, or just above
// it); else its field name; else its component name. The description is the control's hint,
// else its table and field, else its component name. Texts a script set stay.
void AssignAccessibleTexts(QWidget *form);

} // namespace quorix
