/*
 * Merges what the user picks by hand in the quick-add form with what the typed line parsed to, and
 * builds the task draft from both. The choose methods store hand choices, takeParse stores the
 * latest parse that changed a compared value, and the effective methods weigh the two on demand,
 * so no merged value is cached. The draft goes through the same effective methods as the public
 * getters, but with the parse it is handed instead of the stored one. The free functions at the
 * end word a recurrence rule and work out the days of the due-date menu.
 */
#include "features/quick_add/domain/quick_add_form_state.h"

#include "features/quick_add/domain/resolve_quick_add_due_date.h"
#include "features/tasks/domain/date_presets.h"
#include "features/tasks/domain/recurrence_rule.h"
#include "shared/util/local_date_time.h"

#include <QStringList>

namespace korvane {

QDateTime quickAddDayStart(const QDate& day)
{
    return localDateTime(day, QTime(0, 0));
}

// The opener's due date is stored as a manual date while m_dueDateChosen stays false, so the
// resolver can tell a preset from a real choice. The other members read m_initial, not the
// moved-from argument, which works because m_initial is declared first.
QuickAddFormState::QuickAddFormState(QuickAddInitialValues initial)
    : m_initial(std::move(initial))
    , m_manualDueDate(m_initial.dueDate)
    , m_projectId(m_initial.projectId)
    , m_projectName(m_initial.projectName)
    , m_sectionId(m_initial.sectionId)
{
}

bool QuickAddFormState::takeParse(const std::optional<ParseResult>& parse)
{
    // Title and labels are left out of the key, so typing more of the title returns false. In that
    // case m_lastParse keeps the earlier parse, title included.
    const auto key = [](const std::optional<ParseResult>& p) {
        return p ? std::make_optional(std::make_tuple(p->dueDate, p->deadline, p->priority, p->priorityNamed,
                                                      p->reminderAt, p->recurrenceRule, p->projectName))
                 : std::nullopt;
    };
    if (key(parse) == key(m_lastParse))
        return false;
    m_lastParse = parse;
    return true;
}

void QuickAddFormState::choosePriority(TaskPriority priority)
{
    // With a default of P4 and "p1" in the line, choosing P2 gives P2, and choosing P4 afterwards
    // gives P1 again.
    m_priority = priority == m_initial.defaultPriority ? std::nullopt : std::optional<TaskPriority>(priority);
}

void QuickAddFormState::chooseDueDate(const std::optional<QDateTime>& due)
{
    m_manualDueDate = due;
    // The flag is needed beside the value because an empty date can itself be the choice; without
    // it, a cleared date would look the same as an untouched one.
    m_dueDateChosen = true;
}

void QuickAddFormState::chooseDeadline(const std::optional<QDateTime>& deadline)
{
    m_manualDeadline = deadline;
    m_deadlineChosen = true;
}

void QuickAddFormState::chooseReminder(const std::optional<QDateTime>& reminder)
{
    m_manualReminder = reminder;
    m_reminderChosen = true;
}

void QuickAddFormState::chooseProject(const std::optional<QString>& id, const std::optional<QString>& name)
{
    m_projectId = id;
    m_projectName = id ? name : std::nullopt;
    // Two empty ids compare equal as well, so going back to the inbox restores the opener's
    // section when the opener had no project.
    m_sectionId = id == m_initial.projectId ? m_initial.sectionId : std::nullopt;
}

std::optional<QDateTime> QuickAddFormState::effectiveDueDate(const std::optional<ParseResult>& parse) const
{
    return resolveQuickAddDueDate(parse, m_manualDueDate, m_dueDateChosen);
}

std::optional<QDateTime> QuickAddFormState::effectiveDeadline(const std::optional<ParseResult>& parse) const
{
    if (m_deadlineChosen)
        return m_manualDeadline;
    if (parse && parse->deadline)
        return parse->deadline;
    // Empty at this point, since chooseDeadline is the only writer of the value and it sets the
    // flag too.
    return m_manualDeadline;
}

std::optional<QDateTime> QuickAddFormState::effectiveReminder(const std::optional<ParseResult>& parse) const
{
    if (m_reminderChosen)
        return m_manualReminder;
    return parse ? parse->reminderAt : std::nullopt;
}

TaskPriority QuickAddFormState::effectivePriority(const std::optional<ParseResult>& parse) const
{
    if (m_priority)
        return *m_priority;
    // The flag separates a typed "p4" from a line that names no priority: the first overrides a
    // default of P2, the second leaves it.
    if (parse && parse->priorityNamed)
        return parse->priority;
    return m_initial.defaultPriority;
}

TaskDraft QuickAddFormState::draft(const ParseResult& parse, const QString& note) const
{
    TaskDraft draft;
    draft.title = parse.title;
    const QString trimmedNote = note.trimmed();
    if (!trimmedNote.isEmpty())
        draft.note = trimmedNote;
    draft.dueDate = effectiveDueDate(parse);
    draft.deadline = effectiveDeadline(parse);
    draft.reminderAt = effectiveReminder(parse);
    draft.recurrenceRule = parse.recurrenceRule;
    draft.priority = effectivePriority(parse);
    draft.labels = parse.labels;
    if (m_projectId) {
        draft.projectId = m_projectId;
    } else if (parse.projectName && !parse.projectName->trimmed().isEmpty()) {
        draft.projectName = parse.projectName;
    }
    // The opener's section belongs to the opener's project only.
    const bool staysInOpenersProject = m_projectId ? m_projectId == m_initial.projectId
                                                   : !draft.projectName && !m_initial.projectId;
    if (staysInOpenersProject)
        draft.sectionId = m_sectionId;
    return draft;
}

QString quickAddRecurrenceLabel(const QString& rule)
{
    // Worded short, but read as the schedule and the task panel read it.
    const std::optional<RecurrenceRule> read = RecurrenceRule::read(rule);
    if (!read)
        return QStringLiteral("Повтор");
    const int interval = read->interval();
    const auto every = [interval](const char* one, const char* many) -> QString {
        // The abbreviated unit serves for every count, so no Russian plural form has to be picked:
        // a weekly rule with interval 2 reads "Каждые 2 нед.".
        return interval == 1 ? QString::fromUtf8(one) : QStringLiteral("Каждые %1 %2").arg(interval).arg(QString::fromUtf8(many));
    };
    switch (read->unit()) {
    case RecurrenceUnit::Daily:
        return every("Каждый день", "дн.");
    case RecurrenceUnit::Weekly:
        return every("Каждую неделю", "нед.");
    case RecurrenceUnit::Monthly:
        return every("Каждый месяц", "мес.");
    case RecurrenceUnit::Yearly:
        return every("Каждый год", "г.");
    case RecurrenceUnit::Weekdays:
        return QStringLiteral("По будням");
    }
    return QStringLiteral("Повтор");
}

QuickAddDueMenuDays quickAddDueMenuDays(const QDate& today)
{
    // Filled by position, so the order must match the fields of QuickAddDueMenuDays.
    return {today, presetTomorrow(today), presetWeekend(today), presetInAWeek(today)};
}

} // namespace korvane
