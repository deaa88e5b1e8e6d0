#include "controls/TdbCheckBox.h"

#include "controls/SqlLiteral.h"

namespace quorix {

TdbCheckBox::TdbCheckBox(QWidget *parent) : QCheckBox(parent), Control(this) {}

TCheckBoxState TdbCheckBox::readState() const
{
    switch (checkState()) {
    case Qt::Checked: return cbChecked;
    case Qt::PartiallyChecked: return cbGrayed;
    default: return cbUnchecked;
    }
}

void TdbCheckBox::writeState(TCheckBoxState state)
{
    if (state == cbGrayed) {
        // A grayed state needs the third state even when the user may not pick it.
        const bool allow = isTristate();
        setTristate(true);
        setCheckState(Qt::PartiallyChecked);
        setTristate(allow);
        if (!allow)
            setCheckState(Qt::PartiallyChecked);
        return;
    }
    setCheckState(state == cbChecked ? Qt::Checked : Qt::Unchecked);
}

QString TdbCheckBox::sqlValue() const
{
    return sql::CheckState(readState());
}

void TdbCheckBox::writeAlignment(int alignment)
{
    m_alignment = alignment;
    layoutDirectionChanged();
}

void TdbCheckBox::layoutDirectionChanged()
{
    // A caption on the left is the mirror image of the usual box; right-to-left text mirrors again.
    const bool mirrored = (m_alignment == 0) != (readBiDiMode() != 0);
    setLayoutDirection(mirrored ? Qt::RightToLeft : Qt::LeftToRight);
}

} // namespace quorix
