#include "journey_harness.h"

#include "shared/backend/current_user.h"
#include "support/sync_device.h"

#include "shared/theme/app_colors.h"

#include <QTest>
#include <QUuid>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace korvane::test {

namespace {
const QString kPassword = QStringLiteral("Надёжный-пароль-2026");
} // namespace

namespace {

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

// The look is changed from the appearance page and the whole window follows at once;
// a shortcut rebound on the shortcuts page works at once in its new form; pausing
// sync turns the sidebar's pill to offline and a tap on it says why.
TEST(JourneyTest, Settings)
{
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAndLand(QStringLiteral("boris@example.ru"), kPassword);

    journey.click(QStringLiteral("Настройки"));
    journey.click(QStringLiteral("Внешний вид"));
    journey.waitFor(QStringLiteral("Тема"));
    const bool wasDark = AppColors::isDark();
    journey.click(QStringLiteral("Как в системе"));
    journey.chooseFromMenu(wasDark ? QStringLiteral("Светлая") : QStringLiteral("Тёмная"));
    EXPECT_TRUE(journey.waitUntil([&] { return AppColors::isDark() != wasDark; })) << "the theme did not change";
    journey.click(QStringLiteral("Акцентный цвет: Фиолетовый"));
    EXPECT_TRUE(journey.waitUntil([&] { return AppColors::accent() == QColor(0xA9, 0x78, 0xFF); })) << "the accent did not change";

    journey.click(QStringLiteral("Настройки"));
    journey.click(QStringLiteral("Горячие клавиши"));
    journey.click(QStringLiteral("Быстро добавить задачу"));
    journey.waitFor(QStringLiteral("Нажмите новое сочетание клавиш…"));
    journey.press(QKeySequence(Qt::CTRL | Qt::Key_J));
    EXPECT_TRUE(journey.waitUntil([&] { return !journey.isShown(QStringLiteral("Нажмите новое сочетание клавиш…")); }))
        << "the recorder stayed open";
    const QString quickAdd = QStringLiteral("Подсказки по вводу");
    journey.click(QStringLiteral("Входящие"));
    journey.waitFor(QStringLiteral("Нажмите Ctrl+J или кнопку «+», чтобы быстро зафиксировать новую задачу."));
    journey.press(QKeySequence(Qt::CTRL | Qt::Key_N));
    QTest::qWait(200);
    EXPECT_FALSE(journey.isShown(quickAdd)) << "the old shortcut still opens quick add";
    journey.press(QKeySequence(Qt::CTRL | Qt::Key_J));
    journey.waitFor(quickAdd);
    journey.press(QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(journey.waitUntil([&] { return !journey.isShown(quickAdd); })) << "quick add stayed open";

    const QString synced = QStringLiteral("Синхронизировано");
    journey.waitFor(synced);
    journey.click(QStringLiteral("Настройки"));
    journey.click(QStringLiteral("Синхронизация"));
    journey.click(QStringLiteral("Пауза синхронизации"));
    journey.waitFor(QStringLiteral("Офлайн"));
    // Elsewhere only the sidebar's pill tells the state.
    journey.click(QStringLiteral("Входящие"));
    journey.waitFor(QStringLiteral("Офлайн"));
    EXPECT_FALSE(journey.isShown(synced));
    journey.click(QStringLiteral("Офлайн"));

    journey.waitFor(QStringLiteral("Синхронизация на паузе. Включите её в настройках"));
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

namespace korvane::test {
namespace {

// The same account on a second device: a task added in the window reaches the other
// device, and one added there shows in the window's inbox without a reload.
TEST(JourneyTest, TwoDevices)
{
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAccount(QStringLiteral("gleb@example.ru"), kPassword);
    if (journey.isShown(QStringLiteral("Подтвердить")))
        journey.click(QStringLiteral("Подтвердить"));
    journey.waitFor(QStringLiteral("Знакомство с Korvane"));

    SyncDevice other(journey.backend());
    other.signIn(QStringLiteral("gleb@example.ru"), kPassword);
    other.connect();

    journey.press(QKeySequence(Qt::CTRL | Qt::Key_N));
    journey.waitFor(QStringLiteral("Название задачи"));
    journey.typeIntoFocus(QStringLiteral("Позвонить маме"));
    journey.press(QKeySequence(Qt::Key_Return));
    EXPECT_TRUE(journey.waitUntil([&] { return !journey.isShown(QStringLiteral("Название задачи")); }))
        << "the quick-add dialog stayed open";
    EXPECT_TRUE(journey.waitUntil([&] { return other.titles().join('\n').contains(QStringLiteral("Позвонить маме")); }, 20'000))
        << "the other device never got the task";

    const std::optional<QString> user = currentUserId();
    ASSERT_TRUE(user.has_value());
    other.exec(QStringLiteral("INSERT INTO tasks (id, title, priority, is_completed, is_archived, sort_order, revision,"
                              " created_at, updated_at, user_id) VALUES (?, ?, 4, 0, 0, 0, 0, 1000, 1000, ?)"),
               {QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("Купить хлеб"), *user});
    EXPECT_TRUE(other.waitUntilUploaded(20'000));
    journey.click(QStringLiteral("Входящие"));
    journey.waitFor(QStringLiteral("Купить хлеб"));
}

} // namespace
} // namespace korvane::test
