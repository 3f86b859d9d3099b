/*
 * Runs one join attempt and publishes its progress as a JoinState, with changed() emitted after
 * each change. join picks the token or the code path, and both end in waitForProject, which polls
 * until the project is present locally or the limit passes. Refusals go through fail, password
 * requests through askPassword, and both yield no project id. The cancelled flag is shared by all
 * of them and is looked at again after awaits, since cancel() can come while a call is suspended.
 */
#include "features/invites/application/project_joiner.h"

#include "features/invites/application/join_messages.h"
#include "features/invites/domain/invite_password_errors.h"

#include <QDeadlineTimer>

#include <qcoro/qcorotimer.h>

namespace korvane {

namespace {

QString joiningStatus()
{
    return QStringLiteral("Присоединяемся к проекту…");
}

QString loadingStatus()
{
    return QStringLiteral("Загружаем проект…");
}

QString noInviteMessage()
{
    return QStringLiteral("Ссылка-приглашение недействительна.");
}

QString noProjectMessage()
{
    return QStringLiteral("Не удалось присоединиться к проекту.");
}

QString wrongPasswordMessage()
{
    return QStringLiteral("Неверный пароль. Попробуйте ещё раз.");
}

// An empty password is passed to the services as none, not as an empty text.
std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

ProjectJoiner::ProjectJoiner(std::optional<QString> token, std::optional<QString> code, Services services)
    : m_token(std::move(token))
    , m_code(std::move(code))
    , m_services(std::move(services))
{
}

void ProjectJoiner::update(const std::function<void(JoinState&)>& change)
{
    // Every state change passes through here, so a cancelled joiner neither alters its state nor
    // emits changed().
    if (m_cancelled)
        return;
    change(m_state);
    Q_EMIT changed();
}

void ProjectJoiner::askPassword(bool wrong)
{
    update([wrong](JoinState& state) {
        state.busy = false;
        state.needsPassword = true;
        // Set on both branches, so a first request for a password clears the error of an earlier
        // wrong one.
        state.passwordError = wrong ? std::optional<QString>(wrongPasswordMessage()) : std::nullopt;
    });
}

void ProjectJoiner::fail(const QString& message)
{
    update([message](JoinState& state) {
        state.busy = false;
        // A refusal after the password was asked (expired, used up, revoked) is shown
        // as such, not hidden behind the password face.
        state.needsPassword = false;
        state.passwordError.reset();
        state.error = message;
    });
}

// The shared pointer is held in the coroutine's frame, which keeps the object alive across the
// awaits here and in the member coroutines called below.
QCoro::Task<std::optional<QString>> ProjectJoiner::join(std::shared_ptr<ProjectJoiner> self, QString password)
{
    const QString token = self->m_token.value_or(QString()).trimmed();
    const QString code = self->m_code.value_or(QString()).trimmed();
    // Values are trimmed first, so a token of blanks counts as missing and the code is used
    // instead; with neither, no service is called.
    if (token.isEmpty() && code.isEmpty()) {
        self->fail(noInviteMessage());
        co_return std::nullopt;
    }
    // needsPassword is left as it is, so a retry from the password face stays on that face while
    // busy.
    self->update([](JoinState& state) {
        state.busy = true;
        state.status = joiningStatus();
        state.error.reset();
        state.passwordError.reset();
    });
    const std::optional<QString> secret = nonEmpty(password.trimmed());
    QString failure;
    // The inner joins are awaited inside the try, so whatever they let through is caught here and
    // becomes a message instead of leaving the coroutine.
    try {
        if (!token.isEmpty())
            co_return co_await self->joinByToken(token, secret);
        co_return co_await self->joinByCode(code, secret);
    } catch (const std::exception& error) {
        failure = joinFailureMessage(error);
    }
    self->fail(failure);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> ProjectJoiner::joinByToken(QString token, std::optional<QString> password)
{
    const JoinResult result = co_await m_services.joinByToken(token, password);
    switch (result.status) {
    case JoinStatus::Ok:
    case JoinStatus::AlreadyMember:
        // A success is of use only with a project id to wait for and open; without one it is shown
        // as a failure.
        if (!result.projectId || result.projectId->isEmpty()) {
            fail(noProjectMessage());
            co_return std::nullopt;
        }
        co_await waitForProject(*result.projectId);
        // The wait also ends on cancel, and then there must be no project to open. Running out of
        // time is different: the id is still returned.
        co_return m_cancelled ? std::nullopt : result.projectId;
    case JoinStatus::PasswordRequired:
        askPassword(false);
        co_return std::nullopt;
    case JoinStatus::PasswordInvalid:
        askPassword(true);
        co_return std::nullopt;
    default:
        fail(joinRefusalMessage(result.status));
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> ProjectJoiner::joinByCode(QString code, std::optional<QString> password)
{
    QString projectId;
    bool needsPassword = false;
    bool wrongPassword = false;
    // Only the two password errors are handled here; other exceptions pass on to join, which words
    // them. The code path reports by exception what the token path reports by status.
    try {
        projectId = co_await m_services.joinByCode(code, password);
    } catch (const InvitePasswordRequiredError&) {
        needsPassword = true;
    } catch (const InvitePasswordInvalidError&) {
        needsPassword = wrongPassword = true;
    }
    if (needsPassword) {
        askPassword(wrongPassword);
        co_return std::nullopt;
    }
    co_await waitForProject(projectId);
    co_return m_cancelled ? std::nullopt : std::optional<QString>(projectId);
}

QCoro::Task<> ProjectJoiner::waitForProject(QString projectId)
{
    // The page went while the server answered: its services may have gone with it.
    if (m_cancelled)
        co_return;
    update([](JoinState& state) { state.status = loadingStatus(); });
    try {
        co_await m_services.refreshSync();
    } catch (const std::exception&) {
        // Best effort: the project may still arrive on the next regular sync.
    }
    // The limit starts after the refresh, so a slow refresh does not use it up. With the default
    // 15000 ms limit and 400 ms interval there are at most about 38 checks.
    const QDeadlineTimer deadline(m_services.waitLimit);
    while (!m_cancelled && !deadline.hasExpired()) {
        bool arrived = false;
        // A check that throws counts as not arrived yet, and the next round tries again.
        try {
            arrived = m_services.projectArrived(projectId);
        } catch (const std::exception&) {
        }
        if (arrived)
            co_return;
        // cancel() does not cut the sleep short; the loop condition sees it once the interval is
        // over.
        co_await QCoro::sleepFor(m_services.pollInterval);
    }
}

} // namespace korvane
