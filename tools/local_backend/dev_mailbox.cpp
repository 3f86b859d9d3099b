#include "local_backend/dev_mailbox.h"

#include <QJsonObject>

#include <cstdio>

namespace korvane {

void DevMailbox::send(const QString& email, const QString& type, const QString& code, const QString& link)
{
    const QString address = email.toLower();
    m_messages[address].append({type, code, link, QDateTime::currentDateTimeUtc()});
    const QString line = QStringLiteral("[mailbox] %1 code for %2: %3  (link: %4)\n").arg(type, address, code, link);
    std::fputs(line.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QJsonArray DevMailbox::messages(const QString& email) const
{
    QJsonArray list;
    for (const Message& message : m_messages.value(email.toLower())) {
        list.append(QJsonObject{{"type", message.type},
                                {"code", message.code},
                                {"sent_at", message.sentAt.toString(Qt::ISODateWithMs)},
                                {"link", message.link}});
    }
    return list;
}

} // namespace korvane
