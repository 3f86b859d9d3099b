#pragma once

class QWidget;

namespace korvane {

// Makes the sheet or dialog holding `content` ignore clicks outside it and Escape,
// for modals that must be answered with their own buttons.
void keepModalOpenOnOutsideClick(QWidget* content);

} // namespace korvane
