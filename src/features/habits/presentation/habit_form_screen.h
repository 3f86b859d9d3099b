/*
 * Declares a form widget that holds an unsaved habit partly in its input widgets and partly in
 * plain members, and brings the two together in save. The accessors return widgets that the
 * constructor has created and the widget tree owns, so callers must not delete them. setColorText
 * and setReminderMinutes change a member and its widget together; assigning the members directly
 * would leave the display behind.
 */
#pragma once

#include "features/habits/application/habit_providers.h"

#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace korvane {

class AppButton;
class HabitController;

// "/habits/new" and "/habits/:id/edit": name, colour, question, for a measurable habit
// its unit, target and target kind, then frequency, reminder and notes. Editing fills
// the form once from the stored habit; a save returns to "/habits".
class HabitFormScreen : public QWidget
{
    Q_OBJECT

public:
    HabitFormScreen(ProviderScope& scope, const std::optional<QString>& habitId, bool measurable, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* targetField() const { return m_target; }
    QComboBox* frequencyField() const { return m_frequency; }
    QComboBox* targetTypeField() const { return m_targetType; }
    QPushButton* reminderField() const { return m_reminder; }
    QLabel* nameError() const { return m_nameError; }
    QLabel* targetError() const { return m_targetError; }
    AppButton* saveButton() const { return m_save; }
    bool isMeasurable() const { return m_measurable; }
    QString colorText() const { return m_color; }
    std::optional<qint64> reminderMinutes() const { return m_reminderMinutes; }

    void setColorText(const QString& color);
    void setReminderMinutes(const std::optional<qint64>& minutes);
    void save();

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    void build();
    void syncFromExisting(const HabitRow& habit);
    void showMeasurableFields();
    void fillFrequencies();
    void pickReminder();
    void openTimePicker();
    void pickColor();
    void refreshColor();

    // Held by reference, so the scope and the controller have to outlive the screen.
    ProviderScope& m_scope;
    HabitController& m_controller;
    std::optional<QString> m_id;
    // Null for a new habit. For a stored one, holding it keeps the watched value alive as long as
    // the form.
    std::shared_ptr<LiveValue<std::optional<HabitRow>>> m_existing;
    // For a stored habit this is false until its row has arrived.
    bool m_measurable;
    bool m_filled = false;
    bool m_saving = false;
    QString m_color = QStringLiteral("#14B8A6");
    HabitFrequency m_frequencyValue;
    // Minutes from midnight, or empty when the reminder is off.
    std::optional<qint64> m_reminderMinutes;

    QLineEdit* m_name = nullptr;
    QLabel* m_nameError = nullptr;
    QPushButton* m_colorButton = nullptr;
    QLineEdit* m_question = nullptr;
    QWidget* m_measurableFields = nullptr;
    QLineEdit* m_unit = nullptr;
    QLineEdit* m_target = nullptr;
    QLabel* m_targetError = nullptr;
    QComboBox* m_targetType = nullptr;
    QComboBox* m_frequency = nullptr;
    // Sits in m_targetRow for a measurable habit and in m_fields otherwise.
    QWidget* m_frequencyBox = nullptr;
    QHBoxLayout* m_targetRow = nullptr;
    QVBoxLayout* m_fields = nullptr;
    QPushButton* m_reminder = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    AppButton* m_save = nullptr;
};

} // namespace korvane
