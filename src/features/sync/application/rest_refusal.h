#pragma once

#include <QString>

#include <stdexcept>

namespace korvane {

// A lasting refusal of the table interface (data, constraint or permission errors,
// other 4xx): resending the same change would be refused again.
class RestRefusal : public std::runtime_error
{
public:
    RestRefusal(int status, QString code, QString message)
        : std::runtime_error(message.toStdString())
        , m_status(status)
        , m_code(std::move(code))
        , m_message(std::move(message))
    {
    }

    int status() const { return m_status; }
    const QString& code() const { return m_code; }
    const QString& message() const { return m_message; }

private:
    int m_status;
    QString m_code;
    QString m_message;
};

} // namespace korvane
