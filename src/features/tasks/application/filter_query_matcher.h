#pragma once

#include "database/daos/task_dao.h"
#include "features/filters/domain/filter_evaluator.h"
#include "features/filters/domain/filter_query_parser.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace korvane {

class KorvaneDatabase;

// Picks the visible tasks a line of the filter language names, with the label and
// project names its conditions can refer to read alongside.
class FilterQueryMatcher
{
public:
    explicit FilterQueryMatcher(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    // Re-filtered after every change of the tasks, their labels or the projects;
    // `today` is asked again at each run.
    LiveTaskList watch(const QString& text, std::function<QDate()> today);

private:
    QList<TaskEntry> matching(const FilterQuery& query, const QList<TaskEntry>& tasks, const QDate& today);

    KorvaneDatabase& m_db;
    const FilterQueryParser m_parser{};
    const FilterEvaluator m_evaluator{};
};

} // namespace korvane
