/*
 * Converts link arguments into the values a link row stores, and reads stored values back for
 * answers and the expiry check. Null stands for "no password" and "no expiry" throughout.
 */
#include "local_backend/link_values.h"

#include "database/sqlite/sql_value.h"
#include "local_backend/backend_clock.h"
#include "local_backend/rest_error.h"
#include "local_backend/secret_hasher.h"

#include <QDateTime>

namespace korvane::LinkValues {

using namespace Qt::Literals::StringLiterals;

SqlValue expiry(const QJsonValue& value)
{
    // An argument left out and an explicit null both give a stored null.
    if (value.isNull() || value.isUndefined())
        return {};
    const QDateTime at = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!at.isValid())
        throw RestError{400, u"22007"_s, u"invalid input syntax for type timestamp with time zone: \"%1\""_s.arg(value.toString())};
    return isoTime(at);
}

SqlValue passwordHash(const QJsonValue& value)
{
    const QString password = value.toString();
    if (password.isEmpty())
        return {};
    return SecretHasher::hashPassword(password);
}

QJsonValue textOrNull(const SqlValue& value)
{
    return value.isNull() ? QJsonValue() : QJsonValue(value.toText());
}

QString suffixOf(const QString& token)
{
    // A token shorter than six characters would come back whole.
    return token.right(6);
}

bool isExpired(const SqlValue& expiresAt)
{
    // A link without an expiry time never expires; one with a time counts as expired from that
    // exact instant on, because the comparison is <=.
    if (expiresAt.isNull())
        return false;
    return QDateTime::fromString(expiresAt.toText(), Qt::ISODateWithMs) <= QDateTime::currentDateTimeUtc();
}

} // namespace korvane::LinkValues
