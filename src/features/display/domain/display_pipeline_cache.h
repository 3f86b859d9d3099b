#pragma once

#include "database/tables/tasks_table.h"
#include "features/display/domain/task_label_names.h"
#include "features/display/domain/task_label_table.h"
#include "shared/util/text_address_map.h"
#include "shared/util/flat_string_map.h"

#include <QString>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// What the display pipeline works out per task and can keep from one run to the
// next: each title's place in the name order (lower-cased once, not per run) and
// the label names read into numbers (once per version of the names). A screen keeps
// one and passes it to every run over its lists, which share the text of unchanged
// tasks from run to run.
//
// Titles after the first run (which lowers them all and keeps no address, so that a
// screen's first frame does not wait for it), and task ids after a first run over a
// version of the label names, are found by the address and length of a task's shared
// text (see TextAddressMap), so a run reads no title or id seen before; project ids are few, and are found by their
// text.
class DisplayPipelineCache
{
public:
    DisplayPipelineCache() = default;
    // One cache for the runs of many screens, each over a list of its own: it keeps
    // the texts of the longest list any run had, not only of the current one, so that
    // a short list shown between two long ones does not empty it.
    static DisplayPipelineCache shared();

    // Notes the number of tasks of a run before its steps use the cache (possibly two
    // at once, on two threads): what the cache keeps is measured against it.
    void noteRun(qsizetype tasks);

    // The places in the name order of the titles of `positions` in `tasks`: titles
    // equal after lower-casing share a place, and a lower place sorts first.
    std::vector<quint32> titleRanks(const QList<TaskEntry>& tasks, const std::vector<qsizetype>& positions);

    // Sets the label names of a run; a copy of the names of the last run is not read again.
    void useLabelNames(const TaskLabelNames& labelNames);
    // The names are those of the last run, read already.
    bool holdsLabelNames(const TaskLabelNames& labelNames) const
    {
        return m_labelsRead && m_labelNames.isSharedWith(labelNames);
    }
    const TaskLabelTable& labelTable() const { return m_labelTable; }
    // The label set (see TaskLabelTable::labelsOf) of each task of `positions`. The
    // first run over a version of the names finds them by the ids' text alone; later
    // runs find a task seen before by its id's address.
    std::vector<quint32> labelSetsOf(const QList<TaskEntry>& tasks, const std::vector<qsizetype>& positions);

    // A number per distinct project id of the tasks of `positions`, the same from run
    // to run; 0 stands for no project.
    std::vector<quint32> projectNumbers(const QList<TaskEntry>& tasks, const std::vector<qsizetype>& positions);
    const std::optional<QString>& projectIdOf(quint32 number) const { return m_projectIds[number]; }

private:
    // The count of tasks the kept texts are measured against.
    qsizetype liveTasksOf(qsizetype runTasks) const;
    void forgetTitlesIfMostlyGone(qsizetype liveTasks);
    void growRecordSlots(size_t records);
    quint32 recordOf(const QString& title, std::vector<quint32>& fresh);
    // Compares two records' texts from unit `from` on; the units before are equal.
    bool lowerBefore(quint32 a, quint32 b, quint32 from = 0) const;
    void sortFresh(std::vector<quint32>& fresh) const;
    void placeFresh(std::vector<quint32>& fresh);

    // Titles: each distinct lower-cased text is one record with a rank. The texts lie
    // end to end in m_lowered, each padded with zero units to a whole number of four.
    struct Lowered
    {
        quint32 offset;
        quint32 length;
        quint32 padded;
    };
    TextAddressMap<quint32> m_recordOfTitle;
    std::u16string m_lowered;
    std::vector<Lowered> m_records;
    std::vector<quint32> m_recordSlots; // open addressing by the lower-cased text: record + 1, 0 free
    std::vector<quint32> m_rank;        // by record
    std::vector<quint32> m_order;       // records in name order

    // The label table of one version of the label names, kept with the names it was
    // read from so that a run over the same names reads them no more.
    TaskLabelNames m_labelNames;
    bool m_labelsRead = false;
    TaskLabelTable m_labelTable;
    bool m_labelTableUsed = false;
    TextAddressMap<quint32> m_setOfTask;

    bool m_shared = false;
    qsizetype m_longestRun = 0;

    // Projects: ids by number (0 none); a deque, so the ids the map points at stay put.
    std::deque<std::optional<QString>> m_projectIds{std::nullopt};
    FlatStringMap<quint32> m_projectOfId{64};
};

} // namespace korvane
