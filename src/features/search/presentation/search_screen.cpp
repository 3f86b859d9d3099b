/*
 * Runs the search page: a fixed header and input over a stack of pages for idle, results, loading
 * and error. Typing or picking a segment rewrites m_query, followQuery() swaps the watched
 * results, and refresh() then draws the page that fits; changes of recent places, projects and
 * labels end in refresh() too. A change of the results is first tried on the rows already on show.
 * Rows come from a finished list, from a build still under way, or from what is found in memory
 * while the index loads.
 */
#include "features/search/presentation/search_screen.h"

#include "database/daos/label_dao.h"
#include "database/daos/task_list_change.h"
#include "database/daos/project_dao.h"
#include "database/korvane_database.h"
#include "features/search/application/search_providers.h"
#include "features/search/application/search_repository.h"
#include "features/tasks/presentation/place_tile.h"
#include "features/tasks/presentation/search_places.h"
#include "features/tasks/presentation/task_result_list.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "features/tasks/application/indexed_task_list.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/application/visible_task_index.h"
#include "features/shell/application/window_providers.h"
#include "database/database_providers.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/release_later.h"
#include "shared/util/shell_desktop_min_width.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/skeleton_list.h"
#include "shared/widgets/keyed_widgets.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kMaxColumnWidth = 960;

// The window's task views; until a list screen has filled in how a task opens, the
// page's own hook does.
std::shared_ptr<TaskViewEnvironment> taskEnvironmentFor(ProviderScope& scope,
                                                       const std::function<void(const QString&)>& openTask)
{
    auto environment = taskViewEnvironment(scope);
    // The hook takes a task id and the environment a whole entry, hence the wrapper. An openTask
    // already set is kept, and with no hook it stays empty.
    if (!environment->openTask && openTask)
        environment->openTask = [openTask](const TaskEntry& task) { openTask(task.id); };
    return environment;
}
// Compared with the window's width in showResultsPage(): at 899 the segments stretch over the row,
// at 900 they keep their own width.
constexpr int kSegmentFullWidthBelow = 900;

// Paints a glyph for a line edit action. 40 pixels at ratio 2 give 20 logical units, so the icon
// stays sharp on dense screens; the 24-unit box starts at -2 and ends at 22, overhanging each side
// by 2.
QIcon iconOf(AppIcon icon, const QColor& color)
{
    QPixmap pixmap(40, 40);
    pixmap.setDevicePixelRatio(2);
    // A new pixmap has undefined content, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintAppIcon(painter, icon, QRectF(-2, -2, 24, 24), color); // the glyph fills the small action box
    return QIcon(pixmap);
}


// The rows a live query holds now, or an empty list while it has no data, so the renderers need no
// loading state for projects and labels; the query's changed signal draws them again.
template<typename T>
QList<T> listOf(const std::shared_ptr<LiveQuery<QList<T>>>& query)
{
    return query->value().hasData() ? query->value().value() : QList<T>();
}

AppLabel* sectionTitle(const QString& title, QWidget* parent)
{
    QFont font = AppTextStyles::sectionTitle().font;
    AppTextStyle style = AppTextStyles::sectionTitle();
    style.font.setWeight(QFont::Bold);
    auto* label = new AppLabel(title, style, parent);
    label->setContentsMargins(0, 12, 0, 4);
    return label;
}

// A scrolling page whose column is centred and at most `maxWidth` wide.
QScrollArea* centredPage(QWidget* column, int maxWidth)
{
    QScrollArea* scroll = makePlainScrollArea();
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(24, 8, 24, 32);
    row->addStretch(1);
    column->setMaximumWidth(maxWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Stretch 100 against 1 and 1: the column takes nearly all the width up to its maximum, then
    // the spacers share the rest and centre it. A page 1248 wide leaves 1200 inside the margins;
    // the column stops at 960 with 120 on each side.
    row->addWidget(column, 100, Qt::AlignTop);
    row->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

// The same column, not scrolling: what it holds scrolls itself.
QWidget* fixedCentredPage(QWidget* column, int maxWidth)
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(24, 8, 24, 0);
    row->addStretch(1);
    column->setMaximumWidth(maxWidth);
    // Expanding downwards too, and added below without a top alignment, so the column gets the
    // page's full height; the task list inside needs a bounded height to scroll itself.
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(column, 100);
    row->addStretch(1);
    return page;
}

QHash<QString, QString> namesById(const QList<ProjectEntry>& projects)
{
    QHash<QString, QString> names;
    for (const ProjectEntry& project : projects)
        names.insert(project.id, project.name);
    return names;
}

} // namespace

// Watches the sources, builds every page of m_body once and ends in refresh(). Later renders only
// refill these pages and switch between them. m_taskIndex is held as a member so that the index
// stays loaded between searches.
SearchScreen::SearchScreen(ProviderScope& scope, SearchScreenHooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_hooks(std::move(hooks))
    , m_recent(scope.read(recentViewsProvider))
    , m_projects(scope.read(databaseProvider)->projectDao().watchActiveProjects())
    , m_labels(scope.read(databaseProvider)->labelDao().watchLabels())
    // Loaded while the page is idle, so the first keystroke finds tasks at once.
    , m_taskIndex(visibleTaskIndexProvider.watch(scope))
{
    setObjectName(QStringLiteral("searchScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The header and the input stay put; the body below scrolls.
    auto* top = new QWidget(this);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(24, 32, 24, 8);
    auto* topColumn = new QWidget(top);
    topColumn->setMaximumWidth(kMaxColumnWidth);
    auto* column = new QVBoxLayout(topColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(new AppLabel(QStringLiteral("Поиск"), AppTextStyles::pageTitle(), topColumn), 1);
    m_save = new AppButton(QStringLiteral("Сохранить как фильтр"), AppButtonVariant::Ghost, topColumn);
    m_save->setObjectName(QStringLiteral("saveAsFilter"));
    m_save->setAppIcon(AppIcon::Plus);
    m_save->setCompact(true);
    // Stays hidden until onTextChanged() sees text that is not blank.
    m_save->hide();
    connect(m_save, &AppButton::clicked, this, &SearchScreen::saveAsFilter);
    header->addWidget(m_save);
    column->addLayout(header);
    m_input = new QLineEdit(topColumn);
    m_input->setObjectName(QStringLiteral("searchInput"));
    m_input->setPlaceholderText(QStringLiteral("Задачи, проекты и не только"));
    m_input->addAction(iconOf(AppIcon::Search, AppColors::textMuted()), QLineEdit::LeadingPosition);
    m_clear = m_input->addAction(iconOf(AppIcon::Close, AppColors::textMuted()), QLineEdit::TrailingPosition);
    m_clear->setToolTip(QStringLiteral("Очистить"));
    m_clear->setObjectName(QStringLiteral("clearSearch"));
    m_clear->setVisible(false);
    // Clearing the input emits textChanged, so onTextChanged() does the rest: it drops the search
    // and brings back the idle page.
    connect(m_clear, &QAction::triggered, this, [this] { m_input->clear(); });
    connect(m_input, &QLineEdit::textChanged, this, &SearchScreen::onTextChanged);
    column->addWidget(m_input);
    topRow->addStretch(1);
    topRow->addWidget(topColumn, 100);
    topRow->addStretch(1);
    outer->addWidget(top);

    m_body = new QStackedWidget(this);
    // Narrow phones: the pages shrink with the window rather than widening it.
    m_body->setMinimumWidth(1);
    top->setMinimumWidth(1);
    outer->addWidget(m_body, 1);

    auto* idleColumn = new QWidget;
    m_idleColumn = new QVBoxLayout(idleColumn);
    m_idleColumn->setContentsMargins(0, 0, 0, 0);
    m_idleColumn->setSpacing(8);
    m_idleColumn->addStretch(1);
    m_idleEntries = std::make_unique<KeyedWidgets>(m_idleColumn);
    m_idlePage = centredPage(idleColumn, kMaxColumnWidth);
    m_body->addWidget(m_idlePage);

    auto* resultsColumn = new QWidget;
    auto* results = new QVBoxLayout(resultsColumn);
    results->setContentsMargins(0, 0, 0, 0);
    results->setSpacing(8);
    m_segments = new SegmentControl({QStringLiteral("Активные"), QStringLiteral("Выполненные"), QStringLiteral("Все")},
                                    resultsColumn);
    // The array follows the order of the labels above, not that of the enum: 0 is Active, 1
    // Completed, 2 All. showResultsPage() maps the other way with the same numbers, so the labels
    // and both mappings must change together.
    connect(m_segments, &SegmentControl::picked, this, [this](int index) {
        const SearchCompletionFilter segments[] = {SearchCompletionFilter::Active, SearchCompletionFilter::Completed,
                                                   SearchCompletionFilter::All};
        setCompletion(segments[index]);
    });
    results->addWidget(m_segments, 0, Qt::AlignLeft);
    auto* places = new QWidget(resultsColumn);
    m_placesColumn = new QVBoxLayout(places);
    m_placesColumn->setContentsMargins(0, 0, 0, 0);
    m_placesColumn->setSpacing(8);
    m_placeEntries = std::make_unique<KeyedWidgets>(m_placesColumn);
    results->addWidget(places);
    m_resultsEmpty = new EmptyState(QStringLiteral("Ничего не найдено"),
                                    QStringLiteral("Попробуйте изменить запрос или статус задач."), std::nullopt, {},
                                    resultsColumn);
    results->addWidget(m_resultsEmpty);
    m_tasksTitle = sectionTitle(QStringLiteral("Задачи"), resultsColumn);
    results->addWidget(m_tasksTitle);
    // Takes the hook from m_hooks, since the hooks parameter was moved from in the initialiser
    // list.
    m_tasks = new TaskResultList(taskEnvironmentFor(scope, m_hooks.openTask), resultsColumn);
    // The task list scrolls itself below the segments and places, so a keystroke
    // measures only the rows it shows, however many tasks match.
    results->addWidget(m_tasks, 1);
    // Gets nothing beside the list's stretch of 1; when the list is hidden, it takes up spare
    // height below the places.
    results->addStretch(0);
    m_resultsPage = fixedCentredPage(resultsColumn, kMaxColumnWidth);
    m_body->addWidget(m_resultsPage);

    m_loading = new QWidget;
    auto* loading = new QVBoxLayout(m_loading);
    loading->setContentsMargins(24, 8, 24, 0);
    loading->addWidget(new SkeletonList(4, m_loading));
    loading->addStretch(1);
    m_body->addWidget(m_loading);
    m_error = new ErrorState();
    m_body->addWidget(m_error);

    // These three feed the place tiles and the project names handed to the task list, so a change
    // in any of them redraws the page.
    connect(m_recent.get(), &LiveValueBase::changed, this, &SearchScreen::refresh);
    connect(m_projects.get(), &LiveQueryBase::changed, this, &SearchScreen::refresh);
    connect(m_labels.get(), &LiveQueryBase::changed, this, &SearchScreen::refresh);
    refresh();
}

SearchScreen::~SearchScreen() = default;

// The query keeps the text as typed and only a trimmed copy is tested, so spaces alone count as
// blank and hide both buttons. followQuery() must come before refresh(), which draws from the
// m_results it sets.
void SearchScreen::onTextChanged(const QString& text)
{
    m_query = m_query.copyWith(text);
    const bool typed = !text.trimmed().isEmpty();
    m_save->setVisible(typed);
    m_clear->setVisible(typed);
    followQuery();
    refresh();
}

// nullopt keeps the text. The segment is remembered even while the text is blank and no search
// runs, and applies to the next one.
void SearchScreen::setCompletion(SearchCompletionFilter completion)
{
    m_query = m_query.copyWith(std::nullopt, completion);
    followQuery();
    refresh();
}

void SearchScreen::followQuery()
{
    // Blank text sends no search at all. The new results are watched before the old
    // go, so the task index they share is not dropped and loaded again.
    std::shared_ptr<LiveValue<QList<TaskEntry>>> next;
    // Only the test is trimmed: the query goes on as typed, so "milk" and "milk " are two
    // different keys for the provider.
    if (!m_query.text.trimmed().isEmpty())
        next = searchResultsProvider.watch(m_scope, m_query);
    if (m_results) {
        // Cut before the release: the old list can live on for a while, and a late change of it
        // must not reach onResultsChanged(), which reads m_results. Should the provider hand back
        // the same list for an equal query, it is connected again below.
        disconnect(m_results.get(), nullptr, this, nullptr);
        // The last results may be thousands of tasks: freed after the new ones are painted.
        releaseLater(this, std::exchange(m_results, nullptr));
    }
    m_results = std::move(next);
    // Only ever compared, so it is cleared along with the list it named; a later list at the same
    // address must not be taken for that build.
    m_rowsFromBuild = nullptr;
    if (m_results)
        connect(m_results.get(), &LiveValueBase::changed, this, &SearchScreen::onResultsChanged);
}

void SearchScreen::refresh()
{
    // The same trimmed test as in followQuery(), so blank text means both no watched search and
    // the idle page.
    if (m_query.text.trimmed().isEmpty())
        renderIdle();
    else
        renderResults();
}

void SearchScreen::renderIdle()
{
    // No task rows are shown: the arrow shortcuts have nothing to walk.
    m_tasks->setTasks({});
    const QList<ProjectEntry> projects = listOf(m_projects);
    const QList<LabelEntry> labels = listOf(m_labels);
    QList<SearchPlace> places;
    const QStringList recent = m_recent->value().hasData() ? m_recent->value().value() : QStringList();
    // A location that yields no place is skipped, so there can be fewer tiles than remembered
    // views, or none, which shows the hint instead. While projects and labels load their lists are
    // empty here, and their changed signals bring a new render.
    for (const QString& location : recent) {
        if (auto place = recentPlaceFor(location, projects, labels))
            places.append(*place);
    }
    auto* column = m_idleColumn->parentWidget();
    QList<KeyedWidget> entries;
    if (places.isEmpty()) {
        entries.append({QStringLiteral("empty"), {}, [column] {
                            auto* holder = new QWidget(column);
                            auto* inner = new QVBoxLayout(holder);
                            inner->setContentsMargins(0, 56, 0, 0);
                            inner->addWidget(new EmptyState(
                                QStringLiteral("Начните вводить запрос"),
                                QStringLiteral("Ищите задачи по названию и заметкам, проекты и метки - по "
                                               "имени. Работают и фильтры: п1, выполнено:нет, @метка."),
                                std::nullopt, {}, holder));
                            return holder;
                        }});
    } else {
        addPlaceSection(entries, QStringLiteral("Недавно открытые"), places, column);
    }
    m_idleEntries->show(entries);
    m_body->setCurrentWidget(m_idlePage);
}

// Only describes the section: the makers appended here build a widget when KeyedWidgets calls for
// it, so they capture what they need by value.
void SearchScreen::addPlaceSection(QList<KeyedWidget>& entries, const QString& title, const QList<SearchPlace>& places,
                                   QWidget* parent)
{
    // A title and its tiles; a tile that stays is left alone (it may have the keyboard).
    entries.append({QStringLiteral("title:") + title, {}, [title, parent] { return sectionTitle(title, parent); }});
    for (const SearchPlace& place : places) {
        // Holds what the tile shows of the place. A renamed project keeps its key but differs
        // here, which tells a tile that must change from one that can stay. A place without a
        // colour gets an invalid QVariant.
        const QVariant look = QVariantList{int(place.icon), place.title, place.color ? QVariant(*place.color) : QVariant()};
        // The section's title is part of the key, as in "Недавно открытые:/today", so one location
        // can stand in two sections; the "title:" prefix keeps headings apart from tiles.
        entries.append({title + QLatin1Char(':') + place.location, look, [this, place, parent] {
                            auto* tile = new PlaceTile(place, parent);
                            // The location is copied into the handler, which outlives the maker's
                            // call. The hook is tested at the click, so without one a tile does
                            // nothing.
                            connect(tile, &QAbstractButton::clicked, this, [this, location = place.location] {
                                if (m_hooks.navigate)
                                    m_hooks.navigate(location);
                            });
                            return static_cast<QWidget*>(tile);
                        }});
    }
}

// Draws the best there is for m_query, tried in this order: rows of a build under way, first
// results found in memory, the skeleton, the error, the finished list. The list itself is read
// last, once loading and error are ruled out.
void SearchScreen::renderResults()
{
    // Ends the claim of an earlier build on the rows; only showResultsAsFound() makes a new one.
    m_rowsFromBuild = nullptr;
    if (!m_results || m_results->value().isLoading()) {
        // Many results are found a stretch at a time: the first of them now.
        if (auto building = std::dynamic_pointer_cast<IndexedTaskList>(m_results); building && building->isBuilding()) {
            showResultsAsFound(building);
            return;
        }
        // While the task index loads, the first results found in the rows in memory.
        const QList<TaskEntry> first = m_results ? m_scope.read(searchRepositoryProvider)->firstResultsWhileLoading(
                                                       m_query, TaskListView::kFirstScreenfulRows)
                                                 : QList<TaskEntry>();
        // Empty can mean that nothing matched or that the rows are not at hand, so the skeleton is
        // shown rather than the notice that nothing was found.
        if (first.isEmpty())
            m_body->setCurrentWidget(m_loading);
        else
            showResults(first);
        return;
    }
    if (m_results->value().hasError()) {
        m_body->setCurrentWidget(m_error);
        return;
    }
    showResults(m_results->value().value());
}

void SearchScreen::showResults(const QList<TaskEntry>& tasks)
{
    m_tasks->setTasks(tasks, namesById(listOf(m_projects)));
    showResultsPage(!tasks.isEmpty());
}

// Lets the list fetch rows from the build by range instead of taking one finished list. The
// callback holds its own shared pointer, so the build stays alive as long as the list may ask,
// even after m_results moves on.
void SearchScreen::showResultsAsFound(const std::shared_ptr<IndexedTaskList>& results)
{
    m_tasks->setTasksAsFound([results](qsizetype from, qsizetype count) { return results->tasksIn(from, count); },
                             namesById(listOf(m_projects)));
    // Tells onResultsChanged() that the rows already come from this build, so its completion needs
    // no redraw.
    m_rowsFromBuild = results.get();
    showResultsPage(m_tasks->taskCount() > 0);
}

// Draws what surrounds the task rows: segments, matching places and the empty notice. The rows
// themselves must be set before; anyTask says whether there are any.
void SearchScreen::showResultsPage(bool anyTask)
{
    const QList<ProjectEntry> projects = listOf(m_projects);
    const QList<SearchPlace> projectMatches = matchingProjects(m_query.text, projects);
    const QList<SearchPlace> labelMatches = matchingLabels(m_query.text, listOf(m_labels));

    // The reverse of the array in the constructor, so the control shows the segment the query
    // really has.
    const int segment = m_query.completion == SearchCompletionFilter::Active ? 0
        : m_query.completion == SearchCompletionFilter::Completed           ? 1
                                                                            : 2;
    m_segments->setCurrent(segment);
    // Narrow windows give the segments the full width.
    const bool wide = window()->width() >= kSegmentFullWidthBelow;
    m_segments->setMaximumWidth(wide ? m_segments->sizeHint().width() : QWIDGETSIZE_MAX);
    // Lifting the maximum width is not enough on narrow windows: an aligned item is held to its
    // size hint, so the alignment must go as well for the segments to fill the row.
    if (auto* layout = m_segments->parentWidget()->layout())
        layout->setAlignment(m_segments, wide ? Qt::AlignLeft : Qt::Alignment());

    auto* places = m_placesColumn->parentWidget();
    QList<KeyedWidget> entries;
    if (!projectMatches.isEmpty())
        addPlaceSection(entries, QStringLiteral("Проекты"), projectMatches, places);
    if (!labelMatches.isEmpty())
        addPlaceSection(entries, QStringLiteral("Метки"), labelMatches, places);
    m_placeEntries->show(entries);

    // One matching project or label is enough to keep the notice away: text that fits only a label
    // shows its tile, with the task title and list hidden.
    const bool nothing = !anyTask && projectMatches.isEmpty() && labelMatches.isEmpty();
    m_resultsEmpty->setVisible(nothing);
    m_tasksTitle->setVisible(anyTask);
    m_tasks->setVisible(anyTask);
    m_body->setCurrentWidget(m_resultsPage);
}

// Answers a change of the watched results, cheapest way first: nothing when the rows already come
// from the build, then the change applied to the rows on show, then a full refresh().
void SearchScreen::onResultsChanged()
{
    const AsyncValue<QList<TaskEntry>>& value = m_results->value();
    // The list's rows come from this build, and the rest follow from the same tasks.
    if (m_rowsFromBuild == m_results.get() && value.hasData()) {
        // Used up by the first data: later changes of the same list go on to the steps below.
        m_rowsFromBuild = nullptr;
        return;
    }
    // Null for a list that does not report its changes; such a list is redrawn whole.
    const auto* rows = dynamic_cast<const TaskListChangeSource*>(m_results.get());
    // Only rows on show can follow a change. isVisibleTo() asks about the list within its page, so
    // this holds even while the window is hidden. An empty result goes to refresh() instead, since
    // the title, the list and the notice must switch.
    const bool shown = value.hasData() && !value.value().isEmpty() && m_body->currentWidget() == m_resultsPage
        && m_tasks->isVisibleTo(m_resultsPage);
    if (rows && shown && m_tasks->followTaskChange(rows->lastChange(), namesById(listOf(m_projects))))
        return;
    refresh();
}

void SearchScreen::saveAsFilter()
{
    const QString text = m_query.text.trimmed();
    if (text.isEmpty() || !m_hooks.saveAsFilter)
        return;
    // The hook opens the route and may return null, in which case there is no result to wait for.
    ModalRoute* route = m_hooks.saveAsFilter(this, text);
    if (!route)
        return;
    // An invalid or empty id counts as nothing saved, so the message appears only when the route
    // finishes with a filter's id.
    route->onFinished(this, [this](const QVariant& id) {
        if (id.isValid() && !id.toString().isEmpty())
            AppSnack::show(this, QStringLiteral("Фильтр сохранён"));
    });
}

// Returns the screen as a plain QWidget without a parent, so the caller must place or delete it;
// scope is kept by reference and must outlive it.
QWidget* createSearchScreen(ProviderScope& scope, SearchScreenHooks hooks)
{
    return new SearchScreen(scope, std::move(hooks));
}

} // namespace korvane
