#pragma once

#include "local_backend/backend_reply.h"

#include <QString>

namespace korvane {

// A refusal of the table or procedure interface: HTTP status plus the error body
// {"code","details","hint","message"}. Thrown by handlers, answered by the service.
struct RestError
{
    RestError(int status, QString code, QString message, QString details = {}, QString hint = {})
        : status(status), code(std::move(code)), message(std::move(message)), details(std::move(details)), hint(std::move(hint))
    {
    }

    int status = 400;
    QString code;
    QString message;
    QString details;
    QString hint;

    BackendReply reply() const;

    static RestError unknownTable(const QString& table);
    static RestError unknownColumn(const QString& table, const QString& column);
    static RestError badFilter(const QString& message, const QString& details = {});
    static RestError rowSecurity(const QString& table, bool signedIn);
    static RestError raised(const QString& message);
};

} // namespace korvane
