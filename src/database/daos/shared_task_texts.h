#pragma once

#include "database/tables/tasks_table.h"

#include <QHash>
#include <QString>

#include <optional>
#include <unordered_set>

namespace korvane {

// The fields of one task that many tasks repeat: its repeated texts, each the shared
// copy a table keeps, and its state flags. Tasks with the same ones (most of a
// project's open tasks) share one set: a row keeps one pointer to it instead of one
// per text and a word for its flags.
struct SharedTaskFieldSet
{
    const std::optional<QString>* recurrenceRule = nullptr;
    const std::optional<QString>* projectId = nullptr;
    const std::optional<QString>* sectionId = nullptr;
    const std::optional<QString>* userId = nullptr;
    const std::optional<QString>* assigneeUserId = nullptr;
    const std::optional<QString>* feeCurrency = nullptr;
    const std::optional<QString>* updatedByUserId = nullptr;
    bool isCompleted = false;
    bool isArchived = false;
    // Whether the task has a deletion time (the time itself is rare and kept apart).
    bool isDeleted = false;
    // Within one table the same text is the same copy.
    bool operator==(const SharedTaskFieldSet&) const = default;
};

// One copy of each text many task rows repeat (project, section and user ids,
// currencies, recurrence rules), and one copy of each set of them and of the state
// flags a task has. A text's and a set's place never moves while the table lives.
class SharedTaskTexts
{
public:
    // The shared copy of `text`; every missing text is the one shared "none".
    const std::optional<QString>* share(const std::optional<QString>& text);
    static const std::optional<QString>* none() { return &kNone; }
    // The shared copy of a set made of this table's shared texts.
    const SharedTaskFieldSet* share(const SharedTaskFieldSet& set);
    // A set of the task's repeated texts as this table's copies, its state flags unset.
    SharedTaskFieldSet textsOf(const TaskEntry& task);
    // The set of an open task, neither archived nor deleted, with none of the texts.
    static const SharedTaskFieldSet* noTexts() { return &kNoTexts; }
    // Makes the task's repeated texts this table's copies, so that the tasks of a list
    // read from the file keep one copy of each, as the rows in memory do.
    void shareIn(TaskEntry& task);

private:
    struct TextHash
    {
        size_t operator()(const std::optional<QString>& text) const { return text ? qHash(*text) : 0; }
    };
    struct SetHash
    {
        size_t operator()(const SharedTaskFieldSet& set) const;
    };
    static const std::optional<QString> kNone;
    static const SharedTaskFieldSet kNoTexts;
    // A node each, so that a pointer to a text holds however many are added after it.
    std::unordered_set<std::optional<QString>, TextHash> m_texts;
    std::unordered_set<SharedTaskFieldSet, SetHash> m_sets;
};

} // namespace korvane
