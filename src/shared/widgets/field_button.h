#pragma once

#include <QPushButton>

namespace korvane {

// A button that stands among form fields and opens a picker (a time, a date): the
// field look of the style sheet and the drop-down's chevron, so it reads as one of
// the form's choices.
class FieldButton : public QPushButton
{
    Q_OBJECT

public:
    explicit FieldButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvane
