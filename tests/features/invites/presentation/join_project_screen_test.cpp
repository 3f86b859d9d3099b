/*
 * Drives JoinProjectScreen with a real ProjectJoiner behind it, so a faked server answer travels
 * through the joiner's state to the face on screen. JoinPage builds the joiner, the screen and a
 * spy on navigation; a test calls start(), or presses Return in the password field, then settle()
 * before it looks at the result. Success shows as a navigation request, a refusal as a face and
 * its text.
 */
#include "features/invites/application/project_joiner.h"
#include "features/invites/presentation/join_project_screen.h"
#include "features/invites/domain/invite_password_errors.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane {

namespace {

// A join page whose token answers come from a queue, one per attempt.
struct JoinPage
{
    explicit JoinPage(QList<JoinResult> answers)
        : answers(std::move(answers))
    {
        ProjectJoiner::Services services;
        // Captures this, so a JoinPage must stay at the address it was built at. takeFirst() needs
        // a non-empty list: queue one answer for start() and one for each later Return.
        services.joinByToken = [this](QString, std::optional<QString> password) -> QCoro::Task<JoinResult> {
            passwords << password;
            co_return this->answers.takeFirst();
        };
        services.joinByCode = [](QString, std::optional<QString>) -> QCoro::Task<QString> { co_return QString(); };
        services.refreshSync = []() -> QCoro::Task<> { co_return; };
        // Reports the project as present on the first check, so a successful join goes on without
        // polling.
        services.projectArrived = [](const QString&) { return true; };
        joiner = std::make_shared<ProjectJoiner>(QStringLiteral("tok"), std::nullopt, std::move(services));
        screen = std::make_unique<JoinProjectScreen>(joiner);
        spy = std::make_unique<QSignalSpy>(screen.get(), &JoinProjectScreen::navigationRequested);
    }

    void settle() { QTest::qWait(5); }

    // Members are destroyed from the bottom up: the spy and the screen go before the lists that
    // the token lambda uses.
    QList<JoinResult> answers;
    QList<std::optional<QString>> passwords;
    std::shared_ptr<ProjectJoiner> joiner;
    std::unique_ptr<JoinProjectScreen> screen;
    std::unique_ptr<QSignalSpy> spy;
};

} // namespace

TEST(JoinProjectScreenTest, StartsBusyAndOpensTheJoinedProject)
{
    JoinPage page({JoinResult{JoinStatus::AlreadyMember, QStringLiteral("p1")}});
    EXPECT_EQ(page.screen->faceName(), QStringLiteral("busy"));
    page.screen->start();
    page.settle();
    ASSERT_EQ(page.spy->size(), 1);
    EXPECT_EQ(page.spy->at(0).at(0).toString(), QStringLiteral("/projects/p1"));
}

// The password face stays while the password is the question; a later refusal of
// the link itself (here: expired) is shown on the error face, not hidden behind it.
TEST(JoinProjectScreenTest, PasswordFaceGivesWayToALaterRefusal)
{
    JoinPage page({JoinResult{JoinStatus::PasswordRequired}, JoinResult{JoinStatus::PasswordInvalid},
                   JoinResult{JoinStatus::Expired}});
    page.screen->start();
    page.settle();
    EXPECT_EQ(page.screen->faceName(), QStringLiteral("password"));
    EXPECT_TRUE(page.screen->passwordErrorText().isEmpty());

    page.screen->passwordField()->setText(QStringLiteral("неверный"));
    QTest::keyClick(page.screen->passwordField(), Qt::Key_Return);
    page.settle();
    EXPECT_EQ(page.screen->faceName(), QStringLiteral("password"));
    EXPECT_EQ(page.screen->passwordErrorText(), QStringLiteral("Неверный пароль. Попробуйте ещё раз."));
    // Index 0 belongs to the attempt made by start(); the typed password goes with the second.
    EXPECT_EQ(page.passwords.value(1), QStringLiteral("неверный"));

    // This second Return takes the third queued answer, Expired.
    QTest::keyClick(page.screen->passwordField(), Qt::Key_Return);
    page.settle();
    EXPECT_EQ(page.screen->faceName(), QStringLiteral("error"));
    EXPECT_EQ(page.screen->errorText(), QStringLiteral("Срок действия ссылки истёк. Попросите новую."));
    EXPECT_TRUE(page.spy->isEmpty());
}

TEST(JoinProjectScreenTest, RefusalShowsTheErrorFace)
{
    JoinPage page({JoinResult{JoinStatus::RateLimited}});
    page.screen->start();
    page.settle();
    EXPECT_EQ(page.screen->faceName(), QStringLiteral("error"));
    EXPECT_EQ(page.screen->errorText(), QStringLiteral("Слишком много попыток. Подождите несколько минут."));
    EXPECT_TRUE(page.spy->isEmpty());
}

} // namespace korvane
