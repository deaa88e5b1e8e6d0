/*
 * Decides whether the desktop prefers a light or dark look and installs a matching application
 * palette. The sources are asked in order: an environment override, GTK_THEME, GNOME's gsettings,
 * KDE's kdeglobals, and last the current palette. Each of the first four may give no answer, which
 * passes the question on to the next. Wherever a colour has to be judged, the same lightness
 * threshold on a window colour decides.
 */
#include "ui/ColorScheme.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QPalette>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>

#include <optional>

namespace quorix {

namespace {

bool isDark(const QColor &window)
{
    // lightnessF runs from 0 to 1. The dark palette's window (53, 53, 53) is about 0.21 and counts
    // as dark; a light grey (239, 239, 239) is about 0.94 and does not.
    return window.lightnessF() < 0.45;
}

std::optional<ColorScheme> fromGnome()
{
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(gsettings, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                        QStringLiteral("color-scheme")});
    // gsettings gets at most half a second, so a hung child cannot hold up the caller for long. It
    // is then killed and given a brief moment to exit.
    if (!p.waitForFinished(500)) {
        p.kill();
        p.waitForFinished(100);
        return std::nullopt;
    }
    const QByteArray answer = p.readAllStandardOutput();
    if (p.exitCode() != 0 || answer.isEmpty())
        return std::nullopt;
    // gsettings prints the value quoted, e.g. 'prefer-dark', so a substring test is enough and the
    // quotes need no parsing.
    if (answer.contains("prefer-dark"))
        return ColorScheme::Dark;
    if (answer.contains("prefer-light"))
        return ColorScheme::Light;
    return std::nullopt; // "default": the theme decides
}

std::optional<ColorScheme> fromKde()
{
    const QString file = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
    if (file.isEmpty())
        return std::nullopt;
    const QSettings kde(file, QSettings::IniFormat);
    // The colour is stored as "R,G,B", which QSettings reads as three strings. For example,
    // "35,38,41" has lightness about 0.15 and gives Dark. Any other shape gives no answer.
    const QStringList rgb = kde.value(QStringLiteral("Colors:Window/BackgroundNormal")).toStringList();
    if (rgb.size() != 3)
        return std::nullopt;
    return isDark(QColor(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt())) ? ColorScheme::Dark : ColorScheme::Light;
}

QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(232, 232, 232), disabled(127, 127, 127);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(255, 80, 80));
    p.setColor(QPalette::Light, QColor(80, 80, 80));
    p.setColor(QPalette::Midlight, QColor(66, 66, 66));
    p.setColor(QPalette::Mid, QColor(44, 44, 44));
    p.setColor(QPalette::Dark, QColor(30, 30, 30));
    p.setColor(QPalette::Shadow, QColor(20, 20, 20));
    p.setColor(QPalette::Link, QColor(90, 160, 240));
    p.setColor(QPalette::LinkVisited, QColor(170, 130, 230));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    // Disabled text of all three kinds turns mid grey, so disabled controls read differently from
    // normal text on the 53-grey window.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
    return p;
}

} // namespace

ColorScheme DesktopColorScheme()
{
    // The override is compared case-insensitively. Any other value, or an unset variable, falls
    // through to the desktop sources.
    const QByteArray forced = qgetenv("QUORIX_COLOR_SCHEME").toLower();
    if (forced == "dark")
        return ColorScheme::Dark;
    if (forced == "light")
        return ColorScheme::Light;
    const QByteArray gtkTheme = qgetenv("GTK_THEME").toLower();
    // Any non-empty GTK_THEME decides outright. "Adwaita:dark" or "Foo-dark" give Dark; "Adwaita"
    // gives Light; GNOME and KDE are then not asked.
    if (!gtkTheme.isEmpty())
        return gtkTheme.contains(":dark") || gtkTheme.endsWith("-dark") ? ColorScheme::Dark : ColorScheme::Light;
    if (const auto gnome = fromGnome())
        return *gnome;
    if (const auto kde = fromKde())
        return *kde;
    return isDark(QGuiApplication::palette().color(QPalette::Window)) ? ColorScheme::Dark : ColorScheme::Light;
}

void ApplyColorScheme(ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::Dark;
    // Nothing changes when the current palette already matches, so a native theme of the wanted
    // kind keeps its own style and colours.
    if (isDark(QGuiApplication::palette().color(QPalette::Window)) == dark)
        return;
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    // Reaching the light case means the current palette was dark, so it is replaced by the style's
    // own standard palette. If Fusion could not be created, the previous style's standard palette
    // is used instead.
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
}

} // namespace quorix
