#pragma once

#include "actions/SearchSpec.h"

#include <QString>

class QObject;
class QWidget;

namespace quorix {
class Engine;
}

namespace quorix::actions {

// The form a control belongs to: its nearest enclosing project form (or its window).
QWidget *OwnerForm(QObject *control);
// A control of a form by name, however deeply nested; letter case is ignored. Null when none.
QWidget *FindFormControl(QWidget *form, const QString &name);

// Reads the filter controls that a comma-separated list names on a form, in list order, into
// the plain values the statement builder takes. Names that match no filter control are
// skipped. Controls are recognised by class and read through their published properties (and
// the Qt widget they are), so this needs nothing of their classes but the names.
std::vector<FilterEntry> ReadFilterControls(QWidget *form, const QString &listControls,
                                            const Engine &engine);

// Carries out what the builder asked of the filter controls: a refused number empties its edit
// and tells the user; a picker shows the value that was compared. Neither raises the
// control's change events (a search must not start another).
void ApplyFilterEffects(QWidget *form, const std::vector<FilterEntry> &filters,
                        const std::vector<FilterEffect> &effects, Engine &engine);

} // namespace quorix::actions
