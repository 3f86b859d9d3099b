#pragma once

#include "database/tables/tasks_table.h"
#include "features/display/domain/task_label_names.h"
#include "shared/util/flat_string_map.h"

#include <QString>

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvane {

// What the display pipeline works out per task and can keep from one run to the
// next: each title's place in the name order (lower-cased once, not per run) and
// each task's label names. A screen keeps one and passes it to every run over its
// lists, which share the text of unchanged tasks from run to run.
//
// Entries are found by the address and length of a task's shared text, so a run
// reads no title or id of a task seen before. The cache holds a copy of every text
// it knows: text that is shared is never changed in place, and text held here is
// never freed, so an address it knows always still holds the same characters.
class DisplayPipelineCache
{
public:
    // The places in the name order of the titles of `positions` in `tasks`: titles
    // equal after lower-casing share a place, and a lower place sorts first.
    std::vector<quint32> titleRanks(const QList<TaskEntry>& tasks, const std::vector<qsizetype>& positions);

    // Sets the label names of a run over `liveTasks` tasks; what the cache knows of
    // other label names is dropped.
    void useLabelNames(const TaskLabelNames& labelNames, qsizetype liveTasks);
    // The task's label names in use, each as a small number that stands for one
    // exact name; empty when it has none. Valid until the next call.
    std::span<const quint32> labelIdsOf(const TaskEntry& task);
    // The exact name a number of labelIdsOf stands for; numbers stay until
    // useLabelNames is given label names that are not a copy of these.
    const QString& labelName(quint32 labelId) const { return *m_labelNameById[labelId]; }

private:
    struct TextKey
    {
        const QChar* data;
        qsizetype size;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash
    {
        size_t operator()(const TextKey& key) const noexcept;
    };

    void forgetTitlesIfMostlyGone(qsizetype liveTasks);
    quint32 recordOf(const QString& title, std::vector<quint32>& fresh);
    void placeFresh(std::vector<quint32>& fresh);

    // Titles: each distinct lower-cased text is one record with a rank.
    std::unordered_map<TextKey, quint32, TextKeyHash> m_recordOfTitle;
    std::vector<QString> m_pinnedTitles;
    std::unordered_map<std::u16string, quint32> m_recordOfLowered;
    std::vector<const std::u16string*> m_lowered; // by record
    std::vector<quint32> m_rank;                  // by record
    std::vector<quint32> m_order;                 // records in name order

    // Labels, for one version of the label names.
    TaskLabelNames m_labelNames;
    FlatStringMap<quint32> m_labelIdOfName{64}; // keyed by the names in m_labelNames
    std::vector<const QString*> m_labelNameById;
    // Per task: where its label numbers start in m_labelIds, and how many.
    std::unordered_map<TextKey, std::pair<quint32, quint32>, TextKeyHash> m_labelSpanOfId;
    std::vector<quint32> m_labelIds;
    std::vector<QString> m_pinnedIds;
};

} // namespace korvane
