#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace korvane {

class BackendClient;

// The signed-in user's id, or none; never fails. It is the user of the process-wide
// backend client's current session. The data access objects stamp it into user_id,
// created_by, updated_by and the other "who did it" columns.
std::optional<QString> currentUserId();

// Tests: a fixed signed-in user; none goes back to reading the backend client.
void setCurrentUserId(const std::optional<QString>& userId);

// Publishes the process-wide backend client (null to withdraw it) and follows its
// session, so that signedInUserChanges() fires when the user changes.
void publishBackendClient(BackendClient* client);

// Fires whenever the signed-in user may have changed (sign-in, sign-out, another
// account). Everything keyed on the user re-reads on it.
class SignedInUserChanges : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

SignedInUserChanges& signedInUserChanges();

} // namespace korvane
