#pragma once

#include "database/live_query.h"
#include "database/tables/labels_table.h"
#include "database/tables/projects_table.h"
#include "database/tables/tasks_table.h"

#include <QDateTime>
#include <QObject>
#include <QSet>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// What the sidebar and the browse page show: the list counts, the active projects,
// the labels and the favourite label ids, all live.
class ShellNavData : public QObject
{
    Q_OBJECT

public:
    // With `watchNow` false nothing is read until startWatching(): the window paints
    // its first frame before the lists are loaded.
    ShellNavData(KorvaneDatabase& database, const std::optional<QString>& userId, const QDateTime& now,
                 bool watchNow = true, QObject* parent = nullptr);

    void startWatching();
    bool isWatching() const { return static_cast<bool>(m_inbox); }
    ~ShellNavData() override;

    // None while the list loads or after it failed.
    std::optional<int> inboxCount() const;
    std::optional<int> upcomingCount() const;
    std::optional<int> assignedCount() const;
    // Today's and overdue tasks; absent only when both lists are.
    std::optional<int> todayCount() const;

    // Empty while loading or failed.
    QList<ProjectEntry> projects() const;
    QList<LabelEntry> labels() const;
    QSet<QString> favoriteLabelIds() const;

    std::optional<ProjectEntry> projectById(const QString& id) const;

    // Watches the tasks assigned to this user instead (none: signed out).
    void setUserId(const std::optional<QString>& userId);

Q_SIGNALS:
    void changed();

private:
    KorvaneDatabase& m_database;
    std::optional<QString> m_userId;
    QDateTime m_now;

    template<typename T>
    void track(const std::shared_ptr<LiveQuery<T>>& query);

    std::shared_ptr<LiveQuery<QList<TaskEntry>>> m_inbox;
    std::shared_ptr<LiveQuery<QList<TaskEntry>>> m_today;
    std::shared_ptr<LiveQuery<QList<TaskEntry>>> m_overdue;
    std::shared_ptr<LiveQuery<QList<TaskEntry>>> m_upcoming;
    std::shared_ptr<LiveQuery<QList<TaskEntry>>> m_assigned;
    std::shared_ptr<LiveQuery<QList<ProjectEntry>>> m_projects;
    std::shared_ptr<LiveQuery<QList<LabelEntry>>> m_labels;
    std::shared_ptr<LiveQuery<std::optional<QString>>> m_favoriteLabels;
};

// "id1,id2" as stored under "favorite_labels": blanks dropped.
QSet<QString> parseFavoriteLabelIds(const std::optional<QString>& text);

} // namespace korvane
