/*
 * Creates, finds, changes, deletes and duplicates projects together with the rows that hang on
 * them. Creation looks for the name and inserts in one transaction, returning the existing
 * project's id when the name is taken. Deletion stamps tasks and pinned notes as deleted but
 * removes sections and the project row outright. Duplication runs in a fixed order, because each
 * step hands the next a map from old ids to new: sections first, then tasks, then the labels and
 * check items of those tasks.
 */
#include "database/daos/project_dao.h"

#include "database/daos/dao_support.h"
#include "database/daos/oldest_by_name.h"
#include "database/daos/check_item_dao.h"
#include "database/daos/single_row.h"
#include "database/daos/sql_in_list.h"
#include "database/korvane_database.h"
#include "database/uuid.h"
#include "shared/backend/current_user.h"
#include "shared/util/best_effort.h"

#include <QSet>

namespace korvane {

namespace {

// Compared with QString::size(), so it counts UTF-16 units: a character outside the basic plane
// takes two.
constexpr qsizetype kMaxProjectNameLength = 80;

// "<name> (копия)" for the first candidate, "<name> (копия) N" for the others. A
// long source name is cut so that the suffix still fits the column, rather than
// making the copy impossible.
QString copyName(const QString& sourceName, int number)
{
    QString suffix = QStringLiteral(" (копия)");
    if (number > 1)
        suffix += QLatin1Char(' ') + QString::number(number);
    QString base = sourceName;
    // The first suffix is 8 units long, leaving 72 for the name; " (копия) 2" takes 10 and leaves
    // 70. The room shrinks as the number gains digits, so the cut is made anew for each candidate.
    const qsizetype room = kMaxProjectNameLength - suffix.size();
    if (base.size() > room) {
        base.truncate(room);
        // The cut may fall inside a surrogate pair; the half left at the end is no valid character
        // and goes too.
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
        // The suffix begins with its own space, so one left by the cut would show as a double
        // space.
        while (!base.isEmpty() && base.back().isSpace())
            base.chop(1);
    }
    return base + suffix;
}

} // namespace

std::optional<ProjectEntry> ProjectDao::findByName(const QString& name)
{
    // Trimmed because createWith and updateProject store trimmed names; a query with outer spaces
    // would otherwise miss them.
    return oldestRowWhere(m_db, m_db.projects(), QStringLiteral("name = ?1"), {name.trimmed()});
}

QStringList ProjectDao::allNames()
{
    QStringList names;
    // Archived projects are included, and a name held by two rows appears twice.
    m_db.customSelect(QStringLiteral("SELECT name FROM projects"), {},
                      [&](const Statement& statement) { names.append(statement.text(0)); });
    return names;
}

std::optional<QString> ProjectDao::findIdByName(const QString& name)
{
    return oldestIdWhere(m_db, m_db.projects(), QStringLiteral("name = ?1"), {name.trimmed()});
}

std::optional<ProjectEntry> ProjectDao::findById(const QString& id)
{
    // The limit of 2 lets singleRow notice a duplicate id without reading further rows.
    return singleRow(projectsWhere(QStringLiteral("WHERE id = ? LIMIT 2"), {id}), QStringLiteral("project id"));
}

QList<ProjectEntry> ProjectDao::findByIds(const QStringList& ids)
{
    QStringList distinct = ids;
    // A repeated id could land in two chunks, and its project would then be returned twice.
    distinct.removeDuplicates();
    QList<ProjectEntry> projects;
    // Split into chunks because SQLite limits the bound variables of one statement. The result
    // does not follow the order of the ids, and an id without a row is simply missing from it.
    for (const QStringList& chunk : inListChunks(distinct)) {
        projects += projectsWhere(QStringLiteral("WHERE id IN (%1)").arg(inListPlaceholders(chunk.size())),
                                  toSqlValues(chunk));
    }
    return projects;
}

std::shared_ptr<LiveQuery<std::optional<ProjectEntry>>> ProjectDao::watchById(const QString& id)
{
    // The id is captured by value, since the live query runs the read again after this call has
    // returned.
    return m_db.watchNow<std::optional<ProjectEntry>>({QStringLiteral("projects")}, [this, id] { return findById(id); });
}

std::shared_ptr<LiveQuery<QList<ProjectEntry>>> ProjectDao::watchActiveProjects()
{
    return m_db.watch<QList<ProjectEntry>>({QStringLiteral("projects")}, [this] {
        return projectsWhere(QStringLiteral("WHERE is_archived = 0 ORDER BY sort_order, name, id"));
    });
}

std::shared_ptr<LiveQuery<QList<ProjectEntry>>> ProjectDao::watchArchivedProjects()
{
    return m_db.watch<QList<ProjectEntry>>({QStringLiteral("projects")}, [this] {
        return projectsWhere(QStringLiteral("WHERE is_archived = 1 ORDER BY updated_at DESC, id"));
    });
}

QString ProjectDao::createProject(const QString& name, const std::optional<QString>& ownerUserId)
{
    return createWith(name, ownerUserId, [](ProjectsCompanion&) {});
}

QString ProjectDao::createProjectWithOptions(const QString& name, const QString& color, bool isFavorite, bool isEvent,
                                             const std::optional<QString>& ownerUserId)
{
    return createWith(name, ownerUserId, [&](ProjectsCompanion& row) {
        row.color = color;
        row.isFavorite = isFavorite;
        row.isEvent = isEvent;
    });
}

QString ProjectDao::createWith(const QString& name, const std::optional<QString>& ownerUserId,
                               const std::function<void(ProjectsCompanion&)>& options)
{
    // Only an absent owner falls back to the acting user; a present but empty string is kept as
    // given.
    const std::optional<QString> owner = ownerUserId ? ownerUserId : actingUserId();
    // The name test shares the insert's transaction, so two creations of one name
    // cannot both miss it.
    return m_db.transaction([&] {
        // The project found is returned as it stands: the options are not applied to it and no
        // membership is added. The lookup does not test is_archived, so an archived project of
        // that name is returned as well.
        if (const auto existing = findIdByName(name))
            return *existing;
        const QString id = newUuid();
        const QDateTime now = QDateTime::currentDateTime();
        ProjectsCompanion row = ProjectsCompanion::insert(id, name.trimmed());
        row.color = QStringLiteral("#33C3B8");
        row.userId = owner;
        row.createdAt = now;
        row.updatedAt = now;
        // Runs after the defaults, so that a colour chosen by the caller replaces the one set
        // above.
        options(row);
        m_db.insert(m_db.projects(), row);
        // Comes after the project insert because the membership refers to the project's id, and
        // inside the transaction so that neither row is kept without the other.
        insertOwnerMembership(id, owner);
        return id;
    });
}

void ProjectDao::insertOwnerMembership(const QString& projectId, const std::optional<QString>& userId)
{
    // Without a user, as when signed out, the project is left with no membership row.
    if (!userId || userId->isEmpty())
        return;
    ProjectMembersCompanion row = ProjectMembersCompanion::insert(newUuid(), projectId, *userId);
    row.role = QStringLiteral("owner");
    row.createdAt = QDateTime::currentDateTime();
    // A membership that clashes with an existing one is skipped instead of failing the whole
    // creation or copy.
    m_db.insert(m_db.projectMembers(), row, InsertMode::InsertOrIgnore);
}

qint64 ProjectDao::updateProject(const QString& id, const ProjectChanges& changes)
{
    ProjectsCompanion row;
    if (changes.name)
        row.name = changes.name->trimmed();
    if (changes.color)
        row.color = *changes.color;
    if (changes.isFavorite)
        row.isFavorite = *changes.isFavorite;
    if (changes.isArchived)
        row.isArchived = *changes.isArchived;
    if (changes.isEvent)
        row.isEvent = *changes.isEvent;
    // Set whatever else changes, so even an update with no fields given moves the project in the
    // archived list, which is ordered by this time.
    row.updatedAt = QDateTime::currentDateTime();
    return m_db.update(m_db.projects(), row, QStringLiteral("id = ?"), {id});
}

void ProjectDao::deleteProject(const QString& id)
{
    // One time for the tasks and the pinned notes, so that everything deleted with the project
    // carries the same stamp.
    const QDateTime now = QDateTime::currentDateTime();
    // clearAll opens a transaction of its own inside this one, so this code needs transactions
    // that nest.
    m_db.transaction([&] {
        // Tasks deleted earlier keep their own deletion time.
        TasksCompanion deletedTask;
        deletedTask.deletedAt = now;
        deletedTask.updatedAt = now;
        m_db.update(m_db.tasks(), deletedTask, QStringLiteral("project_id = ? AND deleted_at IS NULL"), {id});

        // The pinned note would otherwise outlive its project as a live orphan.
        m_db.pinnedInfoDao().clearAll(id, now);

        // Sections go before the project they point to, so no section refers to a missing project
        // at any step.
        m_db.deleteWhere(m_db.sections(), QStringLiteral("project_id = ?"), {id});
        m_db.deleteWhere(m_db.projects(), QStringLiteral("id = ?"), {id});
    });
}

// Copies the project, its sections, tasks, task labels and check items in one transaction, so a
// failure leaves no partial copy. The pinned note and the other members stay with the source; the
// acting user becomes the copy's owner. An unknown source gives a null string and writes nothing.
QString ProjectDao::duplicateProject(const QString& sourceId)
{
    const std::optional<QString> userId = actingUserId();
    const QDateTime now = QDateTime::currentDateTime();
    // The source read and the name search share the transaction of the copy, so a
    // name taken in between cannot be chosen twice.
    return m_db.transaction([&] {
        const std::optional<ProjectEntry> source = findById(sourceId);
        if (!source)
            return QString();
        const QString copyId = newUuid();
        ProjectsCompanion row = ProjectsCompanion::insert(copyId, freeCopyName(source->name));
        row.color = source->color;
        row.isFavorite = source->isFavorite;
        row.isEvent = source->isEvent;
        // Sharing the source's sort order puts the copy near it in the active list, where the name
        // decides between equal orders.
        row.sortOrder = source->sortOrder;
        // A copy of an archived project starts out active.
        row.isArchived = false;
        row.userId = userId;
        row.createdAt = now;
        row.updatedAt = now;
        m_db.insert(m_db.projects(), row);
        insertOwnerMembership(copyId, userId);

        // Must precede copyTasks, which needs the map to move each task into the copied section.
        const QHash<QString, QString> sectionIds = copySections(sourceId, copyId, userId, now);
        const QHash<QString, QString> taskIds = copyTasks(sourceId, copyId, sectionIds, userId, now);
        // With no tasks copied there can be no labels or check items to carry over.
        if (!taskIds.isEmpty()) {
            copyTaskLabels(taskIds);
            copyCheckItems(taskIds, copyId, userId, now);
        }
        return copyId;
    });
}

QString ProjectDao::freeCopyName(const QString& sourceName)
{
    // Read once, so that trying many numbers costs set lookups, not queries. For a source "Дом"
    // with "Дом (копия)" already taken, the first candidate fails and "Дом (копия) 2" is returned.
    QSet<QString> taken;
    m_db.customSelect(QStringLiteral("SELECT name FROM projects"), {},
                      [&](const Statement& statement) { taken.insert(statement.text(0)); });
    // Numbering goes on as long as needed; the set of taken names is finite.
    for (int number = 1;; ++number) {
        const QString candidate = copyName(sourceName, number);
        // Compared trimmed because stored names normally are: a source with an empty name gives a
        // candidate that starts with the suffix's space.
        if (!taken.contains(candidate.trimmed()))
            return candidate;
    }
}

QHash<QString, QString> ProjectDao::copySections(const QString& sourceId, const QString& copyId,
                                                 const std::optional<QString>& userId, const QDateTime& now)
{
    QHash<QString, QString> newIds;
    const QList<SectionEntry> sections =
        m_db.select(m_db.sections(), QStringLiteral("WHERE project_id = ? AND deleted_at IS NULL"), {sourceId});
    for (const SectionEntry& section : sections) {
        const QString id = newUuid();
        newIds.insert(section.id, id);
        SectionsCompanion row = SectionsCompanion::insert(id, copyId, section.name);
        row.sortOrder = section.sortOrder;
        row.isCollapsed = section.isCollapsed;
        row.userId = userId;
        row.createdAt = now;
        row.updatedAt = now;
        m_db.insert(m_db.sections(), row);
    }
    return newIds;
}

QHash<QString, QString> ProjectDao::copyTasks(const QString& sourceId, const QString& copyId,
                                              const QHash<QString, QString>& sectionIds,
                                              const std::optional<QString>& userId, const QDateTime& now)
{
    QHash<QString, QString> newIds;
    const QList<TaskEntry> tasks =
        m_db.select(m_db.tasks(), QStringLiteral("WHERE project_id = ? AND deleted_at IS NULL"), {sourceId});
    for (const TaskEntry& task : tasks) {
        const QString id = newUuid();
        newIds.insert(task.id, id);
        TasksCompanion row = TasksCompanion::insert(id, task.title);
        row.note = task.note;
        row.dueDate = task.dueDate;
        row.deadline = task.deadline;
        row.reminderAt = task.reminderAt;
        row.recurrenceRule = task.recurrenceRule;
        row.priority = task.priority;
        row.isCompleted = task.isCompleted;
        row.isArchived = task.isArchived;
        row.sortOrder = task.sortOrder;
        row.completedAt = task.completedAt;
        row.location = task.location;
        row.endsAt = task.endsAt;
        row.feeAmount = task.feeAmount;
        row.feeCurrency = task.feeCurrency;
        row.projectId = copyId;
        // A task without a section, or whose section was not copied, ends in constEnd() and is
        // stored with no section. Keeping the old id would tie the copy to a section of the source
        // project.
        const auto section = task.sectionId ? sectionIds.constFind(*task.sectionId) : sectionIds.constEnd();
        row.sectionId = section != sectionIds.constEnd() ? Value<QString>(*section) : Value<QString>::null();
        row.userId = userId;
        // The copy counts as made now, while dates that belong to the task's content, such as due
        // date and reminder, are taken over unchanged.
        row.createdAt = now;
        row.updatedAt = now;
        m_db.insert(m_db.tasks(), row);
    }
    return newIds;
}

void ProjectDao::copyTaskLabels(const QHash<QString, QString>& taskIds)
{
    // The keys are distinct, so each source task falls in one chunk and its links are copied once.
    for (const QStringList& chunk : inListChunks(taskIds.keys())) {
        const QList<TaskLabelEntry> links = m_db.select(
            m_db.taskLabels(), QStringLiteral("WHERE task_id IN (%1)").arg(inListPlaceholders(chunk.size())),
            toSqlValues(chunk));
        // Only the link is new; the label itself is shared between both tasks. The lookup finds
        // its key, since the query was limited to the ids in the map.
        for (const TaskLabelEntry& link : links)
            m_db.insert(m_db.taskLabels(), TaskLabelsCompanion::insert(newUuid(), taskIds.value(link.taskId), link.labelId));
    }
}

void ProjectDao::copyCheckItems(const QHash<QString, QString>& taskIds, const QString& copyId,
                                const std::optional<QString>& userId, const QDateTime& now)
{
    for (const QStringList& chunk : inListChunks(taskIds.keys())) {
        const QList<TaskCheckItemEntry> items = m_db.select(
            m_db.taskCheckItems(),
            QStringLiteral("WHERE task_id IN (%1) AND deleted_at IS NULL").arg(inListPlaceholders(chunk.size())),
            toSqlValues(chunk));
        // Deleted items were filtered out above. Each copy gets its new parent task from the map
        // and the new project's id, so nothing in it points back to the source.
        for (const TaskCheckItemEntry& item : items) {
            m_db.checkItemDao().insertCopy(item, taskIds.value(item.taskId), copyId, userId, now);
        }
    }
}

// The clause goes into the SQL as text after the table, so it may carry ORDER BY or LIMIT; values
// belong in the arguments, in the order of their placeholders.
QList<ProjectEntry> ProjectDao::projectsWhere(const QString& clause, const QList<SqlValue>& arguments)
{
    return m_db.select(m_db.projects(), clause, arguments);
}

} // namespace korvane
