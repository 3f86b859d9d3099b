#pragma once

#include <QFont>
#include <QTime>
#include <QWidget>

namespace korvane {

// The small rounded clock-time chip ("09:00") of the editor's rows and of chips.
class ClockPill : public QWidget
{
public:
    ClockPill(int pixelSize, QWidget* parent);
    void setTime(const QTime& time);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QFont m_font;
};

} // namespace korvane
