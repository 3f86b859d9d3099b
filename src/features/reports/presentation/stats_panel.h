#pragma once

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace korvane {

// A box of the statistics tab: rounded, elevated, with a title row (and an optional
// trailing element) over its body, 12 below.
class StatsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit StatsPanel(const QString& title, QWidget* parent = nullptr);

    void setTrailing(QWidget* trailing);
    QVBoxLayout* body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_header;
    QVBoxLayout* m_body;
};

} // namespace korvane
