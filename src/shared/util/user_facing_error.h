#pragma once

#include <QString>

#include <stdexcept>

namespace korvane {

// A refusal meant for the user: message() is the Russian text the screen shows unchanged.
class UserFacingError : public std::runtime_error
{
public:
    explicit UserFacingError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace korvane
