#pragma once

#include "features/notifications/application/battery_optimization.h"
#include "features/notifications/application/notification_path.h"
#include "features/notifications/application/self_test_outcome.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace korvane {

class NotificationService;
class SettingsRow;
struct SnackAction;

// Proves that notifications arrive: one shown at once through the path real alerts
// take, one scheduled ten seconds ahead. Offers the system settings when the platform
// says exact alarms or background work are restricted; both states are read on
// creation and whenever the app comes back to the foreground.
// The platform's battery-saving state, asked on the system channel.
struct DeliveryPlatform
{
    // Whether battery saving leaves the app alone; true where nobody answers.
    std::function<bool()> batteryUnrestricted = [] { return BatteryOptimization::isIgnored(); };
    std::function<void()> requestBatteryUnrestricted = [] { BatteryOptimization::requestIgnore(); };
};

class NotificationDeliveryChecks : public QWidget
{
    Q_OBJECT

public:
    using Platform = DeliveryPlatform;

    NotificationDeliveryChecks(NotificationService& notifications, Platform platform, QWidget* parent = nullptr);

    bool isLoaded() const { return m_loaded; }
    bool isTesting() const { return m_testing; }
    SettingsRow* testRow() const { return m_testRow; }
    SettingsRow* exactAlarmRow() const { return m_exactRow; }
    SettingsRow* batteryRow() const { return m_batteryRow; }
    SettingsRow* hotKeyProblemRow() const { return m_hotKeyRow; }
    // Shown when nothing on this desktop can show a notification, saying why.
    SettingsRow* deliveryProblemRow() const { return m_deliveryRow; }

    void refresh();
    // Starts the test on the next turn of the event loop; a running test is not repeated.
    void runTest();

private:
    void performTest();
    // The test notification went `path`; the scheduled one was planned with `outcome`.
    void finishTest(NotificationPath path, std::optional<SelfTestOutcome> outcome);
    void showRows();
    void showExactAlarmPrompt();
    SnackAction openSettingsAction();

    NotificationService& m_notifications;
    Platform m_platform;
    bool m_batteryUnrestricted = true;
    bool m_exactAllowed = true;
    bool m_loaded = false;
    bool m_testing = false;
    SettingsRow* m_testRow;
    SettingsRow* m_exactRow;
    SettingsRow* m_batteryRow;
    SettingsRow* m_hotKeyRow;
    SettingsRow* m_deliveryRow;
};

} // namespace korvane
