#pragma once

#include "shared/widgets/draggable_sheet_sizes.h"
#include "shared/widgets/modal_route.h"

#include <optional>

class QWidget;

namespace korvane {

struct AdaptiveModalOptions
{
    bool isScrollControlled = false; // for the sheet form
    int maxWidth = 440;              // the dialog form's largest width
    bool barrierDismissible = true;  // false: only the content's own buttons close it
};

// A bottom sheet in a window narrower than 700, else a centred dialog (at most
// `maxWidth` wide and 85 % of the window high) that a click outside dismisses.
ModalRoute* showAdaptiveModal(QWidget* context, const ModalBuilder& builder, const AdaptiveModalOptions& options = {});

// A panel at the right edge of a window at least 700 wide (inset 24, `width` wide,
// as tall as the window less the insets), else a bottom sheet that may take the
// whole height, or one dragged between `sheetSizes` when given.
ModalRoute* showAdaptiveSidePanel(QWidget* context, const ModalBuilder& builder, int width = 440,
                                  const std::optional<DraggableSheetSizes>& sheetSizes = std::nullopt);

// The dialog form alone.
ModalRoute* showModalDialog(QWidget* context, const ModalBuilder& builder, int maxWidth = 440,
                            bool barrierDismissible = true);

} // namespace korvane
