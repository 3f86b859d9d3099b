#pragma once

#include <QJsonValue>
#include <QString>

namespace korvane {

struct RpcCall;
class SqlValue;

// Argument readers shared by the invite- and guest-link procedures.
namespace LinkValues {

// An ISO-8601 time argument as stored UTC text, or null; bad text is refused (22007).
SqlValue expiry(const QJsonValue& value);
// A non-empty password argument as its salted hash, or null.
SqlValue passwordHash(const QJsonValue& value);
QJsonValue textOrNull(const SqlValue& value);
// The last characters of a token, kept for display.
QString suffixOf(const QString& token);
bool isExpired(const SqlValue& expiresAt);

} // namespace LinkValues

} // namespace korvane
