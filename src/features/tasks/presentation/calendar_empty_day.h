#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace korvane {

class CalendarCreateButton;

// Under the calendar when the selected day has nothing: an event icon, the text,
// and, when the calendar can add events, "Добавить мероприятие".
class CalendarEmptyDay : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarEmptyDay(QWidget* parent = nullptr);

    // None: the plain "no tasks" form without a button.
    void setAction(std::function<void()> action);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_action;
    QLabel* m_text;
    CalendarCreateButton* m_button;
};

} // namespace korvane
