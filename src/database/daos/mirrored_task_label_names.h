#pragma once

#include "database/daos/mirrored_live_value.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace korvane {

class Connection;
class KorvaneDatabase;

// Every task's label names by a join of the links and the labels (the same order).
QHash<QString, QStringList> readTaskLabelNames(Connection& connection);

// Every task's label names (by label name, then label id, once per link), watched and
// kept from the in-memory task rows and their label links: a write to a task's labels
// works out that task's names again, a label renamed, added or removed the names of
// the tasks linked to it, without joining every link in a query on the window's
// thread. The labels are read again only when the labels table changed. While the
// rows are first read it answers with the join, run off the UI thread.
class MirroredTaskLabelNames : public MirroredLiveValue<QHash<QString, QStringList>>
{
public:
    // `firstRead` answers while the rows are read: the join, unless a test reads otherwise.
    MirroredTaskLabelNames(KorvaneDatabase& database, std::shared_ptr<TaskRowMirror> mirror,
                           FirstRead firstRead = &readTaskLabelNames);

    // At most this many tasks of a first answer are gone over a turn (tests go slower).
    void remakeFirstAnswerInStretches(qsizetype tasksPerTurn) { m_firstAnswerTasksPerTurn = tasksPerTurn; }

protected:
    void run() override;
    void answerFirst(QHash<QString, QStringList> answer) override;

private:
    // A first answer whose lists and names are being made again on this thread.
    struct Remaking
    {
        explicit Remaking(QHash<QString, QStringList> read);
        // Gives the task's list the copy made here, made on the first meeting.
        void takeListMadeHere(QStringList& names);

        QHash<QString, QStringList> answer;
        QHash<QString, QStringList>::iterator next; // the next task to go over
        QHash<const QString*, QStringList> lists; // by the answer's list storage
        QHash<const QChar*, QString> texts; // by the answer's text storage
        std::vector<QStringList> read; // the answer's own lists, let go once all are remade
    };
    static constexpr qsizetype kTasksRemadePerStep = 1'000;

    void remakeStretch(int serial);
    // Label id and name, by name then id: the order of a task's names.
    using LabelNames = QList<std::pair<QString, QString>>;
    using Table = QHash<QString, QStringList>;

    // The labels as read, and how a set of links reads by them.
    class LabelOrder
    {
    public:
        explicit LabelOrder(LabelNames labels = {});
        const LabelNames& labels() const { return m_labels; }
        // The task's names from its links; empty without a known label. Tasks with the
        // same labels share one list.
        QStringList namesOf(const TaskRowMirror::LabelLinks& links) const;
        // The ids of the labels that are named otherwise in `other`, or in one alone.
        QSet<QString> labelsNamedOtherwiseIn(const LabelOrder& other) const;

    private:
        LabelNames m_labels;
        // Each label's place in the name order, for sorting one task's links.
        QHash<QString, int> m_rank;
        // By rank, the list of that label's name alone.
        QList<QStringList> m_oneName;
        // The lists of several names made so far, by their labels' ranks (once per link).
        mutable QHash<QList<int>, QStringList> m_namesByRanks;
    };

    // The names of sets of links already worked out in one walk over the tasks: tasks
    // with the same labels share one set of links in the rows.
    using NamesBySet = QHash<const TaskRowMirror::LabelLinks*, QStringList>;

    LabelNames readLabels() const;
    // Takes the labels as read; the order held before when they differ.
    std::optional<LabelOrder> takeLabels(LabelNames labels);
    void rebuild();
    // Gives the tasks linked to a label named otherwise than in `before` their new
    // names; true when one changed.
    bool relabel(Table& names, const LabelOrder& before) const;
    // The set's names by the labels held, worked out on its first meeting in `named`.
    const QStringList& namesOfSet(NamesBySet& named, const TaskRowMirror::LabelLinks& links) const;
    // Works out the tasks' names again; true when one changed.
    bool update(Table& names, const QSet<QString>& taskIds) const;
    // Holds the task's names (none: no entry); true when they changed.
    static bool write(Table& names, const QString& taskId, QStringList taskNames);

    KorvaneDatabase& m_db;
    LabelOrder m_order;
    // The latest first answer until its lists are all made here; published then.
    std::optional<Remaking> m_remaking;
    int m_remakeSerial = 0;
    qsizetype m_firstAnswerTasksPerTurn = 10'000;
    // The value held is the join's answer, read while the rows loaded.
    bool m_holdsFirstRead = false;
    // The labels table was reported changed since the labels were last read.
    bool m_labelsStale = true;
};

} // namespace korvane
