#pragma once

namespace quorix {

// The desktop's light or dark preference, from (first that answers) QUORIX_COLOR_SCHEME
// ("light" or "dark"), GTK_THEME's ":dark" variant, the GNOME setting
// org.gnome.desktop.interface color-scheme, KDE's kdeglobals window colour, and last the
// platform palette itself.
enum class ColorScheme { Light, Dark };
ColorScheme DesktopColorScheme();

// Gives the application the palette of the scheme (with the Fusion style, which draws from
// the palette alone) unless the platform palette already is of that scheme. The system colours
// that forms.xml names map onto the application palette, so forms follow the scheme too.
void ApplyColorScheme(ColorScheme scheme);

} // namespace quorix
