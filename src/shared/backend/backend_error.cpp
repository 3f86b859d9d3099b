/*
 * Builds the errors for failed backend calls. The factories choose the kind and message, and the
 * constructor composes one text that serves both what() and text(). The kind is what isTransient()
 * tests, so the status ranges here decide which answers count as temporary.
 */
#include "shared/backend/backend_error.h"

namespace korvane {

namespace {

// "Too weak" with status 422 and code "weak_password" gives "Too weak (status 422, code
// weak_password, weak password)". Without status and code the message stays bare.
QString composeText(const QString& message, std::optional<int> status, const QString& code)
{
    QStringList parts;
    if (status)
        parts << QStringLiteral("status %1").arg(*status);
    if (!code.isEmpty()) {
        parts << QStringLiteral("code ") + code;
        if (code.contains(QLatin1Char('_')))
            parts << QString(code).replace(QLatin1Char('_'), QLatin1Char(' '));
    }
    if (parts.isEmpty())
        return message;
    return message + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

// The text is composed twice because the base class is constructed before m_text exists.
BackendError::BackendError(Kind kind, const QString& message, std::optional<int> status, const QString& code)
    : std::runtime_error(composeText(message, status, code).toStdString())
    , m_kind(kind)
    , m_message(message)
    , m_status(status)
    , m_code(code)
    , m_text(composeText(message, status, code))
{
}

BackendError BackendError::network(const QString& detail)
{
    // Our own words only: a transport's text ("Host ... not found") would trip the
    // wording tables' other rows.
    return BackendError(Kind::Network, QStringLiteral("network error: ") + detail);
}

BackendError BackendError::noAnswer(bool timedOut)
{
    return network(timedOut ? QStringLiteral("the request timed out") : QStringLiteral("the server could not be reached"));
}

BackendError BackendError::client(const QString& message)
{
    return BackendError(Kind::Client, message);
}

BackendError BackendError::answered(int status, const QString& message, const QString& code)
{
    return BackendError(isRetryableStatus(status) ? Kind::Retryable : Kind::Api,
                        message.isEmpty() ? QStringLiteral("request failed") : message, status, code);
}

bool isRetryableStatus(int status)
{
    // 505 to 519 lie outside both ranges and count as plain refusals.
    return (status >= 500 && status <= 504) || (status >= 520 && status <= 530);
}

} // namespace korvane
