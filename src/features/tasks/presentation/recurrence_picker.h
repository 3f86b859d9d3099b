#pragma once

#include "features/tasks/domain/recurrence_pattern.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;

namespace korvane {

class ModalRoute;
class PickerRow;

// What the recurrence picker returns: the chosen rule, none for "Без повтора".
struct RecurrencePickResult
{
    std::optional<QString> rule;
};

// The content of the recurrence sheet. A monthly or yearly rule keeps the day of the
// month it was anchored to, so passing through the sheet never moves it.
class RecurrenceSheet : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxInterval = 99;

    explicit RecurrenceSheet(const std::optional<QString>& initialRule, QWidget* parent = nullptr);

    std::optional<RecurrenceUnit> unit() const { return m_unit; }
    int interval() const { return m_interval; }
    // The rule "Готово" writes.
    std::optional<QString> buildRule() const;

    void chooseUnit(std::optional<RecurrenceUnit> unit);
    void stepInterval(int delta);
    void toggleDay(int weekday);

Q_SIGNALS:
    void done(const std::optional<QString>& rule);

private:
    void refresh();

    std::optional<RecurrenceUnit> m_unit;
    int m_interval = 1;
    QSet<int> m_days;
    std::optional<int> m_anchorDay;
    QList<std::pair<PickerRow*, std::optional<RecurrenceUnit>>> m_rows;
    QWidget* m_stepper;
    QLabel* m_intervalText;
    QAbstractButton* m_minus;
    QAbstractButton* m_plus;
    QWidget* m_weekdays;
    QList<QWidget*> m_dayChips;
};

// Opens the sheet; `onResult` runs after "Готово" (not on dismissal) unless
// `receiver` is gone.
ModalRoute* showRecurrencePicker(QWidget* context, QObject* receiver, const std::optional<QString>& rule,
                                 std::function<void(const RecurrencePickResult&)> onResult);

} // namespace korvane
