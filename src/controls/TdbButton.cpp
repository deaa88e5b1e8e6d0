/*
 * Handles the push button's icon and image alignment: an icon name maps through a fixed table of
 * twelve names to an index, the index picks a drawn icon, and the alignment combined with the bidi
 * mode decides the layout direction that puts the icon left or right of the text.
 */
#include "controls/TdbButton.h"

#include "controls/DrawnIcons.h"

#include <array>

namespace quorix {

TdbButton::TdbButton(QWidget *parent) : QPushButton(parent), Control(this)
{
    setIconSize(QSize(16, 16));
}

// Case-sensitive linear match against the table, so "New" gives 0 and "Database" 11, while "new"
// is unknown.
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
    // An unknown name is still stored, so dbIconName reads it back, but the index and icon stay as
    // they were.
    if (!index)
        return;
    m_imageIndex = *index;
    // Index -1, from "none", clears the icon.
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
    // Alignment 1 in left-to-right text, or another alignment with a non-zero bidi mode, gives
    // RightToLeft; alignment 1 together with a non-zero bidi mode cancels out to LeftToRight.
    setLayoutDirection(mirrored ? Qt::RightToLeft : Qt::LeftToRight);
}

QIcon ButtonIcon(int index)
{
    // Drawn as vector shapes, so they stay sharp at any screen density.
    return DrawnButtonIcon(index);
}

} // namespace quorix
