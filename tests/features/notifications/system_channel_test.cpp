/*
 * Checks the calls that cross the system method channel, from both ends. A scripted host stands in
 * for the platform to show which failures callers absorb and which they let through, and the
 * desktop host is then tested on its own with injected launch and lookup functions. The scripted
 * tests share one process-wide channel, so their fixture attaches a host before each test and
 * detaches it afterwards.
 */
#include "features/notifications/application/battery_optimization.h"
#include "features/notifications/application/desktop_system_host.h"
#include "features/notifications/application/system_channel.h"
#include "shared/util/method_channel.h"
#include "shared/util/method_channel_errors.h"
#include "support/recording_notification_service.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvane {
namespace {

// A host whose every answer the test writes; it records the calls it got.
class ScriptedHost : public MethodChannelHost
{
public:
    // The default reply is an invalid QVariant, meaning that the host answered with nothing.
    std::function<QVariant(const QString& method)> answer = [](const QString&) { return QVariant(); };
    QStringList calls;
    QList<QVariantMap> arguments;

    // The call is recorded before the answer runs, so calls whose answer throws are still counted.
    QVariant call(const QString&, const QString& method, const QVariantMap& args) override
    {
        calls << method;
        arguments << args;
        return answer(method);
    }
};

// Plugs a host into the process-wide system channel for one test.
class SystemChannelTest : public testing::Test
{
protected:
    // The host member is already built when this body runs, since members are initialised first.
    // Detaching it in the destructor keeps it from serving later tests.
    SystemChannelTest() { systemChannel().setHost(host); }
    ~SystemChannelTest() override { systemChannel().setHost(nullptr); }

    std::shared_ptr<ScriptedHost> host = std::make_shared<ScriptedHost>();
};

TEST_F(SystemChannelTest, BatteryStateIsTheHostsYesOrNoAndTrueOnAnyFailure)
{
    struct Case
    {
        const char* name;
        std::function<QVariant(const QString&)> answer;
        bool expected;
    };
    // Only a real boolean false gives false. The text case matters because QVariant would convert
    // the string "false" to a false boolean, yet the expected result is true. The remaining cases
    // cover a missing value and three kinds of exception, which all fall back to true.
    const QList<Case> cases{
        {"answers no", [](const QString&) { return QVariant(false); }, false},
        {"answers yes", [](const QString&) { return QVariant(true); }, true},
        {"answers nothing", [](const QString&) { return QVariant(); }, true},
        {"answers a text", [](const QString&) { return QVariant(QStringLiteral("false")); }, true},
        {"lacks the method", [](const QString& m) -> QVariant { throw MissingChannelImplementation(QStringLiteral("c"), m); }, true},
        {"fails on its side", [](const QString&) -> QVariant { throw ChannelHostError(QStringLiteral("e"), QStringLiteral("x")); }, true},
        {"throws anything else", [](const QString&) -> QVariant { throw std::runtime_error("broken codec"); }, true},
    };
    for (const Case& c : cases) {
        host->answer = c.answer;
        EXPECT_EQ(BatteryOptimization::isIgnored(), c.expected) << c.name;
        // The request is run against the same answers, including the throwing ones, and must
        // swallow them all.
        EXPECT_NO_THROW(BatteryOptimization::requestIgnore()) << c.name;
    }
    // Each case reaches the host exactly once per method, so a failure is neither retried nor
    // skipped.
    EXPECT_EQ(host->calls.count(QStringLiteral("isIgnoringBatteryOptimizations")), cases.size());
    EXPECT_EQ(host->calls.count(QStringLiteral("requestIgnoreBatteryOptimizations")), cases.size());

    systemChannel().setHost(nullptr);
    EXPECT_TRUE(BatteryOptimization::isIgnored()) << "no host at all";
}

TEST_F(SystemChannelTest, TheServiceAsksTheHostFirstAndIgnoresOnlyTheExpectedFailures)
{
    test::RecordingNotificationService service;
    service.setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    // Leaves one alert pending, so that the clearing below has something to remove.
    service.scheduleTaskReminder(std::nullopt, ReminderKind::Due, QStringLiteral("t1"), QStringLiteral("Отчёт"),
                                 QDateTime(QDate(2026, 3, 3), QTime(9, 0)));

    // Cancel-all never fails, whatever the host does, and clears the service's own alerts.
    host->answer = [](const QString&) -> QVariant { throw std::runtime_error("host crashed"); };
    EXPECT_NO_THROW(service.cancelAllTaskReminders());
    EXPECT_TRUE(service.pendingAlerts().isEmpty());

    // Settings pages: a missing method or a host error is ignored; a real fault is not.
    host->answer = [](const QString& m) -> QVariant { throw MissingChannelImplementation(QStringLiteral("c"), m); };
    EXPECT_NO_THROW(service.openExactAlarmSettings());
    host->answer = [](const QString&) -> QVariant { throw ChannelHostError(QStringLiteral("e"), QStringLiteral("x")); };
    EXPECT_NO_THROW(service.openNotificationSettings());
    host->answer = [](const QString&) -> QVariant { throw std::logic_error("bad argument"); };
    // An exception that is not one of the two channel errors passes through to the caller.
    EXPECT_THROW(service.openNotificationSettings(), std::logic_error);
    // The list starts with the cancel call, so scheduling the reminder did not go through the
    // host. Attempts that failed are listed too, which is why the notification settings appear
    // twice.
    EXPECT_EQ(host->calls, (QStringList{QStringLiteral("cancelAllNotifications"), QStringLiteral("openExactAlarmSettings"),
                                        QStringLiteral("openNotificationSettings"), QStringLiteral("openNotificationSettings")}));
}

TEST_F(SystemChannelTest, TheDigestMethodsSendTheirMapsAndIgnoreAMissingOrFailingHost)
{
    test::RecordingNotificationService service;
    service.scheduleDailyDigest(true, 7, 5);
    // The spaces around the first title are deliberate: the comparison below expects the titles to
    // be passed on untouched.
    const QStringList titles{QStringLiteral(" Отчёт "), QStringLiteral("Купить")};
    service.setDigestSnapshot(3, 1, titles);
    EXPECT_EQ(host->calls, (QStringList{QStringLiteral("scheduleDailyDigest"), QStringLiteral("setDigestSnapshot")}));
    const QVariantMap schedule{{QStringLiteral("enabled"), true}, {QStringLiteral("hour"), 7}, {QStringLiteral("minute"), 5}};
    const QVariantMap snapshot{{QStringLiteral("today"), 3}, {QStringLiteral("overdue"), 1}, {QStringLiteral("titles"), titles}};
    // QVariant can treat equal numbers of different types as equal, so the types are checked
    // separately afterwards.
    EXPECT_EQ(host->arguments, (QList<QVariantMap>{schedule, snapshot}));
    // Plain ints and a list of texts, whatever codec carries them on.
    EXPECT_EQ(host->arguments.at(0).value(QStringLiteral("hour")).typeId(), QMetaType::Int);
    EXPECT_EQ(host->arguments.at(1).value(QStringLiteral("titles")).typeId(), QMetaType::QStringList);

    // Same split as for the settings pages: the two channel errors are absorbed, while any other
    // exception reaches the caller.
    const struct
    {
        const char* name;
        std::function<QVariant(const QString&)> answer;
        bool reachesTheCaller;
    } cases[] = {
        {"lacks the method", [](const QString& m) -> QVariant { throw MissingChannelImplementation(QStringLiteral("c"), m); }, false},
        {"fails on its side", [](const QString&) -> QVariant { throw ChannelHostError(QStringLiteral("e"), QStringLiteral("x")); }, false},
        {"throws anything else", [](const QString&) -> QVariant { throw std::logic_error("bad argument"); }, true},
    };
    for (const auto& c : cases) {
        host->answer = c.answer;
        if (c.reachesTheCaller) {
            EXPECT_THROW(service.scheduleDailyDigest(false, 8, 0), std::logic_error) << c.name;
            EXPECT_THROW(service.setDigestSnapshot(0, 0, {}), std::logic_error) << c.name;
        } else {
            EXPECT_NO_THROW(service.scheduleDailyDigest(false, 8, 0)) << c.name;
            EXPECT_NO_THROW(service.setDigestSnapshot(0, 0, {})) << c.name;
        }
    }

    // With no host attached, both digest calls must still return quietly.
    systemChannel().setHost(nullptr);
    EXPECT_NO_THROW(service.scheduleDailyDigest(true, 8, 0)) << "no host at all";
    EXPECT_NO_THROW(service.setDigestSnapshot(1, 1, {}));
    EXPECT_TRUE(service.shown.isEmpty()) << "the system never shows the digest itself";
}

TEST(DesktopSystemHostTest, AnswersAsADesktopAndOpensTheFirstInstalledSettingsProgram)
{
    QStringList launched;
    QStringList installed{QStringLiteral("systemsettings"), QStringLiteral("xfce4-notifyd-config")};
    bool launchWorks = true;
    // The first function records a launch and reports whether it worked. The second maps a program
    // name to its full path, or to an empty string when it is not installed.
    DesktopSystemHost host(
        [&](const QString& program, const QStringList& arguments) {
            launched << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
            return launchWorks;
        },
        [&](const QString& name) { return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString(); });
    MethodChannel channel(QStringLiteral("app.korvane/system"));
    // The host lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // channel is declared after the host and is destroyed first, so it does not outlive it.
    channel.setHost(std::shared_ptr<MethodChannelHost>(&host, [](MethodChannelHost*) {}));

    EXPECT_TRUE(BatteryOptimization::isIgnored(channel));
    // Cancelling is answered with an empty value, unlike the next two methods, which are reported
    // as missing.
    EXPECT_EQ(channel.invoke(QStringLiteral("cancelAllNotifications")), QVariant());
    EXPECT_THROW(channel.invoke(QStringLiteral("openExactAlarmSettings")), MissingChannelImplementation);
    EXPECT_THROW(channel.invoke(QStringLiteral("someFutureMethod")), MissingChannelImplementation);

    channel.invoke(QStringLiteral("openNotificationSettings"));
    // Both programs are installed, but the lookup only answers by name, so the preference for
    // systemsettings comes from the host itself.
    EXPECT_EQ(launched, QStringList{QStringLiteral("/usr/bin/systemsettings kcm_notifications")});
    // A program that is found but does not start is a host error. Once none is installed, the
    // method counts as missing instead.
    launchWorks = false;
    EXPECT_THROW(channel.invoke(QStringLiteral("openNotificationSettings")), ChannelHostError);
    installed.clear();
    EXPECT_THROW(channel.invoke(QStringLiteral("openNotificationSettings")), MissingChannelImplementation);
}

} // namespace
} // namespace korvane
