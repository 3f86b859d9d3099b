#pragma once

#include <QWidget>

#include <memory>

class QListView;
class QStackedWidget;

namespace korvane {

class ActivityFeed;
class ActivityFeedFilterNotifier;
class ActivityFeedModel;
class ActorProfileFetcher;
class Chip;
class ProviderScope;
class ReportsLookups;
class TaskCalendarDay;

// The "Активность" tab: the active filter chips over the feed, grouped by day.
class ActivityTab : public QWidget
{
    Q_OBJECT

public:
    explicit ActivityTab(ProviderScope& scope, QWidget* parent = nullptr);
    ~ActivityTab() override;

    QListView* list() const { return m_list; }
    ActivityFeedModel* model() const { return m_model; }
    QWidget* chipRow() const { return m_chips; }
    QList<Chip*> chips() const;
    // Shown page: "list", "empty", "error" or "loading".
    QString state() const;
    // What a tap on the entry at `row` of the model does.
    void openEntry(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshFeed();
    void buildChips();
    void refreshChips();

    ProviderScope& m_scope;
    std::shared_ptr<ActivityFeed> m_feed;
    std::shared_ptr<ActivityFeedFilterNotifier> m_filter;
    std::shared_ptr<ActorProfileFetcher> m_fetcher;
    std::shared_ptr<ReportsLookups> m_lookups;
    std::shared_ptr<TaskCalendarDay> m_calendarDay;
    QWidget* m_chips;
    // Made once and relabelled or hidden: a live change of a name must not free the
    // chip under the pointer or the keyboard focus.
    Chip* m_projectChip = nullptr;
    Chip* m_userChip = nullptr;
    Chip* m_groupsChip = nullptr;
    QStackedWidget* m_pages;
    QListView* m_list;
    ActivityFeedModel* m_model;
    int m_layoutWidth = -1;
};

} // namespace korvane
