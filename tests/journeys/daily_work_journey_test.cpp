#include "journey_harness.h"

#include "features/tasks/domain/task_date_wording.h"
#include "features/tasks/presentation/task_row_delegate.h"

#include <QDate>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

const QString kTickMe = QStringLiteral("Нажмите кружок слева, чтобы выполнить задачу");
const QString kOpenMe = QStringLiteral("Откройте задачу и задайте срок, приоритет и напоминание");
const QString kOneLine = QStringLiteral("Добавляйте задачи одной строкой: «Купить молоко завтра p1»");

QString dueOn(const QDate& day)
{
    return QStringLiteral("срок ") + formatRussianDate(day, QStringLiteral("d MMMM"));
}

// A day of ordinary use on the sample tasks every new account gets: tick and take
// back, move two at once, drag one to another day, archive and restore, and get
// around with the palette.
TEST(JourneyTest, DailyWork)
{
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAndLand(QStringLiteral("dina@example.ru"), JourneyHarness::password());
    const QDate today = QDate::currentDate();
    journey.click(QStringLiteral("Сегодня"));
    journey.waitFor(kTickMe);

    // Ticked, then taken back from the message.
    journey.clickRowCheckbox(kTickMe);
    journey.waitFor(QStringLiteral("Задача выполнена"));
    EXPECT_TRUE(journey.waitUntil([&] { return journey.spokenRow(kTickMe).contains(QStringLiteral("выполнено")) || !journey.isShown(kTickMe); }))
        << "the ticked task still reads as open";
    journey.click(QStringLiteral("Отменить"));
    EXPECT_TRUE(journey.waitUntil([&] {
        const QString spoken = journey.spokenRow(kTickMe);
        return !spoken.isEmpty() && !spoken.contains(QStringLiteral("выполнено"));
    })) << "undo did not bring the task back";

    // Two tasks held and tapped into a selection, moved to tomorrow together.
    journey.longPress(kTickMe);
    journey.click(kOpenMe);
    journey.press(QKeySequence(Qt::CTRL | Qt::Key_K));
    journey.click(QStringLiteral("Действия над выбранным (2)"));
    journey.click(QStringLiteral("Дата"));
    journey.click(QStringLiteral("Завтра"));
    EXPECT_TRUE(journey.waitUntil([&] { return !journey.isShown(kTickMe) && !journey.isShown(kOpenMe); }))
        << "the two selected tasks stayed on Today";
    journey.click(QStringLiteral("Предстоящее"));
    journey.waitFor(kTickMe);
    EXPECT_TRUE(journey.spokenRow(kTickMe).contains(dueOn(today.addDays(1)))) << journey.spokenRow(kTickMe).toStdString();
    EXPECT_TRUE(journey.spokenRow(kOpenMe).contains(dueOn(today.addDays(1)))) << journey.spokenRow(kOpenMe).toStdString();

    // Dragged onto the day after tomorrow.
    const QDate later = today.addDays(2);
    journey.dragRow(kOneLine, TaskRowDelegate::dayHeaderText(later, today));
    EXPECT_TRUE(journey.waitUntil([&] { return journey.spokenRow(kOneLine).contains(dueOn(later)); }))
        << journey.spokenRow(kOneLine).toStdString();

    // Archived from the row's menu, restored from the archive.
    journey.rightClick(kOpenMe);
    journey.click(QStringLiteral("Архивировать"));
    EXPECT_TRUE(journey.waitUntil([&] { return !journey.isShown(kOpenMe); })) << "the archived task stayed in the list";
    journey.click(QStringLiteral("Архив"));
    journey.waitFor(kOpenMe);
    journey.click(QStringLiteral("Выбрать"));
    journey.click(kOpenMe);
    journey.click(QStringLiteral("Вернуть"));
    journey.waitFor(QStringLiteral("Возвращено задач: 1"));
    journey.waitFor(QStringLiteral("Архив пуст"));
    journey.click(QStringLiteral("Предстоящее"));
    journey.waitFor(kOpenMe);

    // The palette jumps to a project and runs a command.
    journey.press(QKeySequence(Qt::CTRL | Qt::Key_K));
    journey.typeIntoFocus(QStringLiteral("Знакомство"));
    journey.press(QKeySequence(Qt::Key_Return));
    EXPECT_TRUE(journey.waitUntil([&] { return journey.isShown(QStringLiteral("Сгруппируйте задачи в проекты и метки")); }))
        << "the project page did not open";
    journey.press(QKeySequence(Qt::CTRL | Qt::Key_K));
    journey.typeIntoFocus(QStringLiteral("Создать проект"));
    journey.press(QKeySequence(Qt::Key_Return));
    journey.waitFor(QStringLiteral("Новый проект"));
}

} // namespace
} // namespace korvane::test
