#pragma once

#include <QString>

#include <stdexcept>

namespace korvane {

// The two failures a caller of a host channel may choose to ignore: the host has no
// implementation of the channel or method, or the host answered with an error.
// Anything else a call throws is a real fault.
class MissingChannelImplementation : public std::runtime_error
{
public:
    MissingChannelImplementation(const QString& channel, const QString& method)
        : std::runtime_error(QStringLiteral("no host implements %1 on %2").arg(method, channel).toStdString())
    {
    }
};

class ChannelHostError : public std::runtime_error
{
public:
    ChannelHostError(const QString& code, const QString& message)
        : std::runtime_error(QString(code + QStringLiteral(": ") + message).toStdString())
        , m_code(code)
    {
    }

    const QString& code() const { return m_code; }

private:
    QString m_code;
};

} // namespace korvane
