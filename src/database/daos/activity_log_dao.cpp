/*
 * Writes activity entries and reads them back, either as plain entries chosen by type or as feed
 * rows joined with related tables. Type lists are bound as one JSON array that json_each() unpacks
 * in SQL, so the statement text does not depend on their length. feed() collects conditions and
 * arguments side by side, then cuts each result row into four consecutive groups of columns.
 * watchFeed() runs that same method inside a live query.
 */
#include "database/daos/activity_log_dao.h"

#include "database/converters/date_time_millis_converter.h"
#include "database/daos/dao_support.h"
#include "database/korvane_database.h"
#include "database/sqlite/statement.h"
#include "database/uuid.h"
#include "shared/util/ordered_json_object.h"

#include <QJsonArray>

namespace korvane {

QString ActivityLogDao::log(const QString& type, const OrderedJsonObject& payload, const std::optional<QString>& taskId,
                            const std::optional<QString>& projectId, const std::optional<QString>& userId)
{
    // The id is made here rather than by the database, so it can be returned without reading the
    // row back.
    const QString id = newUuid();
    ActivityLogCompanion row = ActivityLogCompanion::insert(id, type, payload.toJson());
    row.taskId = taskId;
    row.projectId = projectId;
    row.userId = userId ? userId : actingUserId();
    m_db.insert(m_db.activityLog(), row);
    return id;
}

QList<ActivityLogEntry> ActivityLogDao::entriesOfTypes(const QStringList& types)
{
    // An empty list becomes an empty array, which matches no entry. feed() differs: an empty set
    // of types there adds no condition at all.
    QJsonArray bound;
    for (const QString& type : types)
        bound.append(type);
    return m_db.select(m_db.activityLog(), QStringLiteral("WHERE \"type\" IN (SELECT value FROM json_each(?))"),
                       {SqlValue(encodeJsonValue(bound))});
}

QList<ActivityLogEntry> ActivityLogDao::entriesOfTypesSince(const QStringList& types, const QDateTime& since)
{
    QJsonArray bound;
    for (const QString& type : types)
        bound.append(type);
    return m_db.select(m_db.activityLog(),
                       QStringLiteral("WHERE \"type\" IN (SELECT value FROM json_each(?1)) AND \"created_at\" >= ?2"),
                       {SqlValue(encodeJsonValue(bound)), SqlValue(DateTimeMillisConverter::toSql(since))});
}

qint64 ActivityLogDao::countOfTypes(const QStringList& types)
{
    QJsonArray bound;
    for (const QString& type : types)
        bound.append(type);
    // COUNT(*) without GROUP BY yields one row even when nothing matches, so the callback runs
    // once.
    qint64 count = 0;
    m_db.customSelect(QStringLiteral("SELECT COUNT(*) FROM activity_log WHERE type IN (SELECT value FROM json_each(?1))"),
                      {SqlValue(encodeJsonValue(bound))}, [&count](const Statement& statement) { count = statement.integer(0); });
    return count;
}

QList<ActivityFeedRow> ActivityLogDao::feed(int limit, const ActivityLogFilter& filter)
{
    const auto& entries = m_db.activityLog();
    const auto& tasks = m_db.tasks();
    const auto& projects = m_db.projects();
    const auto& profiles = m_db.profiles();

    // The placeholders are plain question marks bound by position, so an argument must be appended
    // in the same order as its condition. The limit comes last because its placeholder ends the
    // statement.
    QStringList conditions;
    QList<SqlValue> arguments;
    if (!filter.types.isEmpty()) {
        // One bound JSON array instead of one variable per type: no variable limit.
        QJsonArray types;
        for (const QString& type : filter.types)
            types.append(type);
        conditions << QStringLiteral("\"activity_log\".\"type\" IN (SELECT value FROM json_each(?))");
        arguments << SqlValue(encodeJsonValue(types));
    }
    // The inbox needs its own branch because an SQL equality never matches NULL. It is tested
    // first, since the marker is also a set projectId and would otherwise be compared as an
    // ordinary id.
    if (filter.projectId == ActivityLogFilter::kInboxProjectId) {
        conditions << QStringLiteral("\"activity_log\".\"project_id\" IS NULL");
    } else if (filter.projectId) {
        conditions << QStringLiteral("\"activity_log\".\"project_id\" = ?");
        arguments << SqlValue(*filter.projectId);
    }
    if (filter.userId) {
        conditions << QStringLiteral("\"activity_log\".\"user_id\" = ?");
        arguments << SqlValue(*filter.userId);
    }
    arguments << SqlValue(limit);

    const QString sql = QStringLiteral(
        "SELECT %1, %2, %3, %4 FROM \"activity_log\" "
        "LEFT OUTER JOIN \"tasks\" ON \"tasks\".\"id\" = \"activity_log\".\"task_id\" "
        "LEFT OUTER JOIN \"projects\" ON \"projects\".\"id\" = \"activity_log\".\"project_id\" "
        "LEFT OUTER JOIN \"profiles\" ON \"profiles\".\"id\" = \"activity_log\".\"user_id\" "
        "%5 ORDER BY \"activity_log\".\"created_at\" DESC LIMIT ?")
        .arg(entries.selectList(), tasks.selectList(), projects.selectList(), profiles.selectList(),
             conditions.isEmpty() ? QString() : QString(QStringLiteral("WHERE ") + conditions.join(QLatin1String(" AND "))));

    // The offsets follow the order of the select lists in the SQL. If an entry had 8 columns and a
    // task 20, the task would start at 8 and the project at 28. Reordering the SELECT means
    // reordering these sums.
    const int taskStart = int(entries.columns().size());
    const int projectStart = taskStart + int(tasks.columns().size());
    const int profileStart = projectStart + int(projects.columns().size());
    QList<ActivityFeedRow> rows;
    m_db.customSelect(sql, arguments, [&](const Statement& statement) {
        ActivityFeedRow row;
        try {
            row.entry = entries.readRow(statement);
        } catch (const RowReadError& error) {
            qWarning() << "skipping an unreadable activity entry:" << error.what();
            // Returning leaves out this one row and the query goes on, so the feed can hold fewer
            // rows than the limit.
            return;
        }
        row.task = readJoinedRow(tasks, statement, taskStart);
        row.project = readJoinedRow(projects, statement, projectStart);
        row.actor = readJoinedRow(profiles, statement, profileStart);
        rows.append(row);
    });
    return rows;
}

std::shared_ptr<LiveQuery<QList<ActivityFeedRow>>> ActivityLogDao::watchFeed(int limit, const ActivityLogFilter& filter)
{
    // The table names decide when the query runs again, so a table newly joined in feed() belongs
    // here too. The filter is captured by value because the lambda outlives this call.
    return m_db.watch<QList<ActivityFeedRow>>(
        {QStringLiteral("activity_log"), QStringLiteral("tasks"), QStringLiteral("projects"), QStringLiteral("profiles")},
        [this, limit, filter] { return feed(limit, filter); });
}

} // namespace korvane
