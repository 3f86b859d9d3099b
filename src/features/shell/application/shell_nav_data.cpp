#include "features/shell/application/shell_nav_data.h"

#include "database/daos/label_dao.h"
#include "database/daos/project_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/settings/application/settings_repository.h"

namespace korvane {

namespace {

template<typename T>
std::optional<int> countOf(const std::shared_ptr<LiveQuery<QList<T>>>& query)
{
    if (!query || !query->value().hasData())
        return std::nullopt;
    return static_cast<int>(query->value().value().size());
}

template<typename T>
QList<T> listOf(const std::shared_ptr<LiveQuery<QList<T>>>& query)
{
    if (!query || !query->value().hasData())
        return {};
    return query->value().value();
}

} // namespace

QSet<QString> parseFavoriteLabelIds(const std::optional<QString>& text)
{
    QSet<QString> ids;
    if (!text)
        return ids;
    for (const QString& part : text->split(QLatin1Char(','))) {
        if (!part.trimmed().isEmpty())
            ids.insert(part.trimmed());
    }
    return ids;
}

ShellNavData::ShellNavData(KorvaneDatabase& database, const std::optional<QString>& userId, const QDateTime& now,
                           bool watchNow, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_userId(userId)
    , m_now(now)
{
    if (watchNow)
        startWatching();
}

void ShellNavData::startWatching()
{
    if (isWatching())
        return;
    TaskDao& tasks = m_database.taskDao();
    m_inbox = tasks.watchInbox();
    m_today = tasks.watchToday(m_now);
    m_overdue = tasks.watchOverdue(m_now);
    m_upcoming = tasks.watchUpcoming(m_now);
    if (m_userId)
        m_assigned = tasks.watchAssignedTo(*m_userId);
    m_projects = m_database.projectDao().watchActiveProjects();
    m_labels = m_database.labelDao().watchLabels();
    m_favoriteLabels = SettingsRepository(m_database).watchValue(QStringLiteral("favorite_labels"));
    track(m_inbox);
    track(m_today);
    track(m_overdue);
    track(m_upcoming);
    if (m_assigned)
        track(m_assigned);
    track(m_projects);
    track(m_labels);
    track(m_favoriteLabels);
}

ShellNavData::~ShellNavData() = default;

void ShellNavData::setUserId(const std::optional<QString>& userId)
{
    if (userId == m_userId)
        return;
    m_userId = userId;
    if (m_assigned)
        disconnect(m_assigned.get(), nullptr, this, nullptr);
    m_assigned.reset();
    if (userId && isWatching()) {
        m_assigned = m_database.taskDao().watchAssignedTo(*userId);
        track(m_assigned);
    }
    Q_EMIT changed();
}

template<typename T>
void ShellNavData::track(const std::shared_ptr<LiveQuery<T>>& query)
{
    connect(query.get(), &LiveQueryBase::changed, this, &ShellNavData::changed);
}

std::optional<int> ShellNavData::inboxCount() const
{
    return countOf(m_inbox);
}

std::optional<int> ShellNavData::upcomingCount() const
{
    return countOf(m_upcoming);
}

std::optional<int> ShellNavData::assignedCount() const
{
    if (!isWatching())
        return std::nullopt;
    // Signed out there is nobody to assign to: an empty list.
    return m_assigned ? countOf(m_assigned) : std::optional<int>(0);
}

std::optional<int> ShellNavData::todayCount() const
{
    const std::optional<int> today = countOf(m_today);
    const std::optional<int> overdue = countOf(m_overdue);
    if (!today && !overdue)
        return std::nullopt;
    return today.value_or(0) + overdue.value_or(0);
}

QList<ProjectEntry> ShellNavData::projects() const
{
    return listOf(m_projects);
}

QList<LabelEntry> ShellNavData::labels() const
{
    return listOf(m_labels);
}

QSet<QString> ShellNavData::favoriteLabelIds() const
{
    if (!m_favoriteLabels || !m_favoriteLabels->value().hasData())
        return {};
    return parseFavoriteLabelIds(m_favoriteLabels->value().value());
}

std::optional<ProjectEntry> ShellNavData::projectById(const QString& id) const
{
    for (const ProjectEntry& project : projects()) {
        if (project.id == id)
            return project;
    }
    return std::nullopt;
}

} // namespace korvane
