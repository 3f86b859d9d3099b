#pragma once

#include <QObject>

#include <QString>

#include <functional>
#include <optional>

namespace korvane {

struct SignedInUser
{
    QString id;
    std::optional<QString> email;
    bool operator==(const SignedInUser&) const = default;
};

// What the window needs of the account layer: who is signed in, a signal on every
// authentication event, password sign-in and the code exchange of sign-in links.
class AuthGateway : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual std::optional<SignedInUser> currentUser() const = 0;
    // `done` gets the Russian message of a failure, or nothing on success.
    virtual void signIn(const QString& email, const QString& password,
                        std::function<void(const std::optional<QString>& error)> done) = 0;
    // Completes a sign-in link; only a code for the verifier this app holds counts.
    virtual void exchangeCode(const QString& code) = 0;

Q_SIGNALS:
    void changed();
};

// A gateway whose user is set from outside: the sample-data screenshots, benchmarks
// and tests, and the window until a backend client is configured.
class FixedAuthGateway : public AuthGateway
{
    Q_OBJECT

public:
    using AuthGateway::AuthGateway;

    std::optional<SignedInUser> currentUser() const override { return m_user; }
    void setUser(const std::optional<SignedInUser>& user);
    void signIn(const QString& email, const QString& password,
                std::function<void(const std::optional<QString>& error)> done) override;
    void exchangeCode(const QString& code) override;

private:
    std::optional<SignedInUser> m_user;
};

} // namespace korvane
