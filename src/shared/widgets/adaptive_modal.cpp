/*
 * Picks the form of a modal from the window's width at the moment of opening, then hands the
 * builder to the matching opener and returns its route. At 699 a sheet opens, at 700 a dialog or
 * side panel. Nothing here revisits that choice when the window is resized later.
 */
#include "shared/widgets/adaptive_modal.h"

#include "shared/util/shell_desktop_min_width.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/modal_layer.h"

#include <QWidget>

namespace korvane {

ModalRoute* showAdaptiveModal(QWidget* context, const ModalBuilder& builder, const AdaptiveModalOptions& options)
{
    // Measures the top-level window, as the context itself may be a narrow child of a wide one.
    if (context->window()->width() < shellDesktopMinWidth()) {
        AppSheetOptions sheet;
        sheet.isScrollControlled = options.isScrollControlled;
        sheet.barrierDismissible = options.barrierDismissible;
        return showAppSheet(context, builder, sheet);
    }
    return showModalDialog(context, builder, options.maxWidth, options.barrierDismissible);
}

ModalRoute* showAdaptiveSidePanel(QWidget* context, const ModalBuilder& builder, int width,
                                  const std::optional<DraggableSheetSizes>& sheetSizes)
{
    if (context->window()->width() < shellDesktopMinWidth()) {
        AppSheetOptions sheet;
        // Set regardless of the caller, so that a panel's content may use the full height.
        sheet.isScrollControlled = true;
        sheet.draggable = sheetSizes;
        return showAppSheet(context, builder, sheet);
    }
    ModalLayerOptions layer;
    layer.presentation = ModalPresentation::SidePanel;
    layer.maxWidth = width;
    return ModalLayer::open(context, builder, layer);
}

ModalRoute* showModalDialog(QWidget* context, const ModalBuilder& builder, int maxWidth, bool barrierDismissible)
{
    ModalLayerOptions layer;
    layer.presentation = ModalPresentation::Dialog;
    layer.maxWidth = maxWidth;
    layer.barrierDismissible = barrierDismissible;
    return ModalLayer::open(context, builder, layer);
}

} // namespace korvane
