#pragma once

#include <QWidget>

#include <functional>

namespace korvane {

// "7д", "30д", "90д": the accent on a 16 % accent fill when chosen.
class RangeChip : public QWidget
{
public:
    RangeChip(int days, bool selected, std::function<void()> onTap, QWidget* parent);

    bool isSelected() const { return m_selected; }
    void tap() { m_onTap(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_label;
    bool m_selected;
    std::function<void()> m_onTap;
};

} // namespace korvane
