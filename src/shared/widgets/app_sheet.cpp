#include "shared/widgets/app_sheet.h"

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
    return ModalLayer::open(context, builder, layer);
}

} // namespace korvane
