/*
 * Drives the settings pages as live widgets over a test database and compares what they show, what
 * text lands in the settings table and where they navigate. The fixture puts its database and a
 * recording notification service into a provider scope, so a page built from that scope shares one
 * store with the test. A typical test seeds values, opens a section, acts on a widget, settles the
 * event queue and then checks both the widget and the stored text. Settling comes before the
 * checks because loads and stored changes reach the page through the event loop. The delivery
 * checks and the key recorder are also built directly, without a section page around them.
 */
#include "database/daos/notification_dao.h"
#include "database/daos/profile_dao.h"
#include "database/daos/project_dao.h"
#include "shared/widgets/app_button.h"
#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "features/desktop_tray/application/quick_add_hot_key_status.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/settings/application/settings_repository.h"
#include "features/settings/domain/settings_keys.h"
#include "features/settings/presentation/accent_color_setting.h"
#include "features/settings/presentation/binding_recorder_dialog.h"
#include "features/settings/presentation/collab_notifications_setting.h"
#include "features/notifications/application/notification_delivery_status.h"
#include "features/settings/presentation/notification_delivery_checks.h"
#include "features/settings/presentation/quick_add_actions_setting.h"
#include "features/settings/presentation/settings_dropdown.h"
#include "features/settings/presentation/settings_row.h"
#include "features/settings/presentation/settings_screen.h"
#include "features/settings/presentation/settings_screens.h"
#include "features/settings/presentation/settings_section_screen.h"
#include "features/settings/presentation/shortcut_bindings_setting.h"
#include "features/navigation/domain/route_table.h"
#include "database/database_providers.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"
#include "features/update/application/update_providers.h"
#include "features/update/application/update_repository.h"
#include "features/update/domain/update_check_result.h"
#include "support/database_fixture.h"
#include "support/fake_http_server.h"
#include "support/recording_notification_service.h"
#include "support/temp_database.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane {
namespace {

// Shared setup for the page tests. Pages are built from scope and parented to host, so the
// overrides must be in place before a page is created.
class SettingsScreensTest : public test::DatabaseFixture
{
protected:
    SettingsScreensTest()
    {
        scope.overrideWithValue(databaseProvider, &db());
        // The cast passes the pointer as the service interface that the provider hands out, not as
        // the recording class.
        scope.overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(&notifications));
        host.resize(1280, 800);
        new QVBoxLayout(&host);
        // Without margins a page gets the full width of host, so resizing host to 899 or 900 gives
        // the page exactly that width.
        host.layout()->setContentsMargins(0, 0, 0, 0);
    }
    // The current user is set through a free function and not through scope, so it would outlive
    // the fixture. Clearing it here keeps a test that signs in as "u1" from passing that id on to
    // the next one.
    ~SettingsScreensTest() override { setCurrentUserId(std::nullopt); }

    // Builds the page the way a route would, with the id as the "section" parameter, so unknown
    // ids go through the same factory. The cast is unchecked and relies on the factory returning a
    // SettingsSectionScreen. Adding the page to the layout makes host its parent, and the final
    // settle lets stored values arrive before the caller looks at the widgets. Navigation is just
    // written down in navigated.
    SettingsSectionScreen* openSection(const QString& id)
    {
        RouteMatch match{RouteId::SettingsSection, {{QStringLiteral("section"), id}}};
        auto* screen = static_cast<SettingsSectionScreen*>(
            createSettingsSectionScreen(scope, match, [this](const QString& location) { navigated << location; }));
        host.layout()->addWidget(screen);
        host.show();
        settle();
        return screen;
    }

    // Looks up a descendant of host by type and object name. A miss is recorded as a failure, yet
    // null is still returned: the fatal ASSERT macros need a function returning void, so they
    // can't be used here.
    template<typename T>
    T* find(const QString& name)
    {
        T* found = host.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Reads through a fresh repository, so the answer comes from the table and not from anything a
    // widget holds. A key without a row gives nullopt.
    std::optional<QString> stored(const QString& key) { return SettingsRepository(db()).readValue(key); }
    void store(const QString& key, const QString& value) { SettingsRepository(db()).writeValue(key, value); }
    static void settle() { test::drainEvents(); }

    // Returns an empty string when no snack is up, so expecting a non-empty message also proves
    // that a snack is being shown.
    QString snackText()
    {
        SnackBar* snack = AppSnack::current(&host);
        return snack ? snack->text() : QString();
    }

    // Members are destroyed in reverse order: host and the pages it owns go first, while scope and
    // notifications, which those pages were built on, still exist.
    ProviderScope scope;
    test::RecordingNotificationService notifications;
    QWidget host;
    QStringList navigated;
};

TEST_F(SettingsScreensTest, SectionIdsOpenTheirPagesAndUnknownOnesSayNotFound)
{
    // Ids are matched exactly: "quick-add" opens its page, while "quickAdd" ends on the not-found
    // view under the general settings title.
    const struct
    {
        const char* id;
        const char* title;
        bool found;
    } cases[] = {{"quick-add", "Быстрое добавление", true},
                 {"about", "О приложении", true},
                 {"quickAdd", "Настройки", false},
                 {"", "Настройки", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        SettingsSectionScreen* screen = openSection(QString::fromUtf8(c.id));
        EXPECT_EQ(screen->titleText(), QString::fromUtf8(c.title));
        // The two lookups are opposites: a known section has the card and no not-found view, an
        // unknown one the reverse. The back button must work in both.
        EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("sectionNotFound")) != nullptr, !c.found);
        EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("settingsCard")) != nullptr, c.found);
        QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("settingsBackButton")), Qt::LeftButton);
        // Taking the entry out leaves the record empty for the next round, so an old location
        // can't satisfy a later check.
        EXPECT_EQ(navigated.takeLast(), QStringLiteral("/settings"));
        // Removes the page from host before the next one is added, so pages don't pile up in the
        // layout.
        delete screen;
    }
}

TEST_F(SettingsScreensTest, DropdownsShowTheStoredValueEvenOutsideTheirListAndWriteOnlyOnAChoice)
{
    // 45 is not among the offered 30, 60 and 90 days, so this covers a stored value that the list
    // lacks.
    store(QStringLiteral("auto_archive_days"), QStringLiteral("45"));
    // Automatic deletion has to be switched on here, whereas auto-archive needs no row: it counts
    // as on, which is why a single activation further down stores "0".
    store(QStringLiteral("auto_delete_archive_enabled"), QStringLiteral("1"));
    store(QStringLiteral("auto_delete_archive_days"), QStringLiteral("60"));
    openSection(QStringLiteral("automation"));
    auto* archive = find<SettingsDropdown>(QStringLiteral("autoArchiveDaysDropdown"));
    auto* cleanup = find<SettingsDropdown>(QStringLiteral("autoDeleteDaysDropdown"));
    EXPECT_EQ(archive->currentLabel(), QStringLiteral("45 дней"));
    EXPECT_EQ(cleanup->currentLabel(), QStringLiteral("60 дней"));
    // Opening the page and showing the odd value must not rewrite it to the nearest offered one.
    EXPECT_EQ(stored(QStringLiteral("auto_archive_days")), QStringLiteral("45"));

    archive->choose(60);
    settle();
    EXPECT_EQ(stored(QStringLiteral("auto_archive_days")), QStringLiteral("60"));
    EXPECT_EQ(archive->currentLabel(), QStringLiteral("60 дней"));
    // Once a listed value is chosen, the list holds the three standard entries and 45 is no longer
    // among them.
    EXPECT_EQ(archive->itemLabels(), (QStringList{"30 дней", "60 дней", "90 дней"}));

    // The age dropdown leaves with its switch, once the switch is stored as off.
    find<SettingsSwitchRow>(QStringLiteral("autoArchiveSwitch"))->activate();
    settle();
    EXPECT_EQ(stored(QStringLiteral("auto_archive_enabled")), QStringLiteral("0"));
    EXPECT_TRUE(archive->isHidden());
}

TEST_F(SettingsScreensTest, DefaultsShowTimeAndFallBackToTheInboxForAnArchivedProject)
{
    db().insert(db().projects(), ProjectsCompanion::insert(QStringLiteral("p1"), QStringLiteral("Работа")));
    auto archived = ProjectsCompanion::insert(QStringLiteral("p2"), QStringLiteral("Старое"));
    archived.isArchived = true;
    db().insert(db().projects(), archived);
    // Minutes since midnight: 545 = 9 * 60 + 5, which is shown as 09:05 with both parts padded to
    // two digits.
    store(QStringLiteral("default_reminder_minutes"), QStringLiteral("545"));
    // Points the default at the archived project. The dropdown then shows the inbox, and the
    // archived project is not offered as a choice either.
    store(QStringLiteral("default_quick_add_project_id"), QStringLiteral("p2"));
    openSection(QStringLiteral("defaults"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("defaultReminderTime"))->text(), QStringLiteral("09:05"));
    auto* project = find<SettingsDropdown>(QStringLiteral("defaultProjectDropdown"));
    EXPECT_EQ(project->currentLabel(), QStringLiteral("Входящие"));
    EXPECT_EQ(project->itemLabels(), (QStringList{"Входящие", "Работа"}));
    project->choose(QStringLiteral("p1"));
    settle();
    EXPECT_EQ(stored(QStringLiteral("default_quick_add_project_id")), QStringLiteral("p1"));
    EXPECT_EQ(project->currentLabel(), QStringLiteral("Работа"));
}

TEST_F(SettingsScreensTest, NotificationsMasterSwitchCancelsAlertsAndHidesTheTaskPartOnly)
{
    store(QStringLiteral("deadline_lead_minutes"), QStringLiteral("30"));
    openSection(QStringLiteral("notifications"));
    auto* lead = find<SettingsDropdown>(QStringLiteral("deadlineLeadDropdown"));
    EXPECT_EQ(lead->currentLabel(), QStringLiteral("За 30 минут"));
    // isVisibleTo also takes hidden parents below host into account, so the check holds whether
    // the row itself or the block around it gets hidden.
    EXPECT_TRUE(lead->isVisibleTo(&host));

    // Drops whatever was recorded while the page opened, so the cancelAll found below must come
    // from the switch.
    notifications.takeCalls();
    find<SettingsSwitchRow>(QStringLiteral("notificationsMasterSwitch"))->activate();
    settle();
    EXPECT_EQ(stored(QStringLiteral("notifications_enabled")), QStringLiteral("0"));
    EXPECT_TRUE(notifications.takeCalls().contains(QStringLiteral("cancelAll")));
    EXPECT_FALSE(lead->isVisibleTo(&host));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("notificationDeliveryChecks"))->isVisibleTo(&host));
    // Collaboration notices don't depend on the master switch, so their block has to stay when the
    // task part goes.
    EXPECT_TRUE(find<QWidget>(QStringLiteral("collabNotificationsSetting"))->isVisibleTo(&host));
}

TEST_F(SettingsScreensTest, DailyDigestSwitchAndTimeAreStored)
{
    openSection(QStringLiteral("notifications"));
    auto* digest = find<SettingsSwitchRow>(QStringLiteral("dailyDigestSwitch"));
    // With no rows stored, the digest is off, its time row is hidden, and the subtitle already
    // names the default time of 08:00.
    EXPECT_FALSE(digest->isOn());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("dailyDigestTimeRow"))->isVisibleTo(&host));
    EXPECT_TRUE(digest->subtitle().contains(QStringLiteral("08:00")));
    digest->activate();
    settle();
    EXPECT_EQ(stored(QStringLiteral("daily_digest_enabled")), QStringLiteral("1"));
    EXPECT_TRUE(find<QWidget>(QStringLiteral("dailyDigestTimeRow"))->isVisibleTo(&host));
    // Written straight to the table and not through the page, so the label can change only by
    // following the store: 450 = 7 * 60 + 30, shown as 07:30.
    store(QStringLiteral("daily_digest_minutes"), QStringLiteral("450"));
    settle();
    EXPECT_EQ(find<QLabel>(QStringLiteral("dailyDigestTime"))->text(), QStringLiteral("07:30"));
}

TEST_F(SettingsScreensTest, CollaborationSwitchesSaveOneFlagAndPushOffHidesTheRest)
{
    // The preferences are kept per user, so an id has to be set before the page opens.
    setCurrentUserId(QStringLiteral("u1"));
    openSection(QStringLiteral("notifications"));
    auto* collab = find<CollabNotificationsSetting>(QStringLiteral("collabNotificationsSetting"));
    EXPECT_TRUE(collab->detailSwitches().first()->isOn()); // no row: all on
    collab->detailSwitches().first()->activate();          // "Упоминания" off
    settle();
    auto row = db().notificationDao().prefsFor(QStringLiteral("u1"));
    ASSERT_TRUE(row.has_value());
    EXPECT_FALSE(row->mentions);
    // The first change creates the row. It must carry the untouched flags as on, because a missing
    // row meant on for them too.
    EXPECT_TRUE(row->pushEnabled && row->assignments && row->comments && row->membership && row->showPreview);
    EXPECT_FALSE(collab->detailSwitches().first()->isOn());

    collab->pushSwitch()->activate();
    settle();
    // Turning push off hides the detail switches without resetting them, so the user's earlier
    // choices are still there when push comes back.
    EXPECT_FALSE(collab->detailBlock()->isVisibleTo(&host));
    EXPECT_FALSE(db().notificationDao().prefsFor(QStringLiteral("u1"))->mentions); // kept while hidden
}

// Lets a test choose the answers that the delivery checks get from the service: whether exact
// alarms are allowed, and how scheduling the self test turned out. The two are independent, so a
// test can change one and leave the other.
class ScriptedNotifications : public test::RecordingNotificationService
{
public:
    bool canScheduleExact() override { return exact; }
    SelfTestOutcome scheduleSelfTest() override
    {
        ++selfTests;
        // The base version still runs for the sake of its recording. Its return value is dropped
        // in favour of the scripted outcome.
        RecordingNotificationService::scheduleSelfTest();
        return outcome;
    }
    bool exact = true;
    SelfTestOutcome outcome = SelfTestOutcome::Exact;
    int selfTests = 0;
};

TEST_F(SettingsScreensTest, DeliveryTestShowsTheRealAlertPathOnceAndReportsTheOutcome)
{
    // Declared before checks, which refers to it, so it is destroyed after checks.
    ScriptedNotifications scripted;
    NotificationDeliveryChecks checks(scripted, DeliveryPlatform{});
    host.layout()->addWidget(&checks);
    host.show();
    EXPECT_TRUE(checks.isLoaded());
    // A default DeliveryPlatform with exact alarms allowed shows neither the exact-alarm row nor
    // the battery row.
    EXPECT_FALSE(checks.exactAlarmRow()->isVisibleTo(&host));
    EXPECT_FALSE(checks.batteryRow()->isVisibleTo(&host));

    checks.testRow()->activate();
    // No events are processed between the two activations, so the second one meets a test that is
    // still running. The count of one self test below proves that it was ignored.
    checks.testRow()->activate(); // a second tap while testing runs nothing
    EXPECT_EQ(checks.testRow()->subtitle(), QStringLiteral("Планируем тестовое уведомление…"));
    settle();
    EXPECT_EQ(scripted.selfTests, 1);
    // This has to be fatal, as the next line takes the first element and would fail on an empty
    // list.
    ASSERT_EQ(scripted.shown.size(), 1);
    EXPECT_EQ(scripted.shown.first().title, QStringLiteral("Уведомления включены"));
    EXPECT_TRUE(scripted.pendingAlert(NotificationService::kSelfTestId).has_value());
    EXPECT_EQ(snackText(), QStringLiteral("Мгновенное уведомление отправлено. Следующее придёт через ~10 секунд."));
    EXPECT_FALSE(checks.isTesting());

    // Only inexact: the prompt and the row, until a refresh finds exact alarms allowed.
    scripted.outcome = SelfTestOutcome::Inexact;
    // The two fields feed different parts: outcome decides the message in the snack, and exact
    // decides whether the row is shown.
    scripted.exact = false;
    checks.testRow()->activate();
    settle();
    EXPECT_TRUE(snackText().startsWith(QStringLiteral("Точные будильники отключены")));
    EXPECT_TRUE(checks.exactAlarmRow()->isVisibleTo(&host));
    scripted.exact = true;
    // The scripted outcome is still Inexact here, so the row disappears on the answer of
    // canScheduleExact alone. No settle is needed, because refresh updates the row before it
    // returns.
    checks.refresh();
    EXPECT_FALSE(checks.exactAlarmRow()->isVisibleTo(&host));

    scripted.outcome = SelfTestOutcome::Failed;
    checks.testRow()->activate();
    settle();
    EXPECT_TRUE(snackText().startsWith(QStringLiteral("Не удалось запланировать уведомление.")));
    // The checks object lives on the stack, but adding it to the layout made host its parent.
    // Detaching it leaves the test as its one owner.
    host.layout()->removeWidget(&checks);
    checks.setParent(nullptr);
}

// The test says which way its notification really went, and a desktop where none
// can be shown gets a row that says so and why.
TEST_F(SettingsScreensTest, DeliveryTestReportsThePathTakenAndAMissingWayIsShown)
{
    ScriptedNotifications scripted;
    NotificationDeliveryChecks checks(scripted, DeliveryPlatform{});
    host.layout()->addWidget(&checks);
    host.show();
    EXPECT_FALSE(checks.deliveryProblemRow()->isVisibleTo(&host));

    // The self test still reports Exact, so the tray wording in the snack comes from the path that
    // the notification took.
    scripted.path = NotificationPath::TrayBalloon;
    checks.testRow()->activate();
    settle();
    EXPECT_TRUE(snackText().startsWith(QStringLiteral("Уведомление показано в трее")));
    EXPECT_FALSE(checks.isTesting());

    const QString why = QStringLiteral("Уведомления не могут быть показаны на этом рабочем столе: нет сеанса D-Bus, и "
                                       "значка в трее нет. Напоминания только записываются в журнал.");
    // The status is a process-wide singleton that the widget listens to, so the row appears at
    // once, without a settle or a refresh.
    NotificationDeliveryStatus::instance().setProblem(why);
    EXPECT_TRUE(checks.deliveryProblemRow()->isVisibleTo(&host));
    EXPECT_EQ(checks.deliveryProblemRow()->subtitle(), why);
    scripted.path = NotificationPath::Nowhere;
    checks.testRow()->activate();
    settle();
    // With nowhere to show the notification, the snack repeats the stored reason word for word, so
    // the row and the snack tell the user the same thing.
    EXPECT_EQ(snackText(), why);
    EXPECT_FALSE(checks.isTesting());

    // Clearing the problem checks that the row goes away again, and also keeps the shared status
    // from reaching later tests.
    NotificationDeliveryStatus::instance().setProblem({});
    EXPECT_FALSE(checks.deliveryProblemRow()->isVisibleTo(&host));
    host.layout()->removeWidget(&checks);
    checks.setParent(nullptr);
}

TEST_F(SettingsScreensTest, ARefusedQuickAddKeyIsSaidInTheDeliveryChecks)
{
    // The plain recording service is enough, since the hot key problem arrives through its own
    // singleton and no self test is run.
    NotificationDeliveryChecks checks(notifications, DeliveryPlatform{});
    host.layout()->addWidget(&checks);
    host.show();
    EXPECT_FALSE(checks.hotKeyProblemRow()->isVisibleTo(&host));
    QuickAddHotKeyStatus::instance().setProblem(QStringLiteral("Сочетание Ctrl+Alt+Space уже занято другой программой."));
    EXPECT_TRUE(checks.hotKeyProblemRow()->isVisibleTo(&host));
    EXPECT_TRUE(checks.hotKeyProblemRow()->subtitle().startsWith(QStringLiteral("Сочетание Ctrl+Alt+Space уже занято")));
    // This singleton also outlives the test, so the problem is taken back here.
    QuickAddHotKeyStatus::instance().setProblem({});
    EXPECT_FALSE(checks.hotKeyProblemRow()->isVisibleTo(&host));
    host.layout()->removeWidget(&checks);
    checks.setParent(nullptr);
}

TEST_F(SettingsScreensTest, QuickAddBlockStoresWholeListsAndAnEmptyOneAsDash)
{
    // One visible button leaves the other three hidden, listed in their fixed order: due date,
    // deadline, reminder.
    store(QStringLiteral("quick_add_actions"), QStringLiteral("priority"));
    openSection(QStringLiteral("quick-add"));
    auto* block = find<QuickAddActionsSetting>(QStringLiteral("quickAddActionsSetting"));
    EXPECT_EQ(block->hiddenLabels(), (QStringList{"Срок", "Дедлайн", "Напоминание"}));
    // A button that is shown again joins the end of the list, so "priority" becomes
    // "priority,due".
    block->show(QuickAddAction::DueDate);
    settle();
    EXPECT_EQ(stored(QStringLiteral("quick_add_actions")), QStringLiteral("priority,due"));
    // Target 2 equals the length of the list and means the end, so moving the first of two buttons
    // there swaps them.
    block->move(0, 2);
    settle();
    EXPECT_EQ(stored(QStringLiteral("quick_add_actions")), QStringLiteral("due,priority"));
    block->hideAt(0);
    settle();
    // Index 0 is used twice because the list shifts: the first call hides the due date, after
    // which priority stands at 0. The settle between them lets the block take in the shorter list.
    block->hideAt(0);
    settle();
    // The dash records that the user wants no buttons. An empty text would be read back as the
    // default set of four.
    EXPECT_EQ(stored(QStringLiteral("quick_add_actions")), QStringLiteral("-"));
    EXPECT_TRUE(block->previewLabels().isEmpty());
    EXPECT_EQ(block->hiddenLabels().size(), 4);
}

TEST_F(SettingsScreensTest, QuickAddBlockTakesAListFromAnotherDeviceInPlaceKeepingRowsAndFocus)
{
    store(QStringLiteral("quick_add_actions"), QStringLiteral("due,priority"));
    openSection(QStringLiteral("quick-add"));
    host.activateWindow();
    // A widget has keyboard focus only in an active window, so the focus checks below mean nothing
    // until host is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    auto* block = find<QuickAddActionsSetting>(QStringLiteral("quickAddActionsSetting"));
    ASSERT_EQ(block->shownLabels(), (QStringList{"Срок", "Приоритет"}));
    // A QPointer turns null when its widget is deleted, which lets the test tell a row that was
    // kept from one that was rebuilt under the same name.
    const QPointer<QWidget> due = find<QWidget>(QStringLiteral("shown-due"));
    const QPointer<QWidget> priority = find<QWidget>(QStringLiteral("shown-priority"));
    const QPointer<QWidget> hiddenDeadline = find<QWidget>(QStringLiteral("hidden-deadline"));
    auto* toggle = priority->findChild<QWidget*>(QStringLiteral("toggleButton"));
    toggle->setFocus();
    ASSERT_TRUE(toggle->hasFocus());

    // Writes past the block, as a change from elsewhere would. The new list swaps the two shown
    // rows and brings in a third that was hidden.
    store(QStringLiteral("quick_add_actions"), QStringLiteral("priority,due,deadline"));
    QTRY_COMPARE(block->shownLabels(), (QStringList{"Приоритет", "Срок", "Дедлайн"}));
    settle();
    ASSERT_TRUE(due && priority) << "rows of buttons still shown stay";
    // The lookup by name must give the very same widget, not a second row beside the old one.
    EXPECT_EQ(host.findChild<QWidget*>(QStringLiteral("shown-due")), due.data());
    EXPECT_TRUE(toggle->hasFocus());
    EXPECT_TRUE(!hiddenDeadline || hiddenDeadline->isHidden()) << "the row moved to the shown list";
    QWidget* deadline = find<QWidget>(QStringLiteral("shown-deadline"));
    // Compares positions in the layout as well, because labels in the right order don't prove that
    // the kept rows were moved on screen.
    QLayout* rows = priority->parentWidget()->layout();
    EXPECT_LT(rows->indexOf(priority), rows->indexOf(due));
    EXPECT_LT(rows->indexOf(due), rows->indexOf(deadline));
    EXPECT_EQ(block->hiddenLabels(), QStringList{"Напоминание"});

    // The kept row acts on its new place: hiding "Срок" takes the second button out.
    due->findChild<QToolButton*>(QStringLiteral("toggleButton"))->click();
    settle();
    // The due row started at index 0 and now stands at 1. Had it kept its old index, the click
    // would have removed priority and left "due,deadline".
    EXPECT_EQ(stored(QStringLiteral("quick_add_actions")), QStringLiteral("priority,deadline"));
}

TEST_F(SettingsScreensTest, RecorderIgnoresModifiersRefusesConflictsAndStoresANewBinding)
{
    openSection(QStringLiteral("shortcuts"));
    auto* setting = find<ShortcutBindingsSetting>(QStringLiteral("shortcutBindingsSetting"));
    EXPECT_TRUE(setting->resetAllButton()->isHidden());
    setting->rowOf(AppShortcutAction::QuickAdd)->activate();
    settle();
    auto* recorder = host.findChild<BindingRecorderDialog*>();
    ASSERT_NE(recorder, nullptr);
    // A modifier by itself is the start of a combination, so the recorder stays open and shows no
    // error.
    QTest::keyPress(recorder, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(host.findChild<BindingRecorderDialog*>(), recorder);
    EXPECT_TRUE(recorder->errorText().isEmpty());
    // Refused combinations leave the recorder open with a message, so the same dialog can take the
    // next attempt. Ctrl + K belongs to another action, and Ctrl + Up is reserved for moving
    // through lists.
    QTest::keyClick(recorder, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(recorder->errorText(), QStringLiteral("Ctrl + K уже занято: «Командная палитра»."));
    QTest::keyClick(recorder, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(recorder->errorText(), QStringLiteral("Эта клавиша зарезервирована для навигации по списку."));
    QTest::keyClick(recorder, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    // 107 is the character code of a lower-case k, whereas Qt::Key_K is 75, so the stored number
    // is not Qt's own. Alt was not held and leaves no entry in the object.
    EXPECT_EQ(stored(kShortcutBindingsKey), QStringLiteral("{\"quickAdd\":{\"key\":107,\"ctrl\":true,\"shift\":true}}"));
    EXPECT_EQ(snackText(), QStringLiteral("Быстро добавить задачу: Ctrl + Shift + K"));
    EXPECT_FALSE(setting->resetAllButton()->isHidden());

    // Escape cancels; nothing changes.
    setting->rowOf(AppShortcutAction::OpenTask)->activate();
    settle();
    // Ctrl is held on purpose: Escape must cancel even then and not be recorded as Ctrl + Escape.
    QTest::keyClick(host.findChild<BindingRecorderDialog*>(), Qt::Key_Escape, Qt::ControlModifier);
    settle();
    EXPECT_EQ(stored(kShortcutBindingsKey), QStringLiteral("{\"quickAdd\":{\"key\":107,\"ctrl\":true,\"shift\":true}}"));

    setting->resetAll();
    settle();
    // Resetting empties the value but keeps the row, since a missing row would read as nullopt and
    // not match an empty string.
    EXPECT_EQ(stored(kShortcutBindingsKey), QString());
    EXPECT_TRUE(setting->resetAllButton()->isHidden());
}

// The window goes while the recorder is open (and a key is half pressed): its modal
// layer, route and app-wide key filter go with it, and later keys reach nothing.
TEST_F(SettingsScreensTest, ARecorderWhoseWindowGoesLeavesNothingBehind)
{
    // The recorder gets a window of its own, because host has to survive and receive the later key
    // press.
    auto window = std::make_unique<QWidget>();
    window->resize(800, 600);
    window->show();
    bool recorded = false;
    openBindingRecorder(window.get(), AppShortcutAction::QuickAdd, {}, window.get(),
                        [&recorded](const ShortcutBinding&) { recorded = true; });
    settle();
    auto* recorder = window->findChild<BindingRecorderDialog*>();
    ASSERT_NE(recorder, nullptr);
    // Pressed without a release, so the window is destroyed in the middle of a combination.
    QTest::keyPress(recorder, Qt::Key_Control, Qt::ControlModifier);
    window.reset();
    // The previous test shows that this combination is accepted, so a key filter left behind would
    // set recorded, or touch the destroyed dialog.
    QTest::keyClick(&host, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_FALSE(recorded);
}

TEST_F(SettingsScreensTest, AccentSwatchesFollowTheStoredAccent)
{
    setCurrentUserId(QStringLiteral("u1"));
    openSection(QStringLiteral("appearance"));
    auto* accent = find<AccentColorSetting>(QStringLiteral("accentColorSetting"));
    // With no accent stored, the first preset stands for the theme's own colour and is the one
    // marked.
    EXPECT_TRUE(accent->presetSwatches().first()->isSelected());
    EXPECT_FALSE(accent->customSwatch()->isSelected());
    accent->choosePreset(1);
    settle();
    EXPECT_TRUE(accent->presetSwatches().at(1)->isSelected());
    EXPECT_FALSE(accent->presetSwatches().first()->isSelected());
    accent->choosePreset(0); // the theme's own accent again
    settle();
    EXPECT_TRUE(accent->presetSwatches().first()->isSelected());
    // Going back to the first preset takes the accent out of the preferences instead of saving it
    // as a choice, which leaves an empty object.
    EXPECT_EQ(db().profileDao().findProfile(QStringLiteral("u1"))->viewPrefs, QStringLiteral("{}"));
}

TEST_F(SettingsScreensTest, UpdateCheckDisablesItsButtonUntilTheResultAndSaysIt)
{
    QByteArray manifest = R"({"version":"1.4.0","url":"https://updates.korvane.app/k.AppImage"})";
    // The handler captures manifest by reference, so assigning a new text further down changes
    // what the next request receives.
    test::FakeHttpServer server([&](const test::RecordedRequest&) { return std::optional(test::FakeResponse::json(200, manifest)); });
    // The override goes in before the page is built. The installed version given here equals the
    // one in the manifest, so the first check finds nothing newer.
    scope.overrideWithValue(updateRepositoryProvider,
                            std::make_shared<UpdateRepository>(server.baseUrl().resolved(QUrl(QStringLiteral("/m.json"))),
                                                               QStringLiteral("1.4.0")));
    openSection(QStringLiteral("about"));
    auto* check = find<AppButton>(QStringLiteral("checkUpdatesButton"));
    QTest::mouseClick(check, Qt::LeftButton);
    // Checked before any events run: the click itself must disable the button, which rules out a
    // second request while the first is under way.
    EXPECT_FALSE(check->isEnabled());
    EXPECT_EQ(check->text(), QStringLiteral("Проверяем…"));
    // The reply comes over a real local connection, so the test runs the event loop until the
    // button is enabled again, for at most 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return check->isEnabled(); }, 20000));
    EXPECT_EQ(check->text(), QStringLiteral("Проверить обновления"));
    EXPECT_EQ(snackText(), QStringLiteral("Установлена последняя версия."));

    // A reply that can't be parsed must end in the failure message and still give the button back.
    manifest = "not json";
    QTest::mouseClick(check, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return check->isEnabled(); }, 20000));
    EXPECT_TRUE(snackText().startsWith(UpdateCheckResult::kFailedPrefix)) << snackText().toStdString(); // its own message
}

TEST_F(SettingsScreensTest, OverviewHidesShortcutsBelow900AndFollowsTheTheme)
{
    store(QStringLiteral("theme_mode"), QStringLiteral("dark"));
    auto* screen = static_cast<SettingsScreen*>(
        createSettingsScreen(scope, [this](const QString& location) { navigated << location; }));
    host.layout()->addWidget(screen);
    // Tests both sides of the limit on one live page: at 899 pixels there are eight rows, and at
    // 900 the shortcuts row makes nine.
    for (const auto& [width, rows] : {std::pair{899, 8}, std::pair{900, 9}}) {
        SCOPED_TRACE(width);
        host.resize(width, 800);
        host.show();
        settle();
        EXPECT_EQ(screen->visibleRows().size(), rows);
    }
    settle();
    EXPECT_EQ(screen->row(QStringLiteral("/settings/appearance"))->subtitle(), QStringLiteral("Тема: тёмная"));
    // The overview stays open during this write, so its subtitle has to follow the stored theme
    // without being rebuilt by the test.
    store(QStringLiteral("theme_mode"), QStringLiteral("light"));
    settle();
    EXPECT_EQ(screen->row(QStringLiteral("/settings/appearance"))->subtitle(), QStringLiteral("Тема: светлая"));
    QTest::mouseClick(screen->row(QStringLiteral("/profile")), Qt::LeftButton);
    // Compares the whole record, so the click must have navigated exactly once and nothing earlier
    // may have navigated at all.
    EXPECT_EQ(navigated, QStringList{QStringLiteral("/profile")});
}

} // namespace
} // namespace korvane
