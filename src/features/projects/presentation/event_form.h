#pragma once

#include "database/tables/tasks_table.h"

#include <QDate>
#include <QTime>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace korvane {

class AppButton;
class AppLabel;
class ModalRoute;
class ProviderScope;
class TimeChip;

// Creates an event in an event project, or edits one: title, description, the day
// with optional start and end times, place, fee with currency and assignee. Writes
// through the task controller only.
class EventForm : public QWidget
{
    Q_OBJECT

public:
    EventForm(ProviderScope& scope, QString projectId, QString projectName, std::optional<TaskEntry> task,
              std::optional<QDate> initialDate, ModalRoute* route, QWidget* parent = nullptr);

    QLineEdit* titleField() const { return m_title; }
    QLineEdit* feeField() const { return m_fee; }
    QLineEdit* currencyField() const { return m_currency; }
    QString error() const;
    void setStartTime(const std::optional<QTime>& time);
    void setEndTime(const std::optional<QTime>& time);
    void setDay(const QDate& day);
    QDate day() const { return m_dayValue; }
    // Opens the date picker for the event's day.
    void pickDay();
    void submit();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TimeChip* timeField(const QString& unsetLabel, const QString& setPrefix, bool start);
    void refreshTimes();
    // Fills the assignee list from the project's members, keeping the choice.
    void refreshAssignees();
    void setError(const QString& text);

    ProviderScope& m_scope;
    QString m_projectId;
    QString m_projectName;
    std::optional<TaskEntry> m_task;
    ModalRoute* m_route;
    QLineEdit* m_title;
    QPlainTextEdit* m_note;
    AppButton* m_day;
    QDate m_dayValue;
    std::optional<QTime> m_start;
    std::optional<QTime> m_end;
    TimeChip* m_startChip = nullptr;
    TimeChip* m_endChip = nullptr;
    QLineEdit* m_location;
    QLineEdit* m_fee;
    QLineEdit* m_currency;
    QComboBox* m_assignee;
    std::optional<QString> m_assigneeId;
    std::shared_ptr<void> m_members;
    std::shared_ptr<void> m_memberProfiles;
    AppLabel* m_error;
    AppButton* m_submit;
    bool m_saving = false;
};

void showEventFormDialog(QWidget* context, ProviderScope& scope, const QString& projectId, const QString& projectName,
                         const std::optional<QDate>& initialDate = std::nullopt,
                         const std::optional<TaskEntry>& task = std::nullopt);

} // namespace korvane
