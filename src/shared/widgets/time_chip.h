#pragma once

#include <QString>
#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace korvane {

class AppButton;

// A time of day that may be unset, as one control: without a time it reads its prompt
// ("Время", "Начало (не указано)") beside a clock; with one, the prefix and the time
// ("HH:mm") and a small cross that clears it. A tap opens the one time picker of the
// app (showTimePickerDialog) at the time, or where `setStartTime` says while there is
// none; a picked time is taken and reported, a cancel keeps what was there.
class TimeChip : public QWidget
{
    Q_OBJECT

public:
    TimeChip(const QString& prompt, const QString& clearLabel, QWidget* parent = nullptr);

    std::optional<QTime> time() const { return m_time; }
    // Shows a time without reporting it.
    void setTime(const std::optional<QTime>& time);
    void setPrefix(const QString& prefix);
    void setPickerTitle(const QString& title) { m_pickerTitle = title; }
    // Where the picker opens while no time is set (09:00 unless told).
    void setStartTime(std::function<QTime()> start) { m_start = std::move(start); }
    void openPicker();

Q_SIGNALS:
    // The user picked a time or cleared it.
    void timeChosen();

private:
    void refresh();

    QString m_prompt;
    QString m_prefix;
    QString m_pickerTitle;
    std::optional<QTime> m_time;
    std::function<QTime()> m_start;
    AppButton* m_button;
    QToolButton* m_clear;
};

} // namespace korvane
