#pragma once

#include "database/query_store.h"
#include "database/schema/table.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/table_update.h"

#include "database/tables/projects_table.h"
#include "database/tables/labels_table.h"
#include "database/tables/sections_table.h"
#include "database/tables/tasks_table.h"
#include "database/tables/task_labels_table.h"
#include "database/tables/filters_table.h"
#include "database/tables/settings_table.h"
#include "database/tables/activity_log_table.h"
#include "database/tables/profiles_table.h"
#include "database/tables/member_profiles_table.h"
#include "database/tables/project_members_table.h"
#include "database/tables/task_check_items_table.h"
#include "database/tables/task_comments_table.h"
#include "database/tables/habits_table.h"
#include "database/tables/habit_entries_table.h"
#include "database/tables/task_comment_mentions_table.h"
#include "database/tables/project_pinned_info_table.h"
#include "database/tables/mention_receipts_table.h"
#include "database/tables/task_edit_conflicts_table.h"
#include "database/tables/task_patch_intents_table.h"
#include "database/tables/notifications_table.h"
#include "database/tables/notification_prefs_table.h"
#include "database/tables/notification_receipts_table.h"
#include "database/tables/attachments_table.h"
#include "database/tables/pending_attachment_uploads_table.h"

#include <QObject>

#include <exception>
#include <memory>

namespace korvane {

class Connection;
class QueryConnection;
class ProjectDao;
class LabelDao;
class TaskDao;
class ProfileDao;
class MembersDao;
class SectionDao;
class CheckItemDao;
class CommentDao;
class ActivityLogDao;
class FilterDao;
class HabitDao;
class MentionDao;
class PinnedInfoDao;
class TaskConflictDao;
class NotificationDao;
class AttachmentDao;

// Every table of the schema, in schema order: X(table class, field, SQL name).
#define KORVANE_SCHEMA_TABLES(X) \
    X(ProjectsTable, projects, projects) \
    X(LabelsTable, labels, labels) \
    X(SectionsTable, sections, sections) \
    X(TasksTable, tasks, tasks) \
    X(TaskLabelsTable, taskLabels, task_labels) \
    X(FiltersTable, filters, filters) \
    X(SettingsTable, settings, settings) \
    X(ActivityLogTable, activityLog, activity_log) \
    X(ProfilesTable, profiles, profiles) \
    X(MemberProfilesTable, memberProfiles, member_profiles) \
    X(ProjectMembersTable, projectMembers, project_members) \
    X(TaskCheckItemsTable, taskCheckItems, task_check_items) \
    X(TaskCommentsTable, taskComments, task_comments) \
    X(HabitsTable, habits, habits) \
    X(HabitEntriesTable, habitEntries, habit_entries) \
    X(TaskCommentMentionsTable, taskCommentMentions, task_comment_mentions) \
    X(ProjectPinnedInfoTable, projectPinnedInfo, project_pinned_info) \
    X(MentionReceiptsTable, mentionReceipts, mention_receipts) \
    X(TaskEditConflictsTable, taskEditConflicts, task_edit_conflicts) \
    X(TaskPatchIntentsTable, taskPatchIntents, task_patch_intents) \
    X(NotificationsTable, notifications, notifications) \
    X(NotificationPrefsTable, notificationPrefs, notification_prefs) \
    X(NotificationReceiptsTable, notificationReceipts, notification_receipts) \
    X(AttachmentsTable, attachments, attachments) \
    X(PendingAttachmentUploadsTable, pendingAttachmentUploads, pending_attachment_uploads)

// Every data access object, in the database's field order: X(class, field, file).
#define KORVANE_DATA_ACCESS_OBJECTS(X) \
    X(ProjectDao, projectDao, project_dao) \
    X(LabelDao, labelDao, label_dao) \
    X(TaskDao, taskDao, task_dao) \
    X(ProfileDao, profileDao, profile_dao) \
    X(MembersDao, membersDao, members_dao) \
    X(SectionDao, sectionDao, section_dao) \
    X(CheckItemDao, checkItemDao, check_item_dao) \
    X(CommentDao, commentDao, comment_dao) \
    X(ActivityLogDao, activityLogDao, activity_log_dao) \
    X(FilterDao, filterDao, filter_dao) \
    X(HabitDao, habitDao, habit_dao) \
    X(MentionDao, mentionDao, mention_dao) \
    X(PinnedInfoDao, pinnedInfoDao, pinned_info_dao) \
    X(TaskConflictDao, taskConflictDao, task_conflict_dao) \
    X(NotificationDao, notificationDao, notification_dao) \
    X(AttachmentDao, attachmentDao, attachment_dao)

// How a row is inserted when its primary key is already taken.
enum class InsertMode { Insert, InsertOrIgnore, InsertOrReplace };

// The typed database of one window. Tables and data access objects are built on
// first use; the file is brought to the current schema on the first statement.
// Every write marks its tables as changed, and the watched queries over them run
// again once the write (or its transaction) has committed.
class KorvaneDatabase : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSchemaVersion = 24;

    explicit KorvaneDatabase(QueryConnection& connection, QObject* parent = nullptr);
    ~KorvaneDatabase() override;

#define KORVANE_TABLE_ACCESSOR(Class, field, sql) const Class& field() const;
    KORVANE_SCHEMA_TABLES(KORVANE_TABLE_ACCESSOR)
#undef KORVANE_TABLE_ACCESSOR
#define KORVANE_DAO_ACCESSOR(Class, field, file) Class& field();
    KORVANE_DATA_ACCESS_OBJECTS(KORVANE_DAO_ACCESSOR)
#undef KORVANE_DAO_ACCESSOR

    // The 25 tables in schema order.
    QList<const TableInfo*> allSchemaEntities() const;
    int schemaVersion() const { return kSchemaVersion; }

    // The connection after the schema is current; runs the migration the first time.
    Connection& connection();
    QueryConnection& queryConnection() { return m_connection; }

    template<typename TableT>
    void insert(const TableT& table, const typename TableT::Companion& row, InsertMode mode = InsertMode::Insert)
    {
        table.checkIntegrity(row, true);
        const qint64 changed = runInsert(table, table.insertValues(row), mode);
        if (changed > 0)
            markTablesUpdated({{table.actualTableName(), TableUpdate::Kind::Insert}});
    }

    // Insert, or update the present columns of the row whose primary key is taken.
    template<typename TableT>
    void insertOnConflictUpdate(const TableT& table, const typename TableT::Companion& row)
    {
        table.checkIntegrity(row, true);
        runUpsert(table, table.insertValues(row), table.toColumns(row));
        markTablesUpdated({{table.actualTableName(), TableUpdate::Kind::Insert}});
    }

    // Writes the present columns to the rows matching `where`; none present: 0, no SQL.
    template<typename TableT>
    qint64 update(const TableT& table, const typename TableT::Companion& changes, const QString& where,
                  const QList<SqlValue>& arguments = {})
    {
        table.checkIntegrity(changes, false);
        const ColumnValues values = table.toColumns(changes);
        if (values.isEmpty())
            return 0;
        const qint64 changed = runUpdate(table, values, where, arguments);
        if (changed > 0)
            markTablesUpdated({{table.actualTableName(), TableUpdate::Kind::Update}});
        return changed;
    }

    qint64 deleteWhere(const TableInfo& table, const QString& where, const QList<SqlValue>& arguments = {});

    // Rows of one table: `clause` is what follows FROM (WHERE, ORDER BY, LIMIT).
    // A stored row that cannot be read is skipped with a warning, so one bad row
    // from the server never empties a whole list.
    template<typename TableT>
    QList<typename TableT::Entry> select(const TableT& table, const QString& clause = {},
                                          const QList<SqlValue>& arguments = {})
    {
        return selectOn(connection(), table, clause, arguments);
    }

    // The same on another connection to the file (a reader on another thread).
    template<typename TableT>
    static QList<typename TableT::Entry> selectOn(Connection& connection, const TableT& table, const QString& clause,
                                                  const QList<SqlValue>& arguments)
    {
        Statement statement(connection, selectSql(table, clause));
        statement.bindAll(arguments);
        QList<typename TableT::Entry> rows;
        while (statement.step()) {
            try {
                rows.append(table.readRow(statement));
            } catch (const RowReadError& error) {
                qWarning() << "skipping an unreadable row:" << error.what();
            }
        }
        // The list grew by doubling; a result kept by a live list keeps only its rows.
        rows.squeeze();
        return rows;
    }

    // At most one row; a row that cannot be read fails the read.
    template<typename TableT>
    std::optional<typename TableT::Entry> selectOne(const TableT& table, const QString& clause = {},
                                                     const QList<SqlValue>& arguments = {})
    {
        Statement statement(connection(), selectSql(table, clause));
        statement.bindAll(arguments);
        if (!statement.step())
            return std::nullopt;
        return table.readRow(statement);
    }

    // Custom select: `read` is called once per result row with the statement.
    template<typename Read>
    void customSelect(const QString& sql, const QList<SqlValue>& arguments, Read read)
    {
        Statement statement(connection(), sql);
        statement.bindAll(arguments);
        while (statement.step())
            read(statement);
    }
    QList<ResultRow> customSelectRows(const QString& sql, const QList<SqlValue>& arguments = {});

    // A custom write; `updates` are the tables it changes, for the watched queries.
    qint64 customStatement(const QString& sql, const QList<SqlValue>& arguments = {},
                           const QList<TableUpdate>& updates = {});

    // Runs `body` in one transaction (joining an open one); watchers hear of the
    // writes only after the outermost commit, and not at all after a rollback.
    template<typename Body>
    auto transaction(Body body) -> decltype(body())
    {
        Transaction transaction(connection());
        try {
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                transaction.commit();
                afterCommit(transaction.isOutermost());
            } else {
                auto result = body();
                transaction.commit();
                afterCommit(transaction.isOutermost());
                return result;
            }
        } catch (...) {
            if (transaction.isOutermost())
                m_pendingUpdates.clear();
            throw;
        }
    }

    // A query that runs again whenever one of `tables` changes.
    //
    // The rule for every live result built here, and for the screens that show one:
    // - It says `changed` only when its rows changed. A write to a table it reads
    //   (a sync download repeating rows, a write to another project) runs it again
    //   and, when the result compares equal, tells nobody.
    // - A screen applies a change in place, to its model or its widgets. It never
    //   deletes and recreates a widget that may hold the focus, a drag, a scroll
    //   position, an open menu or the host of a dialog.
    // - A dialog's result never depends on the widget that opened it surviving: it
    //   is tied to the screen or the window, which outlive any live change.
    template<typename T>
    std::shared_ptr<LiveQuery<T>> watch(const QSet<QString>& tables, std::function<T()> query)
    {
        return m_queries.watch<T>(tables, std::move(query));
    }

    // The same, with its first answer read at once rather than in the next turn: for
    // a small indexed read that a view shows in its first frame, so that the view is
    // built once, whole, instead of again a turn later when the answer comes.
    // Inside a transaction the rows read may yet be rolled back, and a rollback tells
    // no watcher; a file not yet opened may fail to open, which the run reports as the
    // query's error. In either case the answer comes in the next turn, as with watch().
    template<typename T>
    std::shared_ptr<LiveQuery<T>> watchNow(const QSet<QString>& tables, std::function<T()> query)
    {
        auto live = m_queries.watch<T>(tables, std::move(query));
        if (canAnswerNow())
            live->runNow();
        return live;
    }

    // Runs a query made elsewhere again on changes of its tables, as watch() does.
    void adoptWatch(const std::shared_ptr<LiveQueryBase>& query) { m_queries.adopt(query); }

    void markTablesUpdated(const QList<TableUpdate>& updates);
    QueryStore& queryStore() { return m_queries; }

Q_SIGNALS:
    // After each commit: the tables whose watched queries run again.
    void tablesUpdated(const QSet<QString>& tables);

private:
    // Open and outside a transaction: a query read now shows only committed rows.
    bool canAnswerNow() const;
    void ensureOpen();
    void afterCommit(bool outermost);
    void rememberOwnWrites(const QList<TableUpdate>& updates);
    void notify(const QSet<QString>& tables);
    void onSyncTablesUpdated(const QStringList& tables);
    static QString selectSql(const TableInfo& table, const QString& clause);
    qint64 runInsert(const TableInfo& table, const ColumnValues& values, InsertMode mode);
    void runUpsert(const TableInfo& table, const ColumnValues& values, const ColumnValues& updates);
    qint64 runUpdate(const TableInfo& table, const ColumnValues& values, const QString& where,
                     const QList<SqlValue>& arguments);

    QueryConnection& m_connection;
    QueryStore m_queries;
    bool m_open = false;
    bool m_opening = false;
    std::exception_ptr m_openFailure;
    QList<TableUpdate> m_pendingUpdates;
    // Commits of ours the sync layer has yet to report, per table.
    QHash<QString, int> m_ownWritesToBeReported;

#define KORVANE_TABLE_MEMBER(Class, field, sql) mutable std::unique_ptr<Class> m_##field;
    KORVANE_SCHEMA_TABLES(KORVANE_TABLE_MEMBER)
#undef KORVANE_TABLE_MEMBER
#define KORVANE_DAO_MEMBER(Class, field, file) std::unique_ptr<Class> m_##field;
    KORVANE_DATA_ACCESS_OBJECTS(KORVANE_DAO_MEMBER)
#undef KORVANE_DAO_MEMBER
};

} // namespace korvane
