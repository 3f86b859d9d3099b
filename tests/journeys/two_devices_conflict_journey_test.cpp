#include "journey_harness.h"

#include "database/daos/task_conflict_dao.h"
#include "database/daos/task_dao.h"
#include "support/sync_device.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

const QString kTask = QStringLiteral("Откройте задачу и задайте срок, приоритет и напоминание");
const QString kLaptop = QStringLiteral("Версия с ноутбука: взять зарядку");
const QString kPhone = QStringLiteral("Версия с телефона: взять наушники");

// The other device edits the description as its editor would: the new text and the
// intent of the edit (what it started from, what it wants).
void editNoteOn(SyncDevice& device, const TaskEntry& task, const QString& note)
{
    device.exec(QStringLiteral("UPDATE tasks SET note = ?, updated_at = updated_at + 1 WHERE id = ?"), {note, task.id});
    const QJsonObject fields{{QStringLiteral("note"), QJsonObject{{QStringLiteral("base"), task.note.value_or(QString())},
                                                                 {QStringLiteral("next"), note}}}};
    device.db().taskConflictDao().recordIntent(task.revision, QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact)),
                                               task.id);
}

// The same description is edited in the window and on a second device of the same
// account while the backend is down. Back online, the edit that arrives second is
// not dropped: the window's editor shows both texts in a conflict banner, and the
// text chosen there ends up on both devices.
TEST(JourneyTest, TwoDevicesConflict)
{
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAndLand(QStringLiteral("ilya@example.ru"), JourneyHarness::password());
    SyncDevice other(journey.backend());
    other.signIn(QStringLiteral("ilya@example.ru"), JourneyHarness::password());
    other.connect();
    const std::optional<TaskEntry> shared = other.waitForTask(kTask);
    ASSERT_TRUE(shared.has_value()) << "the other device never got the sample task";

    other.disconnect();
    journey.backend().stop();
    journey.click(QStringLiteral("Сегодня"));
    journey.click(kTask);
    journey.click(QStringLiteral("Описание"));
    journey.press(QKeySequence(Qt::CTRL | Qt::Key_A));
    journey.typeIntoFocus(kLaptop);
    journey.press(QKeySequence(Qt::Key_Escape));
    editNoteOn(other, *shared, kPhone);

    ASSERT_TRUE(journey.backend().restart());
    other.connect();
    EXPECT_TRUE(other.waitUntilUploaded(20'000));
    // The window reconnects on its own; its editor shows the conflict once it is known.
    journey.click(kTask);
    EXPECT_TRUE(journey.waitUntil([&] { return journey.isShown(QStringLiteral("Задачу изменили параллельно")); }, 20'000))
        << "no conflict banner in the window";
    const bool windowLost = journey.isShownContaining(QStringLiteral("ваше: ") + kLaptop);
    const QString mine = windowLost ? kLaptop : kPhone;
    const QString theirs = windowLost ? kPhone : kLaptop;
    EXPECT_TRUE(journey.isShownContaining(QStringLiteral("ваше: ") + mine));
    EXPECT_TRUE(journey.isShownContaining(QStringLiteral("сейчас: ") + theirs));

    journey.click(QStringLiteral("Оставить мою"));
    journey.waitFor(QStringLiteral("Ваша версия сохранена"));
    EXPECT_TRUE(journey.waitUntil([&] { return !journey.isShown(QStringLiteral("Задачу изменили параллельно")); }))
        << "the banner stayed after the choice";
    EXPECT_TRUE(journey.waitUntil([&] {
        const std::optional<TaskEntry> there = other.db().taskDao().findById(shared->id);
        return there && there->note == mine;
    }, 20'000)) << "the chosen text never reached the other device";
}

} // namespace
} // namespace korvane::test
