#include "features/search/application/search_repository.h"

#include "shared/backend/current_user.h"
#include "features/filters/domain/filter_evaluator.h"
#include "features/filters/domain/filter_query_parser.h"
#include "features/tasks/application/indexed_task_list.h"
#include "shared/util/best_effort.h"

namespace korvane {

namespace {

bool inSegment(const TaskEntry& task, SearchCompletionFilter segment)
{
    switch (segment) {
    case SearchCompletionFilter::All:
        return true;
    case SearchCompletionFilter::Active:
        return !task.isCompleted;
    case SearchCompletionFilter::Completed:
        return task.isCompleted;
    }
    return true;
}

} // namespace

std::shared_ptr<LiveValue<QList<TaskEntry>>> SearchRepository::watchSearch(const SearchQuery& query) const
{
    const FilterQueryParseResult parsed = FilterQueryParser().parseWithRemainder(query.text, std::nullopt);
    const QString needle = parsed.remainder.trimmed().toLower();
    const FilterQuery conditions = parsed.query;
    const SearchCompletionFilter segment = query.completion;

    auto prepare = [=](const VisibleTaskIndex& index) -> IndexedTaskList::Test {
        const std::optional<QString> userId = tryBestEffortSync(currentUserId).value_or(std::nullopt);
        const QDate today = QDate::currentDate();
        return [=, &index](const IndexedTask& indexed) {
            if (!needle.isEmpty() && !index.lowerTitleOf(indexed).contains(needle) && !index.lowerNoteOf(indexed).contains(needle))
                return false;
            // Made from the row only for a task the text matched.
            const TaskEntry task = indexed.task();
            // A completion word in the text overrides the segment.
            if (!conditions.completed && !inSegment(task, segment))
                return false;
            const QStringList& labels = conditions.label ? index.labelNamesOf(task.id) : QStringList();
            const std::optional<QString> project = conditions.project ? index.projectNameOf(task.projectId) : std::nullopt;
            return FilterEvaluator().matches(conditions, task, userId, labels, project, today);
        };
    };
    IndexedTaskList::Narrow narrow;
    if (!needle.isEmpty())
        narrow = [needle](VisibleTaskIndex& index) { return index.withText(needle); };
    return std::make_shared<IndexedTaskList>(m_index(), prepare, narrow);
}

} // namespace korvane
