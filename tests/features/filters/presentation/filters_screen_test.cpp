/*
 * Runs the filters screen over the fixture's database and checks it through its widgets, found by
 * object name. Tests write through the DAOs, the dialogs or a simulated drop, call settle so that
 * live lists reach the screen, and then compare titles, counts, row order and row identity. Much
 * of it is about updates in place: a row must stay the same object, with its focus and press,
 * while the data under it changes. The first tests need no database and cover the reordering of
 * ids, the help text and the place of a row's count.
 */
#include "database/daos/filter_dao.h"
#include "features/filters/presentation/filter_dialogs.h"
#include "features/filters/presentation/filter_row.h"
#include "features/filters/presentation/filters_screen.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/presentation/task_result_list.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/snack_bar.h"
#include "support/model_signal_spies.h"
#include "support/provider_fixture.h"
#include "support/shown_task_rows.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTest>

#include <sqlite3.h>

namespace korvane {
namespace {

TEST(FilterOrder, MovesOneIdToTheGapItWasDroppedIn)
{
    const QStringList ids = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                             QStringLiteral("e")};
    const struct
    {
        int from;
        // Gaps run from 0, above the first row, to 5, below the last, and are counted with the
        // moved row still in place. A row at 3 therefore touches gaps 3 and 4, and both leave the
        // order alone.
        int gap;
        const char* order;
    } cases[] = {
        {2, 0, "cabde"}, // the third to the top
        {0, 5, "bcdea"}, // the first to the bottom
        {1, 3, "acbde"}, // down by one: the gap counts the moved row
        {3, 3, "abcde"}, // dropped where it was
        {3, 4, "abcde"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        // For from 1 and gap 3, taking out b leaves "acde"; the gap between c and d is then index
        // 2, which gives "acbde". Moving upwards needs no such shift: from 2 to gap 0 gives
        // "cabde".
        EXPECT_EQ(reorderedIds(ids, c.from, c.gap).join(QString()), QString::fromLatin1(c.order));
    }
}

TEST(FilterHelp, NamesOnlyWhatTheLanguageUnderstands)
{
    // The parser treats date literals as ordinary words, so the help must not promise a date
    // format.
    EXPECT_FALSE(filterLanguageHelp().contains(QStringLiteral("ISO")));
    EXPECT_TRUE(filterLanguageHelp().contains(QStringLiteral("выполнено:да/нет")));
}

// Counts stand in one column whether a row carries a control at its end or not.
TEST(FilterRowCount, StandsInOneColumnWithOrWithoutATrailingControl)
{
    FilterRow plain(AppIcon::WaterDrop, Qt::blue, QStringLiteral("Приоритет 1"));
    FilterRow withMenu(AppIcon::Bookmark, Qt::blue, QStringLiteral("Без срока"));
    withMenu.setTrailing(new QWidget);
    for (FilterRow* row : {&plain, &withMenu}) {
        // Both rows get the same width, since the right edges compared below are in each row's own
        // coordinates.
        row->resize(600, FilterRow::kHeight);
        row->setCount(7);
    }
    // Two empty boxes would have equal right edges too, so without this check the comparison could
    // pass with no count laid out.
    ASSERT_FALSE(plain.countBox().isEmpty());
    EXPECT_EQ(plain.countBox().right(), withMenu.countBox().right());
    // The count ends before the strip kept for a trailing control. As both right edges are equal,
    // this holds for the row without a control as well.
    EXPECT_LT(withMenu.countBox().right(), 600 - FilterRow::kTrailingWidth);
    plain.setCount(0);
    EXPECT_TRUE(plain.countBox().isEmpty());
}

class FiltersScreenTest : public test::ProviderFixture
{
protected:
    FiltersScreenTest()
    {
        window.resize(1280, 800);
        // The first callback stores the route the screen asks for in went, so tests can check
        // navigation without a router. The screen is a child of window and is deleted with it.
        screen = new FiltersScreen(scope(), {[this](const QString& to) { went = to; }, {}}, &window);
        screen->setGeometry(window.rect());
        window.show();
        settle();
    }

    // The newest dialog's parts: a closed one fades out for a moment beside it.
    template<typename T>
    T* newest(const QString& name)
    {
        // findChildren lists siblings in child order and a new child is appended, so the last
        // match belongs to the dialog opened last. The result is null when nothing has that name.
        const auto found = window.findChildren<T*>(name);
        return found.isEmpty() ? nullptr : found.last();
    }
    AppButton* button(const char* name) { return newest<AppButton>(QString::fromLatin1(name)); }
    QLineEdit* field() { return newest<QLineEdit>(QStringLiteral("dialogField")); }
    QString errorText()
    {
        auto* error = newest<InlineError>(QStringLiteral("dialogError"));
        // No error widget and a hidden one both read as empty text, so a test can compare the
        // message without checking for null first.
        return error && !error->isHidden() ? error->message() : QString();
    }

    QWidget window;
    FiltersScreen* screen = nullptr;
    QString went;
};

TEST_F(FiltersScreenTest, NewFilterAsksForAQueryThenANameAndRefusesBlanks)
{
    screen->startNewFilter();
    QApplication::processEvents();
    // Spaces alone count as no query: the dialog stays open with its error, and the same field
    // takes the next text.
    field()->setText(QStringLiteral("   "));
    button("dialogConfirm")->click();
    EXPECT_EQ(errorText(), QStringLiteral("Введите запрос"));

    field()->setText(QStringLiteral(" п1 @работа "));
    button("dialogConfirm")->click();
    settle();
    // settle lets the name dialog replace the query dialog. From here field() and button() find
    // the newer one, even if the older is still fading out.
    ASSERT_NE(field(), nullptr);
    EXPECT_TRUE(field()->text().isEmpty()); // now the name dialog

    button("dialogConfirm")->click();
    EXPECT_EQ(errorText(), QStringLiteral("Введите название фильтра"));
    // A name of 81 characters gets past the blank check but is refused on saving, so the general
    // save error appears. The table must still be empty, and the dialog stays open for the shorter
    // name below.
    field()->setText(QString(81, QLatin1Char('x')));
    button("dialogConfirm")->click();
    EXPECT_EQ(errorText(), QStringLiteral("Не удалось сохранить фильтр. Попробуйте ещё раз."));
    EXPECT_TRUE(db().filterDao().getAll().isEmpty());

    field()->setText(QStringLiteral("Срочное"));
    button("dialogConfirm")->click();
    settle();
    ASSERT_EQ(db().filterDao().getAll().size(), 1);
    // The query was typed with a space at each end and is stored without them.
    EXPECT_EQ(db().filterDao().getAll().first().query, QStringLiteral("п1 @работа"));
    EXPECT_EQ(AppSnack::current(&window)->text(), QStringLiteral("Фильтр сохранён"));
    EXPECT_NE(window.findChild<FilterRow*>(QStringLiteral("savedFilter:") + db().filterDao().getAll().first().id),
              nullptr);
}

TEST_F(FiltersScreenTest, ResultsCountFollowTheLiveListAndBackReturns)
{
    addTask(QStringLiteral("a"), [](TasksCompanion& t) { t.priority = qint64(1); });
    screen->showFilter(QStringLiteral("Срочные"), QStringLiteral("п1"));
    settle();
    // The same label is read after the second task and after the second showFilter, so the screen
    // must update this widget and not replace it.
    auto* count = window.findChild<AppLabel*>(QStringLiteral("filterCount"));
    EXPECT_EQ(count->text(), QStringLiteral("Задач: 1"));
    addTask(QStringLiteral("b"), [](TasksCompanion& t) { t.priority = qint64(1); });
    settle();
    EXPECT_EQ(count->text(), QStringLiteral("Задач: 2"));

    // Without a name the title falls back to "Фильтр". Both tasks have priority 1, so "п2" matches
    // none and the count drops from 2 to 0.
    screen->showFilter(std::nullopt, QStringLiteral("п2"));
    settle();
    EXPECT_EQ(window.findChild<AppLabel*>(QStringLiteral("filterTitle"))->text(), QStringLiteral("Фильтр"));
    EXPECT_EQ(count->text(), QStringLiteral("Задач: 0"));
    window.findChild<QAbstractButton*>(QStringLiteral("filterBack"))->click();
    EXPECT_FALSE(screen->isShowingResults());
}

// The rows of the filter's results shown in the window.
QStringList shownResultRows(QWidget& window)
{
    return test::shownTaskRows(*window.findChild<TaskResultList*>(QStringLiteral("taskResults")));
}

TEST_F(FiltersScreenTest, AChangedTaskOfTheResultsShowsWhatAFreshScreenShows)
{
    // More than a few rows, for the writes of many rows in one commit (a download).
    for (int i = 0; i < 40; ++i)
        addTask(QStringLiteral("t%1").arg(i), [i](TasksCompanion& t) { t.priority = qint64(1); t.sortOrder = i; });
    // Tasks the filter never shows, for downloads that touch few or none of its rows.
    for (int i = 0; i < 30; ++i)
        addTask(QStringLiteral("o%1").arg(i), [i](TasksCompanion& t) { t.priority = qint64(2); t.sortOrder = i; });
    const auto renamedInOneCommit = [this](const QStringList& ids, const QString& title) {
        // One transaction makes the writes a single commit, as a download does. Appending the id
        // keeps the titles distinct, so a row showing another row's title would be noticed.
        db().transaction([&] {
            for (const QString& id : ids)
                db().update(db().tasks(), TasksCompanion{.title = QString(title + id)}, QStringLiteral("id = ?1"), {id});
        });
    };
    // The range is half open: 6 to 40 writes t6 to t39, which is 34 rows. By the time that case
    // runs t0 is back and only t3 and t5 are out of the filter, so all 34 are shown rows.
    const auto inOneCommit = [this](int from, int to, const std::function<TasksCompanion(int)>& change) {
        db().transaction([&] {
            for (int i = from; i < to; ++i)
                db().update(db().tasks(), change(i), QStringLiteral("id = ?1"), {QStringLiteral("t%1").arg(i)});
        });
    };
    QStringList unshown;
    for (int i = 0; i < 30; ++i)
        unshown << QStringLiteral("o%1").arg(i);
    screen->showFilter(QStringLiteral("Срочные"), QStringLiteral("п1"));
    settle();
    // A download's rows changed where they stand cost those rows: the list's model
    // announces each shown row it changed, and nothing of the rest (-1: not checked).
    const struct
    {
        const char* name;
        std::function<void()> write;
        int rowsChanged = -1;
    } writes[] = {
        {"a download of rows it does not show", [&] { renamedInOneCommit(unshown, QStringLiteral("С сервера ")); }, 0},
        {"a download of rows one of which it shows", [&] {
             // Thirty hidden rows and one shown row change in one commit, and exactly one changed
             // row may be announced. Reacting to the number of rows written would fail here.
             renamedInOneCommit(unshown + QStringList{QStringLiteral("t7")}, QStringLiteral("Снова с сервера "));
         }, 1},
        {"renamed", [&] { db().update(db().tasks(), TasksCompanion{.title = QStringLiteral("Новое имя")}, QStringLiteral("id = ?1"), {QStringLiteral("t2")}); }},
        {"completed", [&] { db().update(db().tasks(), TasksCompanion{.isCompleted = true}, QStringLiteral("id = ?1"), {QStringLiteral("t3")}); }},
        {"left the filter", [&] { db().update(db().tasks(), TasksCompanion{.priority = qint64(2)}, QStringLiteral("id = ?1"), {QStringLiteral("t0")}); }},
        {"the last one left", [&] { db().update(db().tasks(), TasksCompanion{.priority = qint64(3)}, QStringLiteral("id = ?1"), {QStringLiteral("t5")}); }},
        {"came into the filter", [&] { db().update(db().tasks(), TasksCompanion{.priority = qint64(1)}, QStringLiteral("id = ?1"), {QStringLiteral("t0")}); }},
        {"many renamed in one commit", [&] { inOneCommit(6, 40, [](int i) { return TasksCompanion{.title = QStringLiteral("С сервера %1").arg(i)}; }); }, 34},
        {"many renamed and one moved in one commit", [&] {
             inOneCommit(6, 30, [](int i) {
                 // Sort order 100 puts t20 behind t39, whose order is 39, so a move has to be
                 // handled in the same commit as 23 renames.
                 return i == 20 ? TasksCompanion{.sortOrder = qint64(100)} : TasksCompanion{.title = QStringLiteral("Снова %1").arg(i)};
             });
         }},
        {"many renamed, the last one completed", [&] {
             inOneCommit(20, 40, [](int i) {
                 // Completing t39 takes it out of a filter that shows open tasks, while t20 to t38
                 // are renamed in the same commit.
                 return i == 39 ? TasksCompanion{.isCompleted = true} : TasksCompanion{.title = QStringLiteral("Ещё %1").arg(i)};
             });
         }},
    };
    // The screen's live list: what it told the screen of each write.
    const auto results = filteredTasksProvider.watch(scope(), QStringLiteral("п1"));
    // The change details come from a second interface of the live value, hence the cast across. A
    // null result would mean the list cannot say which rows changed.
    const auto* listChanges = dynamic_cast<const TaskListChangeSource*>(results.get());
    ASSERT_NE(listChanges, nullptr);
    int wholeLists = 0;
    qsizetype listRows = 0;
    QObject listening; // gone before the counts it adds to
    QObject::connect(results.get(), &LiveValueBase::changed, &listening, [&] {
        // lastChange describes only the latest change, so it is read inside the handler and
        // summed. The flag adds one for each change that was announced as a whole new list.
        wholeLists += listChanges->lastChange().everything;
        listRows += qsizetype(listChanges->lastChange().rows.size());
    });
    // The writes build on one another and their order matters: t0 must leave the filter before a
    // later case can bring it back.
    for (const auto& write : writes) {
        SCOPED_TRACE(write.name);
        // New spies for each write start from zero, so what an earlier case announced is not
        // counted again.
        test::ModelSignalSpies announced(window.findChild<TaskResultList*>(QStringLiteral("taskResults"))->listModel());
        wholeLists = 0;
        listRows = 0;
        write.write();
        settle();
        if (write.rowsChanged >= 0) {
            EXPECT_EQ(wholeLists, 0);
            EXPECT_EQ(listRows, write.rowsChanged);
            // Inserts, removals and resets must all be absent. A reset would show the right rows
            // too, but the rows would not have been updated where they stand.
            EXPECT_EQ(announced.structural() + announced.removed.size(), 0);
            EXPECT_EQ(announced.changed.size(), write.rowsChanged);
        }
        // A screen built after the write has no earlier rows to update, so it serves as the
        // reference. It gets the same size as the first, because the number of rows shown depends
        // on the height.
        QWidget freshWindow;
        freshWindow.resize(1280, 800);
        auto* fresh = new FiltersScreen(scope(), {}, &freshWindow);
        fresh->setGeometry(freshWindow.rect());
        freshWindow.show();
        fresh->showFilter(QStringLiteral("Срочные"), QStringLiteral("п1"));
        settle();
        EXPECT_EQ(shownResultRows(window), shownResultRows(freshWindow));
        EXPECT_EQ(window.findChild<AppLabel*>(QStringLiteral("filterCount"))->text(),
                  freshWindow.findChild<AppLabel*>(QStringLiteral("filterCount"))->text());
    }
}

TEST_F(FiltersScreenTest, RenameStoresTheNameAndLabelRowsOpenTheirLabel)
{
    const QString id = db().filterDao().createFilter(QStringLiteral("Старое"), QStringLiteral("п1"));
    const QString labelId = addLabel(QStringLiteral("дом"));
    settle();
    ModalRoute* route = showRenameFilterDialog(&window, scope(), QStringLiteral("Старое"), id);
    bool renamed = false;
    // The dialog reports through its result, so this checks that a successful rename hands back
    // true, apart from the stored name checked below.
    route->onFinished(&window, [&](const QVariant& result) { renamed = result.toBool(); });
    QApplication::processEvents();
    EXPECT_EQ(field()->text(), QStringLiteral("Старое"));
    field()->setText(QStringLiteral("Новое"));
    button("dialogConfirm")->click();
    settle();
    EXPECT_TRUE(renamed);
    EXPECT_EQ(db().filterDao().getAll().first().name, QStringLiteral("Новое"));

    window.findChild<FilterRow*>(QStringLiteral("label:") + labelId)->click();
    // A label row opens a route with the label's id, not its name, so the link holds after a
    // rename.
    EXPECT_EQ(went, QStringLiteral("/labels/") + labelId);
}

// Drops the first saved filter below the last one, as the drag of a long press does.
void dropFirstSavedFilterAtTheEnd(QWidget& window)
{
    QWidget* list = window.findChild<QWidget*>(QStringLiteral("savedFilters"));
    ASSERT_NE(list, nullptr);
    QMimeData data;
    // The payload is the index of the dragged row as text, here "0" for the first. The row is
    // named by position, so it must match the order on screen.
    data.setData(QStringLiteral("application/x-korvane-saved-filter"), QByteArray("0"));
    const QPoint at(10, list->height() - 1);
    // Qt passes a drop on to the widget that accepted the drag enter, so without this event the
    // drop would not arrive.
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &drop);
}

QStringList savedFilterNamesOnScreen(QWidget& window)
{
    QStringList names;
    QWidget* list = window.findChild<QWidget*>(QStringLiteral("savedFilters"));
    // Reads the layout and not the list of children, because a row that moves keeps its parent and
    // only its layout position tells the order seen. A missing list gives no names, and items that
    // hold no FilterRow are passed over.
    for (int i = 0; list && i < list->layout()->count(); ++i) {
        if (auto* row = qobject_cast<FilterRow*>(list->layout()->itemAt(i)->widget()))
            names << row->objectName();
    }
    return names;
}

TEST_F(FiltersScreenTest, ADropReordersTheSameRowsOrChangesNothingWhenTheWriteFails)
{
    QStringList ids;
    for (const char* name : {"Первый", "Второй", "Третий"})
        ids << QStringLiteral("savedFilter:") + db().filterDao().createFilter(QString::fromUtf8(name), QStringLiteral("п1"));
    settle();
    ASSERT_EQ(savedFilterNamesOnScreen(window), ids);
    FilterRow* first = window.findChild<FilterRow*>(ids.first());

    // With the write refused, the drop must leave the order as it was and say so. The fault is
    // cleared before the second drop, which repeats the same move and has to succeed.
    db().connection().setWriteFault(SQLITE_FULL);
    dropFirstSavedFilterAtTheEnd(window);

    settle();
    ASSERT_NE(AppSnack::current(&window), nullptr);
    EXPECT_EQ(AppSnack::current(&window)->text(), QStringLiteral("Не удалось сохранить изменения"));
    EXPECT_EQ(savedFilterNamesOnScreen(window), ids);
    db().connection().setWriteFault(std::nullopt);

    dropFirstSavedFilterAtTheEnd(window);
    settle();
    // Row 0 dropped below the last one gives 1, 2, 0. Screen and table are both compared with
    // this, so a move that is only shown, or only stored, fails.
    const QStringList moved{ids.at(1), ids.at(2), ids.at(0)};
    EXPECT_EQ(savedFilterNamesOnScreen(window), moved);
    QStringList stored;
    for (const FilterEntry& filter : db().filterDao().getAll())
        stored << QStringLiteral("savedFilter:") + filter.id;
    EXPECT_EQ(stored, moved);
    // The row that moved is the one that was there, not a copy made anew.
    EXPECT_EQ(window.findChild<FilterRow*>(ids.first()), first);
}

// A filter renamed, added or removed (here, or by a sync download) changes the list in
// place: the row the user is on keeps its focus, and it follows its filter's new name
// and query.
TEST_F(FiltersScreenTest, ALiveChangeUpdatesTheSavedRowsInPlace)
{
    const QString kept = db().filterDao().createFilter(QStringLiteral("Срочное"), QStringLiteral("п1"));
    const QString dropped = db().filterDao().createFilter(QStringLiteral("Лишнее"), QStringLiteral("п2"));
    addTask("urgent", [](TasksCompanion& t) { t.priority = qint64(1); });
    settle();
    // A QPointer turns null when its row is deleted. That shows afterwards whether the kept row
    // lived on and the dropped one went, without touching freed memory.
    const QPointer<FilterRow> row = window.findChild<FilterRow*>(QStringLiteral("savedFilter:") + kept);
    const QPointer<FilterRow> leaving = window.findChild<FilterRow*>(QStringLiteral("savedFilter:") + dropped);
    ASSERT_TRUE(row && leaving);
    window.activateWindow();
    // A widget has the focus only while its window is active, so the focus checks would fail
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    row->setFocus();
    ASSERT_TRUE(row->hasFocus());
    EXPECT_EQ(row->count(), std::optional<int>(1));

    FiltersCompanion edit;
    edit.name = QStringLiteral("Очень срочное");
    edit.query = QStringLiteral("п4");
    db().update(db().filters(), edit, QStringLiteral("id = ?"), {kept});
    db().deleteWhere(db().filters(), QStringLiteral("id = ?"), {dropped});
    const QString added = db().filterDao().createFilter(QStringLiteral("Новое"), QStringLiteral("п3"));
    settle();
    // A row released by deleteLater goes only when its DeferredDelete event is delivered. Sending
    // those events now makes sure that leaving is null below, and that a kept row wrongly released
    // would show as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(savedFilterNamesOnScreen(window),
              (QStringList{QStringLiteral("savedFilter:") + kept, QStringLiteral("savedFilter:") + added}));
    ASSERT_TRUE(row);
    EXPECT_EQ(window.findChild<FilterRow*>(QStringLiteral("savedFilter:") + kept), row.data());
    EXPECT_EQ(row->text(), QStringLiteral("Очень срочное"));
    EXPECT_EQ(row->count(), std::optional<int>(0)) << "the count follows the new query, which matches nothing";
    EXPECT_TRUE(row->hasFocus());
    EXPECT_FALSE(leaving);

    // The click must open the filter with its new name and query. A row that had only changed its
    // text would still show the one task of priority 1.
    row->click();
    settle();
    EXPECT_EQ(window.findChild<AppLabel*>(QStringLiteral("filterTitle"))->text(), QStringLiteral("Очень срочное"));
    EXPECT_EQ(window.findChild<AppLabel*>(QStringLiteral("filterCount"))->text(), QStringLiteral("Задач: 0"));
}

// Having none and having some are kept blocks shown in turn: the last filter going
// and a first one coming leave the same hint and the same list.
TEST_F(FiltersScreenTest, TheSavedFiltersSwitchBetweenNoneAndAListInPlace)
{
    // Both blocks exist from the start and differ only in visibility, so they can be held across
    // the switch and compared afterwards.
    const QPointer<QWidget> none = window.findChild<QWidget*>(QStringLiteral("noSavedFilters"));
    const QPointer<QWidget> list = window.findChild<QWidget*>(QStringLiteral("savedFilters"));
    ASSERT_TRUE(none && list);
    EXPECT_TRUE(none->isVisible());
    EXPECT_FALSE(list->isVisible());

    const QString id = db().filterDao().createFilter(QStringLiteral("Срочное"), QStringLiteral("п1"));
    settle();
    EXPECT_FALSE(none->isVisible());
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(window.findChild<FilterRow*>(QStringLiteral("savedFilter:") + id));

    db().deleteWhere(db().filters(), QStringLiteral("id = ?"), {id});
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(none && list) << "neither block is made anew";
    EXPECT_TRUE(none->isVisible());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("noSavedFilters")), none.data());
    EXPECT_FALSE(window.findChild<FilterRow*>(QStringLiteral("savedFilter:") + id));
}

// The labels column changes in place: the row the user holds (focus and a press in
// progress) stays through additions, removals, a rename and a new count, and the
// click that began before the change still opens its label.
TEST_F(FiltersScreenTest, ALabelRowHeldByTheUserSurvivesLiveChanges)
{
    const QString home = addLabel(QStringLiteral("дом"));
    const QString call = addLabel(QStringLiteral("звонок"));
    settle();
    const QPointer<FilterRow> row = window.findChild<FilterRow*>(QStringLiteral("label:") + call);
    ASSERT_TRUE(row);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    row->setFocus();
    // The press is left without a release until all changes are done, so the button stays down
    // through each of them.
    QTest::mousePress(row, Qt::LeftButton, {}, row->rect().center());
    ASSERT_TRUE(row->isDown());

    struct Change
    {
        const char* name;
        std::function<void()> apply;
        // Title and count are what the held row shows after this change and those before it: the
        // rename stays in force when the task gets the label, and only then does the count go from
        // 0 to 1.
        QString title;
        std::optional<int> count;
    };
    const QList<Change> changes{
        {"a label added", [&] { addLabel(QStringLiteral("работа")); }, QStringLiteral("звонок"), 0},
        {"another label gone", [&] { db().deleteWhere(db().labels(), QStringLiteral("id = ?1"), {home}); },
         QStringLiteral("звонок"), 0},
        {"it is renamed",
         [&] { renameLabel(call, QStringLiteral("созвон")); },
         QStringLiteral("созвон"), 0},
        {"a task gets it",
         [&] {
             addTask(QStringLiteral("t-call"));
             link(QStringLiteral("t-call"), call);
         },
         QStringLiteral("созвон"), 1},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        settle();
        ASSERT_TRUE(row);
        // Finding the same object by name rules out a second row built beside the held one.
        EXPECT_EQ(window.findChild<FilterRow*>(QStringLiteral("label:") + call), row.data());
        EXPECT_EQ(row->text(), change.title);
        EXPECT_EQ(row->count(), change.count);
        EXPECT_TRUE(row->hasFocus());
        EXPECT_TRUE(row->isDown());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window.findChild<FilterRow*>(QStringLiteral("label:") + home));
    EXPECT_TRUE(window.findChild<FilterRow*>(QStringLiteral("label:label-работа")));

    // Releasing inside the row completes the click that began four changes earlier. A row replaced
    // in between would have lost the press, and went would stay empty.
    QTest::mouseRelease(row, Qt::LeftButton, {}, row->rect().center());
    EXPECT_EQ(went, QStringLiteral("/labels/") + call);
}

} // namespace
} // namespace korvane
