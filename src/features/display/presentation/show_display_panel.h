#pragma once

#include "features/display/presentation/display_panel_content.h"

#include <QPoint>

class QWidget;

namespace korvane {

class ModalRoute;

constexpr int kDisplayPopupWidth = 320;
constexpr int kDisplayPopupMargin = 12;

// Where the popup's top-left goes for a button whose bottom-right corner is at
// `corner` in an overlay `overlayWidth` wide: right-aligned under it, 12 inside.
QPoint displayPopupOrigin(const QPoint& corner, int overlayWidth);

// The display panel: a 320-wide popup under `anchor` in windows at least 700 wide,
// else a bottom sheet. Returns the route that reports its closing, or null when the
// anchor is not laid out yet.
ModalRoute* showDisplayPanel(QWidget* anchor, ProviderScope& scope, const DisplayPanelInputs& inputs);

// For a list page that has its own "Отображение" button: the panel of `displayKey`,
// under the page's child named "displayButton" (the page itself when it has none).
ModalRoute* showDisplayPanelFor(QWidget* page, ProviderScope& scope, const QString& displayKey, bool offerCompleted);

} // namespace korvane
