/*
 * Copies each field of a ChipLook onto a chip without comparing first, so skipping an unchanged
 * look is the caller's part.
 */
#include "shared/widgets/chip_look.h"

#include "shared/widgets/chip.h"

namespace korvane {

void showChipLook(Chip* chip, const ChipLook& look)
{
    chip->setText(look.text);
    chip->setSelected(look.selected);
    chip->setTime(look.time);
    chip->setRemovable(look.removable, QStringLiteral("Очистить"));
    chip->setIconColour(look.iconColour);
    chip->setInteractive(look.interactive);
}

} // namespace korvane
