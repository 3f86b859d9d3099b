/*
 * Keeps a user handed in from outside and announces changes to it, while sign-in attempts get an
 * error at once, before signIn() returns, and link codes are only logged.
 */
#include "app/auth_gateway.h"

#include "shared/backend/current_user.h"

#include <QDebug>

namespace korvane {

void FixedAuthGateway::setUser(const std::optional<SignedInUser>& user)
{
    if (user == m_user)
        return;
    m_user = user;
    // Set before the signal, so that listeners already read the new id.
    setCurrentUserId(user ? std::optional<QString>(user->id) : std::nullopt);
    Q_EMIT changed();
}

void FixedAuthGateway::signIn(const QString&, const QString&,
                              std::function<void(const std::optional<QString>& error)> done)
{
    done(QStringLiteral("Сервер входа недоступен. Попробуйте позже."));
}

void FixedAuthGateway::exchangeCode(const QString&)
{
    qDebug() << "sign-in link ignored: no backend client is configured";
}

} // namespace korvane
