/*
 * Serves the navigation from live sources: the getters read a source's current value when asked,
 * and a change in any source goes out as the one changed() signal. Sources come from the provider
 * scope or straight from the database. startWatching() attaches them once; readAhead() may run
 * before it to warm the scope and the assigned count. The two sources tied to a user are replaced
 * when the user id changes, the others stay.
 */
#include "features/shell/application/shell_nav_data.h"

#include "database/daos/label_dao.h"
#include "database/daos/mention_dao.h"
#include "database/daos/notification_dao.h"
#include "database/daos/project_dao.h"
#include "database/korvane_database.h"
#include "features/settings/application/settings_repository.h"
#include "features/tasks/application/task_calendar_day.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/application/task_repository.h"
#include "features/tasks/application/task_repository_provider.h"
#include "database/database_providers.h"
#include "shared/providers/provider_scope.h"

namespace korvane {

namespace {

// None without a source, while it loads or after a failure, so a caller can tell unknown from
// zero. The 64-bit counts are narrowed to int here.
template<typename Source>
std::optional<int> numberOf(const std::shared_ptr<Source>& source)
{
    if (!source || !source->value().hasData())
        return std::nullopt;
    return static_cast<int>(source->value().value());
}

template<typename Source>
bool isLoading(const std::shared_ptr<Source>& source)
{
    return source && source->value().isLoading();
}

// Overriding the database and the calendar day is enough for the providers read later to build on
// these two; the day's clock returns the captured time on each call.
std::unique_ptr<ProviderScope> previewScope(KorvaneDatabase& database, const QDateTime& now)
{
    auto scope = std::make_unique<ProviderScope>();
    scope->overrideWithValue(databaseProvider, &database);
    scope->overrideWithValue(taskCalendarDayProvider, std::make_shared<TaskCalendarDay>([now] { return now; }));
    return scope;
}

template<typename T>
QList<T> listOf(const std::shared_ptr<LiveQuery<QList<T>>>& query)
{
    if (!query || !query->value().hasData())
        return {};
    return query->value().value();
}

} // namespace

// "a, b,,a" gives {a, b}: the blank before b is trimmed, the empty part is skipped and the set
// folds the repeated a.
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

ShellNavData::ShellNavData(ProviderScope& scope, const std::optional<QString>& userId, bool watchNow, QObject* parent)
    : QObject(parent)
    , m_scope(scope)
    , m_database(*scope.read(databaseProvider))
    , m_userId(userId)
{
    if (watchNow)
        startWatching();
}

// m_scope refers into m_ownScope, so the owned scope must be initialised first; the order of
// declaration in the class sees to that.
ShellNavData::ShellNavData(KorvaneDatabase& database, const std::optional<QString>& userId, const QDateTime& now,
                           bool watchNow, QObject* parent)
    : QObject(parent)
    , m_ownScope(previewScope(database, now))
    , m_scope(*m_ownScope)
    , m_database(database)
    , m_userId(userId)
{
    if (watchNow)
        startWatching();
}

void ShellNavData::startWatching()
{
    if (isWatching())
        return;
    m_inbox = m_scope.read(inboxCountProvider);
    m_today = m_scope.read(todayCountProvider);
    m_upcoming = m_scope.read(upcomingCountProvider);
    m_unreadNotifications = m_database.notificationDao().watchUnreadCount();
    m_projects = m_database.projectDao().watchActiveProjects();
    m_labels = m_database.labelDao().watchLabels();
    m_favoriteLabels = SettingsRepository(m_database).watchValue(QStringLiteral("favorite_labels"));
    for (QObject* source : std::initializer_list<QObject*>{m_inbox.get(), m_today.get(), m_upcoming.get(),
                                                           m_unreadNotifications.get(), m_projects.get(), m_labels.get(),
                                                           m_favoriteLabels.get()})
        track(source);
    // Must follow the assignment of m_inbox: isWatching() tests it, and before that this call
    // would return without any user lists.
    watchUserLists();
}

void ShellNavData::readAhead()
{
    // The scope keeps what it made: startWatching() reads the same counts. Today's
    // lists are read too, for the Today screen the window opens on, behind the first
    // screenful of its overdue tasks, which it shows until they are in.
    m_scope.read(overdueFirstScreenfulProvider);
    m_scope.read(todayTasksProvider);
    m_scope.read(overdueTasksProvider);
    m_scope.read(todayCountProvider);
    m_scope.read(inboxCountProvider);
    m_scope.read(upcomingCountProvider);
    // Taken once, with the id kept beside the count because the user may change before watching
    // starts.
    if (m_userId && !m_assignedAhead.second)
        m_assignedAhead = {*m_userId, m_scope.read(taskRepositoryProvider)->countAssignedTo(*m_userId)};
}

ShellNavData::~ShellNavData() = default;

// Also runs on a change of user, so the old sources are let go first. Signed out, both stay null,
// which the getters turn into 0 and hasSettled() takes as loaded.
void ShellNavData::watchUserLists()
{
    // Resetting our pointer need not destroy a source that others share, so its signal is cut
    // explicitly.
    for (QObject* old : {static_cast<QObject*>(m_assigned.get()), static_cast<QObject*>(m_unreadMentions.get())}) {
        if (old)
            disconnect(old, nullptr, this, nullptr);
    }
    m_assigned.reset();
    m_unreadMentions.reset();
    if (!m_userId || !isWatching())
        return;
    // The count read ahead is taken over when it is for this user.
    auto ahead = std::exchange(m_assignedAhead, {});
    m_assigned = ahead.second && ahead.first == *m_userId ? ahead.second
                                                          : m_scope.read(taskRepositoryProvider)->countAssignedTo(*m_userId);
    m_unreadMentions = m_database.mentionDao().watchUnreadCount(*m_userId);
    track(m_assigned.get());
    track(m_unreadMentions.get());
}

// Before watching starts this only stores the id, and startWatching() picks it up. The same id
// returns early, which keeps the running queries and sends no signal.
void ShellNavData::setUserId(const std::optional<QString>& userId)
{
    if (userId == m_userId)
        return;
    m_userId = userId;
    watchUserLists();
    Q_EMIT changed();
}

// LiveQuery and LiveValue have separate bases, each with its own changed(), so the cast finds
// which one to forward. An object of neither kind is left unconnected.
void ShellNavData::track(QObject* source)
{
    if (auto* query = qobject_cast<LiveQueryBase*>(source))
        connect(query, &LiveQueryBase::changed, this, &ShellNavData::changed);
    else if (auto* value = qobject_cast<LiveValueBase*>(source))
        connect(value, &LiveValueBase::changed, this, &ShellNavData::changed);
}

bool ShellNavData::hasSettled() const
{
    if (!isWatching())
        return false;
    // A null source counts as not loading: signed out, the two user counts do not hold this back.
    return !isLoading(m_inbox) && !isLoading(m_today) && !isLoading(m_upcoming)
        && !isLoading(m_assigned) && !isLoading(m_unreadMentions) && !isLoading(m_unreadNotifications)
        && !isLoading(m_projects) && !isLoading(m_labels) && !isLoading(m_favoriteLabels);
}

std::optional<int> ShellNavData::inboxCount() const
{
    return numberOf(m_inbox);
}

std::optional<int> ShellNavData::upcomingCount() const
{
    return numberOf(m_upcoming);
}

std::optional<int> ShellNavData::assignedCount() const
{
    if (!isWatching())
        return std::nullopt;
    // Signed out there is nobody to assign to: an empty list.
    return m_assigned ? numberOf(m_assigned) : std::optional<int>(0);
}

std::optional<int> ShellNavData::unreadMentionsCount() const
{
    if (!isWatching())
        return std::nullopt;
    return m_userId ? numberOf(m_unreadMentions) : std::optional<int>(0);
}

std::optional<int> ShellNavData::unreadNotificationsCount() const
{
    return numberOf(m_unreadNotifications);
}

std::optional<int> ShellNavData::todayCount() const
{
    return numberOf(m_today);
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
    // Walks a fresh read of the live list, so no id is found while the projects still load.
    for (const ProjectEntry& project : projects()) {
        if (project.id == id)
            return project;
    }
    return std::nullopt;
}

} // namespace korvane
