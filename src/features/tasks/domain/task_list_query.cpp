#include "features/tasks/domain/task_list_query.h"

namespace korvane {

size_t qHash(const TaskListQuery& query, size_t seed)
{
    // An absent project id and an empty one differ under ==, so they hash apart too.
    const size_t projectHash = query.projectId ? ::qHash(*query.projectId, 1) : 0;
    return qHashMulti(seed, static_cast<int>(query.scope), projectHash);
}

} // namespace korvane
