/*
 * Runs a notification self-test and shows warning rows for what hinders delivery. State lives in a
 * few flags: refresh reads the platform restrictions into them, the test methods switch m_testing,
 * and showRows turns the flags and two shared status objects into row texts and visibility. A test
 * goes from runTest through the event loop to performTest, which sends one notification, schedules
 * another and leaves the busy state on until the reported path reaches finishTest. Code that
 * changes a flag has to call showRows afterwards, as the rows do not follow the flags by
 * themselves.
 */
#include "features/settings/presentation/notification_delivery_checks.h"

#include "features/desktop_tray/application/quick_add_hot_key_status.h"
#include "features/notifications/application/notification_delivery_status.h"
#include "features/notifications/application/notification_service.h"
#include "shared/widgets/app_icon_view.h"
#include "features/settings/presentation/settings_row.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/app_snack.h"

#include <QGuiApplication>
#include <QDebug>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr qint64 kPromptMs = 8000;

// The progress circle shown while the test runs.
class ProgressArc : public QWidget
{
public:
    explicit ProgressArc(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::accent(), 2, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree from three o'clock, with negative spans
        // clockwise. This starts at twelve o'clock and sweeps 270 degrees to nine o'clock, leaving
        // the upper left quarter open. The inset of 2 leaves room for the pen width.
        painter.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), 90 * 16, -270 * 16);
    }
};

QWidget* chevron(QWidget* parent)
{
    return new AppIconView(AppIcon::ChevronRight, 20, AppColorToken::TextMuted, parent);
}

} // namespace

NotificationDeliveryChecks::NotificationDeliveryChecks(NotificationService& notifications, Platform platform,
                                                       QWidget* parent)
    : QWidget(parent)
    , m_notifications(notifications)
    , m_platform(std::move(platform))
    , m_testRow(new SettingsRow(AppIcon::BellActive, QStringLiteral("Проверить уведомления"), {}, this))
    , m_exactRow(new SettingsRow(AppIcon::AlarmOff, QStringLiteral("Разрешить точные будильники"),
                                 QStringLiteral("Без них напоминания приходят с опозданием. Включите «Будильники и "
                                                "напоминания» для Korvane."),
                                 this))
    , m_batteryRow(new SettingsRow(AppIcon::BatteryAlert, QStringLiteral("Разрешить работу в фоне"),
                                   QStringLiteral("Экономия батареи задерживает или отменяет напоминания. Отключите её "
                                                  "для Korvane."),
                                   this))
    , m_hotKeyRow(new SettingsRow(AppIcon::Keyboard, QStringLiteral("Быстрый захват недоступен"), {}, this))
    , m_deliveryRow(new SettingsRow(AppIcon::BellOff, QStringLiteral("Уведомления не показываются"), {}, this))
{
    setObjectName(QStringLiteral("notificationDeliveryChecks"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_testRow->setObjectName(QStringLiteral("testNotificationsRow"));
    m_exactRow->setObjectName(QStringLiteral("exactAlarmRow"));
    m_batteryRow->setObjectName(QStringLiteral("batteryRow"));
    m_exactRow->setIcon(AppIcon::AlarmOff, AppColorToken::Danger);
    m_batteryRow->setIcon(AppIcon::BatteryAlert, AppColorToken::Danger);
    m_exactRow->setTrailing(chevron(m_exactRow));
    m_batteryRow->setTrailing(chevron(m_batteryRow));
    m_hotKeyRow->setObjectName(QStringLiteral("hotKeyProblemRow"));
    m_hotKeyRow->setIcon(AppIcon::Keyboard, AppColorToken::Danger);
    // This row and the delivery row are plain notices with no activated handler here, so they take
    // no focus and keep the arrow cursor.
    m_hotKeyRow->setFocusPolicy(Qt::NoFocus);
    m_hotKeyRow->setCursor(Qt::ArrowCursor);
    m_deliveryRow->setObjectName(QStringLiteral("deliveryProblemRow"));
    m_deliveryRow->setIcon(AppIcon::BellOff, AppColorToken::Danger);
    m_deliveryRow->setFocusPolicy(Qt::NoFocus);
    m_deliveryRow->setCursor(Qt::ArrowCursor);
    // This list sets the order on screen, with the delivery problem first; it differs from the
    // order in which the rows were created.
    for (SettingsRow* row : {m_deliveryRow, m_testRow, m_exactRow, m_batteryRow, m_hotKeyRow})
        column->addWidget(row);
    connect(&NotificationDeliveryStatus::instance(), &NotificationDeliveryStatus::changed, this,
            &NotificationDeliveryChecks::showRows);
    // A quick-add key the desktop refused is said here rather than failing silently.
    connect(&QuickAddHotKeyStatus::instance(), &QuickAddHotKeyStatus::changed, this, &NotificationDeliveryChecks::showRows);
    connect(m_testRow, &SettingsRow::activated, this, &NotificationDeliveryChecks::runTest);
    connect(m_exactRow, &SettingsRow::activated, this, [this] { m_notifications.openExactAlarmSettings(); });
    connect(m_batteryRow, &SettingsRow::activated, this, [this] { m_platform.requestBatteryUnrestricted(); });
    // The restrictions are changed in system settings, outside the app, so they are read again
    // when the user comes back.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refresh();
    });
    // With m_loaded still false, this first pass hides the two restriction rows and fills in the
    // other texts; refresh then reads the real state and shows the rows again.
    showRows();
    refresh();
}

// Reads both restrictions and stores them together before the rows are updated. The two checks
// have separate try blocks, so a failure of one does not skip the other.
void NotificationDeliveryChecks::refresh()
{
    // A check that throws leaves its value at true, meaning unrestricted: an unknown state gives a
    // log line, not a warning row.
    bool battery = true;
    bool exact = true;
    try {
        battery = m_platform.batteryUnrestricted();
    } catch (const std::exception& error) {
        qDebug().noquote() << "Battery optimization state check failed: " << error.what();
    }
    try {
        exact = m_notifications.canScheduleExact();
    } catch (const std::exception& error) {
        qDebug().noquote() << "Exact alarm state check failed: " << error.what();
    }
    m_batteryUnrestricted = battery;
    m_exactAllowed = exact;
    m_loaded = true;
    showRows();
}

// Derives the rows from the current flags and status texts and changes no flag, so it can be
// called after any change.
void NotificationDeliveryChecks::showRows()
{
    m_testRow->setSubtitle(m_testing ? QStringLiteral("Планируем тестовое уведомление…")
                                     : QStringLiteral("Запланирует уведомление через ~10 секунд"));
    m_testRow->setTrailing(m_testing ? static_cast<QWidget*>(new ProgressArc(m_testRow)) : chevron(m_testRow));
    // Disabling the row during a test goes with the guard in runTest, which also covers calls that
    // do not come from a click.
    m_testRow->setEnabled(!m_testing);
    // Without m_loaded a restriction row stays hidden, so a warning appears only after the checks
    // have been made.
    m_exactRow->setVisible(m_loaded && !m_exactAllowed);
    m_batteryRow->setVisible(m_loaded && !m_batteryUnrestricted);
    const QString hotKeyProblem = QuickAddHotKeyStatus::instance().problem();
    // The subtitle is built even when there is no problem text; the row is hidden in that case by
    // the next line.
    m_hotKeyRow->setSubtitle(hotKeyProblem + QStringLiteral(" Ctrl+Alt+Space не откроет быструю задачу из других программ."));
    m_hotKeyRow->setVisible(!hotKeyProblem.isEmpty());
    const QString deliveryProblem = NotificationDeliveryStatus::instance().problem();
    m_deliveryRow->setSubtitle(deliveryProblem);
    m_deliveryRow->setVisible(!deliveryProblem.isEmpty());
}

void NotificationDeliveryChecks::runTest()
{
    if (m_testing)
        return;
    m_testing = true;
    showRows();
    // A zero timer returns to the event loop between showing the busy state and doing the work. It
    // is bound to this widget, so performTest is not called if the widget is destroyed first.
    QTimer::singleShot(0, this, &NotificationDeliveryChecks::performTest);
}

void NotificationDeliveryChecks::showExactAlarmPrompt()
{
    AppSnack::show(this,
                   QStringLiteral("Точные будильники отключены - напоминания будут опаздывать. Включите «Будильники и "
                                  "напоминания» для Korvane."),
                   SnackAction{QStringLiteral("Открыть"), [self = QPointer(this)] {
                                   // The message outlives the settings page it came from.
                                   if (self)
                                       self->m_notifications.openExactAlarmSettings();
                               }},
                   kPromptMs);
}

// The action holds a guarded pointer to the widget, so pressing the button after the widget is
// gone does nothing.
SnackAction NotificationDeliveryChecks::openSettingsAction()
{
    return {QStringLiteral("Открыть"), [self = QPointer(this)] {
                // The message outlives the settings page it came from.
                if (self)
                    self->m_notifications.openNotificationSettings();
            }};
}

// Ends in one of three ways: permission refused, an exception, or a test under way. The first two
// show a message and fall through to the reset at the bottom; the third returns early with
// m_testing still set, and finishTest clears it.
void NotificationDeliveryChecks::performTest()
{
    const SnackAction openSettings = openSettingsAction();
    try {
        if (!m_notifications.ensurePermissions()) {
            AppSnack::show(this,
                           QStringLiteral("Уведомления отключены для приложения или канала напоминаний. Откройте "
                                          "настройки Korvane и включите уведомления."),
                           openSettings, kPromptMs);
        } else {
            // What the page says waits for the way the notification really went.
            auto outcome = std::make_shared<std::optional<SelfTestOutcome>>();
            // The callback shares the outcome with this function because the outcome is stored
            // after the callback is handed over. It is ignored when the widget is gone or the test
            // has already ended, for example after scheduleSelfTest threw and the catch block
            // reported the failure.
            m_notifications.showTestNotification([self = QPointer(this), outcome](NotificationPath path) {
                if (self && self->m_testing)
                    self->finishTest(path, *outcome);
            });
            *outcome = m_notifications.scheduleSelfTest();
            // Scheduling may have changed what is known about exact alarms, so the restriction
            // rows are read again while the test row stays busy.
            refresh();
            return;
        }
    } catch (const std::exception& error) {
        qDebug().noquote() << "Notification self-test failed: " << error.what();
        AppSnack::show(this,
                       QStringLiteral("Не удалось отправить тестовое уведомление. Откройте настройки уведомлений Korvane."),
                       openSettings);
    }
    // Reached after a refused permission or an exception, where no result is awaited; without the
    // reset the row would stay disabled.
    m_testing = false;
    showRows();
}

void NotificationDeliveryChecks::finishTest(NotificationPath path, std::optional<SelfTestOutcome> outcome)
{
    // The busy state is cleared before the result is judged, so the row can be used again on every
    // path, including the early return.
    m_testing = false;
    showRows();
    // A notification that could not be shown is reported first, whatever the scheduling outcome
    // was. The known reason is preferred, with a general text when there is none.
    if (path == NotificationPath::Nowhere) {
        const QString why = NotificationDeliveryStatus::instance().problem();
        AppSnack::show(this, why.isEmpty() ? QStringLiteral("Уведомление не показано: на этом рабочем столе их нечем "
                                                            "показать. Оно записано в журнал.")
                                           : why);
        return;
    }
    // An outcome that was not filled in counts as Failed.
    switch (outcome.value_or(SelfTestOutcome::Failed)) {
    case SelfTestOutcome::Exact:
        AppSnack::show(this, path == NotificationPath::TrayBalloon
                                 ? QStringLiteral("Уведомление показано в трее: службы уведомлений на этом рабочем столе "
                                                  "нет. Следующее придёт через ~10 секунд.")
                                 : QStringLiteral("Мгновенное уведомление отправлено. Следующее придёт через ~10 секунд."));
        break;
    case SelfTestOutcome::Inexact:
        // Inexact scheduling is itself proof that exact alarms are not allowed, so the flag is set
        // directly and showRows reveals the matching row beside the prompt.
        m_exactAllowed = false;
        showRows();
        showExactAlarmPrompt();
        break;
    case SelfTestOutcome::Failed:
        AppSnack::show(this,
                       QStringLiteral("Не удалось запланировать уведомление. Проверьте системные настройки "
                                      "уведомлений Korvane."),
                       openSettingsAction());
        break;
    }
}

} // namespace korvane
