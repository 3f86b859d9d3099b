#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace korvane {

// A failed backend call. text() is the failure's full textual form, which the
// account screens' wording tables test: the server's message, the HTTP status and
// the error code both as sent and with "_" read as spaces ("weak_password" also
// reads "weak password"). A call that got no answer says "network".
class BackendError : public std::runtime_error
{
public:
    enum class Kind {
        Network,   // no answer: refused, unreachable, timed out, aborted
        Retryable, // the server answered 500-504 or 520-530
        Api,       // any other refusal by the server
        Client,    // refused here before anything was sent ("Not signed in", ...)
    };

    BackendError(Kind kind, const QString& message, std::optional<int> status = std::nullopt,
                 const QString& code = {});

    static BackendError network(const QString& detail);
    // A request that got no HTTP answer, timed out or not.
    static BackendError noAnswer(bool timedOut);
    static BackendError client(const QString& message);
    // A refusal the server answered with `status`; Retryable for 5xx trouble.
    static BackendError answered(int status, const QString& message, const QString& code);

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    std::optional<int> status() const { return m_status; }
    QString code() const { return m_code; }
    QString text() const { return m_text; }

    // No answer, or an answer that says "try again later".
    bool isTransient() const { return m_kind == Kind::Network || m_kind == Kind::Retryable; }

private:
    Kind m_kind;
    QString m_message;
    std::optional<int> m_status;
    QString m_code;
    QString m_text;
};

// Whether an HTTP status means "the server is having trouble, try again".
bool isRetryableStatus(int status);

} // namespace korvane
