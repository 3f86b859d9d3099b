#pragma once

#include <QStringList>
#include <QWidget>

namespace korvane {

// The screen's tab row: labels from the start, the selected one in the accent colour
// over an accent underline.
class ReportsTabBar : public QWidget
{
    Q_OBJECT

public:
    explicit ReportsTabBar(QStringList labels, QWidget* parent = nullptr);

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    QSize sizeHint() const override;
    QRect tabRect(int index) const;

Q_SIGNALS:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QStringList m_labels;
    int m_current = 0;
};

} // namespace korvane
