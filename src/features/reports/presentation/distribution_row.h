#pragma once

#include <QWidget>

#include <functional>

namespace korvane {

// A label over a thin bar filled to its share, with the count at the end.
class DistributionRow : public QWidget
{
public:
    DistributionRow(const QString& label, int count, int max, std::function<void()> onTap, QWidget* parent);

    // New figures for a kept row; `onTap` none: not tappable.
    void setData(int count, int max, std::function<void()> onTap);

    QString label() const { return m_label; }
    bool isTappable() const { return static_cast<bool>(m_onTap); }
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_label;
    int m_count;
    int m_max;
    std::function<void()> m_onTap;
};

} // namespace korvane
