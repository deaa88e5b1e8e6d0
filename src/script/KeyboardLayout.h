// Switching the keyboard layout under X11 with setxkbmap: the layout of the wanted language is
// moved to the front of the configured list, which makes it the active group.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorix::script {

// The XKB layout codes that type a language, by its primary language identifier (the low 8
// bits of a Windows language identifier: 0x09 English, 0x19 Russian, ...); empty when unknown.
QStringList LayoutsOfLanguage(int primaryLanguage);

// The setxkbmap arguments that activate the first of the first 17 configured layouts (from
// the output of "setxkbmap -query") that types the language; none when no layout does.
// Variants move with their layouts and the options are kept.
std::optional<QStringList> SetxkbmapArguments(const QString &query, int primaryLanguage);

// Runs setxkbmap when the application is on X11; false elsewhere or when it fails.
bool ChangeKeyboardLayout(int primaryLanguage);

} // namespace quorix::script
