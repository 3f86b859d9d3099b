/*
 * Builds the error replies of the table and procedure interface: the static functions pair each
 * kind of refusal with its HTTP status and code, and reply turns the thrown value into a JSON
 * response.
 */
#include "local_backend/rest_error.h"

#include <QJsonObject>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

QJsonValue textOrNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

} // namespace

BackendReply RestError::reply() const
{
    // Absent details and hint are sent as null, so the four keys are there in every error body.
    return BackendReply::json(status, QJsonObject{{"code", code},
                                                  {"details", textOrNull(details)},
                                                  {"hint", textOrNull(hint)},
                                                  {"message", message}});
}

RestError RestError::unknownTable(const QString& table)
{
    return {404, u"PGRST205"_s, u"Could not find the table 'public.%1' in the schema cache"_s.arg(table)};
}

RestError RestError::unknownColumn(const QString& table, const QString& column)
{
    return {400, u"PGRST204"_s, u"Could not find the '%1' column of '%2' in the schema cache"_s.arg(column, table)};
}

RestError RestError::badFilter(const QString& message, const QString& details)
{
    return {400, u"PGRST100"_s, message, details};
}

RestError RestError::rowSecurity(const QString& table, bool signedIn)
{
    // A signed-out caller gets 401, a signed-in one 403, under the same code.
    return {signedIn ? 403 : 401, u"42501"_s, u"new row violates row-level security policy for table \"%1\""_s.arg(table)};
}

RestError RestError::raised(const QString& message)
{
    // The message is itself the identifier, such as "invalid_invite", that tells these refusals
    // apart; status and code are the same for each.
    return {400, u"P0001"_s, message};
}

} // namespace korvane
