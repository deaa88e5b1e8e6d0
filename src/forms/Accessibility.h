#pragma once

class QWidget;

namespace quorix {

// Accessible names and descriptions for the controls of a built form, so that screen readers
// (and tests driving the engine through accessibility) can find and announce every control.
// The name is the control's own caption (button, check box, group box, tab); else the text of
// the label placed right before it on the same parent (to its left on its line, or just above
// it); else its field name; else its component name. The description is the control's hint,
// else its table and field, else its component name. A label's name is its own text, which
// the toolkit announces. Texts a script set stay.
void AssignAccessibleTexts(QWidget *form);

// Naming costs the toolkit an accessibility interface per control, which only an assistive
// technology asks for: the builder names a form's controls right away only while one is
// active, and WhenAccessibilityStarts names those of every open window once one starts.
void AssignAccessibleTextsIfActive(QWidget *form);
void AssignAccessibleTextsWhenAccessibilityStarts();

} // namespace quorix
