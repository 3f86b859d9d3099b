#include "database/daos/mirrored_first_rows.h"

namespace korvane {

MirroredFirstRows::MirroredFirstRows(QSet<QString> tables, std::shared_ptr<TaskRowMirror> mirror, FirstRead firstRows)
    : MirroredLiveValue<std::optional<QList<TaskEntry>>>(std::move(tables), std::move(mirror), std::move(firstRows), true)
{
}

void MirroredFirstRows::run()
{
    if (waitForRows())
        return;
    publish(std::nullopt);
}

void MirroredFirstRows::answerFirst(std::optional<QList<TaskEntry>> answer)
{
    publish(std::move(answer));
}

} // namespace korvane
