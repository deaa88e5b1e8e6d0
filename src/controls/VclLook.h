#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace quorix {

// Colour values as forms.xml writes them: 0x00BBGGRR for a plain colour, 0xFF0000nn for system
// colour nn, which maps onto the application palette.
bool IsSystemColor(int value);
// The palette role that stands for system colour number index.
QPalette::ColorRole SystemColorRole(int index);
QColor ColorFromValue(int value);
int ValueFromColor(const QColor &color);
// Special values that mean "no colour of its own".
inline constexpr int clNone = 0x1FFFFFFF;
inline constexpr int clDefault = 0x20000000;

// Mouse cursor codes (crDefault 0, crArrow -2, ...) onto the widget's cursor.
void ApplyCursorCode(QWidget *widget, int code);

} // namespace quorix
