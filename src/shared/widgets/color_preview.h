#pragma once

#include <QWidget>

#include <functional>

namespace korvane {

// A 38 px disc showing a colour, with a faint outline so white and near-background
// colours stay visible.
class ColorPreview : public QWidget
{
    Q_OBJECT

public:
    explicit ColorPreview(std::function<QColor()> color, QWidget* parent = nullptr);
    QColor color() const { return m_color(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QColor()> m_color;
};

} // namespace korvane
