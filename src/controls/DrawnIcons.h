#pragma once

#include <QIcon>

namespace quorix {

// The engine's own icons, drawn as vector shapes at whatever size and pixel ratio they are
// asked for, so they stay crisp on high-density screens.
enum class DrawnIcon {
    // The button icons, in the order of their image indexes 0 to 11.
    New, Edit, Delete, OK, Cancel, Search, Printer, Report, Save, Exit, Excel, Database,
    // The picture field's bar: open, export, delete.
    PictureOpen, PictureSave, PictureDelete,
    // The file field's buttons: choose a file, open the menu.
    FileChoose, FileMenu,
    // The application's own icon (the installed quorix.svg draws the same).
    Application,
};

QIcon MakeDrawnIcon(DrawnIcon icon);

// The button icon of an image index 0 to 11; a null icon for any other index.
QIcon DrawnButtonIcon(int index);

} // namespace quorix
