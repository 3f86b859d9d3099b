#pragma once

#include <QWidget>

namespace korvane {

// The strip at the top of a draggable sheet, as wide as the sheet, with a short
// rounded bar in its middle that shows it can be dragged.
class SheetGrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 22;

    explicit SheetGrip(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvane
