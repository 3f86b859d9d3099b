/*
 * Checks ProjectJoiner without a screen: a test awaits join() and reads the state it leaves and
 * the project id it returns, where nullopt means that nothing opens. joiner() builds the object
 * over fake services that record their use in a Calls. The tests follow a join from token or code
 * to the server's answer, then through the refresh and the wait for the project, and also cancel
 * it at two points along that path.
 */
#include "features/invites/application/invite_errors.h"
#include "features/invites/application/project_joiner.h"
#include "features/invites/domain/invite_password_errors.h"
#include "shared/backend/backend_error.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace korvane {

namespace {

// The fake services write here through a reference, so a Calls must live for as long as a join can
// still call them.
struct Calls
{
    QStringList tokens;
    QStringList codes;
    QList<std::optional<QString>> passwords;
    int refreshes = 0;
    int checks = 0;
};

// Builds a joiner over fakes. The answer functions are run anew on each attempt, so a test can
// change what the next attempt gets by changing a variable they capture, and can make an attempt
// fail by throwing from them. arrivesAfter is how many arrival checks report false before the
// project appears.
std::shared_ptr<ProjectJoiner> joiner(std::optional<QString> token, std::optional<QString> code, Calls& calls,
                                      std::function<JoinResult()> tokenAnswer,
                                      std::function<QString()> codeAnswer = [] { return QStringLiteral("p-code"); },
                                      int arrivesAfter = 0)
{
    ProjectJoiner::Services services;
    services.joinByToken = [&calls, tokenAnswer](QString token, std::optional<QString> password) -> QCoro::Task<JoinResult> {
        calls.tokens << token;
        calls.passwords << password;
        co_return tokenAnswer();
    };
    services.joinByCode = [&calls, codeAnswer](QString code, std::optional<QString> password) -> QCoro::Task<QString> {
        calls.codes << code;
        calls.passwords << password;
        co_return codeAnswer();
    };
    services.refreshSync = [&calls]() -> QCoro::Task<> {
        ++calls.refreshes;
        // The refresh fails once it is counted, so a test that still gets its project id also
        // shows that a failed refresh does not stop the join.
        throw BackendError::network(QStringLiteral("down"));
        // Never reached, but it makes the lambda a coroutine: the exception is then kept in the
        // task and rethrown on co_await, rather than leaving the call itself.
        co_return;
    };
    // With 0 the first check gives 1 > 0 and succeeds; with 3 the checks 1, 2 and 3 fail and the
    // fourth succeeds.
    services.projectArrived = [&calls, arrivesAfter](const QString&) { return ++calls.checks > arrivesAfter; };
    services.pollInterval = std::chrono::milliseconds(1);
    services.waitLimit = std::chrono::milliseconds(50);
    return std::make_shared<ProjectJoiner>(std::move(token), std::move(code), std::move(services));
}

JoinResult result(JoinStatus status, std::optional<QString> projectId = std::nullopt)
{
    return JoinResult{status, projectId};
}

} // namespace

TEST(ProjectJoinerTest, TokenStatusesEndOnTheRightFace)
{
    // One row per outcome: what opens, the general error, and the password question with its own
    // error. Ok needs a project id to count as success; without one it ends in an error.
    // PasswordRequired asks without an error, while PasswordInvalid asks again with one.
    const struct {
        JoinResult answer;
        std::optional<QString> opens;
        std::optional<QString> error;
        bool needsPassword;
        std::optional<QString> passwordError;
    } cases[] = {
        {result(JoinStatus::Ok, QStringLiteral("p1")), QStringLiteral("p1"), std::nullopt, false, std::nullopt},
        {result(JoinStatus::AlreadyMember, QStringLiteral("p1")), QStringLiteral("p1"), std::nullopt, false, std::nullopt},
        {result(JoinStatus::Ok), std::nullopt, QStringLiteral("Не удалось присоединиться к проекту."), false, std::nullopt},
        {result(JoinStatus::PasswordRequired), std::nullopt, std::nullopt, true, std::nullopt},
        {result(JoinStatus::PasswordInvalid), std::nullopt, std::nullopt, true,
         QStringLiteral("Неверный пароль. Попробуйте ещё раз.")},
        {result(JoinStatus::Expired), std::nullopt, QStringLiteral("Срок действия ссылки истёк. Попросите новую."), false,
         std::nullopt},
        {result(JoinStatus::Exhausted), std::nullopt,
         QStringLiteral("Лимит переходов по ссылке исчерпан. Попросите новую."), false, std::nullopt},
        {result(JoinStatus::RateLimited), std::nullopt, QStringLiteral("Слишком много попыток. Подождите несколько минут."),
         false, std::nullopt},
        {result(JoinStatus::NotAuthenticated), std::nullopt, QStringLiteral("Войдите в аккаунт, чтобы присоединиться."),
         false, std::nullopt},
        {result(JoinStatus::Invalid), std::nullopt,
         QStringLiteral("Ссылка недействительна или больше не активна. Попросите новую у владельца проекта."), false,
         std::nullopt},
    };
    for (const auto& c : cases) {
        Calls calls;
        auto flow = joiner(QStringLiteral(" tok "), QStringLiteral("CODE"), calls, [&] { return c.answer; });
        const std::optional<QString> opened = test::await(ProjectJoiner::join(flow, QStringLiteral("  ")));
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(flow->state().error, c.error);
        EXPECT_EQ(flow->state().needsPassword, c.needsPassword);
        EXPECT_EQ(flow->state().passwordError, c.passwordError);
        EXPECT_EQ(calls.tokens, QStringList{QStringLiteral("tok")}); // the token wins over the code
        EXPECT_TRUE(calls.codes.isEmpty());
        EXPECT_EQ(calls.passwords.value(0), std::nullopt); // a blank field sends no password
    }
}

// Once a password was asked, a later refusal of the link itself still shows.
TEST(ProjectJoinerTest, ARefusalAfterThePasswordFaceIsShownAsSuch)
{
    for (const JoinStatus later : {JoinStatus::Expired, JoinStatus::Exhausted, JoinStatus::Invalid}) {
        Calls calls;
        // Captured by reference in the answer, so setting it between the two joins changes what
        // the same joiner is told on its second attempt.
        JoinStatus next = JoinStatus::PasswordRequired;
        auto flow = joiner(QStringLiteral("tok"), std::nullopt, calls, [&] { return result(next); });
        test::await(ProjectJoiner::join(flow, QString()));
        ASSERT_TRUE(flow->state().needsPassword);
        next = later;
        test::await(ProjectJoiner::join(flow, QStringLiteral("secret")));
        EXPECT_FALSE(flow->state().needsPassword);
        EXPECT_TRUE(flow->state().error.has_value());
        EXPECT_EQ(flow->state().passwordError, std::nullopt);
    }
}

TEST(ProjectJoinerTest, FailuresAndMissingInvites)
{
    // Errors thrown by the code service and the state each must leave. Both kinds of lost
    // connection give the same text, a 400 with invalid_invite reads as a dead link, and a
    // required password is a question, not an error.
    const struct {
        std::function<QString()> codeAnswer;
        std::optional<QString> error;
        bool needsPassword;
    } cases[] = {
        {[]() -> QString { throw BackendError::network(QStringLiteral("socket")); },
         QStringLiteral("Нет соединения с сервером. Проверьте интернет."), false},
        {[]() -> QString { throw BackendError::answered(400, QStringLiteral("invalid_invite"), QString()); },
         QStringLiteral("Ссылка недействительна или больше не активна. Попросите новую у владельца проекта."), false},
        {[]() -> QString { throw InviteOfflineError(); }, QStringLiteral("Нет соединения с сервером. Проверьте интернет."),
         false},
        {[]() -> QString { throw InviteForbiddenError(); },
         QStringLiteral("Не удалось присоединиться к проекту. Попробуйте ещё раз."), false},
        {[]() -> QString { throw InvitePasswordRequiredError(); }, std::nullopt, true},
    };
    for (const auto& c : cases) {
        Calls calls;
        auto flow = joiner(std::nullopt, QStringLiteral(" CODE "), calls, [] { return JoinResult{}; }, c.codeAnswer);
        EXPECT_EQ(test::await(ProjectJoiner::join(flow, QStringLiteral("секрет"))), std::nullopt);
        EXPECT_EQ(flow->state().error, c.error);
        EXPECT_EQ(flow->state().needsPassword, c.needsPassword);
        // A failure must clear busy too, or the state would still claim that a join is running.
        EXPECT_FALSE(flow->state().busy);
        EXPECT_EQ(calls.codes, QStringList{QStringLiteral("CODE")});
        EXPECT_EQ(calls.passwords.value(0), QStringLiteral("секрет"));
    }
    Calls calls;
    // A token of spaces with no code leaves nothing to join by: the error is set and the token
    // service is not called.
    auto flow = joiner(QStringLiteral("  "), std::nullopt, calls, [] { return JoinResult{}; });
    test::await(ProjectJoiner::join(flow, QString()));
    EXPECT_EQ(flow->state().error, QStringLiteral("Ссылка-приглашение недействительна."));
    EXPECT_TRUE(calls.tokens.isEmpty());
}

TEST(ProjectJoinerTest, WaitsForTheProjectThenOpensItAnyway)
{
    Calls present;
    auto flow = joiner(std::nullopt, QStringLiteral("CODE"), present, [] { return JoinResult{}; });
    EXPECT_EQ(test::await(ProjectJoiner::join(flow, QString())), QStringLiteral("p-code"));
    EXPECT_EQ(present.refreshes, 1);
    EXPECT_EQ(present.checks, 1);
    EXPECT_EQ(flow->state().status, QStringLiteral("Загружаем проект…"));

    Calls later;
    flow = joiner(std::nullopt, QStringLiteral("CODE"), later, [] { return JoinResult{}; }, [] { return QStringLiteral("p"); }, 3);
    EXPECT_EQ(test::await(ProjectJoiner::join(flow, QString())), QStringLiteral("p"));
    EXPECT_EQ(later.checks, 4);

    // The threshold is far beyond what 50 ms of polling can reach, so the wait runs out and the id
    // is returned all the same. The number of checks depends on timing, hence the loose lower
    // bound.
    Calls never;
    flow = joiner(std::nullopt, QStringLiteral("CODE"), never, [] { return JoinResult{}; }, [] { return QStringLiteral("p"); },
                  1000000);
    EXPECT_EQ(test::await(ProjectJoiner::join(flow, QString())), QStringLiteral("p"));
    EXPECT_GT(never.checks, 1);
}

TEST(ProjectJoinerTest, AClosedPageNeitherChangesNorOpens)
{
    Calls calls;
    auto flow = joiner(QStringLiteral("tok"), std::nullopt, calls,
                       [] { return JoinResult{JoinStatus::Ok, QStringLiteral("p1")}; }, [] { return QString(); }, 1000000);
    int changes = 0;
    QObject::connect(flow.get(), &ProjectJoiner::changed, [&] { ++changes; });
    // QCoro tasks start running when called, so this join already has the server's answer and is
    // waiting for a project that does not arrive when cancel() comes.
    auto task = ProjectJoiner::join(flow, QString());
    flow->cancel();
    // Read after cancel(), so a signal sent by cancel() itself is not counted; a later one would
    // fail the test.
    const int before = changes;
    EXPECT_EQ(test::await(std::move(task)), std::nullopt);
    EXPECT_EQ(changes, before);
}

// The page goes (a switch of account takes it down) while the server answers: the
// join uses none of the page's services after that, so nothing reaches an account
// that is gone.
TEST(ProjectJoinerTest, AnAnswerAfterThePageWentUsesNoServices)
{
    for (const bool byToken : {true, false}) {
        SCOPED_TRACE(byToken ? "link token" : "invite code");
        Calls calls;
        // The answer lambdas must cancel the joiner that is built from them, so they reach it
        // through this pointer, which is set before join() runs.
        ProjectJoiner* page = nullptr;
        // Cancels before the answer is handed back, so join() resumes with a success for a page
        // that has gone. It is a template because one answer is a JoinResult and the other a
        // QString.
        const auto cancelThen = [&page]<typename T>(T answer) {
            page->cancel();
            return answer;
        };
        const auto join = joiner(byToken ? std::optional<QString>(QStringLiteral("tok")) : std::nullopt,
                                 byToken ? std::nullopt : std::optional<QString>(QStringLiteral("code")), calls,
                                 [&] { return cancelThen(result(JoinStatus::Ok, QStringLiteral("p1"))); },
                                 [&] { return cancelThen(QStringLiteral("p-code")); });
        page = join.get();
        EXPECT_EQ(test::await(ProjectJoiner::join(join, QString())), std::nullopt);
        EXPECT_EQ(calls.refreshes, 0);
        EXPECT_EQ(calls.checks, 0);
    }
}

} // namespace korvane
