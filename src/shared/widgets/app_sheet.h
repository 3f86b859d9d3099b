#pragma once

#include "shared/theme/app_colors.h"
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
};

// Opens a modal bottom sheet in the window of `context`, with the application's sheet
// motion. The returned route reports the value the content closes it with, or an
// invalid value when dismissed.
ModalRoute* showAppSheet(QWidget* context, const ModalBuilder& builder, const AppSheetOptions& options = {});

} // namespace korvane
