#pragma once

#include <QAbstractButton>
#include <QColor>

namespace korvane {

// A round completion tick: a ring in the given colour while open, a filled circle
// with a white check once done.
class RoundCheckBox : public QAbstractButton
{
    Q_OBJECT

public:
    RoundCheckBox(int diameter, QWidget* parent = nullptr);

    void setRingColour(const QColor& colour);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_diameter;
    QColor m_ring;
};

} // namespace korvane
