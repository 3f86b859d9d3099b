#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace korvane {

class Connection;

// One write of a profile's view preferences waiting to go up as a patch: the text
// it left in the row (by its hash) and the remote procedure's parameters.
struct PendingViewPrefsPatch
{
    QString key;
    QString textHash;
    QJsonObject parameters;
};

// The view-preference patches this device made and has not sent yet, in the
// device's local settings, oldest first. The upload finds the patches of a queued
// profile write by the text that write left, so a write queued by an older version
// (no patch) still goes up whole.
class ViewPrefsPatchStore
{
public:
    explicit ViewPrefsPatchStore(Connection& connection)
        : m_connection(connection)
    {
    }

    void add(const QString& userId, const QString& resultText, const QJsonObject& parameters);
    QList<PendingViewPrefsPatch> pending(const QString& userId);
    void remove(const QStringList& keys);

    static QString hashOf(const QString& text);

private:
    Connection& m_connection;
};

} // namespace korvane
