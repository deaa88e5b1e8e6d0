/*
 * Converts colour values and cursor codes from stored form data into Qt terms. A value whose top
 * byte is 0xFF is read as a system colour, and its low byte picks a role of the application
 * palette through SystemColorRole. Any other value is split into red, green and blue bytes, and
 * ValueFromColor packs them back the same way. ApplyCursorCode maps a code onto a Qt cursor shape
 * and unsets the cursor for 0 and for any unlisted code.
 */
#include "controls/VclLook.h"

#include <QGuiApplication>
#include <QWidget>

namespace quorix {

bool IsSystemColor(int value)
{
    // Only the top byte is tested. For example, 0xFF00000F is system colour 15, while clNone and
    // clDefault are not system colours.
    return (quint32(value) & 0xFF000000u) == 0xFF000000u;
}

QPalette::ColorRole SystemColorRole(int index)
{
    // Index 25 and every other unlisted number fall back to the Window role. Several indexes share
    // a role.
    switch (index) {
    case 0: return QPalette::Button;          // scroll bar
    case 1: return QPalette::Window;          // desktop
    case 2: return QPalette::Highlight;       // active caption
    case 3: return QPalette::Mid;             // inactive caption
    case 4: return QPalette::Window;          // menu
    case 5: return QPalette::Base;            // window background
    case 6: return QPalette::Shadow;          // window frame
    case 7: return QPalette::WindowText;      // menu text
    case 8: return QPalette::Text;            // window text
    case 9: return QPalette::HighlightedText; // caption text
    case 10: return QPalette::Midlight;       // active border
    case 11: return QPalette::Midlight;       // inactive border
    case 12: return QPalette::Dark;           // application workspace
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;         // button face
    case 16: return QPalette::Mid;            // button shadow
    case 17: return QPalette::PlaceholderText; // grey text
    case 18: return QPalette::ButtonText;
    case 19: return QPalette::Text;           // inactive caption text
    case 20: return QPalette::Light;          // button highlight
    case 21: return QPalette::Shadow;         // 3D dark shadow
    case 22: return QPalette::Midlight;       // 3D light
    case 23: return QPalette::ToolTipText;    // info text
    case 24: return QPalette::ToolTipBase;    // info background
    case 26: return QPalette::Link;           // hot light
    case 27: return QPalette::Highlight;      // gradient active caption
    case 28: return QPalette::Mid;            // gradient inactive caption
    case 29: return QPalette::Highlight;      // menu highlight
    case 30: return QPalette::Window;         // menu bar
    default: return QPalette::Window;
    }
}

QColor ColorFromValue(int value)
{
    // The low byte is the index, so 0xFF00000F reads the palette's Button colour.
    if (IsSystemColor(value))
        return QGuiApplication::palette().color(SystemColorRole(value & 0xFF));
    const quint32 v = quint32(value);
    // Red is the low byte: 0x00563412 gives red 0x12, green 0x34 and blue 0x56.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int ValueFromColor(const QColor &color)
{
    // This is the inverse of the plain-colour branch of ColorFromValue. Alpha is dropped, and the
    // result never has the system-colour top byte set.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

void ApplyCursorCode(QWidget *widget, int code)
{
    // Several codes share a shape; for example, -13 and -18 both give ForbiddenCursor.
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (code) {
    case 0: widget->unsetCursor(); return;
    case -1: shape = Qt::BlankCursor; break;
    case -2: shape = Qt::ArrowCursor; break;
    case -3: shape = Qt::CrossCursor; break;
    case -4: shape = Qt::IBeamCursor; break;
    case -5: shape = Qt::SizeAllCursor; break;
    case -6: shape = Qt::SizeBDiagCursor; break;
    case -7: shape = Qt::SizeVerCursor; break;
    case -8: shape = Qt::SizeFDiagCursor; break;
    case -9: shape = Qt::SizeHorCursor; break;
    case -10: shape = Qt::UpArrowCursor; break;
    case -11: shape = Qt::WaitCursor; break;
    case -12: shape = Qt::DragMoveCursor; break;
    case -13: shape = Qt::ForbiddenCursor; break;
    case -14: shape = Qt::SplitHCursor; break;
    case -15: shape = Qt::SplitVCursor; break;
    case -16: shape = Qt::DragCopyCursor; break;
    case -17: shape = Qt::BusyCursor; break;
    case -18: shape = Qt::ForbiddenCursor; break;
    case -19: shape = Qt::BusyCursor; break;
    case -20: shape = Qt::WhatsThisCursor; break;
    case -21: shape = Qt::PointingHandCursor; break;
    case -22: shape = Qt::SizeAllCursor; break;
    // Unknown codes, positive ones included, behave like 0 and let the widget inherit its parent's
    // cursor.
    default: widget->unsetCursor(); return;
    }
    widget->setCursor(shape);
}

} // namespace quorix
