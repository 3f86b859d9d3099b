#pragma once

#include "shared/theme/app_colors.h"
#include "shared/widgets/draggable_sheet_sizes.h"
#include "shared/widgets/modal_route.h"

#include <optional>

class QWidget;

namespace korvane {

struct AppSheetOptions
{
    // May take the whole height (else at most 9/16 of the window).
    bool isScrollControlled = false;
    bool enableDrag = true;
    bool showDragHandle = true;
    std::optional<AppColorToken> backgroundColor; // none: bgElevated
    bool barrierDismissible = true; // false: only the content's own buttons close it
    // Set: the content sits in a sheet the user drags by its grip between these
    // sizes, instead of one that fits its content; it never closes by drag when the
    // sheet is not barrierDismissible.
    std::optional<DraggableSheetSizes> draggable;
};

// Opens a modal bottom sheet in the window of `context`, with the application's sheet
// motion. The returned route reports the value the content closes it with, or an
// invalid value when dismissed.
ModalRoute* showAppSheet(QWidget* context, const ModalBuilder& builder, const AppSheetOptions& options = {});

} // namespace korvane
