#pragma once

#include "shared/widgets/app_button.h"

namespace korvane {

// Keeps a button at least as wide as its whole label: the kit's size hint is the
// label's exact advance, and a label measured that tightly may still be elided.
inline void keepLabelWhole(AppButton* button)
{
    button->ensurePolished();
    button->setMinimumWidth(button->sizeHint().width() + 4);
}

} // namespace korvane
