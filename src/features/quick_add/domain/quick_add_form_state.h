#pragma once

#include "features/quick_add/domain/parse_result.h"
#include "features/tasks/domain/task_draft.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

// What the opener of the quick-add form knows.
struct QuickAddInitialValues
{
    std::optional<QDateTime> dueDate{};
    std::optional<QString> projectId{};
    std::optional<QString> projectName{};
    std::optional<QString> sectionId{};
    // The user's priority for a new task, taken when neither a choice nor the line names one.
    TaskPriority defaultPriority = TaskPriority::P4;
};

// The form's due date for a day chosen by its opener or its menu: the first moment of
// that day, which is the moment the clock skips to when midnight does not exist there.
QDateTime quickAddDayStart(const QDate& day);

// The hand choices of the quick-add form and the parse of its line, with the rules
// that combine them into the values the chips show and the task gets.
class QuickAddFormState
{
public:
    explicit QuickAddFormState(QuickAddInitialValues initial = {});

    // Takes the parse of the current line (none for an empty or refused line). True
    // when a value the chips show changed, so they must be rebuilt.
    bool takeParse(const std::optional<ParseResult>& parse);
    const std::optional<ParseResult>& lastParse() const { return m_lastParse; }

    // The due date chosen in the menu or the date sheet (none: "Без срока").
    void chooseDueDate(const std::optional<QDateTime>& due);
    void chooseDeadline(const std::optional<QDateTime>& deadline);
    // The default priority returns to no hand choice, so a typed priority applies again.
    void choosePriority(TaskPriority priority);
    // A reminder picked or cleared by hand replaces the one the line names.
    void chooseReminder(const std::optional<QDateTime>& reminder);
    // A project of the list (its id and name) or, with none, the inbox.
    void chooseProject(const std::optional<QString>& id, const std::optional<QString>& name);

    std::optional<QDateTime> effectiveDueDate() const { return effectiveDueDate(m_lastParse); }
    std::optional<QDateTime> effectiveDeadline() const { return effectiveDeadline(m_lastParse); }
    TaskPriority effectivePriority() const { return effectivePriority(m_lastParse); }
    std::optional<QDateTime> effectiveReminder() const { return effectiveReminder(m_lastParse); }
    const std::optional<QString>& projectId() const { return m_projectId; }
    const std::optional<QString>& projectName() const { return m_projectName; }
    const std::optional<QString>& sectionId() const { return m_sectionId; }
    bool dueDateChosen() const { return m_dueDateChosen; }
    bool deadlineChosen() const { return m_deadlineChosen; }

    // The new task from a parse of the submitted line and the note. A chosen project
    // travels by id; otherwise a project named in the line goes by name. The opener's
    // section is kept only while the task stays in the opener's project.
    TaskDraft draft(const ParseResult& parse, const QString& note) const;

private:
    std::optional<QDateTime> effectiveDueDate(const std::optional<ParseResult>& parse) const;
    std::optional<QDateTime> effectiveDeadline(const std::optional<ParseResult>& parse) const;
    std::optional<QDateTime> effectiveReminder(const std::optional<ParseResult>& parse) const;
    TaskPriority effectivePriority(const std::optional<ParseResult>& parse) const;

    QuickAddInitialValues m_initial;
    std::optional<QDateTime> m_manualDueDate;
    bool m_dueDateChosen = false;
    std::optional<QDateTime> m_manualDeadline;
    bool m_deadlineChosen = false;
    std::optional<QDateTime> m_manualReminder;
    bool m_reminderChosen = false;
    std::optional<TaskPriority> m_priority;
    std::optional<QString> m_projectId;
    std::optional<QString> m_projectName;
    std::optional<QString> m_sectionId;
    std::optional<ParseResult> m_lastParse;
};

// The recurrence chip's short wording: "Каждый день", "Каждые 3 дн.", "По будням",
// "Повтор" for an unknown unit.
QString quickAddRecurrenceLabel(const QString& rule);

// The due-date menu's days for today: today, tomorrow, the coming Saturday (today on a
// Saturday, six days ahead on a Sunday) and a week ahead, each at local midnight.
struct QuickAddDueMenuDays
{
    QDate today;
    QDate tomorrow;
    QDate weekend;
    QDate nextWeek;
};
QuickAddDueMenuDays quickAddDueMenuDays(const QDate& today);

} // namespace korvane
