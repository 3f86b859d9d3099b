#pragma once

#include "database/live_query.h"
#include "database/tables/labels_table.h"
#include "database/tables/projects_table.h"
#include "database/tables/tasks_table.h"
#include "shared/providers/live_value.h"

#include <QDateTime>
#include <QObject>
#include <QSet>

#include <memory>
#include <optional>
#include <utility>

namespace korvane {

class KorvaneDatabase;
class ProviderScope;

// What the sidebar and the browse page show: the list counts, the active projects,
// the labels and the favourite label ids, all live. The counts follow the calendar
// day, the "hide tasks of others" setting and the deadlines just as the lists do,
// and are counted without building the lists: while the task rows first load they
// come from indexed counts on another thread, so none waits for the lists' rows.
class ShellNavData : public QObject
{
    Q_OBJECT

public:
    // With `watchNow` false nothing is read until startWatching(): the window paints
    // its first frame before the lists are loaded.
    ShellNavData(ProviderScope& scope, const std::optional<QString>& userId, bool watchNow = true,
                 QObject* parent = nullptr);
    // Over a database alone, with the lists' day fixed at `now` (previews, tests).
    ShellNavData(KorvaneDatabase& database, const std::optional<QString>& userId, const QDateTime& now,
                 bool watchNow = true, QObject* parent = nullptr);

    void startWatching();
    // Makes the task lists and counts it will watch without following them yet:
    // while the task rows load, their first queries run off the UI thread, and made
    // early they run while the window is built.
    void readAhead();
    bool isWatching() const { return static_cast<bool>(m_inbox); }
    ~ShellNavData() override;

    // Every count, the projects, the labels and the favourites have been read (or
    // failed): what the sidebar shows is no longer loading.
    bool hasSettled() const;

    // None while the list loads or after it failed.
    std::optional<int> inboxCount() const;
    std::optional<int> upcomingCount() const;
    std::optional<int> assignedCount() const;
    // Today's and overdue tasks.
    std::optional<int> todayCount() const;
    // Unread mentions of the signed-in user (0 signed out) and unread notifications.
    std::optional<int> unreadMentionsCount() const;
    std::optional<int> unreadNotificationsCount() const;

    // Empty while loading or failed.
    QList<ProjectEntry> projects() const;
    QList<LabelEntry> labels() const;
    QSet<QString> favoriteLabelIds() const;

    std::optional<ProjectEntry> projectById(const QString& id) const;

    // Watches the tasks assigned to this user instead (none: signed out).
    void setUserId(const std::optional<QString>& userId);
    const std::optional<QString>& userId() const { return m_userId; }

Q_SIGNALS:
    void changed();

private:
    void watchUserLists();
    void track(QObject* source);

    std::unique_ptr<ProviderScope> m_ownScope;
    ProviderScope& m_scope;
    KorvaneDatabase& m_database;
    std::optional<QString> m_userId;

    std::shared_ptr<LiveValue<int>> m_inbox;
    std::shared_ptr<LiveValue<int>> m_today;
    std::shared_ptr<LiveValue<int>> m_upcoming;
    std::shared_ptr<LiveQuery<int>> m_assigned;
    // Made by readAhead() for the user then signed in, until watching takes it over.
    std::pair<QString, std::shared_ptr<LiveQuery<int>>> m_assignedAhead;
    std::shared_ptr<LiveQuery<qint64>> m_unreadMentions;
    std::shared_ptr<LiveQuery<qint64>> m_unreadNotifications;
    std::shared_ptr<LiveQuery<QList<ProjectEntry>>> m_projects;
    std::shared_ptr<LiveQuery<QList<LabelEntry>>> m_labels;
    std::shared_ptr<LiveQuery<std::optional<QString>>> m_favoriteLabels;
};

// "id1,id2" as stored under "favorite_labels": blanks dropped.
QSet<QString> parseFavoriteLabelIds(const std::optional<QString>& text);

} // namespace korvane
