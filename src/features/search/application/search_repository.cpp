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

// A search as its lists test it: the lower-cased free text, the conditions written
// in the filter language and the segment.
struct SearchMatch
{
    QString needle;
    FilterQuery conditions;
    SearchCompletionFilter segment = SearchCompletionFilter::Active;

    explicit SearchMatch(const SearchQuery& query)
        : segment(query.completion)
    {
        const FilterQueryParseResult parsed = FilterQueryParser().parseWithRemainder(query.text, std::nullopt);
        needle = parsed.remainder.trimmed().toLower();
        conditions = parsed.query;
    }

    // Everything but the text, for one pass over the index (reads the user and today).
    std::function<bool(const TaskEntry&)> conditionsTest(const VisibleTaskIndex& index) const
    {
        const std::optional<QString> userId = tryBestEffortSync(currentUserId).value_or(std::nullopt);
        const QDate today = QDate::currentDate();
        return [match = *this, userId, today, &index](const TaskEntry& task) {
            // A completion word in the text overrides the segment.
            if (!match.conditions.completed && !inSegment(task, match.segment))
                return false;
            const QStringList& labels = match.conditions.label ? index.labelNamesOf(task.id) : QStringList();
            const std::optional<QString> project = match.conditions.project ? index.projectNameOf(task.projectId) : std::nullopt;
            return FilterEvaluator().matches(match.conditions, task, userId, labels, project, today);
        };
    }
};

} // namespace

std::shared_ptr<LiveValue<QList<TaskEntry>>> SearchRepository::watchSearch(const SearchQuery& query) const
{
    const SearchMatch match(query);
    auto prepare = [match](const VisibleTaskIndex& index) -> IndexedTaskList::Test {
        return [needle = match.needle, passes = match.conditionsTest(index), &index](const IndexedTask& indexed) {
            if (!needle.isEmpty() && !index.lowerTitleOf(indexed).contains(needle) && !index.lowerNoteOf(indexed).contains(needle))
                return false;
            // Made from the row only for a task the text matched.
            return passes(indexed.task());
        };
    };
    IndexedTaskList::Narrow narrow;
    if (!match.needle.isEmpty())
        narrow = [needle = match.needle](VisibleTaskIndex& index) { return index.withText(needle); };
    // Thousands of results are found a stretch at a time, their first screenful on the keystroke.
    return std::make_shared<IndexedTaskList>(m_index(), prepare, narrow, IndexedTaskList::FirstBuild::InStretches);
}

QList<TaskEntry> SearchRepository::firstResultsWhileLoading(const SearchQuery& query, qsizetype count) const
{
    const std::shared_ptr<VisibleTaskIndex> index = m_index();
    if (index->isReady())
        return {};
    const SearchMatch match(query);
    const auto passes = match.conditionsTest(*index);
    QList<TaskEntry> first;
    for (const MirroredTask* row :
         index->firstRowsWhileLoading(match.needle, size_t(count), [&passes](const MirroredTask& row) { return passes(row.entry()); }))
        first.append(row->entry());
    return first;
}

} // namespace korvane
