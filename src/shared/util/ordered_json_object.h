#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <utility>

namespace korvane {

// A JSON object that keeps its members in the order they were inserted. Stored
// formats (activity payloads, patch intents) fix their key order, and QJsonObject
// sorts keys, so these are written with this instead.
class OrderedJsonObject
{
public:
    // Sets a member; a key that is already there keeps its place and takes the new value.
    OrderedJsonObject& insert(const QString& key, const QJsonValue& value);
    OrderedJsonObject& insert(const QString& key, const OrderedJsonObject& value);
    void remove(const QString& key);

    bool contains(const QString& key) const;
    QStringList keys() const;
    qsizetype size() const { return m_members.size(); }
    bool isEmpty() const { return m_members.isEmpty(); }

    // Compact JSON text; characters outside ASCII are written as themselves.
    QString toJson() const;

    bool operator==(const OrderedJsonObject&) const = default;

private:
    void insertEncoded(const QString& key, const QString& encoded);

    // Each member with its value already encoded.
    QList<std::pair<QString, QString>> m_members;
};

// Compact JSON text of one value. Objects inside come out in QJsonObject's key
// order. Throws std::invalid_argument for a number that has no JSON form.
QString encodeJsonValue(const QJsonValue& value);
// A JSON string literal, quotes included.
QString encodeJsonString(const QString& text);

} // namespace korvane
