#pragma once

#include "local_backend/backend_reply.h"

#include <QJsonObject>
#include <QString>

namespace korvane {

struct AuthUser;
struct BackendRequest;

// An auth failure in the shape the caller asked for: the modern body
// {"code","message"} when the request named an API version (echoed back), else the
// older {"code":<status>,"error_code","msg"}.
BackendReply authError(const BackendRequest& request, int status, const QString& code, const QString& message,
                       const QJsonObject& extra = {});

QJsonObject userJson(const AuthUser& user);

} // namespace korvane
