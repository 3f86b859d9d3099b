#pragma once

#include "database/live_query.h"
#include "database/tables/filters_table.h"
#include "database/tables/labels_table.h"
#include "database/tables/projects_table.h"
#include "database/tables/tasks_table.h"
#include "shared/providers/live_value.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace korvane {

class AppLabel;
class FilterRow;
class KeyedWidgets;
class ProviderScope;
struct RouteMatch;
class SavedFilterList;
class TaskResultList;

struct FiltersScreenHooks
{
    std::function<void(const QString& location)> navigate;
    std::function<void(const QString& taskId)> openTask;
};

// The "/filters" page: the saved filters, the built-in ones and the labels, or the
// tasks of one chosen filter.
class FiltersScreen : public QWidget
{
    Q_OBJECT

public:
    FiltersScreen(ProviderScope& scope, FiltersScreenHooks hooks, QWidget* parent = nullptr);
    ~FiltersScreen() override;

    // Shows the tasks of a filter; none returns to the overview.
    void showFilter(const std::optional<QString>& name, const QString& query);
    void showOverview();
    bool isShowingResults() const;
    void startNewFilter();
    void startNewLabel();

private:
    void buildOverview();
    void buildResults();
    QWidget* buildSaved(QWidget* parent);
    void renderSaved();
    void showSavedRows(const QList<FilterEntry>& saved);
    FilterRow* makeSavedRow(const QString& id);
    std::optional<FilterEntry> savedFilter(const QString& id) const;
    void renderLabels();
    FilterRow* makeLabelRow(const LabelEntry& label, QWidget* parent);
    void renderResults();
    // One changed task of the chosen filter's results is followed in its row alone.
    void onChosenTasksChanged();
    QHash<QString, QString> projectNames() const;
    void removeFilter(const FilterEntry& filter);
    // A count that follows a live task list; `row` shows it.
    void followCount(FilterRow* row, std::shared_ptr<LiveValue<QList<TaskEntry>>> tasks);

    ProviderScope& m_scope;
    FiltersScreenHooks m_hooks;
    std::shared_ptr<LiveValue<QList<FilterEntry>>> m_saved;
    std::shared_ptr<LiveQuery<QList<LabelEntry>>> m_labels;
    std::shared_ptr<LiveQuery<QList<ProjectEntry>>> m_projects;
    // The live list behind each saved filter's count, with the query it was made for.
    struct SavedCount
    {
        QString query;
        std::shared_ptr<LiveValue<QList<TaskEntry>>> tasks;
    };
    QHash<QString, SavedCount> m_savedCounts;
    // The live list behind each label's count, by label id.
    QHash<QString, std::shared_ptr<QObject>> m_labelCounts;
    std::unique_ptr<KeyedWidgets> m_labelRows;
    std::vector<std::shared_ptr<QObject>> m_builtInCounts;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_overview = nullptr;
    QWidget* m_savedLoading = nullptr;
    QWidget* m_savedError = nullptr;
    QWidget* m_noSaved = nullptr;
    SavedFilterList* m_savedList = nullptr;
    bool m_savedRenderPending = false;
    // The saved filters the rows show, in their order.
    QList<FilterEntry> m_savedShown;
    QVBoxLayout* m_labelsColumn = nullptr;
    QWidget* m_results = nullptr;
    AppLabel* m_resultsTitle = nullptr;
    AppLabel* m_resultsCount = nullptr;
    QStackedWidget* m_resultsBody = nullptr;
    TaskResultList* m_resultTasks = nullptr;
    std::optional<QString> m_chosenName;
    QString m_chosenQuery;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_chosenTasks;
};

QWidget* createFiltersScreen(ProviderScope& scope, FiltersScreenHooks hooks);
// The page on the window's router: places replace the location, tasks open above.
QWidget* createFiltersScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
