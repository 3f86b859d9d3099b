#pragma once

#include <QComboBox>

namespace korvane {

// The application's drop-down: the field look of the style sheet, with a chevron
// drawn in the theme's muted colour (a styled combo box loses the native arrow).
class ChoiceCombo : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvane
