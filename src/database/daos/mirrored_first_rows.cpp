#include "database/daos/mirrored_first_rows.h"

#include "database/daos/texts_made_here.h"

#include <algorithm>

namespace korvane {

MirroredFirstRows::MirroredFirstRows(QSet<QString> tables, std::shared_ptr<TaskRowMirror> mirror, TaskFilter::Test test,
                                     int count, FirstRead firstRows)
    : MirroredLiveValue<std::optional<QList<TaskEntry>>>(std::move(tables), std::move(mirror), std::move(firstRows), true)
    , m_test(std::move(test))
    , m_count(count)
{
}

void MirroredFirstRows::run()
{
    if (waitForRows())
        return;
    // Only the first answer: after a write the list (built anew) answers instead.
    if (value().hasData() || !m_test) {
        publish(std::nullopt);
        return;
    }
    if (catchUp())
        publish(firstRowsInMemory());
}

void MirroredFirstRows::answerFirst(std::optional<QList<TaskEntry>> answer)
{
    // A screen's first rows keep their texts for as long as they are shown.
    if (answer)
        makeTextsHere(*answer);
    publish(std::move(answer));
}

QList<TaskEntry> MirroredFirstRows::firstRowsInMemory() const
{
    // The rows in memory stand in the open-task order, which breaks the ties of sort order.
    std::vector<const MirroredTask*> listed;
    for (const MirroredTask* row : m_mirror->ordered()) {
        if (m_test(*row))
            listed.push_back(row);
    }
    const auto first = listed.begin() + std::min<qsizetype>(qsizetype(listed.size()), m_count);
    std::partial_sort(listed.begin(), first, listed.end(), [](const MirroredTask* a, const MirroredTask* b) {
        return a->sortOrder() != b->sortOrder() ? a->sortOrder() < b->sortOrder() : a->order < b->order;
    });
    QList<TaskEntry> tasks;
    tasks.reserve(first - listed.begin());
    for (auto row = listed.begin(); row != first; ++row)
        tasks.append((*row)->entry());
    return tasks;
}

} // namespace korvane
