#pragma once

#include <QWidget>

#include <functional>

namespace korvane {

// A pill with a label and a remove cross; a click on the cross removes the filter.
class FilterChip : public QWidget
{
    Q_OBJECT

public:
    FilterChip(const QString& label, std::function<void()> onRemove, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    void remove();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_label;
    std::function<void()> m_onRemove;
};

} // namespace korvane
