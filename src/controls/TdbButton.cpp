#include "controls/TdbButton.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <array>

namespace quorix {

TdbButton::TdbButton(QWidget *parent) : QPushButton(parent), Control(this)
{
    setIconSize(QSize(16, 16));
}

std::optional<int> TdbButton::IconIndex(const QString &name)
{
    static const std::array<const char *, 12> names = {"New",     "Edit",  "Delete", "OK",
                                                       "Cancel",  "Search", "Printer", "Report",
                                                       "Save",    "Exit",  "Excel",  "Database"};
    if (name == QLatin1String("none"))
        return -1;
    for (size_t i = 0; i < names.size(); ++i) {
        if (name == QLatin1String(names[i]))
            return int(i);
    }
    return std::nullopt;
}

void TdbButton::setDbIconName(const QString &name)
{
    m_dbIconName = name;
    const std::optional<int> index = IconIndex(name);
    if (!index)
        return;
    m_imageIndex = *index;
    setIcon(m_imageIndex < 0 ? QIcon() : ButtonIcon(m_imageIndex));
}

void TdbButton::writeImageAlignment(int alignment)
{
    m_imageAlignment = alignment;
    layoutDirectionChanged();
}

void TdbButton::layoutDirectionChanged()
{
    // Qt draws the icon before the text: a right-hand image mirrors the reading direction.
    const bool mirrored = (m_imageAlignment == 1) != (readBiDiMode() != 0);
    setLayoutDirection(mirrored ? Qt::RightToLeft : Qt::LeftToRight);
}

QIcon ButtonIcon(int index)
{
    static const std::array<QStyle::StandardPixmap, 12> pixmaps = {
        QStyle::SP_FileIcon,              // New
        QStyle::SP_FileDialogDetailedView, // Edit
        QStyle::SP_TrashIcon,             // Delete
        QStyle::SP_DialogOkButton,        // OK
        QStyle::SP_DialogCancelButton,    // Cancel
        QStyle::SP_FileDialogContentsView, // Search
        QStyle::SP_ComputerIcon,          // Printer
        QStyle::SP_FileDialogInfoView,    // Report
        QStyle::SP_DialogSaveButton,      // Save
        QStyle::SP_DialogCloseButton,     // Exit
        QStyle::SP_FileDialogListView,    // Excel
        QStyle::SP_DriveHDIcon,           // Database
    };
    if (index < 0 || index >= int(pixmaps.size()) || !qApp)
        return {};
    return QApplication::style()->standardIcon(pixmaps[size_t(index)]);
}

} // namespace quorix
