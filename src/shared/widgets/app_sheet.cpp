/*
 * Translates sheet options into modal layer options and opens the layer. A plain sheet passes the
 * caller's builder straight through; a draggable one wraps the built content in a
 * DraggableSheetFrame, whose close request dismisses the route.
 */
#include "shared/widgets/app_sheet.h"

#include "shared/widgets/draggable_sheet_frame.h"
#include "shared/widgets/modal_layer.h"

#include <QWidget>

namespace korvane {

ModalRoute* showAppSheet(QWidget* context, const ModalBuilder& builder, const AppSheetOptions& options)
{
    ModalLayerOptions layer;
    layer.presentation = ModalPresentation::Sheet;
    layer.isScrollControlled = options.isScrollControlled;
    layer.enableDrag = options.enableDrag;
    layer.showDragHandle = options.showDragHandle;
    layer.background = options.backgroundColor;
    layer.barrierDismissible = options.barrierDismissible;
    if (!options.draggable)
        return ModalLayer::open(context, builder, layer);
    // The frame drags itself and carries its own grip.
    layer.isScrollControlled = true;
    // Replaces the values copied from the options above, so the layer's own drag and handle do not
    // double the frame's.
    layer.enableDrag = false;
    layer.showDragHandle = false;
    DraggableSheetSizes sizes = *options.draggable;
    // Both flags must be true: a sheet with closesByDrag set but barrierDismissible off cannot be
    // dragged shut.
    sizes.closesByDrag = sizes.closesByDrag && options.barrierDismissible;
    const auto framed = [builder, sizes](ModalRoute& route) -> QWidget* {
        auto* frame = new DraggableSheetFrame(sizes);
        frame->setContent(builder(route));
        QObject::connect(frame, &DraggableSheetFrame::closeRequested, &route, &ModalRoute::dismiss);
        return frame;
    };
    return ModalLayer::open(context, framed, layer);
}

} // namespace korvane
