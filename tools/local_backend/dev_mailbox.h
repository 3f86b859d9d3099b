#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QString>

namespace korvane {

// Where sign-up and recovery codes go instead of real e-mail: a line on the console
// for a person, and a list per address for tests. Kept in memory only; shown only
// when the backend runs for development.
class DevMailbox
{
public:
    explicit DevMailbox(bool showOnConsole) : m_showOnConsole(showOnConsole) { }

    // Writes a new random key to an owner-only file and returns it.
    static QString writeKeyFile(const QString& path);

    void send(const QString& email, const QString& type, const QString& code, const QString& link);
    // The address's messages, oldest first: {"type","code","sent_at","link"}.
    QJsonArray messages(const QString& email) const;

private:
    struct Message
    {
        QString type;
        QString code;
        QString link;
        QDateTime sentAt;
    };
    bool m_showOnConsole;
    QHash<QString, QList<Message>> m_messages;
};

} // namespace korvane
