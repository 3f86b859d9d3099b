#pragma once

class QWidget;

namespace korvane {

// Makes the sheet or dialog holding `content` ignore clicks outside it and Escape,
// for modals that must be answered with their own buttons.
void keepModalOpenOnOutsideClick(QWidget* content);

// Fits the sheet or dialog holding `content` to the content's new height (an error
// line or another phase appeared); the layer itself follows only window resizes.
void refitModal(QWidget* content);

} // namespace korvane
