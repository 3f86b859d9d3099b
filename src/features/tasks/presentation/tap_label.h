#pragma once

#include <QLabel>

#include <functional>

namespace korvane {

// A label that reports taps (the mobile detail's title outside editing).
class TapLabel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace korvane
