/*
 * Builds the notifications card from two parts: task alerts, kept in the app settings, and
 * collaboration events, kept in the notification preferences. Switches and pickers save through
 * runUserWrite; changing the master switch or the deadline lead then also re-plans or cancels the
 * alerts already scheduled. Values flow back separately, through onSettings listeners for the task
 * part and a live query for the collaboration part. Writing comes before re-planning, and a failed
 * write stops there, so the planned alerts are not changed for a setting that was not saved.
 */
#include "features/notifications/application/notification_center_controller.h"
#include "features/notifications/application/notification_prefs_providers.h"
#include "features/notifications/application/notification_service.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/domain/settings_choice.h"
#include "features/settings/presentation/collab_notifications_setting.h"
#include "features/settings/presentation/notification_delivery_checks.h"
#include "features/settings/presentation/settings_card.h"
#include "features/settings/presentation/settings_dropdown.h"
#include "features/settings/presentation/settings_row.h"
#include "features/settings/presentation/settings_sections.h"
#include "shared/widgets/user_write.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "shared/util/best_effort.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/time_picker_dialog.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Re-plans every task alert; `done` runs once that has finished (or failed).
void replanAlerts(ProviderScope& scope, QObject* receiver, std::function<void()> done = {})
{
    QFuture<void> future;
    try {
        // Failure can come in two ways: an exception thrown by this call, handled below, or a
        // future that finishes with an error, which still makes the watcher emit finished. A given
        // `done` is called in both cases.
        future = scope.read(taskControllerProvider)->syncNotifications();
    } catch (const std::exception& error) {
        qWarning() << "settings: re-planning reminders failed:" << error.what();
        if (done)
            done();
        return;
    }
    // With no callback nobody needs the end of the work, so no watcher is made and the future is
    // let go.
    if (!done)
        return;
    // Owned by the receiver: if that widget is destroyed before the planning ends, the watcher
    // goes with it and `done` is not called on a dead widget.
    auto* watcher = new QFutureWatcher<void>(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, receiver, [watcher, done] {
        // Deleted later rather than at once, because this code runs inside the watcher's own
        // signal.
        watcher->deleteLater();
        done();
    });
    // Set after the connection, so that a future which has already finished is still reported to
    // the handler.
    watcher->setFuture(future);
}

QWidget* taskNotificationsBlock(SettingsPageContext& context)
{
    ProviderScope& scope = context.scope;
    auto controller = scope.read(settingsControllerProvider);
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* master = new SettingsSwitchRow(AppIcon::BellActive, QStringLiteral("Уведомления о задачах"));
    master->setObjectName(QStringLiteral("notificationsMasterSwitch"));
    // Switching on plans the alerts anew, while switching off cancels the planned task reminders.
    // The scope is captured by reference and has to outlive the switch.
    QObject::connect(master, &SettingsSwitchRow::toggleRequested, master, [master, controller, &scope](bool on) {
        if (!runUserWrite(master, [&] { controller->setNotificationsEnabled(on); }))
            return;
        if (on)
            replanAlerts(scope, master);
        else
            tryBestEffortSync([&] { scope.read(notificationServiceProvider)->cancelAllTaskReminders(); });
    });
    column->addWidget(master);

    auto* enabledPart = new QWidget(block);
    auto* enabledColumn = new QVBoxLayout(enabledPart);
    enabledColumn->setContentsMargins(0, 8, 0, 0);
    enabledColumn->setSpacing(8);
    auto* lead = new SettingsDropdown(QStringLiteral("Предупреждать о дедлайне"), AppIcon::BellImportant, enabledPart);
    lead->setObjectName(QStringLiteral("deadlineLeadDropdown"));
    QObject::connect(lead, &SettingsDropdown::chosen, lead, [lead, controller, &scope](const QVariant& value) {
        if (!runUserWrite(lead, [&] { controller->setDeadlineLeadMinutes(value.toInt()); }))
            return;
        // The new lead counts once every alert is planned with it; the field waits.
        lead->setEnabled(false);
        // The field is enabled again when planning finishes or fails, so an error cannot leave it
        // locked. If the planning call throws at once, that happens before replanAlerts returns.
        replanAlerts(scope, lead, [lead] { lead->setEnabled(true); });
    });
    enabledColumn->addWidget(lead);
    // The checks widget keeps a reference to the service, not ownership, so the service must live
    // at least as long as this block.
    enabledColumn->addWidget(new NotificationDeliveryChecks(*scope.read(notificationServiceProvider), DeliveryPlatform{}, enabledPart));

    auto* digest = new SettingsSwitchRow(AppIcon::CalendarDay, QStringLiteral("Утренняя сводка"), {}, enabledPart);
    digest->setObjectName(QStringLiteral("dailyDigestSwitch"));
    QObject::connect(digest, &SettingsSwitchRow::toggleRequested, digest, [digest, controller](bool on) {
        runUserWrite(digest, [&] { controller->setDailyDigestEnabled(on); });
    });
    enabledColumn->addWidget(digest);
    auto* digestTime = new SettingsRow(AppIcon::Clock, QStringLiteral("Время сводки"), {}, enabledPart);
    digestTime->setObjectName(QStringLiteral("dailyDigestTimeRow"));
    AppTextStyle timeStyle = AppTextStyles::body();
    timeStyle.font.setWeight(QFont::DemiBold);
    auto* time = new AppLabel(QString(), timeStyle, digestTime);
    time->setObjectName(QStringLiteral("dailyDigestTime"));
    time->setTone(AppColorToken::Accent);
    digestTime->setTrailing(time);
    // Shared between the click handler and the settings listener, so the picker opens at the
    // latest stored time; it starts from the AppSettings default.
    auto digestMinutes = std::make_shared<int>(AppSettings{}.dailyDigestMinutes);
    QObject::connect(digestTime, &SettingsRow::activated, digestTime, [digestTime, controller, digestMinutes] {
        // Negative values become 00:00 and hours wrap at 24, which keeps QTime valid: 450 opens at
        // 07:30 and 1440 at 00:00.
        const int stored = std::max(*digestMinutes, 0);
        showTimePickerDialog(digestTime, QTime(stored / 60 % 24, stored % 60), QStringLiteral("Время сводки"))
            ->onFinished(digestTime, [digestTime, controller](const QVariant& result) {
                const QTime picked = result.toTime();
                // A result without a time is an invalid QTime, and nothing is saved then. A picked
                // 07:30 is stored as 7 * 60 + 30 = 450.
                if (!picked.isValid())
                    return;
                runUserWrite(digestTime,
                                 [&] { controller->setDailyDigestMinutes(picked.hour() * 60 + picked.minute()); });
            });
    });
    enabledColumn->addWidget(digestTime);
    column->addWidget(enabledPart);
    // One formatted time feeds both the digest subtitle and the time row, so the two cannot
    // disagree. The time row is hidden while the digest is off, but its label is still updated.
    context.onSettings([digest, digestTime, time, digestMinutes](const AppSettings& settings) {
        *digestMinutes = settings.dailyDigestMinutes;
        const QString at = minutesOfDayLabel(settings.dailyDigestMinutes);
        digest->setOn(settings.dailyDigestEnabled);
        digest->setSubtitle(QStringLiteral("Каждый день в ") + at + QStringLiteral(" - задачи на сегодня и просроченные."));
        time->setText(at);
        digestTime->setVisible(settings.dailyDigestEnabled);
    });

    context.onSettings([master, enabledPart, lead](const AppSettings& settings) {
        master->setOn(settings.notificationsEnabled);
        master->setIcon(settings.notificationsEnabled ? AppIcon::BellActive : AppIcon::BellOff);
        master->setSubtitle(settings.notificationsEnabled ? QStringLiteral("Напоминания, дедлайны и сроки приходят в шторку.")
                                                          : QStringLiteral("Все запланированные уведомления отключены."));
        // Hides the lead field, the delivery checks and the digest controls in one step, since
        // they share this parent.
        enabledPart->setVisible(settings.notificationsEnabled);
        // The choices depend on the stored lead, so they are rebuilt with each settings value, and
        // shownDeadlineLead gives the entry to select.
        lead->setItems(dropdownItems(deadlineLeadChoices(settings.deadlineLeadMinutes)),
                       shownDeadlineLead(settings.deadlineLeadMinutes));
    });
    return block;
}

} // namespace

void addNotificationsSection(SettingsCard& card, SettingsPageContext& context)
{
    card.addChild(taskNotificationsBlock(context));
    card.addGap(12);
    auto center = context.scope.read(notificationCenterControllerProvider);
    // The callback uses the page for runUserWrite because the collab widget does not exist yet
    // when the lambda is made.
    auto* collab = new CollabNotificationsSetting([center, page = context.page](const NotificationPrefFlags& flags) {
        runUserWrite(page, [&] { center->setPrefs(flags); });
    });
    auto prefs = context.scope.read(notificationPrefsProvider);
    // The handler captures a raw pointer: a shared one stored in the query's own connection would
    // make the query keep itself alive. The collab widget is the context, so the connection ends
    // with it.
    QObject::connect(prefs.get(), &LiveQueryBase::changed, collab, [collab, source = prefs.get()] {
        // A change without data is skipped, and the switches keep what they last showed.
        if (source->value().hasData())
            collab->setPrefs(source->value().value());
    });
    // The query may already have a value from before the connection, for which no signal would
    // come, so it is applied here once.
    if (prefs->value().hasData())
        collab->setPrefs(prefs->value().value());
    // The local pointer ends with this function and the handler holds no share, so the query is
    // handed to the context to keep the updates coming.
    context.keep(prefs);
    card.addChild(collab);
}

} // namespace korvane
