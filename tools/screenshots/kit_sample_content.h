#pragma once

class QWidget;

namespace korvane {

class ModalRoute;

// Sample content for the kit's pictures: a small form as a sheet or dialog would hold,
// and a page of the empty, error and loading states.
QWidget* sampleModalForm(ModalRoute& route);
QWidget* sampleStatesPage();
QWidget* sampleButtonsPage();

} // namespace korvane
