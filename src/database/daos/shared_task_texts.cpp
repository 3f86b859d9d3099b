/*
 * Stores repeated texts and sets of them once, so that equal values become equal pointers. Texts
 * come first: textsOf swaps each for its shared pointer, the state flags are filled in on the
 * result, and share then turns the finished set into a single pointer.
 */
#include "database/daos/shared_task_texts.h"

namespace korvane {

const std::optional<QString> SharedTaskTexts::kNone;
const SharedTaskFieldSet SharedTaskTexts::kNoTexts{&kNone, &kNone, &kNone, &kNone, &kNone, &kNone, &kNone};

const std::optional<QString>* SharedTaskTexts::share(const std::optional<QString>& text)
{
    // A missing text stays out of the table, so its pointer is the same in all tables.
    if (!text)
        return none();
    return &*m_texts.insert(text).first;
}

void SharedTaskTexts::shareIn(TaskEntry& task)
{
    for (std::optional<QString>* text : {&task.recurrenceRule, &task.projectId, &task.sectionId, &task.userId,
                                         &task.assigneeUserId, &task.feeCurrency, &task.updatedByUserId}) {
        // QString assignment shares the character data, so the task lets go of its own buffer.
        if (*text)
            *text = *share(*text);
    }
}

SharedTaskFieldSet SharedTaskTexts::textsOf(const TaskEntry& task)
{
    return {share(task.recurrenceRule), share(task.projectId), share(task.sectionId), share(task.userId),
            share(task.assigneeUserId), share(task.feeCurrency), share(task.updatedByUserId)};
}

size_t SharedTaskTexts::SetHash::operator()(const SharedTaskFieldSet& set) const
{
    // The texts are the table's own copies: their places name them.
    return qHashMulti(0, set.recurrenceRule, set.projectId, set.sectionId, set.userId, set.assigneeUserId,
                      set.feeCurrency, set.updatedByUserId, set.isCompleted, set.isArchived, set.isDeleted);
}

const SharedTaskFieldSet* SharedTaskTexts::share(const SharedTaskFieldSet& set)
{
    // One flag set is enough to differ from kNoTexts, so a completed task without texts gets a set
    // in m_sets.
    if (set == kNoTexts)
        return noTexts();
    return &*m_sets.insert(set).first;
}

} // namespace korvane
