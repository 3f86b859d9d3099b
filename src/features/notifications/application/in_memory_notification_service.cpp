/*
 * Keeps planned alerts in a map by id and wakes one single-shot timer for the soonest of them.
 * Changes from schedule() and cancel() go through pendingChanged(), which starts the delayed file
 * write and re-arms the timer. On waking, deliverDueAlerts() takes due alerts out of the map and
 * passes them to deliver(), whose outcome comes back through reportDelivery() as the delivered()
 * signal. Test, mention and immediate notifications go straight to deliver() and are never stored.
 */
#include "features/notifications/application/in_memory_notification_service.h"

#include "features/notifications/application/alert_schedule_file.h"
#include "features/notifications/application/system_channel.h"
#include "features/notifications/domain/task_alert_id.h"
#include "shared/util/method_channel.h"

#include <QDebug>

#include <algorithm>

namespace korvane {

namespace {

// Re-checked at least this often, so a suspended machine or a clock change does
// not hold an alert back for long.
constexpr qint64 kLongestAlertWaitMs = 60 * 60 * 1000;
constexpr qint64 kSelfTestDelaySeconds = 10;

} // namespace

InMemoryNotificationService::InMemoryNotificationService(QObject* parent)
    : QObject(parent)
    , m_now([] { return QDateTime::currentDateTime(); })
{
    // Single-shot, because the wait differs each time: deliverDueAlerts() ends by arming the timer
    // again for whatever is left.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &InMemoryNotificationService::deliverDueAlerts);
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kScheduleSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &InMemoryNotificationService::saveSchedule);
}

InMemoryNotificationService::~InMemoryNotificationService()
{
    // The save is only handed to the writer here; the wait below keeps the writer alive until the
    // file is written.
    saveSchedule();
    m_writer.waitForDone();
}

void InMemoryNotificationService::useScheduleFile(const QString& path)
{
    // Naming the current file again must not go on, since forgetSchedule() would cancel its alerts
    // and remove it.
    if (path == m_scheduleFile)
        return;
    forgetSchedule();
    m_scheduleFile = path;
    if (path.isEmpty())
        return;
    // A removal of this same file (its account signed out a moment ago) lands first.
    m_writer.waitForDone();
    // One reading of the clock serves the whole load, so every stored alert is judged against the
    // same moment.
    const QDateTime current = now();
    const QList<PendingAlert> stored = AlertScheduleFile::load(path);
    QList<PendingAlert> missed;
    // An alert due now or later waits in the map, one due 23 hours ago is shown late, and one due
    // 25 hours ago lands in neither list and is dropped.
    for (const PendingAlert& alert : stored) {
        if (alert.when >= current)
            m_pending.insert(alert.id, alert);
        else if (alert.when.secsTo(current) <= kMissedAlertGraceSeconds)
            missed.append(alert);
    }
    // Shown and dropped alerts leave the file too.
    if (m_pending.size() != stored.size())
        pendingChanged();
    else
        armTimer();
    // Shown last, when the map and the timer are already settled, so deliver() runs against a
    // complete schedule.
    for (const PendingAlert& alert : missed)
        deliver(alert);
}

void InMemoryNotificationService::forgetSchedule()
{
    m_pending.clear();
    m_timer.stop();
    m_saveTimer.stop();
    // Without this a later saveSchedule(), such as the destructor's, would write a file that
    // should be gone.
    m_saveDue = false;
    if (!m_scheduleFile.isEmpty())
        m_writer.remove(m_scheduleFile);
}

void InMemoryNotificationService::saveSchedule()
{
    m_saveTimer.stop();
    // Nothing is written unless a change is waiting, so calling this at any time is cheap and
    // repeated calls write once.
    if (!m_saveDue || m_scheduleFile.isEmpty())
        return;
    m_saveDue = false;
    m_writer.save(m_scheduleFile, m_pending.values());
}

void InMemoryNotificationService::initialize()
{
    m_initialized = true;
}

void InMemoryNotificationService::scheduleTaskReminder(const std::optional<QString>& body, ReminderKind kind,
                                                       const QString& taskId, const QString& title,
                                                       const std::optional<QDateTime>& when)
{
    initialize();
    const int id = taskAlertId(taskId, kind);
    // A missing or past time also removes the alert planned earlier under this id. A time equal to
    // now is accepted and fires on the timer's next turn.
    if (!when || *when < now()) {
        cancel(id);
        return;
    }
    schedule({id, title, body.value_or(defaultAlertBody(kind)), QStringLiteral("task:") + taskId, *when});
}

void InMemoryNotificationService::cancelTaskReminder(const QString& taskId)
{
    initialize();
    for (const ReminderKind kind : kReminderKinds)
        cancel(taskAlertId(taskId, kind));
}

void InMemoryNotificationService::cancelAllTaskReminders()
{
    initialize();
    // Whatever the platform keeps is cleared first; this never fails.
    try {
        systemChannel().invokeIgnoringHostFailures(QStringLiteral("cancelAllNotifications"));
    } catch (const std::exception& error) {
        qWarning().noquote() << "notifications: the platform's cancel-all failed:" << error.what();
    }
    // An empty map has nothing to save, so the file is left alone.
    if (m_pending.isEmpty())
        return;
    m_pending.clear();
    pendingChanged();
}

bool InMemoryNotificationService::ensurePermissions()
{
    initialize();
    return true;
}

bool InMemoryNotificationService::canScheduleExact()
{
    initialize();
    return true;
}

void InMemoryNotificationService::openExactAlarmSettings()
{
    initialize();
    if (!systemChannel().invokeIgnoringHostFailures(QStringLiteral("openExactAlarmSettings")))
        qInfo() << "notifications: this platform has no exact-alarm settings";
}

void InMemoryNotificationService::openNotificationSettings()
{
    initialize();
    if (!systemChannel().invokeIgnoringHostFailures(QStringLiteral("openNotificationSettings")))
        qInfo() << "notifications: this platform has no notification settings page";
}

void InMemoryNotificationService::showTestNotification(std::function<void(NotificationPath)> shown)
{
    initialize();
    if (shown) {
        // The handler must disconnect itself, but its connection exists only once connect() has
        // returned. The shared slot is captured first and filled in afterwards.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(this, &InMemoryNotificationService::delivered, this,
                        [once, shown = std::move(shown)](int id, NotificationPath path) {
                            // Reports about other ids may arrive first; the listener stays
                            // connected until the test's own report comes.
                            if (id != kTestNotificationId)
                                return;
                            QObject::disconnect(*once);
                            shown(path);
                        });
    }
    deliver({kTestNotificationId, QStringLiteral("Уведомления включены"), QStringLiteral("Так выглядит напоминание о задаче."),
             QString(), now()});
}

void InMemoryNotificationService::showNow(int id, const QString& title, const QString& body)
{
    initialize();
    deliver({id, title, body, QString(), now()});
}

void InMemoryNotificationService::showMentionNotification(const QString& body, const QString& taskId,
                                                          const QString& title)
{
    initialize();
    deliver({mentionNotificationId(taskId), title, body, QStringLiteral("task:") + taskId, now()});
}

// Runs through the same map, timer and deliver() as a task's alert, so its arrival ten seconds
// later shows that this path works.
SelfTestOutcome InMemoryNotificationService::scheduleSelfTest()
{
    initialize();
    cancel(kSelfTestId);
    schedule({kSelfTestId, QStringLiteral("Проверка напоминаний"),
              QStringLiteral("Это запланированное уведомление пришло вовремя - всё работает."), QStringLiteral("self-test"),
              now().addSecs(kSelfTestDelaySeconds)});
    return SelfTestOutcome::Exact;
}

QList<PendingAlert> InMemoryNotificationService::pendingAlerts() const
{
    // The map yields alerts in order of id, and the stable sort keeps that order among alerts due
    // at the same moment.
    QList<PendingAlert> alerts = m_pending.values();
    std::stable_sort(alerts.begin(), alerts.end(),
                     [](const PendingAlert& a, const PendingAlert& b) { return a.when < b.when; });
    return alerts;
}

std::optional<PendingAlert> InMemoryNotificationService::pendingAlert(int id) const
{
    const auto found = m_pending.constFind(id);
    if (found == m_pending.cend())
        return std::nullopt;
    return *found;
}

void InMemoryNotificationService::deliverDueAlerts()
{
    const QDateTime current = now();
    bool delivered = false;
    // The loop walks a sorted copy, so removing from the map inside it is harmless, and the first
    // alert still in the future ends it.
    for (const PendingAlert& alert : pendingAlerts()) {
        if (alert.when > current)
            break;
        m_pending.remove(alert.id);
        deliver(alert);
        delivered = true;
    }
    // A wake-up with nothing due, as after the one-hour cap, leaves the schedule unchanged and
    // needs only a new wait, not a save.
    if (delivered)
        pendingChanged();
    else
        armTimer();
}

// An override has to call reportDelivery() for each alert, or the callback given to
// showTestNotification() is never called.
void InMemoryNotificationService::deliver(const PendingAlert& alert)
{
    qInfo().noquote() << "notification" << alert.id << alert.title << "-" << alert.body;
    reportDelivery(alert.id, NotificationPath::Nowhere);
}

void InMemoryNotificationService::reportDelivery(int id, NotificationPath path)
{
    // With this object as the context, a queued report is discarded if the service is destroyed
    // before it runs.
    QMetaObject::invokeMethod(this, [this, id, path] { Q_EMIT delivered(id, path); }, Qt::QueuedConnection);
}

void InMemoryNotificationService::schedule(const PendingAlert& alert)
{
    // A planning pass hands over every alert again; one that is already so changes nothing.
    if (const auto kept = m_pending.constFind(alert.id); kept != m_pending.cend() && *kept == alert)
        return;
    // Inserting under an existing id replaces that alert, so a moved reminder never fires at its
    // old time as well.
    m_pending.insert(alert.id, alert);
    pendingChanged();
}

void InMemoryNotificationService::cancel(int id)
{
    if (m_pending.remove(id) > 0)
        pendingChanged();
}

// Every change to the map ends here, apart from forgetSchedule(). Starting the save timer again
// restarts its delay: changes at 0, 30 and 60 ms give one write at about 310 ms.
void InMemoryNotificationService::pendingChanged()
{
    if (!m_scheduleFile.isEmpty()) {
        m_saveDue = true;
        m_saveTimer.start();
    }
    armTimer();
}

void InMemoryNotificationService::armTimer()
{
    if (m_pending.isEmpty()) {
        m_timer.stop();
        return;
    }
    const auto soonest = std::min_element(m_pending.cbegin(), m_pending.cend(),
                                          [](const PendingAlert& a, const PendingAlert& b) { return a.when < b.when; })
                             ->when;
    // An alert three hours away gives a wait of one hour, after which deliverDueAlerts() finds
    // nothing due and arms again. An overdue one gives a negative distance, raised to 0. The cap
    // of 3,600,000 ms also keeps the cast to int in range.
    const qint64 wait = std::clamp<qint64>(now().msecsTo(soonest), 0, kLongestAlertWaitMs);
    m_timer.start(int(wait));
}

} // namespace korvane
