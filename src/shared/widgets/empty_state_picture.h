#pragma once

#include <QWidget>

namespace korvane {

// The empty state's picture: a rounded tile with an open circle and an accent tick.
class EmptyStatePicture : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyStatePicture(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvane
