#include "journey_harness.h"

#include "database/daos/pinned_info_dao.h"
#include "database/daos/project_dao.h"
#include "support/sync_device.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

const QString kProject = QStringLiteral("Знакомство с Korvane");
const QString kFirst = QStringLiteral("Сбор в 9:00 у входа");
const QString kLaptopNote = QStringLiteral("С ноутбука: сбор в 10:00, взять пропуск");
const QString kPhoneNote = QStringLiteral("С телефона: сбор переносится на пятницу");

// Whether the window shows a text field holding `text`.
bool fieldHolds(JourneyHarness& journey, const QString& text)
{
    QWidget* window = journey.window();
    if (!window)
        return false;
    const QList<QPlainTextEdit*> fields = window->findChildren<QPlainTextEdit*>();
    return std::any_of(fields.cbegin(), fields.cend(),
                       [&](QPlainTextEdit* field) { return field->isVisible() && field->toPlainText() == text; });
}

// The project's pinned note is saved in the window and on a second device of the
// same account while the backend is down. The second device reaches the backend
// first; the window's save, based on the revision both started from, is refused.
// The window keeps its text, shows it with the conflict choices, and the text it
// chooses to keep reaches the other device.
TEST(JourneyTest, TwoDevicesPinnedNote)
{
    const QString email = QStringLiteral("vera@example.ru");
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAndLand(email, JourneyHarness::password());
    SyncDevice other(journey.backend());
    other.signIn(email, JourneyHarness::password());
    other.connect();
    std::optional<QString> projectId;
    ASSERT_TRUE(journey.waitUntil([&] {
        projectId = other.db().projectDao().findIdByName(kProject);
        return projectId.has_value();
    })) << "the other device never got the sample project";

    // The note starts on the other device and reaches the window.
    other.db().pinnedInfoDao().saveBody(*projectId, kFirst, 0, false);
    ASSERT_TRUE(other.waitUntilUploaded(20'000));
    journey.click(kProject);
    journey.waitFor(QStringLiteral("Важно"));

    // Apart, both save over revision 1.
    other.disconnect();
    journey.backend().stop();
    journey.click(QStringLiteral("Действия с проектом «") + kProject + QStringLiteral("»"));
    journey.chooseFromMenu(QStringLiteral("Изменить информацию"));
    ASSERT_TRUE(journey.waitUntil([&] { return fieldHolds(journey, kFirst); })) << "the editor never showed the note";
    journey.press(QKeySequence(Qt::CTRL | Qt::Key_A));
    journey.typeIntoFocus(kLaptopNote);
    journey.click(QStringLiteral("Сохранить"));
    journey.waitFor(QStringLiteral("Информация проекта сохранена"));
    journey.quitApp();
    other.db().pinnedInfoDao().saveBody(*projectId, kPhoneNote, 1, false);

    ASSERT_TRUE(journey.backend().restart());
    other.connect();
    ASSERT_TRUE(other.waitUntilUploaded(20'000));
    ASSERT_EQ(other.db().pinnedInfoDao().findForProject(*projectId)->body, kPhoneNote);

    // The window comes back second: its save is refused, and its text is offered.
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.signInAndLand(email, JourneyHarness::password());
    ASSERT_NE(journey.waitFor(QStringLiteral("Информация была изменена")), nullptr) << "no conflict choices in the window";
    EXPECT_TRUE(fieldHolds(journey, kLaptopNote)) << "the window's text is not in the editor";
    EXPECT_EQ(other.db().pinnedInfoDao().findForProject(*projectId)->body, kPhoneNote) << "the refused save overwrote nothing";

    // "Сохранить свою" writes over the newest revision. Should the window not have that
    // revision yet, the save is refused again and the choices come back: choose again.
    EXPECT_TRUE(journey.waitUntil([&] {
        if (journey.isShown(QStringLiteral("Сохранить свою")))
            journey.click(QStringLiteral("Сохранить свою"));
        const std::optional<ProjectPinnedInfoEntry> there = other.db().pinnedInfoDao().findForProject(*projectId);
        return there && there->body == kLaptopNote;
    }, 30'000)) << "the kept text never reached the other device";
    EXPECT_TRUE(journey.waitUntil([&] { return !journey.isShown(QStringLiteral("Информация была изменена")); }))
        << "the choices stayed after the note was saved";
}

} // namespace
} // namespace korvane::test
