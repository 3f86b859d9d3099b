#pragma once

#include <QTime>
#include <QWidget>

#include <functional>

class QTimeEdit;

namespace korvane {

class ModalRoute;

// Hours and minutes in one field; "Готово" closes the route with the time.
class TimePickerDialog : public QWidget
{
    Q_OBJECT

public:
    TimePickerDialog(const QString& title, const QTime& start, ModalRoute& route, QWidget* parent = nullptr);

    QTimeEdit* field() const { return m_field; }

private:
    QTimeEdit* m_field;
};

// Opens the picker at `start`; `onPicked` gets the chosen time, nothing on cancel.
void openTimePicker(QWidget* context, const QString& title, const QTime& start, QObject* receiver,
                    std::function<void(const QTime&)> onPicked);

} // namespace korvane
