#include "journey_harness.h"
#include "read_only_files.h"

#include <QDir>
#include <QDirIterator>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

const QString kOpenedTask = QStringLiteral("Откройте задачу и задайте срок, приоритет и напоминание");
const QString kNoteLabel = QStringLiteral("Описание");
const QString kOldNote = QStringLiteral("Нажмите на задачу, чтобы увидеть все её настройки.");

QString textOf(QWidget* field)
{
    if (auto* edit = qobject_cast<QTextEdit*>(field))
        return edit->toPlainText();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(field))
        return edit->toPlainText();
    return {};
}

// Opens the sample task from Today and puts the caret at the end of its description.
void openNoteOfTask(JourneyHarness& journey)
{
    journey.click(QStringLiteral("Сегодня"));
    journey.click(kOpenedTask);
    journey.click(kNoteLabel);
    journey.press(QKeySequence(Qt::CTRL | Qt::Key_End));
}

QString reopenedNote(JourneyHarness& journey)
{
    journey.click(QStringLiteral("Сегодня"));
    journey.click(kOpenedTask);
    return textOf(journey.waitFor(kNoteLabel));
}

// The backend stops halfway through a sentence typed into the editor: every
// character is kept, in the editor and after the app is started again.
TEST(JourneyTest, BadMomentsBackendStopsWhileTyping)
{
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAndLand(QStringLiteral("egor@example.ru"), JourneyHarness::password());
    openNoteOfTask(journey);
    journey.typeIntoFocus(QStringLiteral(" Купить хлеб"));
    journey.backend().stop();
    journey.typeIntoFocus(QStringLiteral(" и молоко!"));
    const QString typed = kOldNote + QStringLiteral(" Купить хлеб и молоко!");
    journey.press(QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(journey.waitUntil([&] { return !journey.isShown(kNoteLabel); })) << "the editor stayed open";
    EXPECT_EQ(reopenedNote(journey).toStdString(), typed.toStdString());
    journey.press(QKeySequence(Qt::Key_Escape));

    journey.quitApp();
    ASSERT_TRUE(journey.backend().restart());
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.signInAndLand(QStringLiteral("egor@example.ru"), JourneyHarness::password());
    EXPECT_EQ(reopenedNote(journey).toStdString(), typed.toStdString());
}

// The window is closed (and the app ends) right after typing, before any save delay
// has passed: the text is there when the app is started again.
TEST(JourneyTest, BadMomentsWindowClosedMidEdit)
{
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAndLand(QStringLiteral("zhanna@example.ru"), JourneyHarness::password());
    openNoteOfTask(journey);
    journey.typeIntoFocus(QStringLiteral(" Позвонить в банк до пятницы."));
    journey.closeWindow();
    journey.quitApp();

    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.signInAndLand(QStringLiteral("zhanna@example.ru"), JourneyHarness::password());
    EXPECT_EQ(reopenedNote(journey).toStdString(), QString(kOldNote + QStringLiteral(" Позвонить в банк до пятницы.")).toStdString());
}

// The window is closed (and the app ends) with a title the task's rules refuse: the
// text is not dropped but offered, to read and copy, when the app is started again.
TEST(JourneyTest, BadMomentsWindowClosedWithARefusedTitle)
{
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAndLand(QStringLiteral("zlata@example.ru"), JourneyHarness::password());
    journey.click(QStringLiteral("Сегодня"));
    journey.click(kOpenedTask);
    journey.click(QStringLiteral("Название задачи"));
    journey.press(QKeySequence(Qt::CTRL | Qt::Key_A));
    const QString refused = QStringLiteral("Очень длинное название ") + QString(230, QLatin1Char('x'));
    journey.typeIntoFocus(refused);
    journey.closeWindow();
    journey.quitApp();

    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.signIn(QStringLiteral("zlata@example.ru"), JourneyHarness::password());
    journey.waitFor(QStringLiteral("Несохранённый текст задачи"));
    auto* kept = journey.window()->findChild<QPlainTextEdit*>(QStringLiteral("keptTaskText"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->toPlainText().toStdString(), refused.toStdString());
    journey.click(QStringLiteral("Скопировать"));
    journey.waitFor(QStringLiteral("Текст скопирован"));
}

// The data files cannot be written when the app starts: it says so in plain words
// instead of failing later on every write, and does not crash; with only the
// account's file locked, signing in says so too.
TEST(JourneyTest, BadMomentsReadOnlyFileAtStart)
{
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAndLand(QStringLiteral("zoya@example.ru"), JourneyHarness::password());
    journey.quitApp();

    const QDir data(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QStringList deviceFiles;
    QStringList accountFiles;
    QDirIterator found(data.path(), {QStringLiteral("*.sqlite")}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        (path.contains(QStringLiteral("/accounts/")) ? accountFiles : deviceFiles) << path;
    }
    ASSERT_FALSE(deviceFiles.isEmpty());
    ASSERT_FALSE(accountFiles.isEmpty());
    ReadOnlyFiles lockedAccount;
    if (!lockedAccount.lock(accountFiles))
        GTEST_SKIP() << "no way to make a file read-only here: " << lockedAccount.error().toStdString();
    {
        ReadOnlyFiles lockedDevice;
        ASSERT_TRUE(lockedDevice.lock(deviceFiles)) << lockedDevice.error().toStdString();
        EXPECT_FALSE(journey.startApp()) << "the app started on files it cannot write";
        EXPECT_TRUE(journey.reportedFailures().join('\n').contains(QStringLiteral("доступен только для чтения")))
            << journey.reportedFailures().join('\n').toStdString();
        journey.quitApp();
    }

    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.signIn(QStringLiteral("zoya@example.ru"), JourneyHarness::password());
    EXPECT_TRUE(journey.waitUntil([&] { return journey.isShownContaining(QStringLiteral("доступен только для чтения")); }))
        << "signing in said nothing of the locked file";
    // Back on the sign-in page, which stays usable.
    journey.waitFor(QStringLiteral("Войдите в аккаунт"));
    journey.waitFor(QStringLiteral("Войти"));
}

} // namespace
} // namespace korvane::test
