#pragma once

#include <QAbstractButton>

namespace korvane {

// "Добавить задачу" under an empty list: the same text button as the lists' add rows.
class InlineAddTaskRow : public QAbstractButton
{
    Q_OBJECT

public:
    explicit InlineAddTaskRow(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

} // namespace korvane
