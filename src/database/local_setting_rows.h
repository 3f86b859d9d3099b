#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

class Connection;

// The account's local `settings` rows as the stores that keep texts in them use
// them: one value per key, a write replacing the value and stamping its time.
class LocalSettingRows
{
public:
    struct Row
    {
        QString keyRest; // the key without the prefix it was found by
        std::optional<QString> value;
    };

    explicit LocalSettingRows(Connection& connection)
        : m_connection(connection)
    {
    }

    // None when there is no row or its value is NULL.
    std::optional<QString> value(const QString& key);
    void write(const QString& key, const QString& value);
    void remove(const QString& key);
    // Every row whose key starts with `prefix`, in no particular order.
    QList<Row> withPrefix(const QString& prefix);

private:
    Connection& m_connection;
};

} // namespace korvane
