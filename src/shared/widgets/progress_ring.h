/*
 * Declares a fixed-size square widget that keeps its own angle and timer.
 */
#pragma once

#include <QWidget>

namespace korvane {

// An indeterminate progress ring in the accent colour.
class ProgressRing : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressRing(int size, QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(m_size, m_size); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_size;
    // Degrees turned clockwise, 0 to 348 in steps of 12.
    int m_angle = 0;
    // Id of the running timer, 0 when there is none.
    int m_timer = 0;
};

} // namespace korvane
