#pragma once

#include "database/live_query.h"
#include "database/tables/labels_table.h"
#include "database/tables/projects_table.h"
#include "database/tables/tasks_table.h"
#include "features/search/domain/search_query.h"
#include "shared/providers/live_value.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;
class QStackedWidget;
class QVBoxLayout;
class QAction;

namespace korvane {

class AppButton;
class IndexedTaskList;
class KeyedWidgets;
struct KeyedWidget;
class VisibleTaskIndex;
class ProviderScope;
class ModalRoute;
class SegmentControl;
class TaskResultList;

struct SearchScreenHooks
{
    std::function<void(const QString& location)> navigate; // replaces the location
    std::function<void(const QString& taskId)> openTask;
    // Opens the form that saves the text as a filter; it answers the new filter's id.
    std::function<ModalRoute*(QWidget* context, const QString& query)> saveAsFilter;
};

// The "/search" page: recently opened places while the input is blank, otherwise the
// matching projects, labels and tasks of one completion segment.
class SearchScreen : public QWidget
{
    Q_OBJECT

public:
    SearchScreen(ProviderScope& scope, SearchScreenHooks hooks, QWidget* parent = nullptr);
    ~SearchScreen() override;

    QLineEdit* input() const { return m_input; }
    const SearchQuery& query() const { return m_query; }
    void saveAsFilter();

private:
    void onTextChanged(const QString& text);
    void setCompletion(SearchCompletionFilter completion);
    void followQuery();
    void renderIdle();
    void renderResults();
    // The matching places and `tasks` (all the results, or the first of them while
    // the task index loads).
    void showResults(const QList<TaskEntry>& tasks);
    // The matching places and the tasks the results found so far, the rest added as
    // the list fills (found then if need be).
    void showResultsAsFound(const std::shared_ptr<IndexedTaskList>& results);
    void showResultsPage(bool anyTask);
    // One changed task of the results is followed in its row alone.
    void onResultsChanged();
    void refresh();
    void addPlaceSection(QList<KeyedWidget>& entries, const QString& title,
                         const QList<struct SearchPlace>& places, QWidget* parent);

    ProviderScope& m_scope;
    SearchScreenHooks m_hooks;
    SearchQuery m_query;
    std::shared_ptr<LiveValue<QStringList>> m_recent;
    std::shared_ptr<LiveQuery<QList<ProjectEntry>>> m_projects;
    std::shared_ptr<LiveQuery<QList<LabelEntry>>> m_labels;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_results;
    // The results whose build the list's rows come from while it fills: once they are
    // in, it holds them already.
    const IndexedTaskList* m_rowsFromBuild = nullptr;
    std::shared_ptr<VisibleTaskIndex> m_taskIndex;
    QLineEdit* m_input = nullptr;
    QAction* m_clear = nullptr;
    AppButton* m_save = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_idlePage = nullptr;
    QWidget* m_resultsPage = nullptr;
    QVBoxLayout* m_idleColumn = nullptr;
    QVBoxLayout* m_placesColumn = nullptr;
    std::unique_ptr<KeyedWidgets> m_idleEntries;
    std::unique_ptr<KeyedWidgets> m_placeEntries;
    SegmentControl* m_segments = nullptr;
    QWidget* m_resultsEmpty = nullptr;
    QWidget* m_tasksTitle = nullptr;
    TaskResultList* m_tasks = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_error = nullptr;
};

// The screen as the window's router shows it.
QWidget* createSearchScreen(ProviderScope& scope, SearchScreenHooks hooks);
// The page on the window's router: places replace the location, tasks open above.

} // namespace korvane
