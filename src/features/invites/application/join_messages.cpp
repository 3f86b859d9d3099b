/*
 * Turns the outcome of a join into Russian text for the user. An answered join is worded by its
 * status; one that threw is worded by the exception's type first, then by words found in its text.
 * Both meet at Invalid, so an exception naming invalid_invite reads the same as a refused status.
 */
#include "features/invites/application/join_messages.h"

#include "features/invites/application/invite_errors.h"
#include "shared/backend/backend_error.h"

namespace korvane {

QString joinRefusalMessage(JoinStatus status)
{
    switch (status) {
    case JoinStatus::Ok:
    case JoinStatus::AlreadyMember:
    case JoinStatus::PasswordRequired:
    case JoinStatus::PasswordInvalid:
        return {};
    case JoinStatus::Expired:
        return QStringLiteral("Срок действия ссылки истёк. Попросите новую.");
    case JoinStatus::Exhausted:
        return QStringLiteral("Лимит переходов по ссылке исчерпан. Попросите новую.");
    case JoinStatus::RateLimited:
        return QStringLiteral("Слишком много попыток. Подождите несколько минут.");
    case JoinStatus::NotAuthenticated:
        return QStringLiteral("Войдите в аккаунт, чтобы присоединиться.");
    case JoinStatus::Invalid:
        // Leaves the switch for the general text below, which also catches a value outside the
        // enumerators.
        break;
    }
    return QStringLiteral("Ссылка недействительна или больше не активна. Попросите новую у владельца проекта.");
}

QString joinFailureMessage(const std::exception& failure)
{
    if (dynamic_cast<const InviteOfflineError*>(&failure))
        return QStringLiteral("Нет соединения с сервером. Проверьте интернет.");
    const auto* backend = dynamic_cast<const BackendError*>(&failure);
    // Lower-cased once so the searches below ignore case: "Network error" still matches "network".
    const QString text = (backend ? backend->text() : QString::fromUtf8(failure.what())).toLower();
    if (text.contains(QLatin1String("invalid_invite")))
        return joinRefusalMessage(JoinStatus::Invalid);
    if (text.contains(QLatin1String("network")) || text.contains(QLatin1String("socket")))
        return QStringLiteral("Нет соединения с сервером. Проверьте интернет.");
    return QStringLiteral("Не удалось присоединиться к проекту. Попробуйте ещё раз.");
}

} // namespace korvane
