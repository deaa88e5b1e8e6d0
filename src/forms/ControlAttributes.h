#pragma once

#include "core/Result.h"
#include "forms/ControlKind.h"

#include <functional>

class QWidget;

namespace quorix {

class AttributeReader;
class TAForm;

// Checks a control's Name against the names already on its form and records it.
using NameClaim = std::function<Status(const QString &name)>;

// Creates the control of a class with its parent, applies the class's head and own attributes
// in the class's order and connects its events. Null without error when nothing is created
// (a tab sheet outside a page control).
Expected<QWidget *> CreateControl(ControlKind kind, QWidget *parent, const AttributeReader &attributes,
                                  TAForm *mainWindow, const NameClaim &claimName);

// The attributes all classes share, applied after the class's own, in their order.
void ApplyCommonAttributes(QWidget *control, ControlKind kind, const AttributeReader &attributes);

} // namespace quorix
