/*
 * Runs the filters page as a stack of two pages: an overview of saved filters, built-in filters
 * and labels, and the tasks of one chosen filter. Live values drive it: a change of saved filters
 * or labels updates the rows in place, and each row's count follows a watched task list of its
 * own. A click on a filter row makes `showFilter` watch that query and fill the results page,
 * while a label row leaves through the navigation hook. `m_chosenTasks` is set only while a filter
 * is chosen. Both pages must be built before anything renders, because rendering writes into their
 * widgets.
 */
#include "features/filters/presentation/filters_screen.h"

#include "database/daos/label_dao.h"
#include "database/daos/project_dao.h"
#include "database/daos/task_list_change.h"
#include "database/korvane_database.h"
#include "shared/widgets/app_icon_button.h"
#include "features/filters/application/filter_controller.h"
#include "features/filters/application/filter_providers.h"
#include "features/filters/domain/system_filter.h"
#include "features/filters/presentation/filter_dialogs.h"
#include "features/filters/presentation/filter_row.h"
#include "shared/widgets/fab_clearance.h"
#include "shared/widgets/keyed_widgets.h"
#include "features/filters/presentation/saved_filter_list.h"
#include "features/tasks/presentation/task_result_list.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/navigation/application/app_router.h"
#include "features/shell/application/window_providers.h"
#include "shared/widgets/popup_menu.h"
#include "database/database_providers.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/skeleton_list.h"
#include "shared/widgets/skeleton_row.h"
#include "shared/widgets/user_write.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

namespace {

constexpr int kMaxColumnWidth = 900;

QColor builtInColor(const SystemFilter& filter)
{
    // `fixedArgb` counts only when there is no token; with a token it is ignored.
    if (!filter.colorToken)
        return QColor::fromRgba(filter.fixedArgb);
    switch (*filter.colorToken) {
    case SystemFilterColorToken::Info:
        return AppColors::info();
    case SystemFilterColorToken::Danger:
        return AppColors::danger();
    case SystemFilterColorToken::Success:
        return AppColors::success();
    case SystemFilterColorToken::Warning:
        return AppColors::warning();
    }
    // Each enumerator returns above, so this only serves a value outside the enumeration. A new
    // token needs its own case, or it would be drawn in the accent colour.
    return AppColors::accent();
}


// `trailing` may be null. Otherwise the header becomes its parent, which is why callers create the
// button without one.
QWidget* sectionHeader(const QString& title, QWidget* trailing, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 16, 0, 4);
    // A local copy, so the bold weight applies to this header alone.
    AppTextStyle style = AppTextStyles::sectionTitle();
    style.font.setWeight(QFont::Bold);
    layout->addWidget(new AppLabel(title, style, row), 1);
    if (trailing) {
        trailing->setParent(row);
        layout->addWidget(trailing);
    }
    return row;
}

AppLabel* mutedText(const QString& text, QWidget* parent, AppColorToken tone = AppColorToken::TextMuted)
{
    auto* label = new AppLabel(text, AppTextStyles::bodySmall().withColor(tone), parent);
    label->setWordWrap(true);
    label->setContentsMargins(10, 4, 10, 4);
    return label;
}

// The column gets 100 parts of the width against 1 on each side, so it fills a narrow page; once
// it reaches its maximum width, the two stretches share the rest and centre it. The bottom margin
// leaves room for the floating button at the end of the scroll.
QScrollArea* centredPage(QWidget* column)
{
    QScrollArea* scroll = makePlainScrollArea();
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(24, 32, 24, kFabClearance);
    row->addStretch(1);
    column->setMaximumWidth(kMaxColumnWidth);
    row->addWidget(column, 100, Qt::AlignTop);
    row->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

// The same centring without a scroll area, for a column whose own list scrolls. The column expands
// in height to give that list the remaining space, and the page needs no bottom margin.
QWidget* fixedCentredPage(QWidget* column)
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(24, 32, 24, 0);
    row->addStretch(1);
    column->setMaximumWidth(kMaxColumnWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(column, 100);
    row->addStretch(1);
    return page;
}

// Whether two lists of saved filters show the same rows: their order on the screen,
// names and queries (a reorder also rewrites the stored positions).
bool showsTheSameRows(const QList<FilterEntry>& a, const QList<FilterEntry>& b)
{
    // With both end iterators given, `std::equal` also returns false for lists of different
    // length, so an added or removed filter counts as a difference.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const FilterEntry& x, const FilterEntry& y) {
        return x.id == y.id && x.name == y.name && x.query == y.query;
    });
}

} // namespace

FiltersScreen::FiltersScreen(ProviderScope& scope, FiltersScreenHooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_hooks(std::move(hooks))
    , m_saved(scope.read(savedFiltersProvider))
    , m_labels(scope.read(databaseProvider)->labelDao().watchLabels())
    , m_projects(scope.read(databaseProvider)->projectDao().watchActiveProjects())
{
    setObjectName(QStringLiteral("filtersScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    // Narrow phones: the pages shrink with the window rather than widening it.
    m_pages->setMinimumWidth(1);
    layout->addWidget(m_pages);
    // These come before the connections and first renders below, which use the widgets created
    // here.
    buildOverview();
    buildResults();
    connect(m_saved.get(), &LiveValueBase::changed, this, &FiltersScreen::renderSaved);
    connect(m_labels.get(), &LiveQueryBase::changed, this, &FiltersScreen::renderLabels);
    // Projects matter only for the names beside the tasks, so a change redraws the results; on the
    // overview `renderResults` returns at once.
    connect(m_projects.get(), &LiveQueryBase::changed, this, &FiltersScreen::renderResults);
    // Draws whatever the live values hold already instead of waiting for their next change.
    renderSaved();
    renderLabels();
    showOverview();
}

FiltersScreen::~FiltersScreen() = default;

// Keeps the number on `row` equal to the size of `tasks`; while the list has no data, the row
// shows no number. The lambda holds a raw pointer, so the connection doesn't keep the list alive:
// the caller must store the shared pointer, as `m_builtInCounts`, `m_savedCounts` and
// `m_labelCounts` do. With `row` as context, the connection ends when the row is destroyed.
void FiltersScreen::followCount(FilterRow* row, std::shared_ptr<LiveValue<QList<TaskEntry>>> tasks)
{
    auto update = [row, list = tasks.get()] {
        row->setCount(list->value().hasData() ? std::optional<int>(int(list->value().value().size())) : std::nullopt);
    };
    connect(tasks.get(), &LiveValueBase::changed, row, update);
    update();
}

void FiltersScreen::buildOverview()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(new AppLabel(QStringLiteral("Фильтры и метки"), AppTextStyles::pageTitle(), column));

    auto* addFilter = new AppIconButton(AppIcon::Plus, QStringLiteral("Новый фильтр"), nullptr, 32);
    addFilter->setObjectName(QStringLiteral("addFilter"));
    connect(addFilter, &QAbstractButton::clicked, this, &FiltersScreen::startNewFilter);
    layout->addWidget(sectionHeader(QStringLiteral("Мои фильтры"), addFilter, column));
    layout->addWidget(buildSaved(column));

    layout->addWidget(sectionHeader(QStringLiteral("Готовые"), nullptr, column));
    for (const SystemFilter& filter : systemFilters()) {
        auto* row = new FilterRow(AppIcon::WaterDrop, builtInColor(filter), filter.name, column);
        row->setObjectName(QStringLiteral("builtInFilter:") + filter.name);
        auto tasks = filteredTasksProvider.watch(m_scope, filter.query);
        followCount(row, tasks);
        // Holds the watched list for as long as the screen lives, since `followCount` doesn't own
        // it.
        m_builtInCounts.push_back(tasks);
        connect(row, &QAbstractButton::clicked, this,
                [this, filter] { showFilter(filter.name, filter.query); });
        layout->addWidget(row);
    }

    auto* addLabel = new AppIconButton(AppIcon::Plus, QStringLiteral("Создать метку"), nullptr, 32);
    addLabel->setObjectName(QStringLiteral("addLabel"));
    connect(addLabel, &QAbstractButton::clicked, this, &FiltersScreen::startNewLabel);
    layout->addWidget(sectionHeader(QStringLiteral("Метки"), addLabel, column));
    auto* labels = new QWidget(column);
    m_labelsColumn = new QVBoxLayout(labels);
    m_labelsColumn->setContentsMargins(0, 0, 0, 0);
    m_labelsColumn->setSpacing(2);
    // Manages the rows inside `m_labelsColumn`, so the layout has to exist first. `renderLabels`
    // hands it the wanted rows by key.
    m_labelRows = std::make_unique<KeyedWidgets>(m_labelsColumn);
    layout->addWidget(labels);
    layout->addStretch(1);

    m_overview = centredPage(column);
    m_pages->addWidget(m_overview);
}

// Loading, failure, none and the list are kept blocks shown in turn: a live change
// never takes the list's rows away from under the pointer or the focus.
QWidget* FiltersScreen::buildSaved(QWidget* parent)
{
    auto* saved = new QWidget(parent);
    auto* column = new QVBoxLayout(saved);
    column->setContentsMargins(0, 0, 0, 0);
    // All four blocks are created once here; `renderSaved` only switches their visibility.
    m_savedLoading = new QWidget(saved);
    auto* skeleton = new QVBoxLayout(m_savedLoading);
    skeleton->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i)
        skeleton->addWidget(new SkeletonRow(44, m_savedLoading));
    column->addWidget(m_savedLoading);
    m_savedError = mutedText(QStringLiteral("Не удалось загрузить"), saved, AppColorToken::Danger);
    column->addWidget(m_savedError);
    m_noSaved = mutedText(QStringLiteral("Сохранённых фильтров пока нет. Нажмите «+», чтобы сохранить запрос как фильтр."), saved);
    m_noSaved->setObjectName(QStringLiteral("noSavedFilters"));
    column->addWidget(m_noSaved);
    const auto filters = m_scope.read(filterControllerProvider);
    m_savedList = new SavedFilterList(
        [this, filters](const QStringList& ids) {
            // A failed write returns false and leaves `m_savedShown` in the old order, matching
            // what is stored.
            if (!runUserWrite(this, [&] { filters->reorder(ids); }))
                return false;
            // The rows move instead of being made anew when the stored order comes back.
            std::stable_sort(m_savedShown.begin(), m_savedShown.end(), [&ids](const FilterEntry& a, const FilterEntry& b) {
                // The sort key is the position in `ids`: for shown rows a, b, c and new ids c, a,
                // b the keys are 1, 2, 0, which gives c, a, b. When the store then reports that
                // order, `showsTheSameRows` holds and the rows are left alone.
                return ids.indexOf(a.id) < ids.indexOf(b.id);
            });
            return true;
        },
        [this] {
            // Catches up on a change that `renderSaved` put off. The zero timer lets the list's
            // own code return before its rows are touched.
            if (m_savedRenderPending)
                QTimer::singleShot(0, this, &FiltersScreen::renderSaved);
        },
        saved);
    column->addWidget(m_savedList);
    return saved;
}

void FiltersScreen::renderSaved()
{
    // Updated once the drag is over: its rows are still in use.
    if (m_savedList->isDragging()) {
        // Only a flag is kept, not the value: the later call reads `m_saved` afresh, so several
        // changes during one drag end in a single render of the newest state.
        m_savedRenderPending = true;
        return;
    }
    m_savedRenderPending = false;
    const AsyncValue<QList<FilterEntry>>& value = m_saved->value();
    const bool listed = value.hasData() && !value.value().isEmpty();
    m_savedLoading->setVisible(value.isLoading());
    m_savedError->setVisible(value.hasError());
    m_noSaved->setVisible(value.hasData() && value.value().isEmpty());
    m_savedList->setVisible(listed);
    // Without data the list is hidden but its rows and `m_savedShown` stay, so the same filters
    // can reappear without being rebuilt.
    if (!value.hasData())
        return;
    // The rows already say this (a reorder moved them before the store did): keep them.
    if (showsTheSameRows(value.value(), m_savedShown))
        return;
    // Stored before the rows are updated, because the rows' click handlers look their filter up in
    // this list.
    m_savedShown = value.value();
    showSavedRows(m_savedShown);
}

// A live change of the saved filters renames, adds, drops and moves rows in place: a
// row or its menu button may hold the focus, the pointer or an open menu.
void FiltersScreen::showSavedRows(const QList<FilterEntry>& saved)
{
    // `ids` and `rows` run in parallel: the row at an index belongs to the id at the same index.
    QStringList ids;
    QList<FilterRow*> rows;
    QHash<QString, SavedCount> counts;
    for (const FilterEntry& filter : saved) {
        // A filter already on the page keeps its row. A new row starts without a title and gets
        // its name just below.
        FilterRow* row = m_savedList->rowOf(filter.id);
        if (!row)
            row = makeSavedRow(filter.id);
        if (row->text() != filter.name) {
            row->setText(filter.name);
            row->setAccessibleName(filter.name);
        }
        // An unknown id yields a default SavedCount without tasks, so a new filter starts a watch
        // below. A mere rename keeps the running watch, and only a changed query replaces it.
        SavedCount count = m_savedCounts.value(filter.id);
        if (!count.tasks || count.query != filter.query) {
            // The old list may live on if something else holds it, and would then keep writing its
            // count into this row.
            if (count.tasks)
                disconnect(count.tasks.get(), nullptr, row, nullptr);
            count = {filter.query, filteredTasksProvider.watch(m_scope, filter.query)};
            followCount(row, count.tasks);
        }
        counts.insert(filter.id, count);
        ids.append(filter.id);
        rows.append(row);
    }
    // Replacing the whole map also releases the watched lists of filters that are gone.
    m_savedCounts = counts;
    m_savedList->setRows(ids, rows);
}

// Takes only the id, because the row outlives changes of name and query. Its handlers look up the
// current entry at the moment they need it.
FilterRow* FiltersScreen::makeSavedRow(const QString& id)
{
    auto* row = new FilterRow(AppIcon::Bookmark, AppColors::accent(), QString());
    row->setObjectName(QStringLiteral("savedFilter:") + id);
    auto* more = new AppIconButton(AppIcon::More, QStringLiteral("Действия"), nullptr, 28);
    more->setObjectName(QStringLiteral("filterActions"));
    // The row stays while the filter does, so it acts on the filter as stored now.
    connect(more, &QAbstractButton::clicked, this, [this, more, id] {
        QMenu menu;
        QAction* rename = menu.addAction(QStringLiteral("Переименовать"));
        QAction* remove = menu.addAction(QStringLiteral("Удалить"));
        QAction* chosen = execPopupMenu(menu, more, more->mapToGlobal(QPoint(0, more->height())));
        // Looked up after the menu closes: the filter may have been renamed or removed while it
        // was open. If it is gone, the choice is dropped.
        const std::optional<FilterEntry> filter = savedFilter(id);
        if (!filter)
            return;
        if (chosen == rename)
            showRenameFilterDialog(this, m_scope, filter->name, filter->id);
        else if (chosen == remove)
            removeFilter(*filter);
    });
    row->setTrailing(more);
    // Looks the filter up at the click, so an edited query opens with its present text and not the
    // one the row was made with.
    connect(row, &QAbstractButton::clicked, this, [this, id] {
        if (const std::optional<FilterEntry> filter = savedFilter(id))
            showFilter(filter->name, filter->query);
    });
    return row;
}

// Searches what the rows show now and returns a copy, which stays valid when `m_savedShown` is
// replaced, for instance while a dialog is open.
std::optional<FilterEntry> FiltersScreen::savedFilter(const QString& id) const
{
    for (const FilterEntry& filter : m_savedShown) {
        if (filter.id == id)
            return filter;
    }
    return std::nullopt;
}

void FiltersScreen::removeFilter(const FilterEntry& filter)
{
    // The message appears only if the write succeeded. The row isn't removed here; it goes when
    // `m_saved` reports the change.
    if (runUserWrite(this, [&] { m_scope.read(filterControllerProvider)->remove(filter.id); }))
        AppSnack::show(this, QStringLiteral("Фильтр удалён"));
}

void FiltersScreen::renderLabels()
{
    auto* parent = m_labelsColumn->parentWidget();
    const AsyncValue<QList<LabelEntry>>& value = m_labels->value();
    // Rows of labels that stay are updated where they stand: one may hold the focus
    // or the pointer's press.
    QList<KeyedWidget> rows;
    // Collects the watched lists of labels that are still present; those left out are released at
    // the end of this call.
    QHash<QString, std::shared_ptr<QObject>> counts;
    // Loading and failure are tested first, so `value.value()` is read only when there is data.
    if (value.isLoading()) {
        for (int i = 0; i < 2; ++i)
            rows.append({QStringLiteral("skeleton:%1").arg(i), {}, [parent] { return new SkeletonRow(44, parent); }});
    } else if (value.hasError()) {
        rows.append({QStringLiteral("error"), {}, [parent] {
                         return mutedText(QStringLiteral("Не удалось загрузить"), parent, AppColorToken::Danger);
                     }});
    } else if (value.value().isEmpty()) {
        rows.append({QStringLiteral("empty"), {}, [parent] {
                         return mutedText(QStringLiteral("Меток пока нет. Нажмите «+», чтобы создать первую и группировать "
                                                         "задачи по темам."),
                                          parent);
                     }});
    } else {
        for (const LabelEntry& label : value.value()) {
            const auto rename = [name = label.name](QWidget* row) {
                // The cast holds because rows with a "label:" key are made by `makeLabelRow`. The
                // key uses the id, so a renamed label keeps its row and only its text changes.
                static_cast<FilterRow*>(row)->setText(name);
                row->setAccessibleName(name);
            };
            rows.append({QStringLiteral("label:") + label.id, label.name,
                         [this, parent, label] { return makeLabelRow(label, parent); }, rename});
            if (m_labelCounts.contains(label.id))
                counts.insert(label.id, m_labelCounts.value(label.id));
        }
    }
    // The counts of gone labels go with their rows; new rows add theirs.
    std::swap(m_labelCounts, counts);
    // Must follow the swap: rows made during this call add their lists to `m_labelCounts`, and a
    // later swap would throw those away while the rows still rely on them. The previous map, now
    // in `counts`, lasts until the function returns.
    m_labelRows->show(rows);
}

FilterRow* FiltersScreen::makeLabelRow(const LabelEntry& label, QWidget* parent)
{
    auto* row = new FilterRow(AppIcon::Tag, AppColors::textMuted(), label.name, parent);
    row->setObjectName(QStringLiteral("label:") + label.id);
    auto tasks = labelTasksProvider.watch(m_scope, label.id);
    followCount(row, tasks);
    // Keeps the list alive for `followCount`; `renderLabels` carries the entry over for as long as
    // the label exists.
    m_labelCounts.insert(label.id, tasks);
    connect(row, &QAbstractButton::clicked, this, [this, id = label.id] {
        // The hook is optional, and without it a click does nothing. Unlike a filter, a label
        // opens a route of its own and not this screen's results page.
        if (m_hooks.navigate)
            m_hooks.navigate(QStringLiteral("/labels/") + id);
    });
    return row;
}

void FiltersScreen::buildResults()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* back = new AppIconButton(AppIcon::ArrowBack, QStringLiteral("Назад"), column, 36);
    back->setObjectName(QStringLiteral("filterBack"));
    connect(back, &QAbstractButton::clicked, this, &FiltersScreen::showOverview);
    header->addWidget(back);
    m_resultsTitle = new AppLabel(QString(), AppTextStyles::pageTitle(), column);
    m_resultsTitle->setObjectName(QStringLiteral("filterTitle"));
    header->addWidget(m_resultsTitle, 1);
    layout->addLayout(header);
    m_resultsCount = new AppLabel(QString(), AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted), column);
    m_resultsCount->setObjectName(QStringLiteral("filterCount"));
    // 44 is the back button's 36 plus the header spacing of 8, which lines the count up with the
    // title.
    m_resultsCount->setContentsMargins(44, 0, 0, 0);
    layout->addWidget(m_resultsCount);

    m_resultsBody = new QStackedWidget(column);
    // The order matters: `renderResults` selects these pages by number, 0 for the skeleton, 1 for
    // the error and 2 for the empty state.
    m_resultsBody->addWidget(new SkeletonList(4));
    m_resultsBody->addWidget(new ErrorState());
    m_resultsBody->addWidget(new EmptyState(
        QStringLiteral("Ничего не найдено"),
        QStringLiteral("Под этот фильтр пока нет задач. Измените условия или добавьте подходящую задачу.")));
    auto environment = taskViewEnvironment(m_scope);
    // An `openTask` already in the environment takes precedence; the hook only fills a gap and
    // receives just the task's id.
    if (!environment->openTask && m_hooks.openTask)
        environment->openTask = [open = m_hooks.openTask](const TaskEntry& task) { open(task.id); };
    m_resultTasks = new TaskResultList(environment);
    m_resultsBody->addWidget(m_resultTasks);
    layout->addWidget(m_resultsBody, 1);
    // The list scrolls itself; the header stays above it.
    m_results = fixedCentredPage(column);
    m_pages->addWidget(m_results);
}

void FiltersScreen::showFilter(const std::optional<QString>& name, const QString& query)
{
    m_chosenName = name;
    m_chosenQuery = query;
    // Dropping the pointer alone might not end the old list if it has another holder, and its
    // changes would still reach this screen. Cutting the connection first also avoids a double one
    // when the same query is chosen again.
    if (m_chosenTasks)
        disconnect(m_chosenTasks.get(), nullptr, this, nullptr);
    m_chosenTasks = filteredTasksProvider.watch(m_scope, query);
    // Goes to `onChosenTasksChanged`, which tries a small update before falling back to a full
    // render.
    connect(m_chosenTasks.get(), &LiveValueBase::changed, this, &FiltersScreen::onChosenTasksChanged);
    m_resultsTitle->setText(name && !name->isEmpty() ? *name : QStringLiteral("Фильтр"));
    // Filled before the page is switched, so the results never appear with the previous filter's
    // content.
    renderResults();
    m_pages->setCurrentWidget(m_results);
}

void FiltersScreen::showOverview()
{
    if (m_chosenTasks)
        disconnect(m_chosenTasks.get(), nullptr, this, nullptr);
    // A null list marks that no filter is chosen, which turns later calls of `renderResults` into
    // no-ops.
    m_chosenTasks.reset();
    m_chosenName.reset();
    m_chosenQuery.clear();
    // Drops the rows of the page being left. `buildResults` must have run by now, which the
    // constructor's order ensures.
    m_resultTasks->setTasks({});
    m_pages->setCurrentWidget(m_overview);
}

bool FiltersScreen::isShowingResults() const
{
    return m_pages->currentWidget() == m_results;
}

void FiltersScreen::renderResults()
{
    if (!m_chosenTasks)
        return;
    const AsyncValue<QList<TaskEntry>>& value = m_chosenTasks->value();
    // Empties the list whenever another page is about to cover it, so no outdated rows remain
    // behind the skeleton, error or empty state.
    if (!value.hasData() || value.value().isEmpty())
        m_resultTasks->setTasks({});
    if (!value.hasData()) {
        m_resultsCount->setText(QStringLiteral("Загрузка"));
        m_resultsBody->setCurrentIndex(value.hasError() ? 1 : 0);
        return;
    }
    m_resultsCount->setText(QStringLiteral("Задач: ") + QString::number(value.value().size()));
    if (value.value().isEmpty()) {
        m_resultsBody->setCurrentIndex(2);
        return;
    }
    m_resultTasks->setTasks(value.value(), projectNames());
    m_resultsBody->setCurrentWidget(m_resultTasks);
}

void FiltersScreen::onChosenTasksChanged()
{
    // Null when this kind of list doesn't report single changes; a full render follows in that
    // case.
    const auto* rows = dynamic_cast<const TaskListChangeSource*>(m_chosenTasks.get());
    const AsyncValue<QList<TaskEntry>>& value = m_chosenTasks->value();
    // A single change can be applied only to rows already on display. Coming from loading, an
    // error or the empty state, or going to one, needs the page switch that `renderResults` makes.
    const bool shown = value.hasData() && !value.value().isEmpty() && m_resultsBody->currentWidget() == m_resultTasks;
    // `lastChange` is read only after both checks pass. If the list can't follow the change,
    // control falls through to the full render.
    if (rows && shown && m_resultTasks->followTaskChange(rows->lastChange(), projectNames())) {
        m_resultsCount->setText(QStringLiteral("Задач: ") + QString::number(value.value().size()));
        return;
    }
    renderResults();
}

// Maps project ids to names. It is empty until the projects have loaded; their change signal then
// renders the results again with the names.
QHash<QString, QString> FiltersScreen::projectNames() const
{
    QHash<QString, QString> names;
    if (m_projects->value().hasData()) {
        for (const ProjectEntry& project : m_projects->value().value())
            names.insert(project.id, project.name);
    }
    return names;
}

// Two steps: the first dialog yields the query, and only then does the second ask for a name and
// store the filter. Cancelling either one ends the sequence with nothing saved.
void FiltersScreen::startNewFilter()
{
    ModalRoute* route = showFilterQueryDialog(this);
    route->onFinished(this, [this](const QVariant& query) {
        if (!query.isValid() || query.toString().isEmpty())
            return;
        ModalRoute* save = showSaveFilterDialog(this, m_scope, query.toString());
        save->onFinished(this, [this](const QVariant& id) {
            // An id means the filter was stored, so the message is shown. The new row itself
            // arrives through `m_saved`.
            if (id.isValid() && !id.toString().isEmpty())
                AppSnack::show(this, QStringLiteral("Фильтр сохранён"));
        });
    });
}

void FiltersScreen::startNewLabel()
{
    // The resulting id isn't needed here: the new label reaches the page through `m_labels`.
    showCreateLabelDialog(this, m_scope);
}

QWidget* createFiltersScreen(ProviderScope& scope, FiltersScreenHooks hooks)
{
    return new FiltersScreen(scope, std::move(hooks));
}

// The router's entry point; the route match carries nothing this page uses. The first hook
// replaces the location for label pages, the second pushes a task on top. Both take a string, so
// mixing up their order could go unnoticed by the compiler.
QWidget* createFiltersScreen(ProviderScope& scope, const RouteMatch&)
{
    AppRouter* router = scope.read(appRouterProvider);
    return createFiltersScreen(scope, {[router](const QString& to) { router->go(to); },
                                     [router](const QString& id) { router->push(QStringLiteral("/task/") + id); }});
}

} // namespace korvane
