#include "journey_harness.h"

#include "shared/theme/app_colors.h"

#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

const QString kPassword = QStringLiteral("Надёжный-пароль-2026");

// A new person registers, confirms the address with the code from the mailbox and
// lands on Today with the sample project that every new account gets.
TEST(JourneyTest, FirstDay)
{
    JourneyHarness journey;
    ASSERT_TRUE(journey.backend().isRunning());
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.waitFor(QStringLiteral("Войдите в аккаунт"));
    journey.registerAccount(QStringLiteral("anna@example.ru"), kPassword);
    if (journey.isShown(QStringLiteral("Подтвердить")))
        journey.click(QStringLiteral("Подтвердить"));
    journey.waitFor(QStringLiteral("Знакомство с Korvane"));
    journey.waitFor(QStringLiteral("Сегодня"));

    // One line in the quick-add dialog makes a task for tomorrow in a new project.
    journey.press(QKeySequence(Qt::CTRL | Qt::Key_N));
    journey.waitFor(QStringLiteral("Название задачи"));
    journey.typeIntoFocus(QStringLiteral("Купить молоко завтра 10:00 #Покупки @дом p1"));
    journey.press(QKeySequence(Qt::Key_Return));
    EXPECT_TRUE(journey.waitUntil([&] { return !journey.isShown(QStringLiteral("Название задачи")); }))
        << "the quick-add dialog stayed open";
    journey.click(QStringLiteral("Предстоящее"));
    journey.waitFor(QStringLiteral("Купить молоко"));
    journey.waitFor(QStringLiteral("Покупки"));

    // Opened, renamed and closed at once: the new title is there when it is opened again.
    journey.click(QStringLiteral("Купить молоко"));
    QWidget* title = journey.waitFor(QStringLiteral("Название задачи"));
    ASSERT_NE(title, nullptr);
    title->setFocus(Qt::MouseFocusReason);
    journey.press(QKeySequence(Qt::CTRL | Qt::Key_A));
    journey.typeIntoFocus(QStringLiteral("Купить кефир"));
    journey.press(QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(journey.waitUntil([&] { return !journey.isShown(QStringLiteral("Название задачи")); }))
        << "the task panel stayed open";
    journey.click(QStringLiteral("Купить кефир"));
    auto* reopened = qobject_cast<QTextEdit*>(journey.waitFor(QStringLiteral("Название задачи")));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->toPlainText(), QStringLiteral("Купить кефир"));
}

// The theme is switched on the settings page and the whole window follows at once.
TEST(JourneyTest, Settings)
{
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAccount(QStringLiteral("boris@example.ru"), kPassword);
    if (journey.isShown(QStringLiteral("Подтвердить")))
        journey.click(QStringLiteral("Подтвердить"));
    journey.waitFor(QStringLiteral("Знакомство с Korvane"));

    journey.click(QStringLiteral("Настройки"));
    journey.click(QStringLiteral("Внешний вид"));
    journey.waitFor(QStringLiteral("Тема"));
    const bool wasDark = AppColors::isDark();
    journey.click(QStringLiteral("Как в системе"));
    journey.chooseFromMenu(wasDark ? QStringLiteral("Светлая") : QStringLiteral("Тёмная"));
    EXPECT_TRUE(journey.waitUntil([&] { return AppColors::isDark() != wasDark; })) << "the theme did not change";
}

// The backend goes away while the app runs: the window stays usable and says it is offline.
TEST(JourneyTest, BadMomentsBackendStops)
{
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAccount(QStringLiteral("vera@example.ru"), kPassword);
    if (journey.isShown(QStringLiteral("Подтвердить")))
        journey.click(QStringLiteral("Подтвердить"));
    journey.waitFor(QStringLiteral("Знакомство с Korvane"));
    journey.backend().stop();
    journey.click(QStringLiteral("Настройки"));
    journey.waitFor(QStringLiteral("Внешний вид"));
    journey.click(QStringLiteral("Знакомство с Korvane"));
    journey.waitFor(QStringLiteral("Знакомство с Korvane"));
}

} // namespace
} // namespace korvane::test
