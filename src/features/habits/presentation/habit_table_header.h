#pragma once

#include <QWidget>

namespace korvane {

class HabitTableView;

// The day columns' heading above the habits table: weekday over day of the month,
// aligned with the view's cells.
class HabitTableHeader : public QWidget
{
    Q_OBJECT

public:
    explicit HabitTableHeader(HabitTableView* view, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HabitTableView* m_view;
};

} // namespace korvane
