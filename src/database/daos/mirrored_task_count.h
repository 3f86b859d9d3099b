#pragma once

#include "database/daos/mirrored_live_value.h"

#include <QSet>

#include <functional>
#include <memory>

namespace korvane {

// How many tasks of the in-memory rows pass a test, watched: the size the list over
// the same test would have, without copying a task. A write that changed tasks
// tests the rows in memory again (no query); `changed` only when the number moves.
// While the rows are first read into memory a count given a query answers with it
// (run off the UI thread, before the lists' first reads of rows: a count reads an
// index).
class MirroredTaskCount : public MirroredLiveValue<int>
{
public:
    using Test = std::function<bool(const MirroredTask&)>;

    // Without `firstCount` the number stays loading until the rows are in memory.
    MirroredTaskCount(QSet<QString> tables, std::shared_ptr<TaskRowMirror> mirror, Test test, FirstRead firstCount = {});

protected:
    void run() override;
    void answerFirst(int answer) override;

private:
    void recount();
    void update(const QSet<QString>& taskIds);

    // A task id's place in the counted set: its 64-bit hash, 8 bytes where a reference
    // to the row's id took 24. Two tasks whose ids share a hash would count once: one
    // chance in 2^64 for each pair.
    static size_t countedKey(const QString& taskId) { return qHash(taskId); }

    Test m_test;
    // The counted tasks, by countedKey().
    QSet<size_t> m_counted;
};

} // namespace korvane
